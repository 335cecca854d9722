// Tabs: a row of tab captions that picks one (TabBar), and a container that shows the
// page of the picked tab under such a row (TabContainer).
#pragma once

#include <string>
#include <vector>

#include "engine/ui/container.h"

namespace engine {

class TabBar : public Control {
public:
    explicit TabBar(std::string name = "TabBar");

    int tab_count() const { return static_cast<int>(tabs_.size()); }
    void add_tab(std::string title);
    void remove_tab(int index);
    void set_tab_title(int index, std::string title);
    const std::string& tab_title(int index) const;
    void set_tab_disabled(int index, bool disabled);
    bool is_tab_disabled(int index) const;
    void set_tab_hidden(int index, bool hidden);
    bool is_tab_hidden(int index) const;

    // -1 when there are no tabs.
    int current_tab() const { return current_; }
    // Picks a tab (out-of-range indices are ignored); emits tab_changed when it moves.
    void set_current_tab(int index);
    // The tab under a local point, -1 for none; right to left in mirrored layouts.
    int tab_at(Vec2 local) const;
    // Where a tab sits, local to the bar (empty for a hidden tab).
    Rect2 tab_rect(int index) const;

    bool gui_input(const GuiEvent& ev) override;
    void draw(Canvas& canvas) override;

    Signal<int> tab_changed;
    Signal<int> tab_clicked;

protected:
    Vec2 minimum_size() const override;
    void on_translation_changed() override { update_minimum_size(); }
    void on_hover_changed(bool) override { queue_redraw(); }
    std::span<const std::string_view> theme_types() const override;

private:
    struct Tab {
        std::string title;
        bool disabled = false;
        bool hidden = false;
    };
    Vec2 tab_size(int index) const;
    // The next usable tab from `from` stepping by dir, or -1.
    int usable_from(int from, int dir) const;

    std::vector<Tab> tabs_;
    int current_ = -1;
    int hovered_tab_ = -1;
};

// Each child control is a page; the bar at the top shows one tab per page, titled by
// the page's name unless given a title, and only the current page is shown.
class TabContainer : public Container {
public:
    explicit TabContainer(std::string name = "TabContainer");

    TabBar& tab_bar() { return *bar_; }
    int current_tab() const { return bar_->current_tab(); }
    void set_current_tab(int index) { bar_->set_current_tab(index); }
    int page_count() const { return static_cast<int>(pages().size()); }
    Control* page(int index) const;
    void set_tab_title(int index, std::string title);
    void set_tab_disabled(int index, bool disabled) { bar_->set_tab_disabled(index, disabled); }

    void draw(Canvas& canvas) override;
    Signal<int> tab_changed;

protected:
    Vec2 minimum_size() const override;
    void sort() override;
    std::span<const std::string_view> theme_types() const override;

private:
    std::vector<Control*> pages() const;
    // Keeps one tab per page, in page order, and shows only the current page.
    void sync_tabs();

    TabBar* bar_ = nullptr;
    std::vector<const Control*> known_;
    std::vector<std::string> titles_;  // set titles by page position; empty means the page's name
    bool rebuilding_ = false;
};

}  // namespace engine
