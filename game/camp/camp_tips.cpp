/*
 * Offers the camp's tips from process(), which counts down a short settling delay and then runs
 * try_list() a single time. Each id goes through try_tip(), which tests the tip's condition, finds
 * the control to point at and hands the card to the tutorial service. If the list shows nothing
 * and the rift's card is still due, later frames go to watch_rift(), which polls until the rift's
 * entrance is in view. setup() has to come before the first process() call, since a missing home
 * ends the work for good through done_.
 */
#include "game/camp/camp_tips.h"

#include <fmt/format.h>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_container.h"
#include "game/camp/home_base.h"
#include "game/kit/desktop_hotkeys.h"
#include "game/kit/hud_scale.h"
#include "game/kit/tip_callout.h"
#include "game/kit/tutorial_manager.h"
#include "game/services/achievement_manager.h"
#include "game/services/level_manager.h"
#include "game/services/shop_manager.h"
#include "game/services/skill_manager.h"
#include "game/services/spendable_points.h"

namespace game {

namespace {

// The control's own rectangle starts at its local origin, so only its size is needed before the
// screen transform places it.
engine::Rect2 on_screen(const engine::Control& c) { return screen_transform(c).xform_rect({{}, c.size()}); }

// Null stands for a missing node, a node that is no Control, one outside the tree and one hidden
// by itself or by a parent. Callers can therefore pass a lookup's result straight in and test
// once.
engine::Control* visible_control(engine::Node* node) {
    auto* c = dynamic_cast<engine::Control*>(node);
    return c && c->is_inside_tree() && c->is_visible_in_tree() ? c : nullptr;
}

}  // namespace

CampTips::CampTips() : engine::Node("CampTips") {}

// The keyboard flag changes only the dock toggle's text.
std::string CampTips::text_of(std::string_view id, bool keyboard) {
    if (id == "camp_march") return "Your war map. The arrow marks the next stage. Tap it to march.";
    if (id == "camp_skills") return "That star is a skill point. Spend it in Skills; refunds are free.";
    // The numbers come from the achievement service's constants, so the card stays in step with
    // the rewards it describes.
    if (id == "camp_achievements")
        return fmt::format("Honors pay: every {} earn {} diamonds. Claim them in the hall.",
                           AchievementManager::REWARD_INTERVAL, AchievementManager::DIAMONDS_PER_MILESTONE);
    if (id == "camp_campfire") return "Rowan sits by the fire now. Guides trade favours, scouting reports and tales.";
    if (id == "camp_zone") return "New ground. The arrows or a drag move the map.";
    if (id == "camp_encyclopedia")
        return "The Chronicle knows every tower and every creature's weakness. Read it before you retry.";
    if (id == "camp_diamonds") return "Diamonds buy battle supplies from the merchant. Tap the banner.";
    // TOGGLE_KEYS begins with a space, so the extra sentence joins directly: "...brings it back. M
    // does the same."
    if (id == "camp_menu_toggle")
        return std::string("This folds the dock away to show the whole map; the same button brings it back.") +
               (keyboard ? std::string(TOGGLE_KEYS) : std::string());
    if (id == RIFT)
        return "The Maelstrom: endless waves fought for Rift Shards, nothing carried out, a boon offer every few "
               "waves. A descent saves between waves.";
    return {};
}

// The raw pointer is for calls and the NodeRef tells whether the home still exists. Code that runs
// on later frames checks the ref before it uses the pointer.
void CampTips::setup(HomeBase& home) {
    home_ = &home;
    home_ref_ = engine::NodeRef<engine::Node>(home);
    set_name("CampTips");
}

// Only the countdown starts again here; tried_ and done_ keep their values when the node enters
// the tree a second time.
void CampTips::on_enter_tree() {
    engine::Node::on_enter_tree();
    frames_left_ = SETTLE_FRAMES;
}

void CampTips::process(double) {
    if (done_) return;
    if (!home_ref_ || !is_inside_tree()) {
        done_ = true;
        return;
    }
    if (!tried_) {
        // With SETTLE_FRAMES at 2, the first call brings the counter to 1 and returns, and the
        // second brings it to 0 and goes on.
        if (--frames_left_ > 0) return;
        tried_ = true;
        TutorialManager* tips = home_->context().tutorials.get();
        // With tips turned off, the rift is not watched either, and turning them on later has no
        // effect on this node.
        if (!tips || !tips->enabled()) {
            done_ = true;
            return;
        }
        try_list();
        LevelManager* levels = home_->context().levels.get();
        // Decided once, right after the list: a rift that unlocks later is not picked up by this
        // node.
        watching_rift_ = shown_.empty() && levels && levels->is_rift_unlocked() && !tips->has_seen(RIFT);
        if (!watching_rift_) done_ = true;
        return;
    }
    watch_rift();
}

// The dock's state is read once, so the whole list is judged against the same value. try_tip()
// puts the card up itself, so the loop must stop at the first success or a second card could
// follow.
void CampTips::try_list() {
    dock_shown_ = home_->dock_shown();
    for (const std::string_view id : ORDER)
        if (try_tip(id)) {
            shown_ = std::string(id);
            return;
        }
}

// True means the service accepted the card. False covers a tip already seen, a moment that has not
// come, a target that is not visible and a refusal by the service; in each case the caller may go
// on to another id.
bool CampTips::try_tip(std::string_view id) {
    const ScreenContext& services = home_->context();
    TutorialManager* tips = services.tutorials.get();
    LevelManager* levels = services.levels.get();
    ShopManager* shop = services.shop.get();
    SkillManager* skills = services.skills.get();
    // The shop and the skills may be absent as well, but only some tips need them, so those
    // branches do their own null tests.
    if (!tips || !levels) return false;
    const std::string key(id);
    if (tips->has_seen(key)) return false;

    const auto dock_button = [this](std::string_view name) -> engine::Control* {
        engine::HBoxContainer* row = home_->menu_buttons();
        return row ? visible_control(row->find_node(name, false)) : nullptr;
    };
    TipOptions options;
    std::optional<TipTarget> target;
    if (id == "camp_march") {
        // Meant for a fresh profile only: stage 1 is the highest one open and its tutorial has not
        // been seen.
        if (levels->highest_unlocked_level != 1 || levels->has_seen_stage_tutorial(1)) return false;
        if (!home_->stage_button(1)) return false;
        // The callback captures copies of the pointer and the ref instead of this, so it does not
        // depend on the CampTips node staying alive.
        HomeBase* home = home_;
        engine::NodeRef<engine::Node> alive = home_ref_;
        // The rectangle is worked out at each call, so it follows the marker as the map moves.
        // nullopt reports that the home is gone, while an empty rectangle means only that the
        // marker is not visible now.
        target = TipTarget::from([home, alive]() -> std::optional<engine::Rect2> {
            if (!alive) return std::nullopt;
            engine::Button* button = home->stage_button(1);
            if (!button || !button->is_visible_in_tree()) return engine::Rect2{};
            engine::Rect2 rect = on_screen(*button);
            // The card then points at marker and arrow together. A marker at (100, 200) sized
            // 90x90 and an arrow at (120, 150) sized 50x50 merge into (100, 150) sized 90x140.
            if (auto* arrow = visible_control(button->parent()->find_node("NextStageArrow", false)))
                rect = rect.merge(on_screen(*arrow));
            return rect;
        });
        options.side = {"below", "right", "above", "left"};
    } else if (id == "camp_skills") {
        engine::Control* button = dock_button("SkillsButton");
        if (!dock_shown_ || !skills || spendable_points(*skills) <= 0 || !button) return false;
        target = TipTarget::control(*button);
    } else if (id == "camp_achievements") {
        engine::Control* button = dock_button("AchievementsButton");
        if (!dock_shown_ || !shop || shop->available_achievement_rewards() <= 0 || !button) return false;
        target = TipTarget::control(*button);
    } else if (id == "camp_campfire") {
        engine::Control* medallion = visible_control(home_->get_node("HudLayer/CampfireButton"));
        if (!levels->has_seen_stage_tutorial(1) || !medallion) return false;
        target = TipTarget::control(*medallion);
    } else if (id == "camp_zone") {
        engine::Control* arrow = visible_control(home_->get_node("ZoneNavigation/NextZone"));
        if (!levels->is_level_unlocked(6) || !arrow) return false;
        target = TipTarget::control(*arrow);
    } else if (id == "camp_encyclopedia") {
        engine::Control* button = dock_button("EncyclopediaButton");
        if (!dock_shown_ || levels->stage_salvage.empty() || !button) return false;
        target = TipTarget::control(*button);
    } else if (id == "camp_diamonds") {
        engine::Control* purse = visible_control(home_->get_node("HudLayer/Currencies/DiamondPurse"));
        if (!shop || shop->diamonds() <= 0 || !purse) return false;
        target = TipTarget::control(*purse);
    } else if (id == "camp_menu_toggle") {
        engine::Control* toggle = visible_control(home_->get_node("CampNavigation/MenuToggleButton"));
        // Waiting for camp_march to be seen keeps this card from coming up before the one that
        // introduces the map. The dock must be shown because the text speaks of folding it away.
        if (!dock_shown_ || !tips->has_seen("camp_march") || !toggle) return false;
        target = TipTarget::control(*toggle);
    } else if (id == RIFT) {
        engine::ScrollContainer* view = home_->map_scroller();
        engine::Control* row = home_->zone_row();
        engine::Control* enter = row ? visible_control(row->get_node("RiftZone/EnterRift")) : nullptr;
        // Whether the entrance has scrolled into view is not tested here; watch_rift() does that
        // before it calls.
        if (!view || !enter) return false;
        target = TipTarget::control(*enter);
        options.width = RIFT_CARD_WIDTH;
    }
    // An id with no branch above ends here, before the empty optional could be dereferenced.
    if (!target) return false;
    return tips->tip(key, std::move(*target), text_of(id, DesktopHotkeys::enabled(*this)), std::move(options)) !=
           nullptr;
}

void CampTips::watch_rift() {
    TutorialManager* tips = home_->context().tutorials.get();
    // The tip may have been marked as seen since watching began, so this is tested again on each
    // frame.
    if (!tips || !shown_.empty() || tips->has_seen(RIFT)) {
        done_ = true;
        watching_rift_ = false;
        return;
    }
    engine::Control* row = home_->zone_row();
    engine::Control* enter = row ? visible_control(row->get_node("RiftZone/EnterRift")) : nullptr;
    // A hidden or missing entrance does not end the watch; the next frame looks again.
    if (!enter) return;
    const engine::Vec2 screen = engine::Vec2{1920, 1080};
    engine::Vec2 view_size = screen;
    // A scroller without a width yet would give an empty view that nothing meets, so the full
    // 1920x1080 stands in for it.
    if (engine::ScrollContainer* view = home_->map_scroller(); view && view->size().x > 0) view_size = view->size();
    // In a view 1920 wide, an entrance starting at x = 2300 is still out of sight, while one
    // starting at 1900 overlaps by 20 and counts as seen.
    if (!on_screen(*enter).intersects({{}, view_size})) return;
    // If the service shows no card, watching goes on and the next frame tries again.
    if (try_tip(RIFT)) {
        shown_ = std::string(RIFT);
        done_ = true;
        watching_rift_ = false;
    }
}

}  // namespace game
