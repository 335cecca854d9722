/*
 * Walks a node tree depth first and compares each label line and button line with the room its
 * control gives it, then the control's rectangle with the screen. Findings are appended to the
 * caller's vector, which is not cleared, so one vector can gather several locales; the return
 * value adds up the controls that had text.
 */
#include "game/support/text_fit.h"

#include <string_view>

#include "engine/core/runtime_context.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/text_measure.h"
#include "game/battle_ui/lines_button.h"

namespace test_support {

namespace {

bool inside_scroll(const engine::Node& n) {
    // Starts at the parent, so a scroll container does not count as inside itself.
    for (const engine::Node* p = n.parent(); p; p = p->parent())
        if (dynamic_cast<const engine::ScrollContainer*>(p)) return true;
    return false;
}

}  // namespace

int collect_overruns(const engine::Node& node, const std::string& locale, std::vector<std::string>& out,
                     const engine::TextMeasure* drawn_in) {
    constexpr double SLACK_PX = 1.0;
    int looked = 0;
    if (const auto* c = dynamic_cast<const engine::Control*>(&node)) {
        // Leaves out the whole subtree of a hidden control. Nodes that are not controls are passed
        // through to their children.
        if (!c->is_visible_in_tree()) return 0;
        const std::string font = c->theme_font();
        const engine::TextMeasure& measure =
            !drawn_in ? c->text_measure()
                      : (font.empty() ? *drawn_in : drawn_in->with_font(font, engine::context_of(*c).content));
        const auto report = [&](std::string_view text, double width, double room) {
            out.push_back(locale + ": " + c->name() + " \"" + std::string(text) + "\" is " +
                          std::to_string(int(width)) + " px in " + std::to_string(int(room)) + " px");
        };
        std::string text;
        if (const auto* label = dynamic_cast<const engine::Label*>(c)) {
            for (const std::string& line : label->lines()) {
                const double w = measure.text_width(line, label->font_size());
                if (w > label->size().x + SLACK_PX) report(line, w, label->size().x);
                // Lines are joined without a separator; for a label the result serves the empty
                // check and the screen report.
                text += line;
            }
        } else if (const auto* button = dynamic_cast<const engine::Button*>(c)) {
            text = button->drawn_text();
            const double room = button->text_area().size.x;
            for (std::string_view line : game::battle_ui::LinesButton::split_lines(text)) {
                const double w = measure.text_width(line, button->theme_font_size("font_size"));
                if (!line.empty() && w > room + SLACK_PX) report(line, w, room);
            }
        }
        looked += text.empty() ? 0 : 1;
        // Scrolled content may lie beyond the screen until it is scrolled to, so it is spared this
        // check but not the width checks above.
        if (!text.empty() && !inside_scroll(*c)) {
            const engine::Rect2 r = c->global_rect();
            if (r.position.x < -SLACK_PX || r.position.y < -SLACK_PX || r.end().x > 1920 + SLACK_PX ||
                r.end().y > 1080 + SLACK_PX)
                report(text + " (past the screen)", r.end().x, 1920);
        }
    }
    for (const auto& child : node.children()) looked += collect_overruns(*child, locale, out, drawn_in);
    return looked;
}

}  // namespace test_support
