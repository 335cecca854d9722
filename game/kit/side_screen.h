// A screen opened beside the current one (the settings over the paused battle, the terms
// of use over the title screen). It draws on a layer of its own above the screen, takes
// every back request (Esc through its Esc handler, the system back request through the
// back router's top-overlay rule, a holder's back chain through request_back()) and closes
// itself: the control it hid shows again and the control that opened it gets the focus.
// Every screen shown beside another opens through open_side_screen.
#pragma once

#include <memory>

#include "engine/core/signal.h"
#include "engine/ui/control.h"
#include "game/kit/screen_contracts.h"

namespace game {

class SideScreen : public engine::Control, public RequestsBack {
public:
    // Above the screens' own layers (the HUD, the hotkeys, the pause menu), below the result cards.
    static constexpr int LAYER = 30;
    static constexpr const char* LAYER_NAME = "SideScreenLayer";

    // Holds content, full screen, running while the game is paused. Its Esc handler and
    // those content carries as direct children all close it.
    explicit SideScreen(std::unique_ptr<engine::Control> content);

    engine::Control& content() const { return *content_; }
    bool is_open() const { return open_; }

    // Closes it (a second call does nothing): it hides, the control it hid shows, the opener
    // takes the focus back, its layer goes at the end of the frame and `closed` is emitted.
    void close();
    // Its content's back action when the content is a Screen (which closes the frame), else close().
    void request_back() override;

    // Once, when it closes, also when it goes with the screen that opened it.
    engine::Signal<> closed;

protected:
    void on_ready() override;

private:
    friend SideScreen* open_side_screen(std::unique_ptr<engine::Control>, engine::Control&, engine::Control*);

    // shown_again: give back what the side screen took (false when its screen is going anyway).
    void finish(bool shown_again);

    engine::Control* content_ = nullptr;
    engine::NodeRef<engine::Control> opener_;
    engine::NodeRef<engine::Control> hidden_;
    bool open_ = true;
};

// Opens content beside the current screen and returns its side screen, or null (with a
// warning) when opener is outside a tree. host is hidden while the side screen is open (the
// screen that opens it, or the pause menu; null hides nothing). The side screen goes with
// the screen opener belongs to.
SideScreen* open_side_screen(std::unique_ptr<engine::Control> content, engine::Control& opener,
                             engine::Control* host = nullptr);

// The side screen node is shown in, or null when it is shown as a screen of its own.
SideScreen* side_screen_of(const engine::Node& node);

}  // namespace game
