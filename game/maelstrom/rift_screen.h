// The Maelstrom's battle screen: the stage screen over a `Battle` with `RiftRules`. It shows
// what the descent shows (the endless nameplate with the tide's line, the wave readout without a
// total, the depth record, the boon and mutation chips, the mutation banner) and routes the
// descent's own moments to its widgets: the boon offer between waves, the boon ledger, the
// overcharge hotkeys and the tower card's AUTO pip. The empty members below are where the lanes
// and stonework, the tide's look and the tips come in; a lost descent ends on the results card. Made by the
// "rift_level" scene type.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/weak_handle.h"
#include "game/battle_ui/battle_menu.h"
#include "game/maelstrom/rift_rules.h"
#include "game/stage/rift_dev_access.h"
#include "game/stage/stage_screen.h"

namespace engine {
class Label;
class PanelContainer;
}  // namespace engine

namespace game {

class MutationBanner;
class RiftBoonLedger;
class RiftBoonPicker;
class RiftResults;

// The Maelstrom's scene.
inline constexpr std::string_view RIFT_SCENE = "scenes/levels/rift";

class RiftScreen : public StageScreen, public RiftMenuExtras, public RiftDevAccess {
public:
    static constexpr const char* ZONE_LINE = "ENDLESS  /  THE MAELSTROM";
    static constexpr double CHIP_HOVER_BRIGHTNESS = 1.25;
    static constexpr int TIDE_LINE_SIZE = 18;

    explicit RiftScreen(StageSettings settings = {}, ScreenContext context = {},
                        RiftRules::SeedSource seed_source = {});
    ~RiftScreen() override;

    // The rules of this descent (the battle owns them).
    RiftRules& rift() const { return *rift_; }
    // The card a lost descent ends on; null before.
    RiftResults* results() const { return results_.get(); }
    MutationBanner* mutation_banner() const { return mutation_banner_.get(); }
    engine::PanelContainer* mutation_chip() const { return mutation_chip_.get(); }
    engine::PanelContainer* boon_chip() const { return boon_chip_.get(); }
    // The nameplate's tide line; null before the first tide was set.
    engine::Label* tide_label() const { return tide_label_.get(); }
    // The open offer and ledger, each null when none is open (or the offer is closing).
    RiftBoonPicker* boon_picker() const;
    RiftBoonLedger* boon_ledger() const;
    // An offer was asked for while the battle was paused; it opens on the next unpaused frame.
    bool pending_boon_offer() const { return pending_boon_offer_; }

    // The boon offer over the paused battle; waits while paused, dropped when over, with a
    // blast pending or with an offer open.
    void offer_boons();
    // Forces a mutation set (the developer menu): the banner shows it, the chip follows.
    void set_mutations_by_id(const std::vector<std::string>& ids);
    void refresh_mutation_chip();
    void refresh_boon_chip();

    // ---- RiftMenuExtras: the pause menu's boon ledger and return warning ----
    // Refused when over, with a blast pending or a ledger open, and while paused unless the offer is open.
    void open_boon_ledger(engine::Control* return_focus) override;
    std::string leave_warning() const override { return rift_->leave_warning(battle()); }

    // ---- BattleScreen: the Maelstrom's hotkeys ----
    bool offers_surge() const override { return true; }
    int surge_all_ready(const std::vector<engine::Node*>& group) override;
    // No roster panel yet: Shift+O surges every ready tower.
    std::optional<std::vector<engine::Node*>> roster_picked() const override { return std::nullopt; }
    bool offers_boon_ledger() const override { return true; }
    void open_boon_ledger() override { open_boon_ledger(nullptr); }

    // ---- RiftDevAccess: the developer menu's Rift page (rift_screen_dev.cpp) ----
    std::string dev_tide_title() const override;
    bool dev_relic_due() const override { return rift_->relic_due; }
    std::vector<std::string> dev_mutation_names() const override;
    void dev_offer_boons() override { offer_boons(); }
    void dev_open_ledger() override { open_boon_ledger(nullptr); }
    bool dev_offer_relic() override;
    void dev_grant_boon(const Boon& boon) override;
    void dev_set_mutation(const std::string& id) override;
    bool dev_jump_to_wave(int wave) override;
    bool dev_spawn_cache(engine::Vec2 at) override;
    bool dev_spawn_wisp() override;
    int dev_surge_ready() override;
    void dev_group_auto() override;
    void dev_flip_roster() override;
    bool dev_save_now() override;

    // ---- where the later parts of the Maelstrom come in (each empty for now) ----
    // Start-up, before the base: the background's backdrop and the lanes along both arms.
    void set_backdrop() {}
    void draw_lanes() {}
    // Start-up, after the base: the stonework and the first-time tips.
    void add_stonework() {}
    void attach_tips() {}
    // The tide's look and weather over the battlefield.
    void refresh_tide_look() {}

protected:
    void on_ready() override;
    void process(double dt_sec) override;
    void update_lives_label() override;
    void on_ended(BattleOutcome outcome) override;
    // A window closing or an application going to the background keeps the descent.
    void input(engine::InputEvent& ev) override;

private:
    // Start-up, after the base: the boon and mutation chips, the card's AUTO pip and the banner.
    void build_run_chips();
    // Each wave start, last: the banner shows a set rolled at this start; the chip follows.
    void announce_mutations(int wave);
    void refresh_tide_nameplate();
    void on_boon_picker_closed();
    // Defeat: an open boon offer is dismissed.
    void dismiss_offer();
    // Defeat: the results card.
    void show_results();

    RiftRules* rift_ = nullptr;
    bool readied_ = false;
    bool pending_boon_offer_ = false;
    engine::NodeRef<RiftResults> results_;
    engine::NodeRef<MutationBanner> mutation_banner_;
    engine::NodeRef<engine::PanelContainer> mutation_chip_;
    engine::NodeRef<engine::PanelContainer> boon_chip_;
    engine::NodeRef<engine::Label> tide_label_;
};

// The one line a headless descent ends with: "Descent summary: waves survived 12 | lives lost 6 |
// kills 340 | shards earned 2210 | outcome defeat" (or "left" while the descent still runs).
std::string descent_summary(const RiftScreen& level);

}  // namespace game
