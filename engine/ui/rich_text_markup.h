// Bracket mark-up for rich text ("[b]Bold[/b] and [color=#ff8800]amber[/color]") parsed
// into styled runs. Unknown tags and closing tags that close nothing stay as plain text,
// so no text a translator or a player writes can break a label.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class RichAlign { Inherit, Left, Center, Right };

struct RichStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    std::optional<Color> color;
    std::optional<int> font_size;
    std::optional<int> outline_size;
    std::optional<Color> outline_color;
    RichAlign align = RichAlign::Inherit;
    int indent = 0;          // nesting of [indent] and [ul]
    bool list_item = false;  // inside [ul]: each line starts with a bullet
    std::string url;         // set inside [url]; what url_clicked reports
    bool operator==(const RichStyle&) const = default;
};

enum class RichRunKind { Text, Image, Newline };

struct RichRun {
    RichRunKind kind = RichRunKind::Text;
    std::string text;  // the text, or the image's content path
    RichStyle style;
    Vec2 image_size;  // [img=32x32] or [img width=32 height=32]; zero means the image's own
};

// A colour by name ("red", "gold") or hexadecimal ("#f80", "#ff8800", "#ff8800cc", "ff8800").
std::optional<Color> parse_color(std::string_view text);

// Runs in reading order; neighbouring text in the same style is merged into one run.
std::vector<RichRun> parse_rich_text(std::string_view markup);

// text made safe to put inside mark-up: every "[" becomes "[lb]", so a name or a value
// from a file or the player ("[color=red]") shows exactly as written.
std::string escape_rich_text(std::string_view text);

// The text without mark-up, as the player reads it (images omitted).
std::string rich_plain_text(const std::vector<RichRun>& runs);

}  // namespace engine
