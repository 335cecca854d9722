/*
 * Keeps a button's caption, the mark in its list and the chosen index in step: picks from the
 * list, the first add, clearing and direct calls all go through select(), which sets the three
 * together. A press opens the list under the button; a pick there runs select() and then emits
 * item_selected, so listeners already read the new choice.
 */
#include "engine/ui/option_button.h"

#include "engine/ui/text_measure.h"
#include "engine/ui/ui_draw.h"

namespace engine {

OptionButton::OptionButton(std::string name) : Button({}, std::move(name)) {
    popup_ = &add_child<PopupMenu>("Popup");
    popup_->index_pressed.connect(
        [this](int i) {
            select(i);
            item_selected.emit(i);
        },
        this);
    pressed.connect([this] { show_popup(); }, this);
    // The list opens on the press, as lists do.
    set_action_mode(ActionMode::ButtonPress);
}

std::span<const std::string_view> OptionButton::theme_types() const {
    static constexpr std::string_view TYPES[] = {"OptionButton", "Button"};
    return TYPES;
}

Vec2 OptionButton::indicator_size() const {
    const double s = theme_constant("arrow_size");
    return {s, s};
}

Vec2 OptionButton::minimum_size() const {
    // As wide as the widest item, so that choosing never resizes the button; a list that
    // cuts its caption with an ellipsis takes the width it is given instead.
    Vec2 m = Button::minimum_size();
    if (text_overrun() == Overrun::Ellipsis) return m;
    const TextMeasure& tm = text_measure();
    const int fs = theme_font_size("font_size");
    const double shown = shown_text().empty() ? 0.0 : tm.text_width(shown_text(), fs);
    double widest = shown;
    for (int i = 0; i < item_count(); ++i) widest = std::max(widest, tm.text_width(translate(item_text(i)), fs));
    // Button's width already holds the shown caption, so only the difference is added: 40 shown,
    // 90 widest and 60 from Button make 110.
    m.x += widest - shown;
    return m;
}

void OptionButton::add_item(std::string text, int id) {
    popup_->add_item(std::move(text), id);
    // An add while nothing is chosen selects the new item, so after a leading separator index 1 is
    // taken.
    if (selected_ < 0) select(item_count() - 1);
    update_minimum_size();
}

void OptionButton::clear() {
    popup_->clear();
    select(-1);
    update_minimum_size();
}

void OptionButton::select(int index) {
    if (index < 0 || index >= item_count() || popup_->is_separator(index)) index = -1;
    selected_ = index;
    popup_->set_marked_item(index);
    set_text(index >= 0 ? item_text(index) : std::string());
}

void OptionButton::show_popup() {
    if (item_count() == 0) return;
    const Rect2 g = global_rect();
    // The zero height is grown to the list's own by popup(); the button's width is the least
    // width.
    popup_->popup({{g.position.x, g.end().y}, {g.size.x, 0}});
}

void OptionButton::draw_indicator(Canvas& canvas, const Rect2& r) {
    Color c = theme_color("arrow_color");
    if (draw_mode() == DrawMode::Disabled) c.a *= 0.4;
    draw_arrow(canvas, r, c, popup_->is_open());
}

}  // namespace engine
