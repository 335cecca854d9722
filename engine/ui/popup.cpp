/*
 * Runs modal pop-ups on one pattern: opening sets open_ and pushes the control as a modal layer,
 * or just shows it when there is no Gui; closing is any hide, and a visibility_changed handler
 * does the rest and emits the signals. PopupMenu adds rows whose geometry (rows_area(),
 * item_rect(), scroll_) is shared by drawing, pointing and scrolling, with pick() as the one way
 * an item is reported. ConfirmationDialog stores its answer before hiding, and its handler turns
 * that into confirmed or canceled.
 */
#include "engine/ui/popup.h"

#include <algorithm>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/text_measure.h"
#include "engine/ui/ui_draw.h"

namespace engine {

// ---- PopupPanel -------------------------------------------------------------------------

PopupPanel::PopupPanel(std::string name) : PanelContainer(std::move(name)) {
    hide();
    // Drawn over everything else of the screen.
    set_z_index(100);
    set_z_as_relative(false);
    visibility_changed.connect(
        [this] {
            // Showing also lands here, and so does hiding a panel that popup() never opened;
            // neither is a closing.
            if (visible() || !open_) return;
            // Hidden by the Gui (outside press, Esc) or by hand: either way it is closed.
            open_ = false;
            // open_ is already false here, so a hide raised by close_modal() or by a listener
            // returns early and popup_hide is emitted once per opening.
            if (Gui* g = gui()) g->close_modal(*this);
            popup_hide.emit();
        },
        this);
}

std::span<const std::string_view> PopupPanel::theme_types() const {
    static constexpr std::string_view TYPES[] = {"PopupPanel", "PanelContainer"};
    return TYPES;
}

void PopupPanel::popup(const Rect2& global_rect) {
    // Emitted before anything is measured, so a listener can still fill the list and the size
    // below takes it in.
    about_to_popup.emit();
    const Vec2 min = combined_minimum_size();
    Rect2 r{global_rect.position, {std::max(global_rect.size.x, min.x), std::max(global_rect.size.y, min.y)}};
    Gui* g = gui();
    if (g && g->viewport_size().x > 0) {
        const Vec2 vp = g->viewport_size();
        // Never larger than the screen: a list too long for it scrolls.
        r.size = {std::min(r.size.x, vp.x), std::min(r.size.y, vp.y)};
        // The size is limited first because the position depends on it: on an 800 by 600 screen a
        // 160 by 200 panel asked for at (700, 580) moves to (640, 400).
        r.position.x = std::clamp(r.position.x, 0.0, std::max(0.0, vp.x - r.size.x));
        r.position.y = std::clamp(r.position.y, 0.0, std::max(0.0, vp.y - r.size.y));
    }
    set_size(r.size);
    set_global_position(r.position);
    // Set before showing, so that a later hide, even one from on_opened(), runs the closing
    // handler.
    open_ = true;
    if (g)
        g->push_modal(*this, nullptr, close_on_outside_);
    else
        show();
    on_opened();
}

void PopupPanel::popup_centered(Vec2 min_size) {
    const Vec2 min = combined_minimum_size();
    const Vec2 s{std::max(min.x, min_size.x), std::max(min.y, min_size.y)};
    const Gui* g = gui();
    const Vec2 vp = g ? g->viewport_size() : parent_area_size();
    popup({{std::floor((vp.x - s.x) / 2), std::floor((vp.y - s.y) / 2)}, s});
}

void PopupPanel::hide_popup() { hide(); }

// ---- PopupMenu --------------------------------------------------------------------------

PopupMenu::PopupMenu(std::string name) : PopupPanel(std::move(name)) { set_focus_mode(FocusMode::All); }

std::span<const std::string_view> PopupMenu::theme_types() const {
    static constexpr std::string_view TYPES[] = {"PopupMenu", "PopupPanel", "PanelContainer"};
    return TYPES;
}

void PopupMenu::add_item(std::string text, int id) {
    // item_count() is read before the item goes in, so it is the new item's index: a third item
    // added with -1 gets id 2. Ids are not checked for duplicates.
    items_.push_back({std::move(text), id >= 0 ? id : item_count()});
    update_minimum_size();
    queue_redraw();
}

void PopupMenu::add_separator() {
    Item it;
    it.separator = true;
    it.id = -1;
    items_.push_back(std::move(it));
    update_minimum_size();
}

void PopupMenu::clear() {
    items_.clear();
    marked_ = highlighted_ = -1;
    update_minimum_size();
    queue_redraw();
}

// An index out of range gives a reference to a lasting empty string. Otherwise the reference
// points into items_, and adding or clearing items may invalidate it.
const std::string& PopupMenu::item_text(int index) const {
    static const std::string none;
    return index >= 0 && index < item_count() ? items_[index].text : none;
}

int PopupMenu::item_id(int index) const { return index >= 0 && index < item_count() ? items_[index].id : -1; }

void PopupMenu::set_item_disabled(int index, bool disabled) {
    if (index < 0 || index >= item_count()) return;
    items_[index].disabled = disabled;
    if (disabled && highlighted_ == index) highlighted_ = -1;
    queue_redraw();
}

bool PopupMenu::is_item_disabled(int index) const {
    return index >= 0 && index < item_count() && items_[index].disabled;
}
bool PopupMenu::is_separator(int index) const { return index >= 0 && index < item_count() && items_[index].separator; }
// The one test for rows that can be highlighted or picked. It also turns away -1, so the result of
// item_at() can be passed on unchecked.
bool PopupMenu::usable(int index) const {
    return index >= 0 && index < item_count() && !items_[index].separator && !items_[index].disabled;
}

void PopupMenu::set_highlighted(int index) {
    const int h = usable(index) ? index : -1;
    if (h == highlighted_) return;
    highlighted_ = h;
    queue_redraw();
}

double PopupMenu::row_height(int index) const {
    if (items_[index].separator) return theme_constant("separator_height");
    return text_measure().line_height(theme_font_size("font_size")) + theme_constant("v_separation");
}

double PopupMenu::rows_height() const {
    double h = 0.0;
    for (int i = 0; i < item_count(); ++i) h += row_height(i);
    return h;
}

Rect2 PopupMenu::rows_area() const { return theme_stylebox("panel")->content_rect({{}, size()}); }

double PopupMenu::max_scroll() const { return std::max(0.0, rows_height() - rows_area().size.y); }

void PopupMenu::set_scroll(double px) {
    const double s = std::clamp(px, 0.0, max_scroll());
    if (s == scroll_) return;
    scroll_ = s;
    queue_redraw();
}

void PopupMenu::scroll_to_item(int index) {
    if (index < 0 || index >= item_count()) return;
    const Rect2 area = rows_area();
    const Rect2 r = item_rect(index);
    // Row and area are compared as currently scrolled, so the gap between them is the scroll still
    // needed: with the area ending at 104 and the row at 140, the list scrolls 36 further.
    if (r.position.y < area.position.y)
        set_scroll(scroll_ - (area.position.y - r.position.y));
    else if (r.end().y > area.end().y)
        set_scroll(scroll_ + (r.end().y - area.end().y));
}

Rect2 PopupMenu::item_rect(int index) const {
    if (index < 0 || index >= item_count()) return {};
    const Rect2 inner = rows_area();
    // Starts above the area by the scrolled amount, then adds the rows before this one singly,
    // since separators have a height of their own.
    double y = inner.position.y - scroll_;
    for (int i = 0; i < index; ++i) y += row_height(i);
    return {inner.position.x, y, inner.size.x, row_height(index)};
}

int PopupMenu::item_at(Vec2 local) const {
    // Rows scrolled out of the shown part cannot be pointed at.
    if (!rows_area().has_point(local)) return -1;
    for (int i = 0; i < item_count(); ++i)
        if (item_rect(i).has_point(local)) return i;
    return -1;
}

Vec2 PopupMenu::minimum_size() const {
    const TextMeasure& m = text_measure();
    const int fs = theme_font_size("font_size");
    // Room on the left for the mark of the current choice.
    const double mark = theme_constant("mark_width");
    Vec2 out;
    for (int i = 0; i < item_count(); ++i)
        if (!items_[i].separator) out.x = std::max(out.x, m.text_width(translate(items_[i].text), fs) + mark);
    out.y = rows_height();
    // The panel's margins are added before the limits, so max_size_ bounds the whole panel and not
    // just its rows.
    out += theme_stylebox("panel")->minimum_size();
    if (max_size_.x > 0) out.x = std::min(out.x, max_size_.x);
    if (max_size_.y > 0) out.y = std::min(out.y, max_size_.y);
    // The screen limits every list, largest size or none.
    if (const Gui* g = gui(); g && g->viewport_size().y > 0)
        out = {std::min(out.x, g->viewport_size().x), std::min(out.y, g->viewport_size().y)};
    return out;
}

void PopupMenu::on_opened() {
    highlighted_ = usable(marked_) ? marked_ : -1;
    held_ = dragging_ = false;
    // Starting from 0 makes the result independent of the last opening. With nothing highlighted,
    // scroll_to_item() gets -1 and the list stays at the top.
    set_scroll(0.0);
    // Opened on the current choice, wherever it lies in a long list.
    scroll_to_item(highlighted_);
    grab_focus();
}

void PopupMenu::move_highlight(int steps) {
    const int n = item_count();
    if (n == 0 || steps == 0) return;
    const int dir = steps > 0 ? 1 : -1;
    // Only a single step wraps. Adding n before the modulo keeps the sum from going negative: up
    // from row 0 of five is (0 - 1 + 5) % 5 = 4.
    const bool wrap = steps == 1 || steps == -1;
    int at = highlighted_;
    int found = highlighted_;
    // Each turn probes one row, and k limits the probes to n, so a list without usable rows ends
    // too. left counts down on usable rows only, and found remembers the last of them. With five
    // rows, row 1 a separator and row 0 highlighted, three steps probe rows 1 to 4 and end on 4;
    // from row 3 the same three steps stop at 4 as well.
    for (int left = std::abs(steps), k = 0; left > 0 && k < n; ++k) {
        // Without a highlight the first probe is an end row itself: row 0 going down, the last row
        // going up.
        if (at < 0)
            at = dir > 0 ? 0 : n - 1;
        else if (wrap)
            at = (at + dir + n) % n;
        else if (at + dir < 0 || at + dir >= n)
            break;
        else
            at += dir;
        if (usable(at)) {
            found = at;
            --left;
        }
    }
    set_highlighted(found);
    scroll_to_item(highlighted_);
}

void PopupMenu::highlight_end(bool last) {
    const int n = item_count();
    for (int k = 0; k < n; ++k) {
        const int at = last ? n - 1 - k : k;
        if (usable(at)) {
            set_highlighted(at);
            scroll_to_item(at);
            return;
        }
    }
}

void PopupMenu::pick(int index) {
    if (!usable(index)) return;
    // Read before closing, since a popup_hide listener may change the items.
    const int id = items_[index].id;
    // Closes before emitting, so that a listener can open this or another pop-up without having it
    // hidden right after.
    hide_popup();
    id_pressed.emit(id);
    index_pressed.emit(index);
}

bool PopupMenu::gui_input(const GuiEvent& ev) {
    // A press that moves this far before its release drags the rows instead of picking.
    constexpr double DRAG_SLOP_PX = 8.0;
    // Rows a wheel step scrolls.
    constexpr double WHEEL_ROWS = 3.0;
    if (ev.kind == GuiEventKind::Wheel) {
        // A positive wheel step moves towards the top: from scroll 100 with 20 px rows, one step
        // gives 40. The first row's height stands for all rows, whatever its kind.
        if (item_count() > 0) set_scroll(scroll_ - ev.wheel.y * WHEEL_ROWS * row_height(0));
        set_highlighted(item_at(ev.position));
        return true;
    }
    if (ev.kind == GuiEventKind::MouseMotion) {
        // Pressed at y 50, a move to 58 is still a press and one to 59 a drag. It stays a drag
        // until the release, even when the pointer comes back, so that release picks nothing.
        if (held_ && !dragging_ && std::abs(ev.position.y - press_y_) > DRAG_SLOP_PX) dragging_ = true;
        if (dragging_) {
            set_scroll(scroll_ - ev.relative.y);
            set_highlighted(-1);
        } else {
            set_highlighted(item_at(ev.position));
        }
        return true;
    }
    if (ev.is_left_press()) {
        held_ = true;
        dragging_ = false;
        press_y_ = ev.position.y;
        return true;
    }
    if (ev.is_left_release()) {
        // The release that ends the press which opened the list lands on its opener, not here.
        const bool dragged = dragging_;
        held_ = dragging_ = false;
        if (!dragged) pick(item_at(ev.position));
        return true;
    }
    if (ev.kind == GuiEventKind::Key && ev.pressed) {
        // One row fewer than fit, so a row of the old page stays in view: 200 px of 20 px rows
        // give 10 - 1 = 9. The result is at least 1, which move_highlight() treats as a single
        // step and wraps.
        const int page = std::max(
            1, static_cast<int>(rows_area().size.y / (item_count() > 0 ? std::max(1.0, row_height(0)) : 1.0)) - 1);
        switch (ev.key) {
            case SDLK_DOWN:
                move_highlight(1);
                return true;
            case SDLK_UP:
                move_highlight(-1);
                return true;
            case SDLK_PAGEDOWN:
                move_highlight(page);
                return true;
            case SDLK_PAGEUP:
                move_highlight(-page);
                return true;
            case SDLK_HOME:
                highlight_end(false);
                return true;
            case SDLK_END:
                highlight_end(true);
                return true;
            default:
                break;
        }
        if (ev.key == SDLK_RETURN || ev.key == SDLK_KP_ENTER || ev.key == SDLK_SPACE) {
            // With nothing highlighted this picks nothing and the list stays open, but the key is
            // still consumed.
            pick(highlighted_);
            return true;
        }
    }
    // Other mouse buttons stop here, while keys without a use, Esc among them, are handed back as
    // unhandled.
    return ev.kind == GuiEventKind::MouseButton;
}

// ---- ConfirmationDialog -------------------------------------------------------------------

PanelContainer& make_modal_dialog(Control& dialog) {
    dialog.hide();
    dialog.set_z_index(100);
    dialog.set_z_as_relative(false);
    dialog.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    dialog.set_mouse_filter(MouseFilter::Stop);  // the dimmed screen eats every press
    auto& centre = dialog.add_child<CenterContainer>("Center");
    centre.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    auto& panel = centre.add_child<PanelContainer>("Panel");
    panel.set_theme_type_variation("DialogPanel");
    return panel;
}

ConfirmationDialog::ConfirmationDialog(std::string name) : Control(std::move(name)) {
    panel_ = &make_modal_dialog(*this);
    auto& column = panel_->add_child<VBoxContainer>("Column");
    column.add_theme_constant_override("separation", 14);
    title_ = &column.add_child<Label>("", "Title");
    title_->set_theme_type_variation("DialogTitle");
    title_->set_horizontal_alignment(HAlign::Center);
    title_->hide();  // shown once it has a title
    text_ = &column.add_child<Label>("", "Text");
    text_->set_autowrap(Autowrap::Word);
    text_->set_horizontal_alignment(HAlign::Center);
    text_->set_custom_minimum_size({420, 0});
    auto& row = column.add_child<HBoxContainer>("Buttons");
    row.set_alignment(BoxAlignment::Center);
    row.add_theme_constant_override("separation", 24);
    cancel_ = &row.add_child<Button>("Cancel", "CancelButton");
    ok_ = &row.add_child<Button>("OK", "OkButton");
    for (Button* b : {cancel_, ok_}) b->set_custom_minimum_size({140, 0});
    ok_->pressed.connect([this] { answer(true); }, this);
    cancel_->pressed.connect([this] { answer(false); }, this);
    visibility_changed.connect(
        [this] {
            if (visible() || !open_) return;
            // Closed by a button, by Esc or by hand: Esc and hand count as Cancel.
            open_ = false;
            if (Gui* g = gui()) g->close_modal(*this);
            // The answer is copied and reset before any signal, so a listener may open the dialog
            // again from a fresh state while closed still carries this answer.
            const bool ok = answered_ok_;
            answered_ok_ = false;
            if (ok)
                confirmed.emit();
            else
                canceled.emit();
            closed.emit(ok);
        },
        this);
}

std::span<const std::string_view> ConfirmationDialog::theme_types() const {
    static constexpr std::string_view TYPES[] = {"ConfirmationDialog"};
    return TYPES;
}

void ConfirmationDialog::set_title(std::string t) {
    title_->set_text(std::move(t));
    title_->set_visible(!title_->text().empty());
}
void ConfirmationDialog::set_text(std::string t) { text_->set_text(std::move(t)); }
void ConfirmationDialog::set_ok_button_text(std::string t) { ok_->set_text(std::move(t)); }
void ConfirmationDialog::set_cancel_button_text(std::string t) { cancel_->set_text(std::move(t)); }

void ConfirmationDialog::popup_centered() {
    // Cancel is the default answer, so a hide that does not come from answer(true) reports
    // canceled.
    answered_ok_ = false;
    open_ = true;
    // The false takes the place of close_on_outside_ in PopupPanel::popup(): a press on the dimmed
    // screen does not close the dialog.
    if (Gui* g = gui())
        g->push_modal(*this, nullptr, false);
    else
        show();
    ok_->grab_focus();
}

void ConfirmationDialog::answer(bool ok) {
    if (!open_) return;
    answered_ok_ = ok;
    // The answer must be stored by now, because hiding runs the handler that reads it.
    hide();
}

void PopupMenu::draw(Canvas& canvas) {
    PopupPanel::draw(canvas);
    const int fs = theme_font_size("font_size");
    const TextMeasure& m = text_measure();
    const FontPtr font = control_font(*this, fs);
    const double mark = theme_constant("mark_width");
    const bool rtl = is_layout_rtl();
    const Rect2 area = rows_area();
    canvas.push_clip(area);
    for (int i = 0; i < item_count(); ++i) {
        const Rect2 r = item_rect(i);
        if (r.end().y <= area.position.y || r.position.y >= area.end().y) continue;
        if (items_[i].separator) {
            const double y = std::floor(r.center().y) + 0.5;
            canvas.draw_line({r.position.x + 4, y}, {r.end().x - 4, y}, theme_color("separator_color"), 1.0);
            continue;
        }
        if (i == highlighted_) theme_stylebox("hover")->draw(canvas, r);
        TextStyle st;
        st.color = items_[i].disabled  ? theme_color("font_disabled_color")
                   : i == highlighted_ ? theme_color("font_hover_color")
                                       : theme_color("font_color");
        std::string t = translate(items_[i].text);
        if (m.text_width(t, fs) > r.size.x - mark) t = ellipsize(m, t, fs, std::max(0.0, r.size.x - mark));
        const double w = m.text_width(t, fs);
        const double y = r.position.y + std::floor((r.size.y - m.line_height(fs)) / 2);
        draw_text_line(canvas, font, t, {rtl ? r.end().x - mark - w : r.position.x + mark, y}, st);
        if (i == marked_) {
            const double cx = rtl ? r.end().x - mark / 2 : r.position.x + mark / 2;
            const Vec2 c{cx, r.center().y};
            const std::array<Vec2, 4> diamond{c + Vec2{0, -5}, c + Vec2{5, 0}, c + Vec2{0, 5}, c + Vec2{-5, 0}};
            canvas.draw_colored_polygon(diamond, theme_color("mark_color"));
        }
    }
    canvas.pop_clip();
    // A thin bar on the far side tells how much of a long list shows, and where.
    if (const double most = max_scroll(); most > 0) {
        const double total = rows_height();
        // The bar's share of the area is the area's share of all rows: 200 px showing of 800 give
        // a 50 px bar, and at scroll 300 of 600 it sits 75 px down. For very long lists it keeps
        // 24 px, and since its travel is the area less the bar, it still ends at the bottom.
        const double bar_h = std::max(24.0, area.size.y * area.size.y / total);
        const double bar_y = area.position.y + (area.size.y - bar_h) * (scroll_ / most);
        const double bar_x = rtl ? area.position.x + 1 : area.end().x - 5;
        Color bar = theme_color("font_color");
        bar.a *= 0.45;
        canvas.draw_rect({bar_x, bar_y, 4, bar_h}, bar);
    }
}

void ConfirmationDialog::draw(Canvas& canvas) { canvas.draw_rect({{}, size()}, theme_color("dim_color")); }

}  // namespace engine
