// The chronicle screen over the game's services and packaged content, stepped frame by frame:
// what it opens on, the search per chapter, the plate picker's wraps and the favourite badge,
// the inspector's Stage and Wave, back over the battle, and the still form with motion off.
#include "game/progression/chronicle_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime_context.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/io/content.h"
#include "engine/io/os_services.h"
#include "engine/render/shader_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/range.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_container.h"
#include "game/app/app_runner.h"
#include "game/progression/chronicle_plate.h"
#include "game/progression/chronicle_screens.h"
#include "game/services/screen_switcher.h"
#include "game/services/services.h"
#include "game/services/settings_manager.h"
#include "support/temp_dir.h"

using namespace game;

namespace {

// Drives a real chronicle screen through its accessors and signals, with time moving only when a
// test steps the tree by this fixed frame. The fixture builds the services over the packaged
// content and a temporary user folder, and open() goes through the screen switcher as the game
// does. Tests then change the chapter, search, plate or stage and read back the labels, the
// filtered list and the count of composed pages. That count shows which actions rebuild the page
// text and which leave it alone.
constexpr double FRAME = 1.0 / 60.0;

// Member order matters here: the texture and shader caches are built from content, so it is
// declared before them, and services_ comes last because it is made from the tree, the folder and
// the platform objects.
class ChronicleScreenTest : public ::testing::Test {
protected:
    ChronicleScreenTest() {
        services_ = std::make_unique<Services>(tree, engine::UserDir(temp.path()), Platform{os, content});
        tree.set_context({.content = &content, .textures = &pictures, .shaders = &shaders});
        gui = &add_input_stages(tree, {1920, 1080});
        // A bare control stands in for the camp, so that the chronicle has a named screen to
        // return to without the real camp being built.
        services_->screens().add_screen("home_base", [] { return std::make_unique<engine::Control>("home_base"); });
    }
    // The current scene is let go before the services, since its screens were made from them; the
    // tree, the caches and the content are destroyed after both.
    ~ChronicleScreenTest() override {
        tree.change_scene(nullptr);
        services_.reset();
    }

    // The switcher only accepts the request; the scene is looked up after two frames have been
    // stepped. A wrong or missing scene throws, because gtest's ASSERT macros cannot be used in a
    // function that returns a value.
    ChronicleScreen& open() {
        EXPECT_TRUE(services_->screens().open(ChronicleScreen::NAME, {.return_to = "home_base"}).accepted());
        frames(2);
        auto* screen = dynamic_cast<ChronicleScreen*>(tree.current_scene());
        if (!screen) throw std::runtime_error("the chronicle did not open");
        return *screen;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) tree.step(FRAME);
    }
    // The text event goes to whichever control has the focus, so the field takes it first. Nothing
    // is cleared here: a test that searches twice has to empty the field in between.
    void type_into(engine::LineEdit& field, const std::string& text) {
        field.grab_focus();
        tree.push_input(std::make_unique<engine::TextInputEvent>(text));
        frames(1);
    }
    std::vector<std::string> names(const ChronicleScreen& screen) {
        std::vector<std::string> out;
        for (const auto* e : screen.filtered()) out.push_back(e->name);
        return out;
    }
    SettingsManager& settings() { return *services_->screen_context().settings.get(); }

    engine::Content content;
    engine::TextureCache pictures{content};
    engine::ShaderCache shaders{content};
    engine::SceneTree tree;
    test_support::TempDir temp;
    engine::SystemOsServices os{engine::CommandLine{}};
    engine::Gui* gui = nullptr;
    std::unique_ptr<Services> services_;
};

TEST_F(ChronicleScreenTest, OpensOnTheBasicTowerAtStageOneAndFadesIn) {
    ChronicleScreen& c = open();
    // Exactly one tab may be pressed, so the loop checks the five released ones as well as the
    // first.
    for (std::size_t i = 0; i < ChronicleScreen::CHAPTERS.size(); ++i)
        EXPECT_EQ(c.tab(i).is_pressed(), i == 0) << c.tab(i).text();
    EXPECT_EQ(c.tab(0).text(), "TOWERS");
    EXPECT_EQ(c.tab(5).text(), "MAELSTROM");
    EXPECT_EQ(c.title().text(), "Basic Tower");
    EXPECT_EQ(c.caption().text(), "FIELD PLATE  /  01");
    EXPECT_TRUE(c.picker().visible());
    EXPECT_EQ(c.picker_label().text(), "Tier 1 / 5");
    EXPECT_EQ(c.previous_plate().tooltip_text(), "Previous tier");
    EXPECT_EQ(c.page_number().text(), "TOWERS  ·  1 / 4");
    EXPECT_TRUE(c.previous().disabled());
    EXPECT_FALSE(c.next().disabled());
    EXPECT_EQ(c.back_button().text(), "BACK TO CAMP");
    EXPECT_EQ(c.back_button().tooltip_text(), "Close the chronicle (Esc)");
    EXPECT_EQ(c.stage().value(), 1);
    EXPECT_EQ(c.wave().max_value(), 3) << "stage 1 has three waves";
    EXPECT_FALSE(c.skills().is_pressed());
    EXPECT_EQ(c.search().shown_placeholder(), "Search entries…");
    EXPECT_FALSE(c.page().text().empty()) << "the tower's page is composed";
    EXPECT_TRUE(c.lines().at(0)->is_pressed());
    EXPECT_EQ(c.lines().size(), 4u);
    // Only the two frames from open() have run by now, so the fade must still be near its start.
    EXPECT_LT(c.modulate().a, 0.2) << "the screen fades in";
    // The cast drops any fraction of a frame, and the two extra frames make sure that the fade has
    // passed its end.
    frames(static_cast<int>(ChronicleScreen::FADE_SEC / FRAME) + 2);
    EXPECT_DOUBLE_EQ(c.modulate().a, 1.0);
    EXPECT_GE(c.portrait_frame(), 0) << "the tower's portrait shows";
}

TEST_F(ChronicleScreenTest, TheSearchReadsNamesOwnersAndSummariesOfTheChapterOnly) {
    ChronicleScreen& c = open();
    c.tab(1).pressed.emit();
    EXPECT_EQ(c.category(), "Bestiary");
    EXPECT_TRUE(c.tab(1).is_pressed());
    EXPECT_FALSE(c.tab(0).is_pressed());
    type_into(c.search(), "IMP");
    // Capitals match mixed-case names, so the search ignores case. The selection moves to the
    // first match, and the page number counts matches, not the whole chapter.
    EXPECT_EQ(names(c), (std::vector<std::string>{"Ice Imp", "Ember Imp"}));
    EXPECT_EQ(c.title().text(), "Ice Imp");
    EXPECT_EQ(c.page_number().text(), "BESTIARY  ·  1 / 2");

    c.search().set_text("");
    // The signal is emitted by hand so that the filter runs on the emptied text whether or not
    // set_text raises it.
    c.search().text_changed.emit("");
    EXPECT_EQ(c.filtered().size(), 28u) << "cleared, the whole chapter";

    // Leaves a search standing in the Bestiary on purpose: if it survived the change of chapter,
    // Skills would not list all its 65 entries.
    type_into(c.search(), "imp");
    c.open_chapter("Skills");
    EXPECT_EQ(c.search().text(), "") << "a chapter change empties the search";
    EXPECT_EQ(c.filtered().size(), 65u);
    type_into(c.search(), "sniper");
    ASSERT_EQ(c.filtered().size(), 15u);
    for (const auto* e : c.filtered()) EXPECT_TRUE(e->index_name.ends_with("Sniper")) << e->index_name;
    EXPECT_EQ(c.lines().front()->text(), c.filtered().front()->index_name);
    EXPECT_EQ(c.lines().front()->tooltip_text(), c.lines().front()->text());

    c.search().set_text("");
    c.search().text_changed.emit("");
    frames(2);
    // The selection starts at 0, so thirty presses reach entry 30 of the 65, far enough down to
    // make the list scroll.
    for (int i = 0; i < 30; ++i) c.next().pressed.emit();
    frames(2);
    EXPECT_EQ(c.selected(), 30);
    EXPECT_GT(c.list_scroll().scroll().y, 0.0) << "NEXT keeps the line in view";
    // Ten presses more than there are entries above: a wrapping index would end elsewhere than at
    // 0.
    for (int i = 0; i < 40; ++i) c.previous().pressed.emit();
    EXPECT_EQ(c.selected(), 0) << "PREVIOUS stops at the first";
    EXPECT_DOUBLE_EQ(c.list_scroll().scroll().y, 0.0);

    type_into(c.search(), "zzz");
    EXPECT_TRUE(c.filtered().empty());
    EXPECT_EQ(c.title().text(), "No matching entries");
    EXPECT_EQ(c.summary().text(), "Try another name or clear the search.");
    EXPECT_EQ(c.caption().text(), "");
    EXPECT_EQ(c.page().text(), "");
    EXPECT_EQ(c.page_number().text(), "SKILLS  ·  0 / 0");
    EXPECT_TRUE(c.previous().disabled());
    EXPECT_TRUE(c.next().disabled());
    EXPECT_FALSE(c.picker().visible());
    EXPECT_FALSE(c.portrait().seal_shown());
    // Counted after the empty result has settled, so any rise comes from the two calls below. With
    // no entry selected, stepping the plate or changing the stage must do nothing to the page.
    const int composed = c.compositions();
    c.step_plate(1);
    c.stage().set_value(7);
    EXPECT_EQ(c.compositions(), composed) << "nothing is composed for an empty index";
}

TEST_F(ChronicleScreenTest, ThePickerWrapsTiersAndAppearancesAndTheBadgeMarksOneLook) {
    ChronicleScreen& c = open();
    // From tier 1 a step back wraps to 5, and the step forward below wraps from 5 to 1. The tier
    // changes what the page says, so each step composes it anew.
    c.previous_plate().pressed.emit();
    EXPECT_EQ(c.tower_tier(), 5);
    EXPECT_EQ(c.picker_label().text(), "Tier 5 / 5");
    const std::string top = c.page().text();
    const int composed = c.compositions();
    c.next_plate().pressed.emit();
    EXPECT_EQ(c.picker_label().text(), "Tier 1 / 5");
    EXPECT_EQ(c.compositions(), composed + 1) << "the tier's page is composed again";
    EXPECT_NE(c.page().text(), top);

    c.open_chapter("Bestiary");
    EXPECT_EQ(c.title().text(), "Goblin Scout");
    EXPECT_EQ(c.picker_label().text(), "Original · 1/6");
    EXPECT_EQ(c.next_plate().tooltip_text(), "Next appearance");
    const int before = c.compositions();
    c.previous_plate().pressed.emit();
    // The variant counts from 0 and the label from 1, so variant 5 reads 6/6.
    EXPECT_EQ(c.portrait_variant(), 5);
    EXPECT_TRUE(c.picker_label().text().ends_with(" · 6/6")) << c.picker_label().text();
    EXPECT_EQ(c.compositions(), before) << "an appearance leaves the page as it was";
    EXPECT_NE(c.portrait_material(), nullptr) << "a recoloured look draws through its palette";

    // Only the swamp slime's third look wears the badge.
    for (int i = 0; i < 18; ++i) {
        // Selecting resets the look, even for the entry already shown: the Goblin Scout was left
        // on variant 5, yet the inner loop relies on starting from 0.
        c.select(i);
        const std::string id = c.filtered()[static_cast<std::size_t>(i)]->id;
        for (int a = 0; a < ChronicleScreen::APPEARANCES; ++a) {
            EXPECT_EQ(c.badge().visible(), id == "swamp_slime" && a == 2) << id << " " << a;
            // Stepping after the check keeps a equal to the variant shown. The sixth step wraps
            // from 5 to 0, which is checked below.
            c.step_plate(1);
        }
        EXPECT_EQ(c.portrait_variant(), 0) << "six steps come round";
    }
    // The eighteen entries at 0 to 17 have appearances to step through; index 18 is the first
    // boss.
    c.select(18);
    EXPECT_EQ(c.filtered()[18]->kind, "boss");
    EXPECT_FALSE(c.picker().visible()) << "bosses have one look";
}

TEST_F(ChronicleScreenTest, AStageWithFewerWavesLowersTheWaveAndTheValuesOutlastChapters) {
    ChronicleScreen& c = open();
    c.open_chapter("Bestiary");
    c.stage().set_value(13);
    EXPECT_EQ(c.wave().max_value(), 5);
    // Sets the wave to the top of stage 13, so that stage 12 with its four waves has to pull it
    // down from 5 to 4.
    c.wave().set_value(5);
    const int composed = c.compositions();
    c.stage().set_value(12);
    EXPECT_EQ(c.wave().max_value(), 4);
    EXPECT_EQ(c.wave().value(), 4);
    // At least one composition, not exactly one, since the stage and the lowered wave both change
    // here.
    EXPECT_GE(c.compositions(), composed + 1);
    ASSERT_TRUE(c.stage_info().has_value());
    EXPECT_EQ(c.stage_info()->stage, 12);
    c.skills().set_pressed(true);
    // Only the chapter changes here. The stage, the wave and the skills switch belong to the
    // screen, not to a chapter, and must come through as they were.
    c.open_chapter("Towers");
    EXPECT_EQ(c.stage().value(), 12);
    EXPECT_EQ(c.wave().value(), 4);
    EXPECT_TRUE(c.skills().is_pressed());
    c.select_stage(80);
    EXPECT_EQ(c.stage().value(), 50) << "the box clamps";
}

TEST_F(ChronicleScreenTest, OverTheBattleBackOnlyTellsTheHost) {
    services_->screens().add_screen("battle", [] { return std::make_unique<engine::Control>("battle"); });
    ASSERT_TRUE(services_->screens().open("battle").accepted());
    frames(1);
    engine::Node* battle = tree.current_scene();
    BattleOverlayScreen made = make_chronicle_overlay(services_->screen_context());
    ASSERT_TRUE(made);
    int told = 0;
    made.back_requested->connect([&told] { ++told; });
    // Taken before the move below, which leaves made.root empty; the battle owns the chronicle
    // from then on.
    auto& chronicle = dynamic_cast<ChronicleScreen&>(*made.root);
    battle->add_child_node(std::move(made.root));
    frames(1);
    chronicle.open_chapter("Bestiary");
    chronicle.select_stage(23);
    EXPECT_EQ(chronicle.back_button().text(), "BACK");
    EXPECT_EQ(chronicle.title().text(), "Goblin Scout");
    EXPECT_EQ(chronicle.stage().value(), 23);
    // Over a battle, Back raises back_requested and leaves the rest to the host: one press tells
    // it once, and the current scene stays the battle.
    chronicle.back_button().pressed.emit();
    frames(2);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(tree.current_scene(), battle) << "the screen does not change";

    // Asked before it stands in the tree, it opens there on what was asked.
    BattleOverlayScreen early = make_chronicle_overlay(services_->screen_context());
    auto& waiting = dynamic_cast<ChronicleScreen&>(*early.root);
    waiting.open_chapter("Bestiary");
    // Outside the tree there is no context to read textures from, so the chapter and stage must be
    // kept until the screen enters. Stage 0 lies below the range and comes out as 1.
    waiting.select_stage(0);
    battle->add_child_node(std::move(early.root));
    frames(2);
    EXPECT_EQ(waiting.title().text(), "Goblin Scout");
    EXPECT_EQ(waiting.stage().value(), 1) << "clamped";
    EXPECT_TRUE(waiting.portrait().has_picture()) << "its portrait was read in the tree";
    EXPECT_FALSE(waiting.page().text().empty());
}

TEST_F(ChronicleScreenTest, WithMotionOffThePageStandsStillButTheFadePlays) {
    {
        // The inner scope ends before open() is called again, so that this reference is not used
        // once another screen may have replaced it.
        ChronicleScreen& moving = open();
        frames(1);
        EXPECT_LT(moving.turn_progress(), 1.0) << "a page turn plays";
        EXPECT_LT(moving.columns_opacity(), 1.0);
        // Again the cast rounds down, so two more frames carry the turn past its end.
        frames(static_cast<int>(ChronicleScreen::TURN_SEC / FRAME) + 2);
        EXPECT_DOUBLE_EQ(moving.turn_progress(), 1.0);
        EXPECT_DOUBLE_EQ(moving.columns_opacity(), 1.0);
        EXPECT_GT(moving.elapsed(), 0.3);
    }
    // Switched off before the screen opens, so both the opening and the chapter change below must
    // skip the page turn at once, with no frame stepped in between.
    settings().set_motion_effects_enabled(false);
    ChronicleScreen& c = open();
    c.open_chapter("Bestiary");
    EXPECT_DOUBLE_EQ(c.turn_progress(), 1.0);
    EXPECT_DOUBLE_EQ(c.columns_opacity(), 1.0);
    EXPECT_LT(c.modulate().a, 0.5);
    // Sixty frames are one second, enough for the fade to finish. The portrait's frame and the
    // embers' clock must still be at 0 after it.
    frames(60);
    EXPECT_DOUBLE_EQ(c.modulate().a, 1.0) << "the fade plays with motion off";
    EXPECT_EQ(c.portrait_frame(), 0);
    EXPECT_DOUBLE_EQ(c.elapsed(), 0.0) << "the embers stand still";
}

TEST_F(ChronicleScreenTest, EntriesWithoutAPictureShowTheSeal) {
    ChronicleScreen& c = open();
    c.open_chapter("Fieldcraft");
    // Two frames let the chapter's first entry settle. With no picture the seal takes the
    // portrait's place, and with nothing to step through the picker hides.
    frames(2);
    EXPECT_EQ(c.title().text(), "Campaign & stars");
    EXPECT_FALSE(c.portrait().has_picture());
    EXPECT_TRUE(c.portrait().seal_shown());
    EXPECT_FALSE(c.picker().visible());
}

}  // namespace
