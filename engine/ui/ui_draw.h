// Drawing helpers the controls share: the font a theme names, one line of text in a
// style (italic leans it), and pictures by packaged path through the tree's picture cache.
#pragma once

#include <string>
#include <string_view>

#include "engine/render/canvas.h"
#include "engine/render/font.h"
#include "engine/render/text_layout.h"

namespace engine {

class Content;
class Control;
class Node;

// The face for a theme font name: a file path (packaged, looked up in `content`, or absolute),
// a family name, or the default interface face when empty or not found.
FontPtr ui_font(const Content* content, std::string_view name, int size_px, bool bold = false);
// The face the control's theme names under "font" ("bold_font" when bold), packaged
// fonts coming from the content of the control's tree.
FontPtr control_font(const Control& c, int size_px, bool bold = false);

// One line of text with its top-left at pos, in the canvas's current frame.
void draw_text_line(Canvas& canvas, const FontPtr& font, std::string_view text, Vec2 pos, const TextStyle& style,
                    bool italic = false);

// A picture by packaged path, through the picture cache of the tree `drawn` is in; null when
// the path is empty, names nothing loadable, or the tree has no cache.
TexturePtr ui_texture(const Node& drawn, std::string_view path);

// A small downward (or, with up, upward) arrow head centred in r.
void draw_arrow(Canvas& canvas, const Rect2& r, const Color& color, bool up = false);

// The picture as large as fits in box keeping its shape, centred there (a button's icon).
void draw_icon(Canvas& canvas, const Node& drawn, std::string_view path, const Rect2& box);

}  // namespace engine
