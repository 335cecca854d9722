// The Hall of Legends on the game's real services (a temp user folder, the offline ranking
// link): the opening choice, the tab and board switches and the rail, answers for another
// selection left alone, the rows (the player's own, the inspect button, numbers and names as
// typed), the player card's answers and its two empty texts, and the way back.
#include "game/progression/leaderboards_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/scene_tree.h"
#include "engine/io/content.h"
#include "engine/io/os_services.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box.h"
#include "game/app/app_runner.h"
#include "game/progression/leaderboard_player.h"
#include "game/progression/legends_rows.h"
#include "game/progression/legends_screens.h"
#include "game/services/leaderboard_manager.h"
#include "game/services/level_manager.h"
#include "game/services/screen_switcher.h"
#include "game/services/services.h"
#include "support/temp_dir.h"

using namespace game;

namespace {

// A fixed step makes a given number of frames cover the same simulated time on each run.
constexpr double FRAME = 1.0 / 60.0;

// Each test gets its own services over a new temporary folder, so no progress carries over from
// one test to the next. Tests drive the hall through its public methods and also emit the
// leaderboard manager's signals by hand, which lets them choose exactly which answer arrives and
// when.
class LeaderboardsScreenTest : public ::testing::Test {
protected:
    LeaderboardsScreenTest() {
        // The services are built in the constructor body, once the tree, folder, OS services and
        // content they are given have all been constructed.
        services_ = std::make_unique<Services>(tree, dir, Platform{os, content});
        add_input_stages(tree, {1920, 1080});
        // A bare Control under this name gives the way back a real destination without building
        // the camp.
        services_->screens().add_screen("home_base", [] { return std::make_unique<engine::Control>("home_base"); });
    }
    // The services go first, while the tree, the folder and the platform objects they were given
    // still exist.
    ~LeaderboardsScreenTest() override { services_.reset(); }

    // This is the manager held by the screen context, so a signal emitted on it reaches the open
    // hall.
    LeaderboardManager& boards() { return *screens().context().leaderboards.get(); }
    ScreenSwitcher& screens() { return services_->screens(); }

    // The switcher accepts the request first, and the frames that follow let the hall become the
    // current scene before it is looked up.
    LeaderboardsScreen& open() {
        const ScreenChange change = screens().open(LeaderboardsScreen::NAME, {.return_to = "home_base"});
        EXPECT_TRUE(change.accepted()) << change.detail;
        frames(3);
        auto* hall = dynamic_cast<LeaderboardsScreen*>(tree.current_scene());
        EXPECT_NE(hall, nullptr);
        return *hall;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) tree.step(FRAME);
    }
    static std::vector<std::string> shown(const LeaderboardsScreen& hall) { return test_support::legends_rows(hall); }
    // The result follows the order of this list, not the layout of the rail, so it proves which
    // boards are visible and not how they are arranged. An id without a button, or with a hidden
    // one, is left out.
    static std::vector<std::string> rail_shown(const LeaderboardsScreen& hall) {
        std::vector<std::string> out;
        for (const char* id : {"depth", "run_kills", "kills", "gold", "defeats", "bosses", "flawless", "victories"})
            if (engine::Button* b = hall.rail_button(id); b && b->visible()) out.emplace_back(id);
        return out;
    }

    // Members are built in declaration order and destroyed in reverse, so the temporary folder
    // exists before dir takes its path and outlasts everything that uses it.
    test_support::TempDir tmp;
    engine::UserDir dir{tmp.path()};
    engine::SystemOsServices os{engine::CommandLine{}};
    engine::Content content;
    engine::SceneTree tree;
    std::unique_ptr<Services> services_;
};

// Both lists keep the relative order used in rail_shown, because the vectors are compared element
// by element. The player card's row order is checked against them too.
const std::vector<std::string> CAMPAIGN{"kills", "gold", "defeats", "bosses", "flawless", "victories"};
const std::vector<std::string> MAELSTROM{"depth", "run_kills"};

TEST_F(LeaderboardsScreenTest, OpensOnTheMaelstromOnlyOnceStageFiftyIsCleared) {
    struct Case {
        bool cleared;
        const char* tab;
        const char* board;
        const char* heading;
        std::vector<std::string> rail;
    };
    // The uncleared case has to run first: both passes share one set of services, and a completed
    // level stays completed for the second pass.
    for (const Case& c : {Case{false, "normal", "kills", "Total Mobs Killed", CAMPAIGN},
                          Case{true, "maelstrom", "depth", "Maelstrom Depth", MAELSTROM}}) {
        SCOPED_TRACE(c.tab);
        if (c.cleared) services_->levels().complete_level(LevelManager::FINAL_LEVEL, 3);
        LeaderboardsScreen& hall = open();
        EXPECT_EQ(hall.selected_tab(), c.tab);
        EXPECT_EQ(hall.selected_board(), c.board);
        EXPECT_EQ(hall.selected_scope(), 0);
        EXPECT_EQ(hall.heading_label().text(), c.heading);
        EXPECT_EQ(rail_shown(hall), c.rail);
        EXPECT_TRUE(hall.tab_button(c.tab)->is_pressed());
        EXPECT_TRUE(hall.rail_button(c.board)->is_pressed());
        EXPECT_TRUE(hall.scope_button(0)->is_pressed());
        EXPECT_EQ(hall.back_button().text(), "Back to Map");
        EXPECT_TRUE(hall.back_button().has_focus());
        // The offline link answers inside the request: its status, never "Loading rankings…".
        EXPECT_EQ(shown(hall), std::vector<std::string>{boards().status_text()});
        EXPECT_EQ(hall.status_label().text(), boards().status_text());
        // A new folder holds no kills and no depth, and completing the level adds to neither, so
        // both passes read 0.
        EXPECT_EQ(hall.record_label().text(), "YOUR LOCAL RECORD   ·   0");
        // Leaving the hall makes the next pass open it again, which is when the opening tab and
        // board are chosen.
        screens().open("home_base");
        frames(2);
    }
}

TEST_F(LeaderboardsScreenTest, TabsAndBoardsSwitchEachOther) {
    LeaderboardsScreen& hall = open();
    struct Step {
        const char* what;  // "tab" or "board"
        const char* id;
        const char* tab;
        const char* board;
        std::vector<std::string> rail;
    };
    // The steps are cumulative: each starts from the selection the previous one left, so
    // reordering them changes the expected results. For example, choosing gold from the Maelstrom
    // lands on normal, although hard was the last campaign tab selected.
    const Step steps[] = {
        {"board", "bosses", "normal", "bosses", CAMPAIGN},
        {"tab", "hard", "hard", "bosses", CAMPAIGN},            // the tab has the board: kept
        {"tab", "maelstrom", "maelstrom", "depth", MAELSTROM},  // it has not: the tab's first
        {"board", "run_kills", "maelstrom", "run_kills", MAELSTROM},
        {"board", "gold", "normal", "gold", CAMPAIGN},  // from the Maelstrom to the profile's difficulty
        {"tab", "easy", "easy", "gold", CAMPAIGN},
        {"board", "depth", "maelstrom", "depth", MAELSTROM},  // a Maelstrom board takes its tab
        {"tab", "insanity", "insanity", "kills", CAMPAIGN},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.what) + " " + s.id);
        // The conversion to std::string compares the characters; comparing two const char pointers
        // would compare addresses.
        if (std::string(s.what) == "tab")
            hall.select_tab(s.id);
        else
            hall.select_board(s.id);
        EXPECT_EQ(hall.selected_tab(), s.tab);
        EXPECT_EQ(hall.selected_board(), s.board);
        EXPECT_EQ(rail_shown(hall), s.rail);
        EXPECT_TRUE(hall.tab_button(s.tab)->is_pressed());
        EXPECT_TRUE(hall.rail_button(s.board)->is_pressed());
        EXPECT_EQ(hall.heading_label().text(), LeaderboardManager::board_text(s.board).first);
        // The offline link answers each new selection at once, so its status is already in the
        // list without stepping a frame.
        EXPECT_EQ(shown(hall), std::vector<std::string>{boards().status_text()});
    }
    // Scope buttons act as a group: pressing one releases the one selected at opening.
    hall.select_scope(2);
    EXPECT_TRUE(hall.scope_button(2)->is_pressed());
    EXPECT_FALSE(hall.scope_button(0)->is_pressed());
}

TEST_F(LeaderboardsScreenTest, OnlyTheAnswerForTheCurrentSelectionTouchesTheList) {
    LeaderboardsScreen& hall = open();  // normal, kills, Global
    const std::vector<RankingRow> rows{{.rank = 1, .score = 10, .name = "Late", .id = 7}};
    struct Late {
        const char* board;
        const char* tab;
        int scope;
    };
    // The first three answers each differ from the current selection in one part, board, tab or
    // scope, so a check that skipped any of the three would let one through. The last differs in
    // both board and tab.
    for (const Late& l : {Late{"gold", "normal", 0}, Late{"kills", "hard", 0}, Late{"kills", "normal", 1},
                          Late{"depth", "maelstrom", 0}}) {
        SCOPED_TRACE(std::string(l.board) + "/" + l.tab + "/" + std::to_string(l.scope));
        boards().board_loaded.emit(l.board, l.tab, l.scope, rows, "");
        EXPECT_EQ(shown(hall), std::vector<std::string>{boards().status_text()});
    }
    // An answer with an error and no rows puts the error text in the list. The good answer after
    // it must replace that message rather than add a row below it.
    boards().board_loaded.emit("kills", "normal", 0, {}, "Steam could not load this ranking. Try Refresh.");
    EXPECT_EQ(shown(hall), std::vector<std::string>{"Steam could not load this ranking. Try Refresh."});
    boards().board_loaded.emit("kills", "normal", 0, rows, "");
    // A row reads as rank, name and score, and the › after the name marks a player who can be
    // inspected.
    EXPECT_EQ(shown(hall), std::vector<std::string>{"1|Late  ›|10"});
}

TEST_F(LeaderboardsScreenTest, RowsGroupScoresMarkThePlayerAndShowNamesAsTyped) {
    LeaderboardsScreen& hall = open();
    // The scores sit on both sides of the first separator, 999 and 1000. An id of 0 identifies no
    // player, so that row gets a plain name without the inspect mark. Ranks in the list stay
    // ungrouped, 1000 and not 1,000.
    const std::vector<RankingRow> rows{
        {.rank = 1, .score = 1'000'000, .name = "[b]Bold[/b]", .id = 76561198000000001ull},
        {.rank = 1000, .score = 999, .name = "Me", .you = true, .id = 76561198000000002ull},
        {.rank = 1001, .score = 1000, .name = "Nobody", .id = 0},
    };
    boards().board_loaded.emit("kills", "normal", 0, rows, "");
    EXPECT_EQ(shown(hall),
              (std::vector<std::string>{"1|[b]Bold[/b]  ›|1,000,000", "1000|Me  (YOU)  ›|999", "1001|Nobody|1,000"}));
    auto* first = hall.rows().child(0)->find<engine::Button>("InspectPlayer");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->tooltip_text(), "Inspect [b]Bold[/b] • every record, tab by tab");
    EXPECT_EQ(first->shown_text(), "[b]Bold[/b]  ›") << "never translated, never mark-up";
    // The own row is the gold-rimmed one.
    auto own = std::dynamic_pointer_cast<const engine::StyleBoxFlat>(
        static_cast<engine::Control*>(hall.rows().child(1))->theme_stylebox("panel"));
    auto other = std::dynamic_pointer_cast<const engine::StyleBoxFlat>(
        static_cast<engine::Control*>(hall.rows().child(0))->theme_stylebox("panel"));
    // The cast gives null for any other kind of style box, so this stops the test before the
    // colours are read.
    ASSERT_TRUE(own && other);
    EXPECT_EQ(own->bg_color, engine::Color::hex(0x46362a));
    EXPECT_EQ(other->bg_color, engine::Color::hex(0x2a2219));

    // The sign takes no part in the grouping, so -12345 becomes -12,345. INT64_MIN has no positive
    // counterpart in 64 bits, so negating it as a signed value would overflow; it needs its own
    // case.
    for (auto [value, text] : {std::pair<std::int64_t, const char*>{0, "0"},
                               {999, "999"},
                               {1000, "1,000"},
                               {1'000'000, "1,000,000"},
                               {-12345, "-12,345"},
                               {INT64_MIN, "-9,223,372,036,854,775,808"}})
        EXPECT_EQ(legends::grouped(value), text);
}

TEST_F(LeaderboardsScreenTest, TheCardTakesOnlyItsOwnAnswersAndTellsUnrankedFromUnavailable) {
    LeaderboardsScreen& hall = open();
    const std::uint64_t id = 76561198000000001ull;
    hall.open_player(id, "Wren");
    LeaderboardPlayer* card = hall.player_card();
    ASSERT_NE(card, nullptr);
    // The card replaces the page on view rather than lying over a visible list.
    EXPECT_FALSE(hall.page().visible());
    EXPECT_EQ(card->title_label().text(), "Wren");
    EXPECT_EQ(card->tab(), "normal");
    EXPECT_EQ(card->summary_label().text(), "NORMAL ONLY  •  Scores are never combined across difficulties.");
    EXPECT_EQ(card->row_boards(), CAMPAIGN);
    const int request = card->request_id();
    // The signal carries the player id as a signed 64-bit number; this id is well below the signed
    // limit, so the cast keeps its value.
    const auto pid = static_cast<std::int64_t>(id);
    const PlayerStat record{.rank = 1000, .score = 1'000'000};

    struct Answer {
        int request;
        std::int64_t player;
        const char* tab;
    };
    // Each answer is wrong in exactly one part: an older request, another player, or another tab.
    // No frame may be stepped before these checks, because the link's own deferred answers would
    // then replace the Loading text.
    for (const Answer& a :
         {Answer{request - 1, pid, "normal"}, Answer{request, pid + 1, "normal"}, Answer{request, pid, "hard"}}) {
        SCOPED_TRACE(a.tab);
        boards().player_stat_loaded.emit(a.request, a.player, a.tab, "kills", record, "");
        EXPECT_EQ(card->value_label("kills")->text(), "Loading…");
    }
    // A missing record has two readings. The text "Not ranked" is shown as it is, while any other
    // reason becomes Unavailable with the reason kept in the tooltip. A board the card has no row
    // for is ignored.
    boards().player_stat_loaded.emit(request, pid, "normal", "kills", record, "");
    boards().player_stat_loaded.emit(request, pid, "normal", "gold", std::nullopt, "Not ranked");
    boards().player_stat_loaded.emit(request, pid, "normal", "bosses", std::nullopt, "Steam is not running.");
    boards().player_stat_loaded.emit(request, pid, "normal", "no_such_board", record, "");
    EXPECT_EQ(card->value_label("kills")->text(), "1,000,000   ·   Rank #1,000");
    EXPECT_EQ(card->value_label("gold")->text(), "Not ranked");
    EXPECT_EQ(card->value_label("gold")->tooltip_text(), "Not ranked");
    EXPECT_EQ(card->value_label("bosses")->text(), "Unavailable");
    EXPECT_EQ(card->value_label("bosses")->tooltip_text(), "Steam is not running.");
    // The offline link's own answers (deferred) say Unavailable with its status.
    frames(2);
    // No answer was emitted by hand for this board, so its text comes from the link.
    EXPECT_EQ(card->value_label("defeats")->text(), "Unavailable");

    // A new tab: new rows, a new request; the old one's answers are left alone.
    card->select_tab("maelstrom");
    EXPECT_EQ(card->row_boards(), MAELSTROM);
    // The new id is what separates answers to the new tab from late ones to the old tab.
    EXPECT_NE(card->request_id(), request);
    EXPECT_EQ(card->note_label().text(), "Ranks are global. Unranked is different from a score of zero.");
    boards().player_stat_loaded.emit(request, pid, "normal", "depth", record, "");
    EXPECT_EQ(card->value_label("depth")->text(), "Loading…");

    // Back closes the card first, then leaves to the camp.
    hall.request_back();
    EXPECT_EQ(hall.player_card(), nullptr);
    EXPECT_TRUE(hall.page().visible());
    // Focus returns to the selected board's button, so keyboard or gamepad navigation has a place
    // to continue from.
    EXPECT_TRUE(hall.rail_button("kills")->has_focus());
    // These frames would carry out a screen change if the first back had also queued one.
    frames(2);
    EXPECT_EQ(screens().current_name(), LeaderboardsScreen::NAME);
    hall.request_back();
    frames(3);
    EXPECT_EQ(screens().current_name(), "home_base");
}

TEST_F(LeaderboardsScreenTest, OverTheBattleBackTellsTheListener) {
    BattleOverlayScreen made = make_legends_overlay(screens().context());
    ASSERT_TRUE(made);
    int told = 0;
    // The counter is captured by reference, so told must outlive the connection's last call.
    made.back_requested->connect([&] { ++told; });
    // The raw pointer is taken before the move below, which hands ownership to the tree and leaves
    // made.root empty.
    auto* hall = static_cast<LeaderboardsScreen*>(made.root.get());
    tree.root().add_child_node(std::move(made.root));
    EXPECT_EQ(hall->back_button().text(), "Back");
    hall->open_player(5, "Card");
    hall->request_back();
    // With no screen switcher involved, the count is what shows whether the hall asked to leave.
    EXPECT_EQ(told, 0) << "the card closes first";
    hall->request_back();
    EXPECT_EQ(told, 1);
}

}  // namespace
