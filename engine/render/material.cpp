#include "engine/render/material.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <mutex>
#include <regex>
#include <sstream>
#include <unordered_map>

#include "engine/io/content.h"

namespace engine {

namespace {

// The numbers written in a default; nullopt when one of them cannot be held (1e999).
std::optional<std::vector<double>> parse_numbers(const std::string& text) {
    std::vector<double> out;
    static const std::regex num(R"([-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), num); it != std::sregex_iterator(); ++it) {
        std::string token = it->str();
        if (token.front() == '+') token.erase(0, 1);  // from_chars reads no plus sign
        double value = 0.0;
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
        if (error != std::errc() || end != token.data() + token.size() || !std::isfinite(value)) return std::nullopt;
        out.push_back(value);
    }
    return out;
}

bool is_numeric(UniformType type) { return type != UniformType::Bool && type != UniformType::Sampler; }

std::optional<UniformType> uniform_type(const std::string& type, bool colour_hint) {
    if (type == "float") return UniformType::Float;
    if (type == "int") return UniformType::Int;
    if (type == "bool") return UniformType::Bool;
    if (type == "vec2") return UniformType::Vector2;
    if (type == "vec3") return UniformType::Vector3;
    if (type == "vec4") return colour_hint ? UniformType::Rgba : UniformType::Vector4;
    if (type == "sampler2D") return UniformType::Sampler;
    return std::nullopt;
}

// The value a uniform of this type has when its program gives none.
UniformValue zero_value(UniformType type) {
    switch (type) {
        case UniformType::Float:
            return 0.0;
        case UniformType::Int:
            return 0;
        case UniformType::Bool:
            return false;
        case UniformType::Vector2:
            return Vec2{};
        case UniformType::Vector3:
            return Vec3{};
        case UniformType::Rgba:
            return Color::white();
        case UniformType::Vector4:
            return Vec4{};
        case UniformType::Sampler:
            return TexturePtr{};
    }
    return 0.0;
}

// The default written after "=", read for its type; nullopt when it cannot be read.
std::optional<UniformValue> read_default(UniformType type, const std::string& init) {
    if (type == UniformType::Bool) return init.find("true") != std::string::npos;
    if (type == UniformType::Sampler) return TexturePtr{};
    // "vec2(1.5, -2.0)": only the numbers inside the constructor, not the 2 of its name.
    const auto paren = init.find('(');
    const auto numbers = parse_numbers(paren == std::string::npos ? init : init.substr(paren + 1));
    if (!numbers || numbers->empty()) return std::nullopt;
    const std::vector<double>& n = *numbers;
    const auto at = [&](std::size_t i, double def) { return i < n.size() ? n[i] : (n.size() == 1 ? n[0] : def); };
    switch (type) {
        case UniformType::Float:
            return at(0, 0.0);
        case UniformType::Int: {
            const double v = at(0, 0.0);
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
            return static_cast<int>(v);
        }
        case UniformType::Vector2:
            return Vec2{at(0, 0.0), at(1, 0.0)};
        case UniformType::Vector3:
            return Vec3{at(0, 0.0), at(1, 0.0), at(2, 0.0)};
        case UniformType::Rgba:
            return Color{at(0, 1.0), at(1, 1.0), at(2, 1.0), at(3, 1.0)};
        case UniformType::Vector4:
            return Vec4{at(0, 0.0), at(1, 0.0), at(2, 0.0), at(3, 0.0)};
        default:
            return std::nullopt;
    }
}

// A declared uniform with its default. A default that cannot be read is left out with a
// warning, so the uniform starts at its type's zero (white for a colour).
std::optional<UniformInfo> parse_uniform(const std::string& shader, const std::string& type, const std::string& name,
                                         const std::string& init, bool colour_hint) {
    const auto utype = uniform_type(type, colour_hint);
    if (!utype) return std::nullopt;
    UniformInfo u;
    u.name = name;
    u.type = *utype;
    u.default_value = zero_value(*utype);
    if (init.empty()) return u;
    if (auto value = read_default(*utype, init)) {
        u.default_value = std::move(*value);
    } else if (is_numeric(*utype)) {
        spdlog::warn("Material: shader '{}': the default of uniform '{}' cannot be read ('{}') and is left out", shader,
                     name, init);
    }
    return u;
}

const char* const BUILT_IN[] = {"u_texture",    "motion_time",    "motion_effects_enabled",
                                "glow_enabled", "screen_texture", "screen_size_px"};

}  // namespace

Shader::Shader(std::string name, std::string source) : name_(std::move(name)), source_(std::move(source)) {
    static const std::regex decl(R"(^\s*uniform\s+(\w+)\s+(\w+)\s*(=\s*([^;]*))?;\s*(//.*)?$)");
    std::istringstream in(source_);
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        const bool is_decl = std::regex_match(line, m, decl);
        const bool built_in =
            is_decl && std::find(std::begin(BUILT_IN), std::end(BUILT_IN), m[2].str()) != std::end(BUILT_IN);
        program_source_ += built_in ? std::string("// declared by the prelude") : line;
        program_source_ += '\n';
        if (!is_decl || built_in) continue;
        const std::string uname = m[2];
        const bool colour = m[5].matched && (m[5].str().find("colour") != std::string::npos ||
                                             m[5].str().find("color") != std::string::npos);
        if (auto u = parse_uniform(name_, m[1], uname, m[4].matched ? m[4].str() : std::string{}, colour))
            uniforms_.push_back(std::move(*u));
    }
}

const UniformInfo* Shader::uniform(std::string_view uname) const {
    for (const auto& u : uniforms_)
        if (u.name == uname) return &u;
    return nullptr;
}

ShaderPtr Shader::load(std::string_view path) {
    static std::mutex mutex;
    static std::unordered_map<std::string, std::weak_ptr<const Shader>> cache;
    static std::unordered_map<std::string, bool> warned;
    const std::lock_guard lock(mutex);
    const std::string key(path);
    if (auto it = cache.find(key); it != cache.end())
        if (auto s = it->second.lock()) return s;
    static const std::vector<std::string> EXTENSIONS = {".glsl"};
    const Content& content = default_content();
    const auto found = content.resolve(path, EXTENSIONS);
    std::string text;
    if (found)
        if (auto bytes = content.read(*found)) text = std::move(*bytes);
    if (text.empty()) {
        if (!warned[key]) spdlog::warn("Material: shader '{}' is missing; drawing the plain texture", key);
        warned[key] = true;
        return nullptr;
    }
    auto s = std::make_shared<const Shader>(key, std::move(text));
    cache[key] = s;
    return s;
}

std::optional<UniformValue> Material::get(const std::string& uname) const {
    if (auto it = params_.find(uname); it != params_.end()) return it->second;
    if (shader_)
        if (const UniformInfo* u = shader_->uniform(uname)) return u->default_value;
    return std::nullopt;
}

double Material::get_float(const std::string& uname, double def) const {
    const auto v = get(uname);
    if (!v) return def;
    if (const double* d = std::get_if<double>(&*v)) return *d;
    if (const int* i = std::get_if<int>(&*v)) return *i;
    if (const bool* b = std::get_if<bool>(&*v)) return *b ? 1.0 : 0.0;
    return def;
}

ShaderGlobals::ShaderGlobals() {
    values_["motion_time"] = 0.0;
    values_["motion_effects_enabled"] = true;
    values_["glow_enabled"] = true;
}

std::optional<UniformValue> ShaderGlobals::get(const std::string& gname) const {
    if (auto it = values_.find(gname); it != values_.end()) return it->second;
    return std::nullopt;
}

std::string shader_prelude() {
    return "#version 330 core\n"
           "in vec2 v_uv;\n"
           "in vec4 v_color;\n"
           "out vec4 frag_color;\n"
           "uniform sampler2D u_texture;\n"
           "uniform float motion_time;\n"
           "uniform bool motion_effects_enabled;\n"
           "uniform bool glow_enabled;\n"
           // The frame drawn so far, for programs that rework what lies behind them:
           // texture(screen_texture, gl_FragCoord.xy / screen_size_px).
           "uniform sampler2D screen_texture;\n"
           "uniform vec2 screen_size_px;\n"
           "#line 1\n";
}

}  // namespace engine
