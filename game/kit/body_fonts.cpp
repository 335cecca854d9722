/*
 * Finds the packaged font files and hands them to the text layer, keeping the fallback order.
 */
#include "game/kit/body_fonts.h"

#include <string>
#include <vector>

#include "engine/render/font.h"

namespace game::body_fonts {

bool install(const engine::Content& content) {
    bool all = true;
    std::vector<std::string> chain;
    for (std::string_view name : FALLBACKS) {
        std::string file = engine::Font::content_file(content, name);
        all = all && !file.empty();
        if (!file.empty()) chain.push_back(std::move(file));
    }
    // The body face needs no check of its own: it is also the first fallback, so the loop has
    // already counted it if missing.
    const std::string body = engine::Font::content_file(content, BODY);
    const std::string bold = engine::Font::content_file(content, BODY_BOLD);
    all = all && !bold.empty();
    engine::Font::set_default_faces(body, bold);
    engine::Font::set_fallback_chain(std::move(chain));
    return all;
}

}  // namespace game::body_fonts
