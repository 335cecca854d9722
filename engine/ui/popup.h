// Pop-ups over the screen: a panel shown as a modal layer (presses outside it are eaten
// and close it), a list of items to pick from, and a confirmation dialog.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/slot_containers.h"

namespace engine {

class Button;
class Label;

// Hidden until popped up; while open it is the Gui's top modal layer.
class PopupPanel : public PanelContainer {
public:
    explicit PopupPanel(std::string name = "PopupPanel");

    // Opens at a canvas-space rectangle (grown to the minimum size, kept on screen).
    void popup(const Rect2& global_rect);
    // Opens centred on the screen, at least min_size big.
    void popup_centered(Vec2 min_size = {});
    // Closes it (as a press outside or Esc would).
    void hide_popup();
    bool is_open() const { return open_; }
    void set_close_on_outside_press(bool on) { close_on_outside_ = on; }

    Signal<> about_to_popup;
    Signal<> popup_hide;

protected:
    std::span<const std::string_view> theme_types() const override;
    virtual void on_opened() {}

private:
    bool open_ = false;
    bool close_on_outside_ = true;
};

// A pop-up list of items: captions with ids, separators, disabled items and one marked
// item. The pointer or Up/Down highlight an item; a release or Enter picks it and closes.
// A list taller than its largest size (and never taller than the screen) scrolls: by the
// wheel, by dragging it, and to the item the keys move to; it opens scrolled to the
// marked item. An item wider than the list is cut with an ellipsis.
class PopupMenu : public PopupPanel {
public:
    explicit PopupMenu(std::string name = "PopupMenu");

    // id -1 takes the item's index.
    void add_item(std::string text, int id = -1);
    void add_separator();
    void clear();
    int item_count() const { return static_cast<int>(items_.size()); }
    const std::string& item_text(int index) const;
    int item_id(int index) const;
    void set_item_disabled(int index, bool disabled);
    bool is_item_disabled(int index) const;
    bool is_separator(int index) const;
    // The item drawn with a mark (an option button's current choice); -1 for none.
    void set_marked_item(int index) {
        marked_ = index;
        queue_redraw();
    }
    int marked_item() const { return marked_; }
    int highlighted() const { return highlighted_; }
    void set_highlighted(int index);
    // The largest size the list opens at; 0 on a side leaves that side to the screen.
    void set_max_size(Vec2 s) {
        max_size_ = s;
        update_minimum_size();
    }
    Vec2 max_size() const { return max_size_; }
    // How far the rows are scrolled up, 0 to max_scroll().
    double scroll() const { return scroll_; }
    void set_scroll(double px);
    double max_scroll() const;
    // Scrolls the least that shows the item's whole row.
    void scroll_to_item(int index);
    // Local rectangle of an item row (scrolled with the list, so it may lie outside the
    // shown part); the shown item under a local point, or -1.
    Rect2 item_rect(int index) const;
    int item_at(Vec2 local) const;

    bool gui_input(const GuiEvent& ev) override;
    void draw(Canvas& canvas) override;

    Signal<int> id_pressed;
    Signal<int> index_pressed;

protected:
    Vec2 minimum_size() const override;
    void on_translation_changed() override { update_minimum_size(); }
    void on_opened() override;
    std::span<const std::string_view> theme_types() const override;

private:
    struct Item {
        std::string text;
        int id = 0;
        bool disabled = false;
        bool separator = false;
    };
    bool usable(int index) const;
    double row_height(int index) const;
    double rows_height() const;
    // The part of the panel the rows show in.
    Rect2 rows_area() const;
    void pick(int index);
    // Moves the highlight by steps usable items (wrapping only for single steps), or to the
    // first or last one, and scrolls to it.
    void move_highlight(int steps);
    void highlight_end(bool last);

    std::vector<Item> items_;
    int marked_ = -1;
    int highlighted_ = -1;
    Vec2 max_size_;
    double scroll_ = 0.0;
    // A press on the list: where it began, and whether it has become a drag of the rows.
    bool held_ = false;
    bool dragging_ = false;
    double press_y_ = 0.0;
};

// Makes dialog a modal layer: hidden until opened, drawn above the screen over its whole
// size and eating every press there; returns the "DialogPanel" centred on it, to fill.
PanelContainer& make_modal_dialog(Control& dialog);

// Asks the player to confirm: a title, a text and OK / Cancel buttons in a panel centred
// over a dimmed screen that eats every press. Enter confirms, Esc cancels.
class ConfirmationDialog : public Control {
public:
    explicit ConfirmationDialog(std::string name = "ConfirmationDialog");

    void set_title(std::string t);
    void set_text(std::string t);
    void set_ok_button_text(std::string t);
    void set_cancel_button_text(std::string t);
    Label& title_label() { return *title_; }
    Label& text_label() { return *text_; }
    Button& ok_button() { return *ok_; }
    Button& cancel_button() { return *cancel_; }
    PanelContainer& panel() { return *panel_; }

    void popup_centered();
    bool is_open() const { return open_; }
    void draw(Canvas& canvas) override;

    Signal<> confirmed;
    Signal<> canceled;
    // After either answer, with whether it was OK.
    Signal<bool> closed;

protected:
    std::span<const std::string_view> theme_types() const override;

private:
    void answer(bool ok);

    PanelContainer* panel_ = nullptr;
    Label* title_ = nullptr;
    Label* text_ = nullptr;
    Button* ok_ = nullptr;
    Button* cancel_ = nullptr;
    bool open_ = false;
    bool answered_ok_ = false;
};

}  // namespace engine
