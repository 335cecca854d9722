/*
 * Plants fuzz input as a store's save file and starts the store on it three times, checking that
 * it settles on a file it can read back unchanged. Each feed pairs a save path with a callback
 * that builds the store and the managers it depends on, then makes it write its file. check_store
 * drives that callback and holds the checks common to all stores; the callbacks add those of their
 * own store. The feeds share one scratch folder, emptied before each input, so nothing on disk
 * passes from one input to the next.
 */
#include "game/fuzz/store_feeds.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "game/data/balance.h"
#include "game/kit/tutorial_manager.h"
#include "game/kit/ui_settings.h"
#include "game/services/achievement_manager.h"
#include "game/services/leaderboard_manager.h"
#include "game/services/level_manager.h"
#include "game/services/profile_manager.h"
#include "game/services/settings_manager.h"
#include "game/services/shop_manager.h"
#include "game/services/skill_manager.h"

namespace fuzz {

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
    std::error_code ec;
    const fs::path shm("/dev/shm");
    // The memory file system is taken only if it is a directory and writable by this process;
    // otherwise the system's temporary folder serves.
    const fs::path base =
        fs::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0 ? shm : fs::temp_directory_path();
    // mkdtemp overwrites the six X characters in place, so the string must be mutable and end in
    // them. If it fails, a fixed name is used.
    std::string templ = (base / "gloamride-fuzz-XXXXXX").string();
    if (!::mkdtemp(templ.data())) templ = (fs::temp_directory_path() / "gloamride-fuzz").string();
    path_ = templ;
    // Needed for the fixed name, which nothing has created yet; after a successful mkdtemp the
    // folder is already there and this changes nothing.
    fs::create_directories(path_, ec);
}

// The error code overload reports a failed removal through ec, which is ignored, instead of
// throwing from a destructor.
ScratchDir::~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

// Removes the children but keeps the folder itself, so path_ stays valid for the next input. A
// UserDir handed out earlier points at the same folder and sees it emptied.
engine::UserDir ScratchDir::fresh() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(path_, ec)) fs::remove_all(entry.path(), ec);
    return engine::UserDir(path_);
}

namespace {

// One start of a store on the folder: it loads its file and writes it again. Start 0 reads
// the input and may also play with the state; the later ones only read and write.
using StartAndSave = std::function<void(const engine::UserDir&, int start)>;

// Binary mode keeps the bytes exact, which the later comparison with the refused copy relies on.
// The temporary stream closes at the end of its statement, so the data is written out before a
// store starts.
void write_plain(const engine::UserDir& dir, const std::string& rel, std::string_view data) {
    const fs::path p = dir.root() / rel;
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    std::ofstream(p, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
}

void check_store(std::string_view input, const std::string& file, const StartAndSave& start) {
    static ScratchDir scratch;
    const engine::UserDir dir = scratch.fresh();
    write_plain(dir, file, input);
    const std::string bad = file + ".bad";
    {
        engine::log::Capture log;
        start(dir, 0);
        EXPECT_LE(log.warning_count(), MAX_LOAD_WARNINGS) << "the first start";
    }
    // No such file means the store did not set the input aside, which is a valid outcome too.
    if (dir.exists(bad)) {
        EXPECT_TRUE(dir.read(bad) == input) << "a refused file is kept as it was";
    }
    // The rounds below need this file. A failed ASSERT returns from check_store only, and the
    // feeds do nothing after that call.
    ASSERT_TRUE(dir.exists(file)) << "the store wrote its file";
    // The start after may still change it once (a gift held back from a damaged file is
    // given); from then on the file is read without a word and written back the same.
    dir.remove(bad);
    // Refreshed at the top of each round, so the comparison after the loop covers round 2 alone.
    // If start 0 writes A and round 1 turns it into B, before ends as B and round 2 must write B
    // again.
    std::optional<std::string> before;
    for (int round = 1; round <= 2; ++round) {
        before = dir.read(file);
        engine::log::Capture log;
        start(dir, round);
        EXPECT_EQ(log.warning_count(), 0u) << "the store's own file starts it without a word";
        EXPECT_FALSE(dir.exists(bad)) << "the store reads back what it wrote";
    }
    EXPECT_TRUE(dir.read(file) == before) << "and writes it back the same";
}

}  // namespace

Feed settings_feed() {
    return [](std::string_view input) {
        check_store(input, std::string(game::SettingsManager::SAVE_PATH), [](const engine::UserDir& dir, int) {
            game::SettingsWiring wiring;
            // Fixed bytes make whatever is drawn from here the same at each start, so chance
            // cannot upset the comparison of saved files.
            wiring.random_bytes = [](std::size_t n) { return std::vector<std::uint8_t>(n, 7); };
            game::SettingsManager settings(dir, std::move(wiring));
            EXPECT_TRUE(settings.save_settings());
        });
    };
}

Feed profiles_feed() {
    return [](std::string_view input) {
        check_store(input, std::string(game::ProfileManager::META_PATH), [](const engine::UserDir& dir, int) {
            game::ProfileManager profiles(dir);
            const int slot = profiles.active_profile();
            EXPECT_TRUE(slot >= 1 && slot <= game::ProfileManager::SLOT_COUNT);
            // Slots are numbered from 1 to SLOT_COUNT inclusive, and each must have a summary
            // whatever the file held.
            for (int s = 1; s <= game::ProfileManager::SLOT_COUNT; ++s) EXPECT_FALSE(profiles.summary(s).empty());
            // A change and its undo make the list write itself out.
            const std::string was = profiles.difficulty(slot);
            // The value set always differs from the current one: normal goes to hard and back, and
            // hard goes to normal and back. Ending on the old value lets the last two rounds leave
            // the same file.
            EXPECT_TRUE(profiles.set_difficulty(slot, was == "normal" ? "hard" : "normal", true));
            EXPECT_TRUE(profiles.set_difficulty(slot, was, true));
        });
    };
}

Feed progress_feed() {
    return [](std::string_view input) {
        check_store(input, std::string(game::LevelManager::SAVE_PATH), [](const engine::UserDir& dir, int) {
            // Declared before the manager that is given it, so it is destroyed after it; the feeds
            // below keep the same order.
            game::ProfileManager profiles(dir);
            game::LevelManager levels(profiles, dir);
            levels.load_game();
            // The profile chooser reads the same file on its own.
            EXPECT_FALSE(profiles.summary(1).empty());
            EXPECT_TRUE(levels.save_game());
        });
    };
}

Feed achievements_feed() {
    return [](std::string_view input) {
        check_store(input, std::string(game::AchievementManager::SAVE_PATH), [](const engine::UserDir& dir, int) {
            game::ProfileManager profiles(dir);
            game::AchievementManager honours(profiles, dir);
            honours.load_game();
            EXPECT_TRUE(honours.save_game());
        });
    };
}

Feed talents_feed() {
    return [](std::string_view input) {
        check_store(input, std::string(game::SkillManager::SAVE_PATH), [](const engine::UserDir& dir, int) {
            game::ProfileManager profiles(dir);
            // Only the skill manager is told to load here; load_game is not called on the level
            // manager it is given.
            game::LevelManager levels(profiles, dir);
            game::SkillManager skills(profiles, dir, levels);
            skills.load_game();
            EXPECT_TRUE(skills.save_game());
        });
    };
}

Feed tutorial_feed() {
    return [](std::string_view input) {
        check_store(input, std::string(game::TutorialManager::SAVE_PATH), [](const engine::UserDir& dir, int) {
            game::ProfileManager profiles(dir);
            // Built anew at each start, so only the folder carries state from one start to the
            // next.
            game::MemoryUiSettings settings;
            game::TutorialManager tips(profiles, dir, settings);
            tips.load_game();
            EXPECT_TRUE(tips.save_game());
        });
    };
}

Feed shop_feed() {
    return [](std::string_view input) {
        check_store(input, std::string(game::ShopManager::SAVE_PATH), [](const engine::UserDir& dir, int start) {
            game::ProfileManager profiles(dir);
            game::ShopManager shop(profiles, dir, game::ShopFeatures{});
            shop.load_game();
            EXPECT_GE(shop.diamonds(), 0);
            EXPECT_GE(shop.owned_count("nuclear_bomb"), 0);
            // Kept to the first start because buying and consuming change the saved state, and the
            // later rounds must write back what they read.
            if (start == 0) {
                // Spending and buying on whatever the file held.
                const long long diamonds = shop.diamonds();
                const int bombs = shop.owned_count("dynamite");
                // A refused purchase is fine. If it succeeds with 3 owned, the count must be 4;
                // either way the diamonds must not have risen.
                if (shop.purchase("dynamite")) {
                    EXPECT_EQ(shop.owned_count("dynamite"), bombs + 1);
                }
                EXPECT_LE(shop.diamonds(), diamonds);
                (void)shop.consume("nuclear_bomb");
                // The result of consume is ignored, as the input may have left none to use; what
                // matters is that the count never drops below zero.
                EXPECT_GE(shop.owned_count("nuclear_bomb"), 0);
            }
            EXPECT_TRUE(shop.save_game());
        });
    };
}

Feed leaderboard_feed() {
    return [](std::string_view input) {
        check_store(input, std::string(game::LeaderboardManager::SAVE_PATH), [](const engine::UserDir& dir, int) {
            game::ProfileManager profiles(dir);
            game::LevelManager levels(profiles, dir);
            game::LeaderboardPlatform platform;
            platform.debug_build = false;
            platform.steam = true;
            platform.devmenu = false;
            // The clock and the random bytes are pinned, so a time or key taken from them cannot
            // differ between the rounds being compared.
            platform.unix_time = [] { return 1'800'000'000.0; };
            platform.secure_random = [](std::span<unsigned char> out) {
                for (auto& b : out) b = 0x5a;
                return true;
            };
            game::LeaderboardManager book(profiles, levels, dir, std::move(platform));
            // What a start does with the book: names the account, looks for work to send.
            book.use_account("76561198000000001");
            (void)book.pending_registration();
            (void)book.pending_upload();
            // Reads the values for every difficulty, so entries loaded from the input are also
            // exercised by lookups before the save.
            for (std::string_view tab : game::balance::DIFFICULTY_ORDER) (void)book.values(tab);
            EXPECT_TRUE(book.save_scores());
        });
    };
}

}  // namespace fuzz
