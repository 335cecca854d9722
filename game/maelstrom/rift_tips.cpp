/*
 * Offers the Maelstrom's tutorial tips when the thing each one explains is on screen. setup()
 * listens for children entering the driver: pickups are queued and the boon picker is remembered.
 * process() then asks for the queued pickup tips and after them for the tips tied to controls.
 * What it knows of the level comes through the Sources callbacks, which sources_of() fills from a
 * real screen.
 */
#include "game/maelstrom/rift_tips.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/canvas_item.h"
#include "engine/ui/control.h"
#include "game/battle_ui/tower_stats_panel.h"
#include "game/data/balance_rift.h"
#include "game/kit/desktop_hotkeys.h"
#include "game/kit/hud_scale.h"
#include "game/kit/tip_callout.h"
#include "game/kit/tutorial_manager.h"
#include "game/maelstrom/rift_screen.h"

namespace game {

namespace {

// Narrows a control to one that can be pointed at now; a null goes in and comes out as null, so
// callers need no check of their own.
engine::Control* shown(engine::Control* c) { return c && c->is_inside_tree() && c->is_visible_in_tree() ? c : nullptr; }

}  // namespace

std::string RiftTips::text_of(std::string_view id, bool keys) {
    // The numbers in these texts come from the balance constants, so they follow a change there.
    // An id that matches nothing gives an empty text.
    if (id == "rift_shards")
        return "Rift Shards are the purse down here: kills pay them, towers cost them, nothing carries out. Every "
               "descent starts fresh.";
    if (id == "rift_overcharge")
        return std::string(
                   "Overcharge burns a tower hot for a while, for shards. AUTO does it for you whenever it is "
                   "ready.") +
               (keys ? "\nO from the keyboard; Shift+O surges every ready tower." : "");
    if (id == "rift_boons")
        return fmt::format("Every {} waves the Maelstrom offers boons. This plate opens the ledger of what you hold.",
                           balance::RIFT_BOON_EVERY) +
               (keys ? " B does too." : "");
    if (id == "rift_cache")
        return fmt::format("A shard cache. It fades in {} seconds: tap it.",
                           static_cast<int>(std::lround(balance::RIFT_CACHE_SECONDS)));
    if (id == "rift_wisp") return "A wisp. It crosses the road and escapes: tap it before it does.";
    if (id == "rift_mutation")
        return fmt::format("The Maelstrom mutates every {} waves. This plate names what changed.",
                           balance::RIFT_MUTATION_EVERY);
    return {};
}

RiftTips::Sources RiftTips::sources_of(RiftScreen& level) {
    // The callbacks capture this plain pointer, so the screen must outlive each copy of the
    // sources, including the one a running overcharge tip holds.
    RiftScreen* s = &level;
    return {
        .running = [s] { return !s->battle().state().level_over; },
        .overlay_open = [s] { return s->find_node(PICKER, false) || s->find_node(LEDGER, false); },
        .wave_index = [s] { return s->battle().state().wave_index; },
        .desktop_hotkeys = [s] { return DesktopHotkeys::enabled(*s); },
        .gold_purse = [s]() -> engine::Control* {
            engine::Control* hud = s->hud_layer();
            return hud ? hud->find<engine::Control>("Hud/GoldPurse") : nullptr;
        },
        .boon_chip = [s]() -> engine::Control* { return s->boon_chip(); },
        .mutation_chip = [s]() -> engine::Control* { return shown(s->mutation_chip()); },
        .tower_card = [s]() -> engine::Control* {
            battle_ui::TowerStatsPanel* card = s->tower_stats_panel();
            if (!shown(card) || card->minimized()) return nullptr;
            // The card counts only while its overcharge button has a width; an open card without
            // that button gives no tip.
            return card->button_rects().overcharge.size.x > 0 ? card : nullptr;
        },
        .overcharge_rect = [s]() -> engine::Rect2 {
            battle_ui::TowerStatsPanel* card = s->tower_stats_panel();
            if (!shown(card)) return {};
            // The button is a rect inside the card and not a control of its own, so it is carried
            // into screen space through the card's transform.
            return screen_transform(*card).xform_rect(card->button_rects().overcharge);
        },
    };
}

RiftTips::RiftTips() : engine::Node(NAME) {}

void RiftTips::setup(engine::Node& driver, TutorialManager* tutorials, Sources sources) {
    set_name(NAME);
    driver_ = engine::NodeRef<engine::Node>(driver);
    tutorials_ = tutorials;
    sources_ = std::move(sources);
    // Only children that enter after this call are noticed, so it has to run before the first
    // pickup or boon offer appears.
    driver.child_entered_tree.connect([this](engine::Node& child) { on_child_entered(child); }, this);
}

void RiftTips::on_child_entered(engine::Node& child) {
    // Stays set once a picker has appeared, which lets the boon tip wait until the picker has
    // closed.
    if (child.name() == PICKER) offer_seen_ = true;
    const bool cache = child.name() == CACHE;
    if (!cache && child.name() != WISP) return;
    if (auto* pickup = dynamic_cast<engine::Node2D*>(&child))
        pickups_.push_back({cache ? "rift_cache" : "rift_wisp", engine::NodeRef<engine::Node2D>(*pickup)});
}

void RiftTips::ask_pickups() {
    // The queue is moved out first, so a pickup that enters while tips are being asked goes into
    // the emptied member and does not disturb the loop. It also means that pickups queued while
    // the level is not running are dropped, not kept for later.
    std::vector<Pickup> due = std::move(pickups_);
    pickups_.clear();
    if (!tutorials_ || !driver_ || !sources_.running || !sources_.running()) return;
    for (Pickup& pickup : due) {
        // A pickup may have been taken or have faded since it was queued; the reference and the
        // two checks pass over those.
        engine::Node2D* node = pickup.node.get();
        if (!node || !node->is_inside_tree() || node->is_queued_for_deletion()) continue;
        TipOptions options;
        options.radius = PICKUP_RING;
        tutorials_->tip(pickup.id, TipTarget::object(*node), text_of(pickup.id, false), options);
    }
}

void RiftTips::process(double) {
    // Runs before the busy and overlay checks below, so pickups are put to the tutorials even
    // while another tip is up.
    ask_pickups();
    if (!tutorials_ || !driver_ || !sources_.running || !sources_.running()) return;
    if (!tutorials_->enabled() || tutorials_->busy()) return;
    if (sources_.overlay_open && sources_.overlay_open()) return;
    const bool keys = sources_.desktop_hotkeys && sources_.desktop_hotkeys();
    auto tip = [this](const std::string& id, engine::Control* at, std::string text, TipOptions options) {
        // An earlier tip in this same call may have made the tutorials busy, so this is checked
        // again each time. The order of the calls below is therefore their priority: shards,
        // boons, mutation, then overcharge.
        if (!at || tutorials_->busy()) return;
        tutorials_->tip(id, TipTarget::control(*at), text, std::move(options));
    };
    TipOptions wide;
    wide.width = WIDE;
    // The purse is explained during wave index 0 only; a player who joins the tips later does not
    // get this one.
    if (sources_.wave_index && sources_.wave_index() == 0 && sources_.gold_purse)
        tip("rift_shards", sources_.gold_purse(), text_of("rift_shards", keys), wide);
    if (offer_seen_ && sources_.boon_chip) tip("rift_boons", sources_.boon_chip(), text_of("rift_boons", keys), wide);
    if (sources_.mutation_chip) tip("rift_mutation", sources_.mutation_chip(), text_of("rift_mutation", keys), {});
    engine::Control* card = sources_.tower_card ? sources_.tower_card() : nullptr;
    if (card && !tutorials_->busy() && sources_.overcharge_rect) {
        TipOptions options;
        options.width = WIDE;
        options.side = {"left", "right", "above", "below"};
        // The callbacks below can run after this call has returned, when the card may be gone. The
        // reference lets them notice that: the area to avoid becomes empty and the tip ends.
        engine::NodeRef<engine::Control> held(*card);
        options.avoid = [held]() -> std::optional<engine::Rect2> {
            const engine::Control* c = held.get();
            if (!c || !c->is_visible_in_tree()) return std::nullopt;
            return screen_transform(*c).xform_rect({{}, c->size()});
        };
        options.until = [held] {
            const engine::Control* c = held.get();
            return !c || !c->is_visible_in_tree();
        };
        // The tip gets its own copy of the callback and asks it for the rect, so the target
        // follows the button when the card moves.
        auto rect = sources_.overcharge_rect;
        tutorials_->tip("rift_overcharge", TipTarget::from([rect]() -> std::optional<engine::Rect2> { return rect(); }),
                        text_of("rift_overcharge", keys), std::move(options));
    }
}

}  // namespace game
