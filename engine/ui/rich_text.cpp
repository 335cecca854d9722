/*
 * Shows marked-up text with wrapping, links, images and scrolling. Markup is translated and parsed
 * into runs_, then layout() breaks the runs into positioned boxes, which drawing and link hits
 * share. Layout is lazy: changes set layout_dirty_, and boxes() or content_height() rebuilds on
 * the next request. Each box holds an index into runs_, so replacing the runs must also mark the
 * layout dirty. Box positions already include the scroll offset, which is why scrolling needs a
 * new layout too.
 */
#include "engine/ui/rich_text.h"

#include <algorithm>

#include "engine/ui/text_measure.h"
#include "engine/ui/ui_draw.h"

namespace engine {

RichText::RichText(std::string markup, std::string name) : Control(std::move(name)) {
    set_clip_contents(true);
    set_text(std::move(markup));
}

std::span<const std::string_view> RichText::theme_types() const {
    static constexpr std::string_view TYPES[] = {"RichText"};
    return TYPES;
}

void RichText::set_text(std::string markup) {
    markup_ = std::move(markup);
    on_translation_changed();
}

// Starts from the stored markup, so a language change can translate it afresh. The dirty flag is
// set before update_minimum_size because minimum_size may read the content height, which must not
// come from the old runs.
void RichText::on_translation_changed() {
    runs_ = parse_rich_text(translate(markup_));
    layout_dirty_ = true;
    update_minimum_size();
    queue_redraw();
}

int RichText::run_font_size(const RichRun& r) const {
    if (r.style.font_size) return *r.style.font_size;
    return theme_font_size(r.style.bold ? "bold_font_size" : "normal_font_size");
}

double RichText::space_width(int fs, bool bold) const {
    const TextMeasure& m = text_measure();
    // Measured as a difference because a space measured alone may be dropped by the shaper. If "x
    // x" is 22 wide and "xx" is 16, a space is 6.
    return std::max(0.0, m.text_width("x x", fs, bold) - m.text_width("xx", fs, bold));
}

double RichText::piece_width(std::string_view t, int fs, bool bold) const {
    // Spaces at either end are counted as spaces: a shaper may drop them at a line's ends.
    const std::size_t first = t.find_first_not_of(' ');
    if (first == std::string_view::npos) return static_cast<double>(t.size()) * space_width(fs, bold);
    const std::size_t last = t.find_last_not_of(' ');
    // For "word " first is 0 and last is 3, so ends is 0 + (5 - 1 - 3) = 1 space.
    const double ends = static_cast<double>(first + (t.size() - 1 - last));
    return text_measure().text_width(t.substr(first, last - first + 1), fs, bold) + ends * space_width(fs, bold);
}

void RichText::layout() const {
    if (!layout_dirty_) return;
    layout_dirty_ = false;
    boxes_.clear();
    const TextMeasure& m = text_measure();
    // The text keeps inside its box's content margins.
    const StyleBox& frame = *theme_stylebox("normal");
    // Before the control has a width, a huge one stands in so nothing wraps.
    const double width =
        size().x > 0.0 ? std::max(1.0, size().x - frame.content_margin(Side::Left) - frame.content_margin(Side::Right))
                       : 1e9;
    const double indent_px = 24.0;
    double y = 0.0;
    std::vector<Box> line;
    double line_h = 0.0, x = 0.0;
    RichAlign line_align = RichAlign::Left;
    bool line_start = true;
    double indent_x = 0.0;  // where the paragraph's wrapped lines start

    // Ends the line. A paragraph's end lets the next run start a fresh one (its alignment,
    // indent and bullet); a wrap carries on the paragraph at its indent.
    // Pieces are placed left to right in reading order; a right-to-left paragraph mirrors
    // them within the line, so its first piece (and its indent) sit at the right.
    const bool rtl = is_layout_rtl();
    auto flush = [&](bool paragraph_end) {
        double w = 0.0;
        // Boxes start at the indent, so this right edge includes it and the alignment shift keeps
        // the indent.
        for (const auto& b : line) w = std::max(w, b.rect.end().x);
        double shift = 0.0;
        RichAlign a = line_align;
        // Left means the reading start here, so it becomes Right in a right-to-left layout; an
        // explicit Right stays right in both.
        if (a == RichAlign::Inherit || a == RichAlign::Left) a = rtl ? RichAlign::Right : RichAlign::Left;
        if (a == RichAlign::Center)
            shift = std::floor((width - w) / 2);
        else if (a == RichAlign::Right)
            shift = width - w;
        // An empty line has no boxes to give it a height, so it takes that of the normal font and
        // blank lines still use room.
        if (line_h <= 0.0) line_h = m.line_height(theme_font_size("normal_font_size"));
        for (auto& b : line) {
            if (rtl) b.rect.position.x = w - b.rect.end().x;
            if (runs_[b.run].kind != RichRunKind::Image) {
                // The spaces that follow a word in reading order lie at its left in a right-to-left line.
                const std::size_t first = b.text.find_first_not_of(' ');
                const std::size_t lead = first == std::string::npos ? b.text.size() : first;
                const std::size_t trail =
                    first == std::string::npos ? 0 : b.text.size() - 1 - b.text.find_last_not_of(' ');
                const RichRun& r = runs_[b.run];
                const double space = space_width(run_font_size(r), !b.bullet && r.style.bold);
                b.ink_x = static_cast<double>(rtl ? trail : lead) * space;
            }
            // A line wider than the room has a negative shift; it stays at the left edge and
            // overflows to the right.
            b.rect.position.x += std::max(0.0, shift);
            // Boxes share the line's bottom edge: one 20 high in a line of 30 sits 10 lower.
            b.rect.position.y = y + (line_h - b.rect.size.y);
            boxes_.push_back(b);
        }
        line.clear();
        y += line_h + theme_constant("line_separation");
        line_h = 0.0;
        x = paragraph_end ? 0.0 : indent_x;
        line_start = paragraph_end;
    };

    for (std::size_t i = 0; i < runs_.size(); ++i) {
        const RichRun& r = runs_[i];
        if (r.kind == RichRunKind::Newline) {
            flush(true);
            continue;
        }
        // The first run of a paragraph alone decides its alignment, indent and bullet. A wrap
        // leaves line_start false, so wrapped lines go back to indent_x, under the bullet, without
        // repeating it.
        if (line_start) {
            line_align = r.style.align;
            indent_x = r.style.indent * indent_px;
            x = indent_x;
            if (r.style.list_item) {
                const int fs = run_font_size(r);
                const double w = piece_width("• ", fs, false);
                line.push_back({{x, 0, w, m.line_height(fs)}, i, "• ", true});
                x += w;
            }
            line_start = false;
        }
        if (r.kind == RichRunKind::Image) {
            // A missing height makes the image square; without a width it is 24x24, even if a
            // height was given.
            const Vec2 s = r.image_size.x > 0
                               ? Vec2{r.image_size.x, r.image_size.y > 0 ? r.image_size.y : r.image_size.x}
                               : Vec2{24, 24};
            if (x > indent_x && x + s.x > width) flush(false);
            line.push_back({{x, 0, s.x, s.y}, i, {}});
            x += s.x;
            line_h = std::max(line_h, s.y);
            continue;
        }
        const int fs = run_font_size(r);
        const double lh = m.line_height(fs);
        // Break the run into words so lines wrap between them.
        std::string_view rest = r.text;
        while (!rest.empty()) {
            auto sp = rest.find(' ');
            // Each word carries one following space, so "a  b" splits into "a ", " " and "b" and
            // no space is lost.
            std::string_view word = rest.substr(0, sp == std::string_view::npos ? rest.size() : sp + 1);
            rest.remove_prefix(word.size());
            double w = piece_width(word, fs, r.style.bold);
            // A word that is first on its line never wraps, or an overlong one would leave a blank
            // line before it; it overflows instead. The small tolerance absorbs rounding in the
            // summed widths.
            if (x > indent_x && x + w > width + 1e-9) flush(false);
            // Neighbouring words of one run are joined into a single box. A link that wraps
            // therefore has a box on each line, and each can be clicked.
            if (!line.empty() && line.back().run == i && !line.back().bullet && line.back().rect.end().x == x) {
                line.back().text += word;
                line.back().rect.size.x += w;
            } else {
                line.push_back({{x, 0, w, lh}, i, std::string(word)});
            }
            x += w;
            line_h = std::max(line_h, lh);
        }
    }
    // Text without any box still gets one line, so its height is not zero.
    if (!line.empty() || boxes_.empty()) flush(true);
    // Every flush adds a separation, so the last one is taken off: two lines of 20 with a
    // separation of 4 leave y at 48 and count as 44.
    content_h_ = std::max(0.0, y - theme_constant("line_separation")) + frame.content_margin(Side::Top) +
                 frame.content_margin(Side::Bottom);
    const Vec2 inset{frame.content_margin(Side::Left), frame.content_margin(Side::Top)};
    for (auto& b : boxes_) b.rect.position += inset - Vec2{0, scroll_y_};
}

const std::vector<RichText::Box>& RichText::boxes() const {
    layout();
    return boxes_;
}

double RichText::content_height() const {
    layout();
    return content_h_;
}

Vec2 RichText::minimum_size() const {
    // Without fit_content_ the control asks for no room, and longer text is reached by scrolling.
    if (!fit_content_) return {};
    return {0.0, content_height()};
}

bool RichText::gui_input(const GuiEvent& ev) {
    if (ev.is_left_release()) {
        for (const auto& b : boxes()) {
            const std::string& url = runs_[b.run].style.url;
            if (!url.empty() && b.rect.has_point(ev.position)) {
                url_clicked.emit(url);
                return true;
            }
        }
        return false;
    }
    if (ev.kind == GuiEventKind::Wheel && scroll_active_ && !fit_content_) {
        const double max = std::max(0.0, content_height() - size().y);
        // One wheel unit moves 40 pixels. With content 300 high in a control of 200 the limit is
        // 100, so a step down from 80 stops at 100. At either end nothing changes and false is
        // returned.
        const double next = clamp(scroll_y_ - ev.wheel.y * 40.0, 0.0, max);
        if (next == scroll_y_) return false;
        scroll_y_ = next;
        layout_dirty_ = true;
        queue_redraw();
        return true;
    }
    return ev.is_left_press();  // presses on the text are its own (links fire on release)
}

void RichText::draw(Canvas& canvas) {
    theme_stylebox("normal")->draw(canvas, {{}, size()});
    const bool clip = scroll_active_ && !fit_content_;
    if (clip) canvas.push_clip({{}, size()});
    const Color plain = theme_color("default_color");
    const Color link = theme_color("link_color");
    for (const Box& b : boxes()) {
        // Boxes below the control are skipped only when clipping; otherwise they are still drawn.
        if (b.rect.end().y < 0.0 || (clip && b.rect.position.y > size().y)) continue;
        const RichRun& r = runs_[b.run];
        if (r.kind == RichRunKind::Image) {
            if (TexturePtr tex = ui_texture(*this, r.text))
                canvas.draw_texture_rect(tex, b.rect, {}, r.style.color.value_or(Color::white()));
            continue;
        }
        const int fs = run_font_size(r);
        const FontPtr font = control_font(*this, fs, r.style.bold);
        TextStyle style;
        // A colour set in the markup wins over the link colour.
        style.color = r.style.color.value_or(r.style.url.empty() ? plain : link);
        style.outline_px = r.style.outline_size.value_or(0);
        style.outline_color = r.style.outline_color.value_or(Color::black());
        style.shadow_offset = {1, 1};
        style.shadow_color = Color{0, 0, 0, 0.35};
        // Drawn without the spaces at its ends, which only move it.
        std::string_view t = b.text;
        // For text of spaces only the search gives npos, which min turns into the full length,
        // leaving t empty.
        const std::size_t lead = std::min(t.size(), t.find_first_not_of(' '));
        t.remove_prefix(lead);
        while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
        const Vec2 at = b.rect.position + Vec2{b.ink_x, 0};
        draw_text_line(canvas, font, t, at, style, r.style.italic);
        // Lines under and through the words.
        const double w = text_measure().text_width(t, fs, r.style.bold);
        // Line thickness grows with the font: 1 pixel up to size 14, 2 at size 28.
        const double thick = std::max(1.0, fs / 14.0);
        if (b.bullet) continue;
        if (r.style.underline || !r.style.url.empty()) {
            const double y = b.rect.position.y + font->ascent_px() + thick + 1.0;
            canvas.draw_line({at.x, y}, {at.x + w, y}, style.color, thick);
        }
        if (r.style.strike) {
            const double y = b.rect.position.y + font->ascent_px() * 0.62;
            canvas.draw_line({at.x, y}, {at.x + w, y}, style.color, thick);
        }
    }
    if (clip) canvas.pop_clip();
}

}  // namespace engine
