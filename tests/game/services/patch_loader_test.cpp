/*
 * Runs the handling of a downloaded update from version and name checks up to whole starts on a
 * temporary user folder and content folder. The fixture writes a pack and its record,
 * patches/current.json. Constructing a PatchLoader is what reads them, so the folder has to be
 * arranged and the log capture opened before the loader exists. The outcome is read back from the
 * version the loader reports, the text that scenes/title returns, the files left in patches and
 * the captured log. A start that mounts a pack leaves the marker patches/applying until
 * boot_succeeded() removes it; a marker still there at the next construction makes that start
 * discard the pack.
 */
#include "game/services/patch_loader.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/sha256.h"
#include "support/refused_libraries.h"
#include "support/temp_dir.h"
#include "support/zip_writer.h"

using namespace game;

namespace {

// A part that is absent or not a number counts as zero, so "1.2" equals "1.2.0", the empty string
// equals "0" and "1.x" equals "1.0". Leading zeros do not count either: "1.02" equals "1.2".
TEST(PatchLoaderTest, ComparesVersionsPartByPartAsWholeNumbers) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // As text "1.2" would sort after "1.10"; as numbers 2 is less than 10. The twenty-digit parts
    // are larger than a 64-bit integer can hold (about 1.8e19), so a comparison that wrapped or
    // clamped them could not be relied on to see that they differ by one.
    for (const Case c : {Case{"1.2", "1.10", -1}, Case{"1.2", "1.2.0", 0}, Case{"2", "1.9.9", 1},
                         Case{"1.0.1", "1.0", 1}, Case{"", "0", 0}, Case{"1.x", "1.0", 0}, Case{"1.02", "1.2", 0},
                         Case{"1.99999999999999999999", "1.99999999999999999998", 1}, Case{"3", "10", -1}}) {
        EXPECT_EQ(compare_versions(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        // Swapping the arguments must flip the sign. For the equal pairs -0 is still 0, so they
        // are checked both ways as well.
        EXPECT_EQ(compare_versions(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
    }
}

// Versions become part of a file name through patch_pack_name(), and the record's file name is
// looked up in the patches folder, so neither may carry a path separator or a step upwards.
TEST(PatchLoaderTest, OnlyDottedNumbersAndBareNamesNameAPack) {
    for (const char* ok : {"1", "1.4.2", "10.0.33"}) EXPECT_TRUE(is_dotted_version(ok)) << ok;
    for (const char* bad : {"", ".", "1.", ".1", "1..2", "1.2a", "../1", "1/2", "1.2-beta", " 1"})
        EXPECT_FALSE(is_dotted_version(bad)) << bad;
    for (const char* ok : {"patch-1.0-to-1.2.zip", "a"}) EXPECT_TRUE(is_bare_file_name(ok)) << ok;
    // Two dots in a row refuse a name even where they climb nowhere, as in "x..zip". The backslash
    // is refused too, since it separates folders on Windows.
    for (const char* bad : {"", "..", "../current.json", "sub/pack.zip", "a\\b.zip", "x..zip", "/etc/passwd"})
        EXPECT_FALSE(is_bare_file_name(bad)) << bad;
    EXPECT_EQ(patch_pack_name("1.0", "1.2"), "patch-1.0-to-1.2.zip");
}

// A user folder and packaged content with one scene that a pack replaces.
class PatchLoaderStart : public ::testing::Test {
public:
    // Both folders are built from tmp_, which works because tmp_ is declared, and so constructed,
    // before user_ and content_.
    PatchLoaderStart() : user_(tmp_.path() / "user"), content_(tmp_.path() / "content", tmp_.path() / "generated") {
        // An ofstream does not create folders, so scenes has to exist before the title scene is
        // written. The stream is a temporary that closes at the end of its statement, which puts
        // the text on disk before a loader starts.
        std::filesystem::create_directories(tmp_.path() / "content" / "scenes");
        std::ofstream(tmp_.path() / "content" / "scenes" / "title.json") << "packaged";
        user_.make_dir(PatchLoader::DIR);
        // The same "1.0" that leave_pack() records as base_version. If the two differ, the pack is
        // discarded as built for another version.
        build_.app_version = "1.0";
        features_.pc = true;
    }

    // Spells the folder out, so it has to agree with PatchLoader::DIR, which the constructor
    // creates and patch_files() lists.
    std::filesystem::path patch_file(const std::string& name) const { return tmp_.path() / "user" / "patches" / name; }
    // A downloaded pack and the record that names it, as the updater leaves them.
    void leave_pack(const std::vector<std::pair<std::string, std::string>>& entries = {{"scenes/title.json",
                                                                                        "patched"}},
                    const std::string& version = "1.2") {
        const std::string file = patch_pack_name("1.0", version);
        // A failed ASSERT in a helper ends the helper, not the test that called it, so the test
        // goes on without a record.
        ASSERT_TRUE(test_support::write_zip(patch_file(file), entries));
        // The digest is taken from the pack as just written. The record is therefore valid until a
        // test changes either the file or the record.
        leave_record({{"base_version", "1.0"},
                      {"version", version},
                      {"file", file},
                      {"sha256", *engine::sha256_file(patch_file(file))}});
    }
    void leave_record(const nlohmann::json& record) {
        ASSERT_TRUE(user_.write_atomic("patches/current.json", record.dump()));
    }
    std::vector<std::string> patch_files() const { return user_.list(PatchLoader::DIR); }
    // A scene that cannot be read gives "?", which matches neither "packaged" nor "patched" and so
    // fails both kinds of check.
    std::string title() const { return content_.read("scenes/title").value_or("?"); }

    // Declared first so that it is destroyed last: the folder is still there while the members
    // that use it are torn down.
    test_support::TempDir tmp_;
    engine::UserDir user_;
    engine::Content content_;
    BuildDetails build_;
    engine::BuildFeatures features_;
};

TEST_F(PatchLoaderStart, AVerifiedPackReplacesPackagedContentAndLeavesTheMarker) {
    leave_pack();
    engine::log::Capture log;
    PatchLoader loader(build_, features_, user_, content_);
    EXPECT_EQ(loader.applied_version(), "1.2");
    EXPECT_EQ(loader.effective_version(), "1.2");
    EXPECT_EQ(loader.base_version(), "1.0");
    EXPECT_EQ(title(), "patched");
    // The marker's text is the version being applied, not just an empty flag file.
    EXPECT_EQ(user_.read("patches/applying"), "1.2");
    EXPECT_EQ(log.warning_count(), 0u);

    loader.boot_succeeded();
    EXPECT_FALSE(user_.exists("patches/applying"));
    loader.boot_succeeded();  // every title screen calls it; a second call finds nothing to do
    EXPECT_EQ(log.warning_count(), 0u);
}

TEST_F(PatchLoaderStart, NoRecordMeansTheInstalledBuildQuietly) {
    engine::log::Capture log;
    PatchLoader loader(build_, features_, user_, content_);
    EXPECT_EQ(loader.applied_version(), "");
    // With no update applied, the effective version falls back to the version of the installed
    // build.
    EXPECT_EQ(loader.effective_version(), "1.0");
    EXPECT_EQ(title(), "packaged");
    EXPECT_EQ(log.warning_count(), 0u);
}

TEST_F(PatchLoaderStart, AStartThatNeverReachedTheTitleScreenDiscardsThePack) {
    leave_pack();
    {
        // The inner scope ends the first loader without boot_succeeded(), and its destructor does
        // not remove the marker either. That leftover marker is what the second loader acts on.
        PatchLoader first(build_, features_, user_, content_);
        ASSERT_EQ(first.applied_version(), "1.2");
        // The game quits (or crashes) before the title screen: no boot_succeeded().
    }
    // content_ already has the pack mounted from the first start. A fresh Content shows what a new
    // process would see.
    engine::Content next_start(tmp_.path() / "content", tmp_.path() / "generated");
    engine::log::Capture log;
    PatchLoader second(build_, features_, user_, next_start);
    EXPECT_EQ(second.applied_version(), "");
    EXPECT_EQ(next_start.read("scenes/title"), "packaged");
    EXPECT_EQ(log.count("PatchLoader: discarded the downloaded update — Gloamride did not start the last time update "
                        "1.2 was applied"),
              1u);
    // The record, the pack and the marker are all gone, so the start after this one finds nothing
    // to try again.
    EXPECT_TRUE(patch_files().empty());
}

TEST_F(PatchLoaderStart, ATitleScreenReachedKeepsThePackForTheNextStart) {
    leave_pack();
    {
        PatchLoader first(build_, features_, user_, content_);
        // Takes the marker away but leaves the pack and its record, which is why the second loader
        // below mounts the same pack again.
        first.boot_succeeded();
    }
    engine::Content next_start(tmp_.path() / "content", tmp_.path() / "generated");
    PatchLoader second(build_, features_, user_, next_start);
    EXPECT_EQ(second.applied_version(), "1.2");
    EXPECT_EQ(next_start.read("scenes/title"), "patched");
}

TEST_F(PatchLoaderStart, EveryBadRecordOrPackIsDiscardedWithItsReason) {
    struct Case {
        const char* what;
        std::function<void(PatchLoaderStart&)> arrange;
        const char* reason;
    };
    // Leaves a valid pack, then overwrites one field of its record. The other fields stay right,
    // so the reason in the log can come from that field alone. The inner lambda captures by value
    // because it runs after record_with has returned.
    const auto record_with = [](const char* key, const char* value) {
        return [=](PatchLoaderStart& t) {
            t.leave_pack();
            auto record = nlohmann::json::parse(*t.user_.read("patches/current.json"));
            record[key] = value;
            t.leave_record(record);
        };
    };
    const Case cases[] = {
        {"record not JSON", [](PatchLoaderStart& t) { t.user_.write_atomic("patches/current.json", "{\"version\":"); },
         "the update record could not be read"},
        {"record a list", [](PatchLoaderStart& t) { t.leave_record(nlohmann::json::array({"1.2"})); },
         "the update record could not be read"},
        {"another installed build", record_with("base_version", "0.9"), "it was built for 0.9 and this is 1.0"},
        {"pack gone",
         [](PatchLoaderStart& t) {
             t.leave_pack();
             std::filesystem::remove(t.patch_file("patch-1.0-to-1.2.zip"));
         },
         "the downloaded file is missing"},
        {"no file named", record_with("file", ""), "the downloaded file is missing"},
        {"file climbs out", record_with("file", "../save_data.json"), "the update record could not be read"},
        {"file in a sub-folder", record_with("file", "keep/pack.zip"), "the update record could not be read"},
        {"version with a path", record_with("version", "1.2/../../x"), "the update record could not be read"},
        {"digest in upper case",
         [](PatchLoaderStart& t) {
             t.leave_pack();
             auto record = nlohmann::json::parse(*t.user_.read("patches/current.json"));
             std::string d = record["sha256"];
             // The digits stay right and only their case changes: the digest is matched as
             // lower-case text, so this counts as damage.
             for (auto& ch : d) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
             record["sha256"] = d;
             t.leave_record(record);
         },
         "the download is damaged"},
        {"pack changed since download",
         [](PatchLoaderStart& t) {
             t.leave_pack();
             // One byte is appended after the digest was recorded. The name and the record still
             // fit, and the digest is what gives the change away.
             std::ofstream(t.patch_file("patch-1.0-to-1.2.zip"), std::ios::app) << "x";
         },
         "the download is damaged"},
        {"not an archive",
         [](PatchLoaderStart& t) {
             // The record carries the true digest of this text, so the digest check passes and the
             // failure comes from opening the archive.
             std::ofstream(t.patch_file("patch-1.0-to-1.2.zip")) << "not a zip";
             t.leave_record({{"base_version", "1.0"},
                             {"version", "1.2"},
                             {"file", "patch-1.0-to-1.2.zip"},
                             {"sha256", engine::sha256_hex("not a zip")}});
         },
         "the update could not be opened"},
        {"a program inside",
         [](PatchLoaderStart& t) {
             // One entry that is not game data refuses the whole pack, although the title scene
             // beside it is fine. The literal is split after \x7f because E and F are hex digits
             // and would otherwise be read as part of the escape.
             t.leave_pack({{"scenes/title.json", "patched"},
                           {"bin/helper.so",
                            "\x7f"
                            "ELF"}});
         },
         "the update holds files that are not game data"},
        {"a shader inside",
         [](PatchLoaderStart& t) {
             t.leave_pack({{"resources/mob_death.glsl", "void main() {}"}});
         },
         "the update holds files that are not game data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so leftovers of the previous case are cleared first. The
        // sub-folder and the half-finished download come next, and then the case's own files, so a
        // discard has something to remove and something to keep.
        clear_patch_folder(user_);
        user_.make_dir("patches/keep");
        std::ofstream(tmp_.path() / "user" / "patches" / "patch-1.0-to-1.1.zip.part") << "half";
        c.arrange(*this);
        engine::log::Capture log;
        PatchLoader loader(build_, features_, user_, content_);
        EXPECT_EQ(loader.applied_version(), "");
        EXPECT_TRUE(content_.mounted_packs().empty());
        // The first count pins the exact reason; the second allows no other line with the loader's
        // prefix, so a pack with a fault is reported once and not again by a later check.
        EXPECT_EQ(log.count(std::string("PatchLoader: discarded the downloaded update — ") + c.reason), 1u);
        EXPECT_EQ(log.count("PatchLoader:"), 1u) << "one warning";
        EXPECT_EQ(patch_files(), (std::vector<std::string>{"keep"})) << "files go, sub-folders stay";
    }
}

TEST_F(PatchLoaderStart, SteamMobileAndEditorBuildsLeaveTheFolderAlone) {
    for (const char* feature : {"steam", "mobile", "editor"}) {
        SCOPED_TRACE(feature);
        leave_pack();
        // A copy of the fixture's flags with exactly one of the three switched on per round; pc
        // stays true, so that flag alone has to be enough to hold the loader back.
        engine::BuildFeatures f = features_;
        f.steam = std::string_view(feature) == "steam";
        f.mobile = std::string_view(feature) == "mobile";
        f.editor = std::string_view(feature) == "editor";
        PatchLoader loader(build_, f, user_, content_);
        EXPECT_EQ(loader.applied_version(), "");
        EXPECT_EQ(title(), "packaged");
        // The record still being there shows that the pack was ignored, not discarded. Without the
        // marker, no later start takes this one for a failed attempt.
        EXPECT_TRUE(user_.exists("patches/current.json"));
        EXPECT_FALSE(user_.exists("patches/applying"));
    }
}

// The libraries that check and open a pack are opened on first use; a start where they do not
// load keeps the packaged content, as for a damaged download, and says why.
TEST_F(PatchLoaderStart, WithoutTheDigestLibraryTheDownloadIsRefusedAsDamaged) {
    // Once the library is open in this process, refusing it has no effect on the loader, so the
    // test is skipped instead of failing for the order in which tests ran.
    if (test_support::RefusedLibrary::asked_before("libcrypto.so.3"))
        GTEST_SKIP() << "the digest library was opened earlier in this process";
    // leave_pack() would not do here: it calls engine::sha256_file, which would open the library
    // before the refusal below is in place.
    const std::string file = patch_pack_name("1.0", "1.2");
    ASSERT_TRUE(test_support::write_zip(patch_file(file), {{"scenes/title.json", "patched"}}));
    // The pack's true digest, from the libcrypto this program links for its own use.
    std::ifstream in(patch_file(file), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned n = 0;
    ASSERT_EQ(EVP_Digest(bytes.data(), bytes.size(), md, &n, EVP_sha256(), nullptr), 1);
    std::string digest;
    // SHA-256 gives 32 bytes, so this makes 64 lower-case hex digits, the form the loader compares
    // with.
    for (unsigned i = 0; i < n; ++i) digest += fmt::format("{:02x}", md[i]);
    leave_record({{"base_version", "1.0"}, {"version", "1.2"}, {"file", file}, {"sha256", digest}});

    test_support::RefusedLibrary refused("libcrypto.so.3");
    engine::log::Capture log;
    PatchLoader loader(build_, features_, user_, content_);
    EXPECT_EQ(loader.applied_version(), "");
    EXPECT_EQ(title(), "packaged");
    EXPECT_EQ(log.count("SHA-256 digests cannot be computed: libcrypto.so.3: not found"), 1u);
    // A digest that cannot be computed is treated like one that does not match, so a pack that
    // could not be checked is not mounted.
    EXPECT_EQ(log.count("PatchLoader: discarded the downloaded update — the download is damaged"), 1u);
    EXPECT_TRUE(patch_files().empty());
}

TEST_F(PatchLoaderStart, WithoutTheZipCallsAVerifiedPackIsNotMounted) {
    if (test_support::RefusedLibrary::asked_before("libzip.so.4"))
        GTEST_SKIP() << "the ZIP library was opened earlier in this process";
    leave_pack();
    // Since libm does open, the failure comes at the lookup of zip_open and not at the opening of
    // the library, which is the case the digest test above covers.
    test_support::RefusedLibrary refused("libzip.so.4", "libm.so.6");  // loads, but holds no ZIP calls
    engine::log::Capture log;
    PatchLoader loader(build_, features_, user_, content_);
    EXPECT_EQ(loader.applied_version(), "");
    EXPECT_EQ(title(), "packaged");
    EXPECT_TRUE(content_.mounted_packs().empty());
    EXPECT_TRUE(log.contains("ZIP archives cannot be opened: it lacks zip_open"));
    // The digest check still works here and passes, hence "could not be opened" and not "damaged".
    EXPECT_EQ(log.count("PatchLoader: discarded the downloaded update — the update could not be opened"), 1u);
}

TEST(PatchLoaderDataTest, OnlyGameDataEntriesPass) {
    // The case of an extension does not matter (tower.SVG), and a folder entry such as "assets/"
    // passes without one.
    for (const char* ok : {"scenes/levels/stage_1.json", "assets/art/tower.SVG", "assets/audio/click_1.ogg",
                           "texts/terms.txt", "assets/", "fonts/heading.ttf"})
        EXPECT_TRUE(PatchLoader::is_data_entry(ok)) << ok;
    // Names without an extension are refused even under assets, and so is ".json", which has
    // nothing before its dot.
    for (const char* bad : {"libgame.so", "tools/run.sh", "gloamride.exe", "scripts/x.py", "shaders/glow.frag",
                            "resources/x.glsl", "assets/noext", ".json"})
        EXPECT_FALSE(PatchLoader::is_data_entry(bad)) << bad;
}

}  // namespace
