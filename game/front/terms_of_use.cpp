/*
 * Describes the terms page for the text page screen and turns the bundled text into the reader's
 * mark-up. make() hands the screen a description from page(). The description holds a callback
 * that the screen runs as it gets ready; it reads the packaged file and passes the result, or
 * nothing, to terms_markup().
 */
#include "game/front/terms_of_use.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/core/runtime_context.h"
#include "engine/io/content.h"
#include "engine/ui/rich_text_markup.h"
#include "game/services/screen_names.h"
#include "game/services/support_details.h"

namespace game {

std::string TermsOfUsePage::terms_markup(const std::optional<std::string>& text) {
    if (!text) {
        return engine::escape_rich_text(
            fmt::format("The terms could not be loaded. Please contact {}.", support_details::SUPPORT_EMAIL));
    }
    std::string out;
    std::string_view rest = *text;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // The last line has no newline: npos + 1 would wrap to 0 and the loop would never end, so
        // rest is emptied instead.
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        // Goes before the line is used, or a CRLF file would leave the CR inside the bold tags.
        if (line.ends_with('\r')) line.remove_suffix(1);
        // "## Use" doesn't match here, as its second character is '#'. A skipped line adds no
        // newline either: "# Terms\n## Use\nText" gives "[b]Use[/b]\nText\n".
        if (line.starts_with("# ")) continue;
        if (line.starts_with("## "))
            out += "[b]" + engine::escape_rich_text(line.substr(3)) + "[/b]";
        else
            out += engine::escape_rich_text(line);
        out += '\n';
    }
    return out;
}

TextPage TermsOfUsePage::page() {
    TextPage page;
    page.node_name = "TermsOfUse";
    page.screen_name = screen_names::TERMS_OF_USE;
    page.title = std::string(TermsOfUse::TITLE);
    page.subtitle = std::string(TermsOfUse::SUBTITLE);
    page.backdrop = TermsOfUse::BACKDROP;
    // The picture shows through, darkened.
    page.shade = engine::Color{0.03, 0.02, 0.02, 0.6};
    page.margin_side = 160;
    page.margin_top = 80;
    page.margin_bottom = 80;
    page.normal_font_size = 28;
    page.bold_font_size = 32;
    page.body_in_scroll_area = false;
    page.plank_back = false;
    page.back_font_size = 26;
    page.back_size = {260, 64};
    page.runs_while_paused = true;
    // The content is found through the shown node's context, since page() itself has none. No
    // content, no file and a failed read all end in the fallback message.
    page.markup = [](const engine::Node& shown) {
        const engine::Content* content = engine::context_of(shown).content;
        std::optional<std::string> text =
            content && content->exists(TermsOfUse::TERMS_PATH) ? content->read(TermsOfUse::TERMS_PATH) : std::nullopt;
        if (!text) spdlog::warn("TermsOfUse: no bundled terms at {}", TermsOfUse::TERMS_PATH);
        return terms_markup(text);
    };
    return page;
}

std::unique_ptr<TextPageScreen> TermsOfUsePage::make(const ScreenContext& context) {
    return std::make_unique<TextPageScreen>(context, page());
}

}  // namespace game
