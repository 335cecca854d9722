// The Esc handler a screen carries as a direct child of its root: Esc (with no
// modifier) calls the screen's back action while the screen is visible and the
// developer menu is closed. The back router and the battle's back chain call it too.
#pragma once

#include <functional>

#include "engine/core/node.h"

namespace engine {
class KeyEvent;
}

namespace game {

class EscapeBack : public engine::Node {
public:
    EscapeBack() : engine::Node("EscapeBack") {}

    // The screen's back action; unset: the handler does nothing (and still swallows Esc).
    std::function<void()> back;

    // The parent is a control visible in the tree and the developer menu is closed.
    bool may_act() const;
    void request_back();

    // A key event; true when it was consumed. early: seen before the controls, which
    // happens only while a text field has the focus.
    bool handle_key(const engine::KeyEvent& key);

    // The first Esc handler among node's direct children.
    static EscapeBack* of(const engine::Node& node);

protected:
    void on_enter_tree() override;
    void input(engine::InputEvent& ev) override;
    void unhandled_input(engine::InputEvent& ev) override;

private:
    static constexpr int EARLY_PRIORITY = 10;
    bool text_field_focused() const;

    bool early_input_ = false;
};

}  // namespace game
