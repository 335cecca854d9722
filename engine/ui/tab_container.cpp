/*
 * Lays out, draws and handles input for a row of tabs, and keeps a container's child pages matched
 * to such a row. The bar holds the current index. Picking a tab there emits tab_changed, which the
 * container answers by queueing a sort and passing the signal on. The sort first matches tabs to
 * pages, then sets titles and visibility, and last places the bar and the page that is showing.
 * Tabs and pages are paired by position, so a tab index is also an index into pages().
 */
#include "engine/ui/tab_container.h"

#include <algorithm>

#include "engine/ui/text_measure.h"
#include "engine/ui/ui_draw.h"

namespace engine {

namespace {
// Every style box a tab can be drawn with. tab_size measures them all, so a state that draw uses
// but this list lacks could need more room than the tab was given.
constexpr const char* TAB_STATES[] = {"tab_selected", "tab_unselected", "tab_hovered", "tab_disabled"};
}

// ---- TabBar ---------------------------------------------------------------------------

TabBar::TabBar(std::string name) : Control(std::move(name)) { set_focus_mode(FocusMode::All); }

std::span<const std::string_view> TabBar::theme_types() const {
    static constexpr std::string_view TYPES[] = {"TabBar"};
    return TYPES;
}

// The first tab added becomes current without a tab_changed signal.
void TabBar::add_tab(std::string title) {
    tabs_.push_back({std::move(title)});
    if (current_ < 0) current_ = 0;
    update_minimum_size();
    queue_redraw();
}

// Removing a tab left of the current one only shifts the index, so nothing is emitted. Removing
// the current tab picks the one that slides into its place, or the new last one: with three tabs
// and current 2, removing 2 gives min(2, 1) = 1 and emits 1. Removing the only tab leaves -1 and
// emits nothing.
void TabBar::remove_tab(int index) {
    if (index < 0 || index >= tab_count()) return;
    tabs_.erase(tabs_.begin() + index);
    if (hovered_tab_ >= tab_count()) hovered_tab_ = -1;
    update_minimum_size();
    queue_redraw();
    if (current_ > index) {
        --current_;  // the same tab, one place further left
    } else if (current_ == index) {
        current_ = tabs_.empty() ? -1 : std::min(index, tab_count() - 1);
        if (current_ >= 0) tab_changed.emit(current_);
    }
}

void TabBar::set_tab_title(int index, std::string title) {
    // sync_tabs calls this for each page on every sort, so an unchanged title must leave before it
    // asks for a new size and a redraw.
    if (index < 0 || index >= tab_count() || tabs_[index].title == title) return;
    tabs_[index].title = std::move(title);
    update_minimum_size();
    queue_redraw();
}

const std::string& TabBar::tab_title(int index) const {
    // Gives out-of-range calls something that outlives the call to refer to.
    static const std::string none;
    return index >= 0 && index < tab_count() ? tabs_[index].title : none;
}

void TabBar::set_tab_disabled(int index, bool disabled) {
    if (index < 0 || index >= tab_count()) return;
    tabs_[index].disabled = disabled;
    queue_redraw();
}

bool TabBar::is_tab_disabled(int index) const { return index >= 0 && index < tab_count() && tabs_[index].disabled; }

void TabBar::set_tab_hidden(int index, bool hidden) {
    if (index < 0 || index >= tab_count()) return;
    tabs_[index].hidden = hidden;
    update_minimum_size();
    queue_redraw();
}

bool TabBar::is_tab_hidden(int index) const { return index >= 0 && index < tab_count() && tabs_[index].hidden; }

// Disabled and hidden tabs are accepted here; gui_input does its own filtering before it calls.
// The index is stored before the signal goes out, so listeners already read the new current tab.
void TabBar::set_current_tab(int index) {
    if (index < 0 || index >= tab_count() || index == current_) return;
    current_ = index;
    queue_redraw();
    tab_changed.emit(index);
}

// Takes the largest box over all states, so a tab keeps its width when it is hovered, picked or
// disabled and its neighbours do not shift. The index is not checked here; callers pass a valid
// one.
Vec2 TabBar::tab_size(int index) const {
    const TextMeasure& m = text_measure();
    const int fs = theme_font_size("font_size");
    Vec2 box;
    for (const char* s : TAB_STATES) {
        const Vec2 b = theme_stylebox(s)->minimum_size();
        box = {std::max(box.x, b.x), std::max(box.y, b.y)};
    }
    return Vec2{m.text_width(translate(tabs_[index].title), fs), m.line_height(fs)} + box;
}

Rect2 TabBar::tab_rect(int index) const {
    if (index < 0 || index >= tab_count() || tabs_[index].hidden) return {};
    const double sep = theme_constant("h_separation");
    double x = 0.0;
    // Hidden tabs take neither width nor separation, which matches the sum in minimum_size.
    for (int i = 0; i < index; ++i)
        if (!tabs_[i].hidden) x += tab_size(i).x + sep;
    const Vec2 s = tab_size(index);
    Rect2 r{x, 0.0, s.x, std::max(s.y, size().y)};
    // Mirrored layouts start from the right edge.
    if (is_layout_rtl()) r.position.x = size().x - r.end().x;
    return r;
}

int TabBar::tab_at(Vec2 local) const {
    for (int i = 0; i < tab_count(); ++i)
        if (!tabs_[i].hidden && tab_rect(i).has_point(local)) return i;
    return -1;
}

Vec2 TabBar::minimum_size() const {
    const double sep = theme_constant("h_separation");
    Vec2 out;
    int shown = 0;
    for (int i = 0; i < tab_count(); ++i) {
        if (tabs_[i].hidden) continue;
        const Vec2 s = tab_size(i);
        // Separation is added before each shown tab but the first: three tabs of 50 with a
        // separation of 4 need 158.
        out.x += s.x + (shown++ > 0 ? sep : 0.0);
        out.y = std::max(out.y, s.y);
    }
    return out;
}

// The search starts beside `from`, so a current tab of -1 with dir 1 begins at tab 0. It does not
// wrap around at the ends.
int TabBar::usable_from(int from, int dir) const {
    for (int i = from + dir; i >= 0 && i < tab_count(); i += dir)
        if (!tabs_[i].hidden && !tabs_[i].disabled) return i;
    return -1;
}

bool TabBar::gui_input(const GuiEvent& ev) {
    if (ev.kind == GuiEventKind::MouseMotion) {
        const int t = tab_at(ev.position);
        // Redraws only when the pointer crosses into another tab, not on each motion event.
        if (t != hovered_tab_) hovered_tab_ = t, queue_redraw();
        return false;
    }
    if (ev.is_left_press()) {
        const int t = tab_at(ev.position);
        if (t >= 0 && !tabs_[t].disabled) {
            // tab_clicked also fires for a click on the tab that is already current, where
            // set_current_tab then does nothing.
            tab_clicked.emit(t);
            set_current_tab(t);
        }
        // The press is consumed even on a gap or a disabled tab.
        return true;
    }
    if (ev.kind == GuiEventKind::Key && ev.pressed && (ev.key == SDLK_LEFT || ev.key == SDLK_RIGHT)) {
        // Visual direction: in a mirrored bar Left leads to the next tab.
        const int dir = (ev.key == SDLK_RIGHT) != is_layout_rtl() ? 1 : -1;
        const int t = usable_from(current_, dir);
        if (t < 0) return false;  // at the end focus may move on
        set_current_tab(t);
        return true;
    }
    return ev.kind == GuiEventKind::MouseButton;
}

// ---- TabContainer ------------------------------------------------------------------------

TabContainer::TabContainer(std::string name) : Container(std::move(name)) {
    set_mouse_filter(MouseFilter::Stop);
    bar_ = &add_child<TabBar>("TabBar");
    bar_->tab_changed.connect(
        [this](int i) {
            // While sync_tabs rebuilds the bar, its removals and additions move the current index.
            // Those steps are not user choices, so they neither queue another sort nor reach the
            // container's own signal.
            if (rebuilding_) return;
            queue_sort();
            tab_changed.emit(i);
        },
        this);
}

std::span<const std::string_view> TabContainer::theme_types() const {
    static constexpr std::string_view TYPES[] = {"TabContainer"};
    return TYPES;
}

// Lists the child controls that count as pages, in child order. Left out are the bar itself, pages
// about to be deleted and, once the container is in the tree, children that are not in it.
std::vector<Control*> TabContainer::pages() const {
    std::vector<Control*> out;
    for (const auto& c : children()) {
        auto* cc = dynamic_cast<Control*>(c.get());
        if (!cc || cc == bar_ || cc->is_queued_for_deletion()) continue;
        if (is_inside_tree() && !cc->is_inside_tree()) continue;
        out.push_back(cc);
    }
    return out;
}

Control* TabContainer::page(int index) const {
    const auto p = pages();
    return index >= 0 && index < static_cast<int>(p.size()) ? p[index] : nullptr;
}

void TabContainer::set_tab_title(int index, std::string title) {
    if (index < 0) return;
    // A title may be set before its page exists: index 3 on an empty list grows it to four, and
    // the blank entries fall back to page names.
    if (static_cast<int>(titles_.size()) <= index) titles_.resize(index + 1);
    titles_[index] = std::move(title);
    queue_sort();
}

void TabContainer::sync_tabs() {
    const auto now = pages();
    if (!std::equal(now.begin(), now.end(), known_.begin(), known_.end())) {
        // Pages came or went: rebuild the tabs, keeping the shown page and disabled marks.
        const Control* shown = bar_->current_tab() >= 0 && bar_->current_tab() < static_cast<int>(known_.size())
                                   ? known_[bar_->current_tab()]
                                   : nullptr;
        // Marks are remembered by page, not by index, because indices shift when pages come or go.
        // The pointers in known_ are only compared, never followed, since a page may no longer
        // exist.
        std::vector<const Control*> disabled;
        for (int i = 0; i < static_cast<int>(known_.size()); ++i)
            if (bar_->is_tab_disabled(i)) disabled.push_back(known_[i]);
        rebuilding_ = true;
        while (bar_->tab_count() > 0) bar_->remove_tab(bar_->tab_count() - 1);
        // Stays 0 if the page shown before has left, so the first page takes over.
        int pick = 0;
        for (int i = 0; i < static_cast<int>(now.size()); ++i) {
            // The title is left blank here and filled in by the loop at the end.
            bar_->add_tab({});
            if (std::find(disabled.begin(), disabled.end(), now[i]) != disabled.end()) bar_->set_tab_disabled(i, true);
            if (now[i] == shown) pick = i;
        }
        known_.assign(now.begin(), now.end());
        if (!now.empty()) bar_->set_current_tab(pick);
        rebuilding_ = false;
    }
    // Runs on every sort, not just after a rebuild: this is what applies a new title, a renamed
    // page or a newly picked tab.
    for (int i = 0; i < static_cast<int>(now.size()); ++i) {
        const bool titled = i < static_cast<int>(titles_.size()) && !titles_[i].empty();
        bar_->set_tab_title(i, titled ? titles_[i] : now[i]->name());
        now[i]->set_visible(i == bar_->current_tab());
    }
}

Vec2 TabContainer::minimum_size() const {
    // Room for the largest page, so switching tabs never changes the size.
    Vec2 page;
    for (Control* p : pages()) {
        const Vec2 s = p->combined_minimum_size();
        page = {std::max(page.x, s.x), std::max(page.y, s.y)};
    }
    page = page + theme_stylebox("panel")->minimum_size();
    const Vec2 bar = bar_->combined_minimum_size();
    // The bar sits above the page, so widths compete and heights add up. A 200x100 page area with
    // its panel margins under a 240x30 bar needs 240x130.
    return {std::max(page.x, bar.x), bar.y + page.y};
}

void TabContainer::sort() {
    // Must come first, as both the bar's height and the current page depend on the tabs being up
    // to date.
    sync_tabs();
    const double bar_h = bar_->combined_minimum_size().y;
    bar_->set_rect({0, 0, size().x, bar_h});
    const Rect2 area = theme_stylebox("panel")->content_rect({0, bar_h, size().x, std::max(0.0, size().y - bar_h)});
    // Only the current page is placed. The others get their rectangle when picked, because a tab
    // change queues a sort.
    if (Control* p = page(current_tab())) fit_child_in_rect(*p, area);
}

void TabContainer::draw(Canvas& canvas) {
    const double bar_h = bar_->size().y;
    theme_stylebox("panel")->draw(canvas, {0, bar_h, size().x, std::max(0.0, size().y - bar_h)});
}

void TabBar::draw(Canvas& canvas) {
    const int fs = theme_font_size("font_size");
    const TextMeasure& m = text_measure();
    const FontPtr font = control_font(*this, fs);
    for (int i = 0; i < tab_count(); ++i) {
        if (tabs_[i].hidden) continue;
        const Rect2 r = tab_rect(i);
        // Disabled wins over current, and current over hovered. The is_hovered test is needed
        // because hovered_tab_ keeps its last value when the pointer leaves the bar. The text
        // colour below follows the same order.
        const char* state = tabs_[i].disabled                   ? "tab_disabled"
                            : i == current_                     ? "tab_selected"
                            : i == hovered_tab_ && is_hovered() ? "tab_hovered"
                                                                : "tab_unselected";
        const auto box = theme_stylebox(state);
        // Tabs behind the current one sit a little lower.
        const Rect2 drawn = i == current_ ? r : Rect2{r.position.x, r.position.y + 3, r.size.x, r.size.y - 3};
        box->draw(canvas, drawn);
        TextStyle st;
        st.color = tabs_[i].disabled                   ? theme_color("font_disabled_color")
                   : i == current_                     ? theme_color("font_selected_color")
                   : i == hovered_tab_ && is_hovered() ? theme_color("font_hovered_color")
                                                       : theme_color("font_unselected_color");
        st.shadow_offset = {0, 1};
        st.shadow_color = Color{0, 0, 0, 0.4};
        const std::string t = translate(tabs_[i].title);
        const Rect2 inner = box->content_rect(drawn);
        draw_text_line(canvas, font, t,
                       {inner.position.x + std::floor((inner.size.x - m.text_width(t, fs)) / 2),
                        inner.position.y + std::floor((inner.size.y - m.line_height(fs)) / 2)},
                       st);
        // Uses the full rectangle and comes last, so the focus mark lies over the tab and its
        // caption.
        if (i == current_ && has_focus()) theme_stylebox("tab_focus")->draw(canvas, r);
    }
}

}  // namespace engine
