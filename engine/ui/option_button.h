// A button that shows the current choice of a list and opens the list as a pop-up.
#pragma once

#include "engine/ui/button.h"
#include "engine/ui/popup.h"

namespace engine {

class OptionButton : public Button {
public:
    explicit OptionButton(std::string name = "OptionButton");

    // id -1 takes the item's index. The first item added becomes the choice.
    void add_item(std::string text, int id = -1);
    void add_separator() { popup_->add_separator(); }
    void clear();
    int item_count() const { return popup_->item_count(); }
    const std::string& item_text(int index) const { return popup_->item_text(index); }
    int item_id(int index) const { return popup_->item_id(index); }
    void set_item_disabled(int index, bool d) { popup_->set_item_disabled(index, d); }

    // -1 when nothing is chosen.
    int selected() const { return selected_; }
    int selected_id() const { return selected_ >= 0 ? popup_->item_id(selected_) : -1; }
    // Chooses without the signal (a screen filling itself in); -1 clears the choice.
    void select(int index);
    PopupMenu& popup() { return *popup_; }
    void show_popup();

    // The player chose an item from the list.
    Signal<int> item_selected;

protected:
    std::span<const std::string_view> theme_types() const override;
    Vec2 indicator_size() const override;
    Vec2 minimum_size() const override;
    bool indicator_at_end() const override { return true; }
    bool text_centered() const override { return false; }
    void draw_indicator(Canvas& canvas, const Rect2& r) override;

private:
    PopupMenu* popup_ = nullptr;
    int selected_ = -1;
};

}  // namespace engine
