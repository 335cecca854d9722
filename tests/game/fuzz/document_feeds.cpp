/*
 * Checks the JSON readers, the updater and the battle script parser against results worked out
 * independently of them. The reader feed first measures the nesting of a text with the library's
 * event parser, then predicts which limit each reader should report. The two update feeds run the
 * real loader and updater on scratch folders, one on a record beside a prepared pack, the other on
 * a manifest fetched from a local HTTPS server. Marks in the inputs are replaced with the pack's
 * digest or URL just before use, since those are known only at run time.
 */
#include "game/fuzz/document_feeds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/io/command_line.h"
#include "engine/io/content.h"
#include "engine/io/http_client.h"
#include "engine/io/json_store.h"
#include "engine/io/os_services.h"
#include "engine/io/sha256.h"
#include "game/fuzz/store_feeds.h"
#include "game/services/build_details.h"
#include "game/services/patch_loader.h"
#include "game/services/update_manager.h"
#include "game/stage/battle_script.h"
#include "support/https_server.h"
#include "support/temp_dir.h"
#include "support/zip_writer.h"

namespace fuzz {

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// How deep a valid text nests, counted without building it; nullopt when it is not JSON.
struct DepthCounter {
    // The number of containers open at this point of the text; it is back at 0 after a complete
    // one.
    int depth = 0;
    int deepest = 0;
    // Returning true from a callback tells the parser to go on, so plain values pass without
    // affecting the count.
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(json::number_integer_t) { return true; }
    bool number_unsigned(json::number_unsigned_t) { return true; }
    bool number_float(json::number_float_t, const std::string&) { return true; }
    bool string(std::string&) { return true; }
    bool binary(json::binary_t&) { return true; }
    bool start_object(std::size_t) { return open(); }
    bool start_array(std::size_t) { return open(); }
    // The comma operator closes the level and then yields true for the parser.
    bool end_object() { return --depth, true; }
    bool end_array() { return --depth, true; }
    bool key(std::string&) { return true; }
    // The false returned here becomes the result of sax_parse, which is how depth_of learns that
    // the text is malformed.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
    // Counts the new level before taking the maximum: a bare number gives 0, [] gives 1 and
    // [1,{"a":[]}] gives 3.
    bool open() {
        deepest = std::max(deepest, ++depth);
        return true;
    }
};

// Building no values keeps this independent of the limits under test, however deep or wide the
// text is.
std::optional<int> depth_of(std::string_view text) {
    DepthCounter counter;
    if (!json::sax_parse(text.begin(), text.end(), &counter)) return std::nullopt;
    return counter.deepest;
}

// Judges one reader's answer in a fixed order: size, then syntax, then depth, then value. The
// order matters because one text can break several rules, and the size refusal must win whatever
// the text contains.
template <class Json>
void check_reader(std::string_view text, const engine::JsonLimits& limits, const std::optional<int>& depth,
                  const engine::JsonParse<Json>& got) {
    if (text.size() > limits.max_bytes) {
        EXPECT_EQ(got.refusal, engine::JsonRefusal::TooLarge);
        return;
    }
    if (!depth) {
        // Not JSON to the library either; a text too deep is refused before its error is reached.
        EXPECT_TRUE(got.refusal == engine::JsonRefusal::Malformed || got.refusal == engine::JsonRefusal::TooDeep)
            << static_cast<int>(got.refusal);
        EXPECT_FALSE(got.value.has_value());
        return;
    }
    // Nesting equal to the limit is allowed. With a limit of 3, [[[]]] must be accepted and
    // [[[[]]]] refused as too deep.
    if (*depth > limits.max_depth) {
        EXPECT_EQ(got.refusal, engine::JsonRefusal::TooDeep) << "nests " << *depth;
        return;
    }
    // Fatal, because the comparisons below dereference the value.
    ASSERT_TRUE(got.value.has_value()) << "refused a valid text inside the limits";
    EXPECT_EQ(got.refusal, engine::JsonRefusal::None);
    // The library's ordered parse searches each object per key, so wide texts are compared
    // by content only; small ones by key order too.
    EXPECT_EQ(json::parse(got.value->dump()), json::parse(text)) << "the same value as the library's own parse";
    // For ordered_json equality includes key order, so this catches a reader that keeps the
    // content but shuffles the keys.
    if (text.size() <= 16 * 1024) {
        EXPECT_EQ(*got.value, Json::parse(text)) << "in the same order";
    }
}

// Replaces each occurrence and resumes after the inserted text, so a replacement that contains the
// mark is not expanded again. The mark must not be empty, as an empty one matches everywhere and
// the loop would not end.
std::string replaced(std::string_view input, std::string_view mark, std::string_view with) {
    std::string out(input);
    for (std::size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + with.size()))
        out.replace(at, mark.size(), with);
    return out;
}

void write_plain(const fs::path& p, std::string_view data) {
    std::error_code ec;
    // The error_code overload keeps a failure here from throwing.
    fs::create_directories(p.parent_path(), ec);
    std::ofstream(p, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
}

// The installed build the update documents are read by.
game::BuildDetails installed_build() {
    // This version must agree with the first argument of patch_pack_name in update_record_feed,
    // which names the pack for an update from 1.0.
    game::BuildDetails build;
    build.app_version = "1.0";
    return build;
}

engine::BuildFeatures desktop() {
    engine::BuildFeatures f;
    f.pc = true;
    return f;
}

// The pack a record may name: made once, its digest put in the seeds' place for it.
struct Pack {
    // Both members stay empty when the archive could not be written.
    std::string bytes;
    std::string sha256;
};

// The static is initialised once, on first use. The temporary folder goes away with the lambda, so
// the bytes are kept in memory and each input gets its own copy on disk.
const Pack& pack() {
    static const Pack p = [] {
        test_support::TempDir tmp;
        const fs::path file = tmp.path() / "pack.zip";
        Pack out;
        if (!test_support::write_zip(file, {{"scenes/title.json", "patched"}})) return out;
        std::ifstream in(file, std::ios::binary);
        out.bytes.assign(std::istreambuf_iterator<char>(in), {});
        // The digest is taken from the bytes read back, the same ones update_record_feed later
        // writes, so the two match.
        out.sha256 = engine::sha256_hex(out.bytes);
        return out;
    }();
    return p;
}

// Pins the engine version and the clock to constants, so that an input's outcome does not depend
// on the day it runs.
class TestOs : public engine::SystemOsServices {
public:
    TestOs() : SystemOsServices(engine::CommandLine::from({"gloamride", "--headless"}), desktop()) {}
    std::string engine_version() const override { return "0.1.0"; }
    double unix_time_sec() const override { return 1700000000.0; }

protected:
    // Reports failure without opening anything, so a manifest cannot start a browser during a run.
    bool launch_url(const std::string&) override { return false; }
};

// A local update host serving whatever manifest it is handed, and the updater asking it.
class UpdateHost {
public:
    // Setup stops at the first failure with ok_ false, leaving the later pointers null. Callers
    // must test ok() before using check(), pack_url() or user().
    UpdateHost() {
        ok_ = test_support::make_certificate(tmp_.path() / "cert.pem", tmp_.path() / "key.pem");
        if (!ok_) return;
        server_ = std::make_unique<test_support::HttpsTestServer>(tmp_.path() / "cert.pem", tmp_.path() / "key.pem");
        // Runs on a server thread while the test thread may replace the manifest, hence the lock.
        // It captures this, so the host must outlive the running server.
        server_->http().Get("/update.json", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard l(m_);
            res.set_content(manifest_, "application/json");
        });
        // The pack's address answers 404, so even a well-formed manifest naming it gets no pack to
        // install.
        server_->http().Get("/missing.zip", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        ok_ = server_->start();
        if (!ok_) return;
        build_ = installed_build();
        build_.update_manifest_url = server_->url("/update.json");
        // The server's own certificate doubles as the CA bundle, which lets the updater verify
        // this local host.
        build_.update_ca_bundle = tmp_.path() / "cert.pem";
        user_ = std::make_unique<engine::UserDir>(tmp_.path() / "user");
        content_ = std::make_unique<engine::Content>(tmp_.path() / "content", tmp_.path() / "generated");
        loader_ = std::make_unique<game::PatchLoader>(build_, desktop(), *user_, *content_);
        updates_ = std::make_unique<game::UpdateManager>(build_, os_, *loader_, *user_);
    }
    // The updater goes first, while the server can still answer it. The server is stopped by hand
    // because m_ and manifest_ are declared after server_ and would be destroyed before it, while
    // a handler could still use them.
    ~UpdateHost() {
        updates_.reset();
        if (server_) server_->stop();
    }

    bool ok() const { return ok_; }
    std::string pack_url() const { return server_->url("/missing.zip"); }

    // Serves the manifest and checks; the state it settles in, or nullopt when it never does.
    std::optional<game::UpdateManager::State> check(std::string manifest) {
        using State = game::UpdateManager::State;
        {
            // The lock is released before the check starts, since the handler needs it to answer.
            std::lock_guard l(m_);
            manifest_ = std::move(manifest);
        }
        updates_->check();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            const State s = updates_->state();
            // The state is read before the deadline, so a result reached in the last step still
            // counts.
            if (s != State::CHECKING && s != State::DOWNLOADING) return s;
            if (std::chrono::steady_clock::now() > deadline) {
                updates_->remove_update();
                return std::nullopt;
            }
            // Each turn claims a sixtieth of a second but sleeps only 200 microseconds, so waits
            // that the updater counts from this argument can pass up to about 83 times faster than
            // real time.
            updates_->process(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    const engine::UserDir& user() const { return *user_; }

private:
    // Declared first and so destroyed last, after the members that use files below it.
    test_support::TempDir tmp_;
    bool ok_ = false;
    std::unique_ptr<test_support::HttpsTestServer> server_;
    std::mutex m_;
    std::string manifest_ = "{}";
    game::BuildDetails build_;
    TestOs os_;
    std::unique_ptr<engine::UserDir> user_;
    std::unique_ptr<engine::Content> content_;
    std::unique_ptr<game::PatchLoader> loader_;
    // Declared last because it is built on the loader, the user folder and os_, which must outlive
    // it.
    std::unique_ptr<game::UpdateManager> updates_;
};

}  // namespace

Feed json_readers_feed() {
    return [](std::string_view text) {
        const std::optional<int> depth = depth_of(text);
        // The stores' limits, and tight ones that most inputs break.
        for (const engine::JsonLimits& limits : {engine::STORE_JSON_LIMITS, engine::JsonLimits{4096, 3}}) {
            check_reader(text, limits, depth, engine::parse_json_within(text, limits));
            check_reader(text, limits, depth, engine::parse_ordered_json_within(text, limits));
        }
        const engine::JsonLimits& doc = engine::DOCUMENT_JSON_LIMITS;
        // An exact equivalence: the value must exist when size, syntax and depth all pass, and
        // must be missing otherwise. Testing depth first guards the dereference.
        EXPECT_EQ(engine::parse_json(text).has_value(),
                  text.size() <= doc.max_bytes && depth && *depth <= doc.max_depth);
    };
}

Feed update_record_feed() {
    return [](std::string_view input) {
        static ScratchDir scratch;
        const engine::UserDir user = scratch.fresh();
        const std::string pack_name = game::patch_pack_name("1.0", "1.2");
        // Pack and record must both be on disk before the PatchLoader is constructed, because its
        // result is examined straight afterwards with no further call to load.
        write_plain(user.root() / game::PatchLoader::DIR / pack_name, pack().bytes);
        write_plain(user.root() / game::PatchLoader::DIR / game::PatchLoader::RECORD,
                    replaced(input, "@PACK_SHA256@", pack().sha256));
        // Nothing here fills these two folders, so the scene text read below can come only from
        // the mounted pack.
        engine::Content content(scratch.path() / "no-content", scratch.path() / "no-generated");
        engine::log::Capture log;
        game::PatchLoader loader(installed_build(), desktop(), user, content);
        EXPECT_LE(log.warning_count(), MAX_LOAD_WARNINGS);
        const std::vector<std::string> left = user.list(game::PatchLoader::DIR);
        // An empty version means that no update was applied; the folder must then be empty, with
        // both the record and the pack gone.
        if (loader.applied_version().empty()) {
            EXPECT_TRUE(left.empty()) << "a refused update leaves nothing behind";
        } else {
            EXPECT_TRUE(game::is_dotted_version(loader.applied_version()));
            EXPECT_EQ(content.read("scenes/title").value_or(""), "patched") << "only the verified pack is mounted";
        }
    };
}

Feed update_manifest_feed() {
    return [](std::string_view input) {
        using State = game::UpdateManager::State;
        // One server and updater serve all inputs, which spares a certificate and a start-up for
        // each. Whatever state a check leaves is carried into the next.
        static UpdateHost host;
        ASSERT_TRUE(host.ok()) << "the local update host did not start";
        engine::log::Capture log;
        const auto state = host.check(replaced(input, "@PACK_URL@", host.pack_url()));
        ASSERT_TRUE(state.has_value()) << "the check never settled";
        // Only these three endings are possible here, because no pack can be downloaded from the
        // local host. A state that implies a fetched pack is a failure.
        EXPECT_TRUE(*state == State::UP_TO_DATE || *state == State::FULL_REINSTALL || *state == State::FAILED)
            << "settled in " << static_cast<int>(*state);
        EXPECT_LE(log.warning_count(), MAX_LOAD_WARNINGS);
        for (const std::string& name : host.user().list(game::PatchLoader::DIR))
            ADD_FAILURE() << "left on disk: " << name;
    };
}

Feed battle_script_feed() {
    return [](std::string_view input) {
        static ScratchDir scratch;
        const engine::UserDir dir = scratch.fresh();
        const fs::path file = dir.root() / "script.json";
        write_plain(file, input);
        std::string why;
        const auto text = engine::read_named_file(file.string(), game::BattleScript::MAX_BYTES, why);
        // Exact in both directions: input of MAX_BYTES must be read, and one byte more must be
        // refused.
        ASSERT_EQ(text.has_value(), input.size() <= game::BattleScript::MAX_BYTES) << why;
        if (!text) return;
        EXPECT_EQ(*text, input);
        const std::optional<game::BattleScript> script = game::parse_battle_script(*text, why);
        if (!script) {
            EXPECT_FALSE(why.empty()) << "a refused script says why";
            return;
        }
        // Integer division: 95 bytes allow 9 actions, and fewer than 10 bytes allow none.
        EXPECT_LE(script->actions.size(), input.size() / 10) << "every action takes some text";
        for (const game::ScriptAction& action : script->actions) {
            EXPECT_TRUE(action.plot >= 0 && action.plot <= 1000);
            EXPECT_TRUE(action.wave >= 0 && action.wave <= 1000);
            // Both comparisons are false for NaN, so a time that is not a number fails here too.
            EXPECT_TRUE(action.time_sec >= 0.0 && action.time_sec <= 1e6);
            // A missing build is accepted; a present one must be 0 to 3.
            EXPECT_TRUE(!action.build || (*action.build >= 0 && *action.build <= 3));
        }
    };
}

}  // namespace fuzz
