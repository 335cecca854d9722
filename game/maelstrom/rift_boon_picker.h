// The boon offer between waves, "RiftBoonPicker": over the paused battle the Eye offers three
// boon cards (and the tide relic a slain herald owes, always last), bought with Rift Shards at
// today's prices, the unbought ones rerolled at a price that doubles each time; "Your Boons" opens
// the ledger above it and "Continue the Descent" closes it. The screen creates it, hands it
// itself, the offer's wave, the descent's generator and the owed relic, and hears `closed`.
#pragma once

#include <string>
#include <vector>

#include "engine/core/canvas_item.h"
#include "engine/core/pause_hold.h"
#include "engine/core/signal.h"
#include "engine/core/weak_handle.h"
#include "game/data/boon.h"
#include "game/kit/screen_contracts.h"

namespace engine {
class Button;
class Control;
class Label;
class PanelContainer;
class Random;
}  // namespace engine

namespace game {

class RiftScreen;

class RiftBoonPicker : public engine::CanvasLayer, public RequestsBack {
public:
    static constexpr int LAYER = 40;
    static constexpr std::string_view NAME = "RiftBoonPicker";
    static constexpr double FADE_IN_SEC = 0.3;
    static constexpr const char* HINT =
        "Boons last until this descent ends. Buy any you can afford, reroll for more, or continue.";

    RiftBoonPicker();
    ~RiftBoonPicker() override;

    // Before it enters: the screen of the descent, the wave that prices the offer and the
    // descent's generator the rolls draw from.
    void setup(RiftScreen& owner, int at_wave, engine::Random& rng);
    // Before it enters: the tide relic joins the offer as its last card, in the tide's accent
    // (six hex digits).
    void offer_relic(const Boon& relic, std::string accent);
    // Buys card `index` (from 0) when the purse pays for it.
    void buy(int index);
    // Rolls new cards in place of the unbought ones, when allowed and paid for.
    void reroll();
    // Closes the offer once: gives the pause back, emits closed and leaves.
    void dismiss();
    // The script of a headless descent continues the descent.
    void request_back() override { dismiss(); }

    int wave() const { return wave_; }
    const std::vector<Boon>& offer() const { return offer_; }
    bool taken(int index) const;
    int rerolls() const { return rerolls_; }
    const Boon& relic() const { return relic_; }
    const std::string& relic_accent() const { return relic_accent_; }
    // Where the relic card stands (always last); -1 without one.
    int relic_index() const { return relic_index_; }
    bool closing() const { return closing_; }
    bool owns_pause() const { return hold_.held(); }

    // The shown parts; null before it is built.
    engine::PanelContainer* card(int index) const;
    engine::Button* buy_button(int index) const;
    engine::Label* purse_label() const { return purse_.get(); }
    engine::Button* your_boons_button() const { return your_boons_.get(); }
    engine::Button* reroll_button() const { return reroll_.get(); }
    engine::Button* continue_button() const { return continue_.get(); }

    engine::Signal<> closed;

protected:
    void on_enter_tree() override;
    void on_ready() override;
    void on_exit_tree() override;
    void process(double dt_sec) override;
    void unhandled_input(engine::InputEvent& ev) override;

private:
    void build();
    void build_cards();
    void refresh();
    void open_ledger();
    bool rerolls_barred() const;
    int price_of(int index) const;
    engine::Button* focus_after_buy() const;

    RiftScreen* level_ = nullptr;
    int wave_ = 1;
    engine::Random* rng_ = nullptr;
    std::vector<Boon> offer_;
    std::vector<bool> taken_;
    int rerolls_ = 0;
    Boon relic_;
    std::string relic_accent_ = "f5ce76";
    int relic_index_ = -1;
    bool closing_ = false;
    bool entered_ = false;
    double shown_sec_ = 0.0;
    engine::PauseHold hold_;
    engine::NodeRef<engine::PanelContainer> panel_;
    engine::NodeRef<engine::Control> row_;
    std::vector<engine::NodeRef<engine::PanelContainer>> cards_;
    std::vector<engine::NodeRef<engine::Button>> buys_;
    engine::NodeRef<engine::Label> purse_;
    engine::NodeRef<engine::Button> your_boons_;
    engine::NodeRef<engine::Button> reroll_;
    engine::NodeRef<engine::Button> continue_;
};

}  // namespace game
