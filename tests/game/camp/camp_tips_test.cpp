// The camp's first-time tips on the real map: which tip a visit shows for the profile's
// state, the march card's target, the dock tips with the dock folded, the Maelstrom's card
// once its entrance is in view, and nothing at all with tips off.
#include "game/camp/camp_tips.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/scroll_container.h"
#include "game/camp/camp_fixture.h"
#include "game/kit/hud_scale.h"
#include "game/services/shop_manager.h"
#include "game/services/skill_manager.h"

using namespace game;

namespace {

class CampTipsTest : public test_support::CampTest {
public:
    // Asked for through camp on each call, because temp_reset() replaces the services; a reference
    // kept from before a reset would dangle.
    TutorialManager& tips() { return camp->services().tutorials(); }
    // Opens the map, waits for its tip and closes it; the id shown, "" for none.
    std::string visit() {
        // open_map() runs two frames and two more follow, so a tip has four frames to appear. The
        // id is copied into a string before the map is left, and the last frame lets the change of
        // screen happen, so that the next visit starts on a newly opened map.
        HomeBase& map = camp->open_map();
        camp->frames(2);
        const std::string shown = map.find<CampTips>("CampTips", false)->shown();
        tips().dismiss_active();
        map.back_to_title();
        camp->frames(1);
        return shown;
    }
    // Marks tips as already shown, which lets a test reach one further down the list without
    // playing through those before it.
    void seen(std::initializer_list<const char*> ids) {
        for (const char* id : ids) tips().mark_seen(id);
    }
};

TEST_F(CampTipsTest, EachVisitShowsTheFirstTipWhoseMomentHasCome) {
    struct Case {
        const char* what;
        // Takes the fixture as an argument and is called after temp_reset(), so it sets up the new
        // services and not the ones just dropped.
        std::function<void(CampTipsTest&)> arrange;
        const char* expected;
    } cases[] = {
        {"a new profile", [](CampTipsTest&) {}, "camp_march"},
        {"after the first victory, a skill to buy",
         [](CampTipsTest& t) {
             // Three stars on stage 1 give the player something to spend. The later cases pass 0
             // stars instead, which keeps the skills tip from coming up although they never mark
             // it seen.
             t.progress(2, {3});
             t.seen({"camp_march"});
         },
         "camp_skills"},
        {"the campfire waits for a visit with nothing earlier",
         [](CampTipsTest& t) {
             // The same progress as the case above with one more tip seen, so the only thing that
             // moves the choice on is the skills tip being behind.
             t.progress(2, {3});
             t.seen({"camp_march", "camp_skills"});
         },
         "camp_campfire"},
        {"a new zone",
         [](CampTipsTest& t) {
             // Five cleared stages open stage 6, the first of zone 2, as a zone holds five stages.
             t.progress(6, {0, 0, 0, 0, 0});
             t.seen({"camp_march", "camp_campfire"});
             // From zone 1 the arrow toward zone 2 shows.
             t.camp->levels().campaign_scroll_position = 0;
         },
         "camp_zone"},
        {"a defeat's salvage",
         [](CampTipsTest& t) {
             t.progress(2, {0});
             // The salvage is put on stage 2, the open stage that has not been won, as a defeat
             // there would leave it.
             t.camp->levels().set_stage_salvage(2, 120);
             t.seen({"camp_march", "camp_campfire"});
         },
         "camp_encyclopedia"},
        {"diamonds in the purse",
         [](CampTipsTest& t) {
             t.progress(2, {0});
             // Written straight into the shop's state, so the case depends on the balance alone
             // and not on how diamonds are earned.
             t.camp->services().shop().state.diamonds = 40;
             t.seen({"camp_march", "camp_campfire"});
         },
         "camp_diamonds"},
        {"the toggle once the march is behind",
         [](CampTipsTest& t) {
             // The same set-up as the two cases above without salvage or diamonds: with neither to
             // speak of, the choice falls through to the toggle.
             t.progress(2, {0});
             t.seen({"camp_march", "camp_campfire"});
         },
         "camp_menu_toggle"},
        {"everything seen",
         [](CampTipsTest& t) {
             // No progress is made here. The campfire tip is left unseen on purpose and still must
             // not show, as a profile with no stage behind it has no use for it yet.
             t.seen({"camp_march", "camp_menu_toggle"});
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own profile, because tips seen in one would stay marked and hide the
        // answer of the next.
        temp_reset();
        c.arrange(*this);
        EXPECT_EQ(visit(), c.expected);
    }
}

TEST_F(CampTipsTest, TheMarchCardSitsBelowStageOneAndRingsTheArrowToo) {
    HomeBase& map = camp->open_map();
    camp->frames(2);
    TipCallout* card = camp->tree.root().find<TipCallout>("TipCallout");
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(tips().active_id(), "camp_march");
    engine::Button& stage = *map.stage_button(1);
    auto& arrow = *stage.parent()->find<engine::Control>("NextStageArrow", false);
    // The ring is compared in screen space, so the button's and the arrow's local rectangles,
    // which start at zero, are carried through their screen transforms first. Without that the
    // map's scroll and scale would be left out.
    const engine::Rect2 ring = card->target_rect();
    const engine::Rect2 button_rect = screen_transform(stage).xform_rect({{}, stage.size()});
    const engine::Rect2 arrow_rect = screen_transform(arrow).xform_rect({{}, arrow.size()});
    EXPECT_TRUE(ring.encloses(button_rect) && ring.encloses(arrow_rect)) << "button and arrow in one ring";
    EXPECT_EQ(card->placement().side, TipSide::Below);
    EXPECT_GT(card->placement().position.y, button_rect.end().y) << "the card goes below";

    // The visit that showed the march never shows the toggle, however long it lasts.
    tips().dismiss_active();
    // Half a second with nothing on screen, long enough for a second tip to turn up if the visit
    // allowed one.
    camp->frames(30);
    EXPECT_FALSE(tips().busy());
    EXPECT_FALSE(tips().has_seen("camp_menu_toggle"));
    map.back_to_title();
    camp->frames(1);
    EXPECT_EQ(visit(), "camp_menu_toggle") << "it waits for the next visit";
}

TEST_F(CampTipsTest, TheToggleTipNamesItsKeyOnlyWhereThereIsAKeyboard) {
    // Shared by both checks, so the key's sentence must be a pure addition at the end and the rest
    // must not change with the keyboard.
    const std::string base = "This folds the dock away to show the whole map; the same button brings it back.";
    EXPECT_EQ(CampTips::text_of("camp_menu_toggle", true), base + " M does the same.");
    EXPECT_EQ(CampTips::text_of("camp_menu_toggle", false), base);
    EXPECT_EQ(CampTips::text_of("camp_achievements", true),
              "Honors pay: every 5 earn 25 diamonds. Claim them in the hall.");
}

TEST_F(CampTipsTest, AFoldedDockSkipsTheDockTips) {
    // This is the progress that brings up the skills tip in the table above, so the folded dock is
    // what makes the difference. The skipped tip has to stay unmarked, or the player would never
    // get it once the dock is open again.
    progress(2, {3});
    seen({"camp_march"});
    HomeBase& map = camp->open_map();
    map.on_menu_toggle_pressed();  // folded before the list is tried
    camp->frames(2);
    EXPECT_EQ(map.find<CampTips>("CampTips", false)->shown(), "camp_campfire");
    EXPECT_FALSE(tips().has_seen("camp_skills"));
}

TEST_F(CampTipsTest, TheMaelstromTipWaitsForItsEntranceToComeIntoView) {
    // Stage 51 open means that all fifty campaign stages are cleared.
    progress(51);
    // Marks the tips that could otherwise claim this visit; one of them showing would put the
    // Maelstrom's card off.
    seen({"camp_march", "camp_campfire", "camp_zone", "camp_menu_toggle"});
    HomeBase& map = camp->open_map();
    camp->frames(2);
    auto* camp_tips = map.find<CampTips>("CampTips", false);
    ASSERT_EQ(camp_tips->shown(), "") << "stage 50's zone is in view, the entrance is not";
    EXPECT_TRUE(camp_tips->watching_rift());
    // Ten more frames without scrolling show that the tip waits for the view and not for time to
    // pass.
    camp->frames(10);
    EXPECT_FALSE(tips().has_seen("camp_rift"));
    // Scrolled there by hand.
    map.map_scroller()->set_scroll({map.map_scroller()->max_scroll().x, 0});
    // One frame after the scroll is enough, so the map's position is looked at on every frame
    // while the tip is being watched for.
    camp->frames(1);
    EXPECT_EQ(camp_tips->shown(), "camp_rift");
    EXPECT_TRUE(tips().has_seen("camp_rift"));
    TipCallout* card = camp->tree.root().find<TipCallout>("TipCallout");
    ASSERT_NE(card, nullptr);
    EXPECT_DOUBLE_EQ(card->options().width, CampTips::RIFT_CARD_WIDTH);
}

TEST_F(CampTipsTest, AVisitThatShowedAListTipLeavesTheMaelstromForLater) {
    progress(51);
    // Only the march is marked, so some other list tip takes the visit. Which one does not matter
    // here, just that something was shown.
    seen({"camp_march"});
    HomeBase& map = camp->open_map();
    camp->frames(2);
    ASSERT_FALSE(map.find<CampTips>("CampTips", false)->shown().empty());
    tips().dismiss_active();
    // The same scroll brings the card within one frame in the test above; here it gets three and
    // must still stay away.
    map.map_scroller()->set_scroll({map.map_scroller()->max_scroll().x, 0});
    camp->frames(3);
    EXPECT_FALSE(tips().has_seen("camp_rift"));
}

TEST_F(CampTipsTest, WithTipsOffNothingShowsAndNothingIsMarked) {
    // Switched off before the map opens, so the list is never tried with tips on. Leaving the
    // march unmarked matters too: otherwise a run without tips would use it up for the player.
    camp->services().tutorials().force_enabled = false;  // a run without a display
    HomeBase& map = camp->open_map();
    camp->frames(3);
    EXPECT_EQ(map.find<CampTips>("CampTips", false)->shown(), "");
    EXPECT_FALSE(tips().busy());
    EXPECT_FALSE(tips().has_seen("camp_march"));
}

}  // namespace
