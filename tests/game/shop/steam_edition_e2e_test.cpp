// The services of a Steam edition on a scripted Steam client and the local ranking service:
// a stage won headless reaches the book, the book's records reach the service, a board read
// comes back from Steam, and an honour earned reaches Steam's achievements.
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/render/shader_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_type_registry.h"
#include "game/app/scene_types.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/battle_services.h"
#include "game/services/achievement_manager.h"
#include "game/services/creature_library.h"
#include "game/services/leaderboard_manager.h"
#include "game/services/level_manager.h"
#include "game/services/services.h"
#include "game/shop/steam_leaderboards.h"
#include "game/stage/stage_screen.h"
#include "support/fake_steam_client.h"
#include "support/payment_service.h"

using namespace game;
using test_support::ServiceCall;
using test_support::ServiceReply;

namespace {

constexpr engine::SteamId ME = 76561198000000001ULL;
constexpr engine::SteamId RIVAL = 76561198000000777ULL;

// Turns on just the Steam feature; the other features keep their defaults.
engine::BuildFeatures steam_edition() {
    engine::BuildFeatures f;
    f.steam = true;
    return f;
}

// The system's services on clocks the test moves.
class ClockedOs : public engine::SystemOsServices {
public:
    // An empty command line keeps switches given to the test program from reaching the services.
    ClockedOs() : SystemOsServices(engine::CommandLine{}, steam_edition()) {}
    double unix_time_sec() const override { return unix_sec; }
    std::int64_t monotonic_msec() const override { return mono_msec; }

    // Both clocks stand still unless frame() moves them, so upload spacing depends on the frames
    // run and not on how fast the machine is.
    double unix_sec = 1'800'000'000.0;
    std::int64_t mono_msec = 5'000'000;
};

// Builds the real Services on a fake Steam client and a local HTTP service, so the parts are
// joined by the game's own wiring rather than by the test.
class SteamEditionEndToEndTest : public test_support::PaymentServiceTest {
protected:
    // The account, the service's script and the tree's context are in place before Services is
    // constructed, since its nodes may be stepped from then on.
    void SetUp() override {
        PaymentServiceTest::SetUp();
        std::filesystem::create_directories(tmp.path() / "user");
        steam.set_account(ME, "Tester");
        steam.set_persona(RIVAL, "Rival");
        // Accepts whatever is posted, so a record sent twice is the sender's doing and not a retry
        // after a refusal.
        script = [](const ServiceCall&) { return ServiceReply{200, R"({"status":"accepted"})"}; };
        tree.set_context({.content = &content, .textures = &textures, .shaders = &shaders});
        Platform platform{os, content};
        platform.steam = &steam;
        platform.http = &http;
        platform.payment.server_url = base();
        platform.payment.build_key = "2026.12.31";
        platform.payment.steam_app_id = 2424240;
        services = std::make_unique<Services>(tree, engine::UserDir(tmp.path() / "user"), platform);
    }
    // A played stage holds battle services taken from this tree, so it is swapped for an empty
    // scene, with a step of zero length, before the services go. They in turn go before the base
    // fixture, whose HTTP client they were given.
    void TearDown() override {
        tree.set_current_scene(std::make_unique<engine::Node>("Empty"));
        tree.step(0.0);
        services.reset();
        PaymentServiceTest::TearDown();
    }
    void frame(double sec = 1.0 / 30.0) {
        os.unix_sec += sec;
        // The cast drops fractions: a 1/30 s frame adds 33 ms, so 30 frames move this clock 990 ms
        // while the tree advances a full second. Waits read from it need a little slack.
        os.mono_msec += static_cast<std::int64_t>(sec * 1000.0);
        tree.step(sec);
        // Lets posts started by the step be answered before the next frame, so results do not
        // depend on thread timing.
        settle();
    }
    LeaderboardManager& book() { return *find_service<LeaderboardManager>(tree.root()); }
    // Plays stage 1 to its end with the game's own battle services, each wave's enemies
    // struck down as they come; the kills it counted.
    int win_stage_one() {
        engine::SceneTypeRegistry types;
        register_scene_types(
            types,
            {.picture = [this](std::string_view path) { return textures.load(path); },
             .frame_sets = [this](std::string_view path) { return services->creatures().frame_sets().load(path); },
             .content = &content});
        const auto text = content.read("scenes/levels/stage_1.json");
        EXPECT_TRUE(text);
        // This function returns a value, and gtest's ASSERT macros need a void one; hence EXPECT
        // followed by an early return of 0, which the caller's check on the kills then catches.
        if (!text) return 0;
        std::unique_ptr<engine::Node> root = engine::SceneLoader(types).load_text(*text, "scenes/levels/stage_1");
        // The plain pointer is taken before root moves into the tree, and it stays valid while the
        // stage is the current scene.
        auto* level = dynamic_cast<StageScreen*>(root.get());
        EXPECT_NE(level, nullptr);
        if (!level) return 0;
        // Handed over before the stage becomes the current scene, so it has its services from its
        // first frame.
        level->services = tree_battle_services(tree.root());
        services->levels().mark_stage_tutorial_seen(1);  // no briefing holds the battle
        tree.set_current_scene(std::move(root));
        // At most 40 waves, and below at most 36000 frames of 1/60 s (ten minutes of play) per
        // wave, so a stage that never ends fails the outcome check instead of looping for ever.
        for (int guard = 0; guard < 40 && !level->level_over(); ++guard) {
            level->battle().start_wave_now();
            for (int f = 0; f < 36000 && level->battle().state().wave_in_progress && !level->level_over(); ++f) {
                // Enemies are struck every frame because a wave brings them in over time; the
                // damage is meant to exceed whatever health they have.
                for (engine::Node2D* enemy : level->battle().enemies())
                    static_cast<BasicEnemy*>(enemy)->take_damage(1e12);
                frame(1.0 / 60.0);
            }
            // Runs between waves too, so the stage can move on or declare its end before the next
            // wave is started by hand.
            frame(1.0 / 60.0);
        }
        EXPECT_EQ(level->outcome(), BattleOutcome::Victory);
        return level->kills();
    }

    engine::FakeSteamClient steam;
    ClockedOs os;
    engine::Content content;
    engine::TextureCache textures{content};
    engine::ShaderCache shaders{content};
    std::unique_ptr<Services> services;
};

TEST_F(SteamEditionEndToEndTest, AWonStageIsSubmittedOnceAndTheBoardComesBackFromSteam) {
    // Two frames for the link to sign in: Steam starts on the first and the account is taken on
    // the second.
    frame();
    frame();
    auto* link = dynamic_cast<SteamLeaderboardTransport*>(&book().transport());
    ASSERT_NE(link, nullptr) << "the Steam edition's link";
    ASSERT_TRUE(link->online());
    EXPECT_EQ(book().account(), std::to_string(ME));
    EXPECT_EQ(link->steam(), &services->steam()) << "the run's one client";

    const int kills = win_stage_one();
    ASSERT_GT(kills, 0);
    EXPECT_EQ(book().values("normal")["kills"], kills);

    // Every record goes up in turn, one every 65 s: the kills as they stood when their turn
    // came during the battle, then the final count once, and never again once acknowledged.
    for (int i = 0; i < 6 * 70; ++i) frame(1.0);
    // Picks the posts for the kills board out of everything sent so far. It is called twice, and
    // the second call shows whether anything was added.
    auto kills_posts = [&] {
        std::vector<nlohmann::json> out;
        for (const auto& c : calls("/api/leaderboard/submit"))
            if (auto body = nlohmann::json::parse(c.body); body["board"] == "kills") out.push_back(body);
        return out;
    };
    const auto posted = kills_posts();
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.back()["difficulty"], "normal");
    EXPECT_EQ(posted.back()["score"], kills);
    EXPECT_EQ(posted.back()["steamid"], std::to_string(ME));
    // A record that went up during the battle may be followed by the final count, so the number of
    // posts is not fixed; strictly rising scores are what rules out repeats.
    for (std::size_t i = 1; i < posted.size(); ++i)
        EXPECT_GT(posted[i]["score"], posted[i - 1]["score"]) << "only a higher record is sent again";
    EXPECT_FALSE(book().pending_upload()) << "every accepted record is acknowledged in the book";
    // Another 210 s leaves room for three more uploads at 65 s apart, so an unacknowledged record
    // would show up here.
    for (int i = 0; i < 3 * 70; ++i) frame(1.0);
    EXPECT_EQ(kills_posts().size(), posted.size());

    // The service fills the board; a read shows its rows, with "you" on the player's row.
    steam.add_leaderboard("gloamride_v1_normal_kills", engine::LeaderboardSort::Descending,
                          {{ME, kills}, {RIVAL, kills + 100}});
    std::vector<std::string> rows;
    book().board_loaded.connect(
        [&](const std::string&, const std::string&, int, const std::vector<RankingRow>& got, const std::string&) {
            for (const auto& r : got)
                rows.push_back(fmt::format("{} {} {}{}", r.rank, r.name, r.score, r.you ? " *" : ""));
        });
    book().request_board("kills", "normal", 0);
    // A read takes several frames: the board is looked for, then downloaded, then its rows are
    // handed on.
    for (int i = 0; i < 5; ++i) frame();
    // The board was filled with the player first; the descending order puts the rival, 100 kills
    // ahead, at rank 1.
    EXPECT_EQ(rows,
              (std::vector<std::string>{fmt::format("1 Rival {}", kills + 100), fmt::format("2 Tester {} *", kills)}));
}

TEST_F(SteamEditionEndToEndTest, TheTenthWonLevelReachesSteamAsItsHonourOnce) {
    steam.define_achievement("veteran_defender");
    frame();
    frame();
    ASSERT_TRUE(book().transport().online()) << "the ranking link has started Steam";
    AchievementManager& honours = services->achievements();
    // One level short of the honour. The six seconds that follow hold at least one poll, which
    // must find nothing to set.
    honours.raise_stat("levels_completed", 9);
    for (int i = 0; i < 6 * 30; ++i) frame();
    EXPECT_EQ(steam.set_calls(), 0);
    // The stat is raised to a total, not by an amount: 9 and then 10 makes ten levels.
    honours.raise_stat("levels_completed", 10);
    ASSERT_TRUE(honours.is_unlocked("veteran_defender"));
    for (int i = 0; i < 10 * 30 + 5; ++i) frame();  // two polls
    EXPECT_EQ(steam.stored_achievements(), std::set<std::string>{"veteran_defender"});
    // Twenty more seconds cover several polls, so a confirmed honour that was set again would
    // raise the count.
    for (int i = 0; i < 20 * 30; ++i) frame();
    EXPECT_EQ(steam.set_calls(), 1) << "once";
    EXPECT_EQ(steam.store_calls(), 1);
}

}  // namespace
