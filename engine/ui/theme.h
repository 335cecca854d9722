// A theme: colours, constants, fonts, font sizes and style boxes looked up by control
// type and item name ("Button", "font_color_hover"). Controls inherit the nearest
// ancestor's theme and may override any item for themselves.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/math.h"
#include "engine/ui/style_box.h"

namespace engine {

class Theme {
public:
    using StyleBoxPtr = std::shared_ptr<const StyleBox>;

    void set_color(std::string_view type, std::string_view name, Color c) { colors_[key(type, name)] = c; }
    void set_constant(std::string_view type, std::string_view name, int v) { constants_[key(type, name)] = v; }
    void set_font_size(std::string_view type, std::string_view name, int px) { font_sizes_[key(type, name)] = px; }
    // A font by packaged file path or by system family name.
    void set_font(std::string_view type, std::string_view name, std::string font) {
        fonts_[key(type, name)] = std::move(font);
    }
    void set_stylebox(std::string_view type, std::string_view name, StyleBoxPtr box) {
        styleboxes_[key(type, name)] = std::move(box);
    }

    std::optional<Color> color(std::string_view type, std::string_view name) const { return find(colors_, type, name); }
    std::optional<int> constant(std::string_view type, std::string_view name) const {
        return find(constants_, type, name);
    }
    std::optional<int> font_size(std::string_view type, std::string_view name) const {
        return find(font_sizes_, type, name);
    }
    std::optional<std::string> font(std::string_view type, std::string_view name) const {
        return find(fonts_, type, name);
    }
    StyleBoxPtr stylebox(std::string_view type, std::string_view name) const {
        auto v = find(styleboxes_, type, name);
        return v ? *v : nullptr;
    }

    // Used for any type that names no font size of its own.
    int default_font_size() const { return default_font_size_; }
    void set_default_font_size(int px) { default_font_size_ = px; }

    // The built-in look: plain grey boxes and light text, for controls under no theme of
    // their own, their ancestors' or the Gui's. Shared, never changed.
    static const std::shared_ptr<const Theme>& fallback();

private:
    using Key = std::pair<std::string, std::string>;
    static Key key(std::string_view t, std::string_view n) { return {std::string(t), std::string(n)}; }
    template <class M>
    static std::optional<typename M::mapped_type> find(const M& m, std::string_view t, std::string_view n) {
        auto it = m.find(key(t, n));
        if (it == m.end()) return std::nullopt;
        return it->second;
    }

    std::map<Key, Color> colors_;
    std::map<Key, int> constants_;
    std::map<Key, int> font_sizes_;
    std::map<Key, std::string> fonts_;
    std::map<Key, StyleBoxPtr> styleboxes_;
    int default_font_size_ = 16;
};

}  // namespace engine
