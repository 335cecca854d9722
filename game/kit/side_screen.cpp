#include "game/kit/side_screen.h"

#include <spdlog/spdlog.h>

#include "engine/core/canvas_item.h"
#include "engine/core/scene_tree.h"
#include "engine/ui/gui.h"
#include "game/kit/escape_back.h"
#include "game/kit/screen.h"

namespace game {

namespace {

// The child of the root that node belongs to: the screen, or a side screen's layer.
engine::Node* top_level_of(engine::Node& node) {
    engine::Node* root = node.tree() ? &node.tree()->root() : nullptr;
    engine::Node* at = &node;
    while (at && at->parent() != root) at = at->parent();
    return at;
}

}  // namespace

SideScreen::SideScreen(std::unique_ptr<engine::Control> content) : engine::Control("SideScreen") {
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    // Nothing under it takes a press while it is shown.
    set_mouse_filter(engine::MouseFilter::Stop);
    // Opened over a paused battle, it must still hear input and animate.
    set_process_mode(engine::ProcessMode::Always);
    if (!content) content = std::make_unique<engine::Control>("Content");
    content->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    content_ = content.get();
    add_child_node(std::move(content));
    // Added last, so that among the handlers under it this one hears Esc first.
    add_child<EscapeBack>().back = [this] { request_back(); };
}

void SideScreen::request_back() {
    // A screen decides (a library first closes its save dialog) and, shown beside, closes the frame.
    if (auto* screen = dynamic_cast<Screen*>(content_))
        screen->request_back();
    else
        close();
}

void SideScreen::on_ready() {
    // The content may be a screen that also opens on its own, with its own way back; here
    // every way back goes through the frame. Its children are ready before it, so the
    // handler a screen builds in its on_ready is there by now.
    for (const auto& child : content_->children())
        if (auto* handler = dynamic_cast<EscapeBack*>(child.get())) handler->back = [this] { request_back(); };
}

void SideScreen::close() { finish(true); }

void SideScreen::finish(bool shown_again) {
    if (!open_) return;
    open_ = false;
    engine::Gui* gui = this->gui();
    hide();
    if (shown_again) {
        if (engine::Control* host = hidden_.get()) host->show();
        if (engine::Control* opener = opener_.get(); opener && opener->can_take_focus(false)) {
            opener->grab_focus();
        } else if (engine::Control* focus = gui ? gui->focus_owner() : nullptr; focus && is_ancestor_of(*focus)) {
            gui->set_focus(nullptr);
        }
    }
    auto* layer = dynamic_cast<engine::CanvasLayer*>(parent());
    if (layer && layer->name() == LAYER_NAME)
        layer->queue_free();
    else
        queue_free();
    closed.emit();
}

SideScreen* open_side_screen(std::unique_ptr<engine::Control> content, engine::Control& opener, engine::Control* host) {
    engine::SceneTree* tree = opener.tree();
    if (!tree) {
        spdlog::warn("SideScreen: refused to open a side screen from '{}', which is not on screen", opener.name());
        return nullptr;
    }
    engine::Node* opened_from = top_level_of(opener);
    if (auto* shown = dynamic_cast<Screen*>(content.get())) shown->present_as(Presentation::Side);
    auto side = std::make_unique<SideScreen>(std::move(content));
    SideScreen& screen = *side;
    screen.opener_ = engine::NodeRef<engine::Control>(&opener);
    if (host && host->visible()) {
        host->hide();
        screen.hidden_ = engine::NodeRef<engine::Control>(host);
    }
    // A layer of its own at the top level, after the current screen: drawn above it and
    // found first by the pointer and by the back router.
    auto& layer = tree->root().add_child<engine::CanvasLayer>(SideScreen::LAYER, SideScreen::LAYER_NAME);
    layer.add_child_node(std::move(side));
    // A side screen belongs to the screen it was opened from and goes with it.
    if (opened_from)
        opened_from->tree_exiting.connect(
            [&screen] {
                if (screen.is_inside_tree()) screen.finish(false);
            },
            &screen);
    // The opener keeps no focus under the side screen: Enter or Space must not press it again.
    if (engine::Gui* gui = screen.gui()) {
        if (engine::Control* focus = gui->focus_owner(); focus && !screen.is_ancestor_of(*focus))
            gui->set_focus(nullptr);
    }
    return &screen;
}

SideScreen* side_screen_of(const engine::Node& node) {
    for (engine::Node* at = node.parent(); at; at = at->parent())
        if (auto* side = dynamic_cast<SideScreen*>(at)) return side;
    return nullptr;
}

}  // namespace game
