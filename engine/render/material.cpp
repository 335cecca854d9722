/*
 * Reads a GLSL fragment program line by line into a list of typed uniforms with defaults, and
 * builds the text it is compiled from. The Shader constructor does the reading once;
 * compiled_source then blanks the declarations that shader_prelude supplies instead. Both must be
 * given the same ShaderGlobals, or a global ends up declared twice or not at all. Material looks a
 * value up in its own map first and then among the shader's defaults, while ShaderGlobals keeps
 * its ordered declarations apart from the current values.
 */
#include "engine/render/material.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <mutex>
#include <regex>
#include <sstream>

namespace engine {

namespace {

// The numbers written in a default; nullopt when one of them cannot be held (1e999).
std::optional<std::vector<double>> parse_numbers(const std::string& text) {
    std::vector<double> out;
    // Takes 1, 1., 1.5 and .5, with an optional sign and exponent. Expressions are not worked out:
    // "1-2" gives the two numbers 1 and -2.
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
    // A type outside this list, such as mat4, gives nullopt; parse_uniform then lists no uniform,
    // though the declaration stays in the program. The hint matters for vec4 alone.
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
    // The literal picks the variant's alternative: 0.0 is held as a double, 0 as an int. Returning
    // 0 for a Float would store a value of the wrong type.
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
    // Text without the word true reads as false, so a bool default does not fail.
    if (type == UniformType::Bool) return init.find("true") != std::string::npos;
    if (type == UniformType::Sampler) return TexturePtr{};
    // "vec2(1.5, -2.0)": only the numbers inside the constructor, not the 2 of its name.
    const auto paren = init.find('(');
    // A bare "0.5" has no bracket and is read whole.
    const auto numbers = parse_numbers(paren == std::string::npos ? init : init.substr(paren + 1));
    if (!numbers || numbers->empty()) return std::nullopt;
    const std::vector<double>& n = *numbers;
    // A lone number fills every component, as in a GLSL constructor: vec3(0.5) becomes 0.5, 0.5,
    // 0.5. With two or more, the missing ones take def, so a colour written with three numbers
    // gets alpha 1.
    const auto at = [&](std::size_t i, double def) { return i < n.size() ? n[i] : (n.size() == 1 ? n[0] : def); };
    switch (type) {
        case UniformType::Float:
            return at(0, 0.0);
        case UniformType::Int: {
            const double v = at(0, 0.0);
            // Checked before the cast, since converting a double that an int cannot hold is
            // undefined. A fraction is cut towards zero: 2.9 becomes 2.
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

// What the prelude always gives; the game adds its globals.
const char* const BUILT_IN[] = {"u_texture", "screen_texture", "screen_size_px"};

bool is_built_in(std::string_view name) {
    return std::find(std::begin(BUILT_IN), std::end(BUILT_IN), name) != std::end(BUILT_IN);
}

const std::regex& declaration() {
    // Group 1 is the type, 2 the name, 4 the default without its equals sign, 5 the trailing
    // comment. The declaration must stand alone on one line; "uniform float a, b;" or an array
    // does not match and passes through unlisted.
    static const std::regex decl(R"(^\s*uniform\s+(\w+)\s+(\w+)\s*(=\s*([^;]*))?;\s*(//.*)?$)");
    return decl;
}

const char* glsl_type(UniformType type) {
    switch (type) {
        case UniformType::Float:
            return "float";
        case UniformType::Int:
            return "int";
        case UniformType::Bool:
            return "bool";
        case UniformType::Vector2:
            return "vec2";
        case UniformType::Vector3:
            return "vec3";
        case UniformType::Vector4:
        case UniformType::Rgba:
            return "vec4";
        case UniformType::Sampler:
            return "sampler2D";
    }
    return "float";
}

// Whether a value is what a uniform of the type takes.
bool holds_type(const UniformValue& v, UniformType type) {
    // The alternative must match exactly, with no conversion: an int 1 is refused for a Float, and
    // a Vec4 for an Rgba, though GLSL sees both as vec4.
    switch (type) {
        case UniformType::Float:
            return std::holds_alternative<double>(v);
        case UniformType::Int:
            return std::holds_alternative<int>(v);
        case UniformType::Bool:
            return std::holds_alternative<bool>(v);
        case UniformType::Vector2:
            return std::holds_alternative<Vec2>(v);
        case UniformType::Vector3:
            return std::holds_alternative<Vec3>(v);
        case UniformType::Vector4:
            return std::holds_alternative<Vec4>(v);
        case UniformType::Rgba:
            return std::holds_alternative<Color>(v);
        case UniformType::Sampler:
            return std::holds_alternative<TexturePtr>(v);
    }
    return false;
}

bool is_identifier(std::string_view name) {
    static const std::regex ident(R"([A-Za-z_][A-Za-z0-9_]*)");
    // The whole name must match, as shader_prelude pastes it into the source. GLSL reserves names
    // that begin with gl_.
    return !name.empty() && std::regex_match(name.begin(), name.end(), ident) && !name.starts_with("gl_");
}

}  // namespace

void (*Shader::release_gpu_hook)(std::uint32_t, std::uint32_t) = nullptr;

Shader::~Shader() {
    // An id of 0 means there is no program to give back; the hook is null until a backend sets it.
    if (gpu_.id != 0 && release_gpu_hook) release_gpu_hook(gpu_.id, gpu_.generation);
}

Shader::Shader(std::string name, std::string source) : name_(std::move(name)), source_(std::move(source)) {
    const std::regex& decl = declaration();
    std::istringstream in(source_);
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        const bool is_decl = std::regex_match(line, m, decl);
        const bool built_in = is_decl && is_built_in(m[2].str());
        // The line is replaced, not dropped, which keeps every later line at its number.
        program_source_ += built_in ? std::string("// declared by the prelude") : line;
        program_source_ += '\n';
        if (!is_decl || built_in) continue;
        const std::string uname = m[2];
        // Either spelling anywhere in the trailing comment turns a vec4 into an Rgba, which starts
        // white rather than at zeros when no default is given.
        const bool colour = m[5].matched && (m[5].str().find("colour") != std::string::npos ||
                                             m[5].str().find("color") != std::string::npos);
        if (auto u = parse_uniform(name_, m[1], uname, m[4].matched ? m[4].str() : std::string{}, colour))
            uniforms_.push_back(std::move(*u));
    }
}

std::string Shader::compiled_source(const ShaderGlobals& globals) const {
    // The runtime's own inputs are blanked in program_source_ already, so only the declared
    // globals are left to handle.
    if (globals.declared().empty()) return program_source_;
    const std::regex& decl = declaration();
    std::istringstream in(program_source_);
    std::string out;
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        const bool global = std::regex_match(line, m, decl) && globals.is_declared(m[2].str());
        out += global ? std::string("// declared by the prelude") : line;
        out += '\n';
    }
    return out;
}

const UniformInfo* Shader::uniform(std::string_view uname) const {
    // The pointer reaches into uniforms_, which is filled by the constructor and not changed
    // afterwards, so it holds as long as the Shader lives.
    for (const auto& u : uniforms_)
        if (u.name == uname) return &u;
    return nullptr;
}

std::optional<UniformValue> Material::get(const std::string& uname) const {
    // A value set here wins whatever its type, as set does not compare it with the declaration.
    if (auto it = params_.find(uname); it != params_.end()) return it->second;
    if (shader_)
        if (const UniformInfo* u = shader_->uniform(uname)) return u->default_value;
    return std::nullopt;
}

double Material::get_float(const std::string& uname, double def) const {
    const auto v = get(uname);
    // def covers a name found nowhere here, and at the end a value that is no scalar, such as a
    // Vec2 or a texture. An int 3 reads as 3.0.
    if (!v) return def;
    if (const double* d = std::get_if<double>(&*v)) return *d;
    if (const int* i = std::get_if<int>(&*v)) return *i;
    if (const bool* b = std::get_if<bool>(&*v)) return *b ? 1.0 : 0.0;
    return def;
}

bool ShaderGlobals::declare(ShaderGlobal global) {
    if (!is_identifier(global.name) || is_built_in(global.name)) {
        spdlog::warn("Material: '{}' cannot be a global shader value", global.name);
        return false;
    }
    if (is_declared(global.name)) {
        spdlog::warn("Material: the global shader value '{}' is declared twice; the first stays", global.name);
        return false;
    }
    if (!holds_type(global.default_value, global.type)) {
        spdlog::warn("Material: the global shader value '{}' has a default of another type", global.name);
        return false;
    }
    // Must come before the move on the next line empties global. It also replaces a value that an
    // earlier set gave this name.
    values_[global.name] = global.default_value;
    declared_.push_back(std::move(global));
    return true;
}

bool ShaderGlobals::is_declared(std::string_view gname) const {
    return std::any_of(declared_.begin(), declared_.end(), [&](const ShaderGlobal& g) { return g.name == gname; });
}

std::optional<UniformValue> ShaderGlobals::get(const std::string& gname) const {
    if (auto it = values_.find(gname); it != values_.end()) return it->second;
    return std::nullopt;
}

std::string shader_prelude(const ShaderGlobals& globals) {
    std::string prelude =
        "#version 330 core\n"
        "in vec2 v_uv;\n"
        "in vec4 v_color;\n"
        "out vec4 frag_color;\n"
        "uniform sampler2D u_texture;\n"
        // The frame drawn so far, for programs that rework what lies behind them:
        // texture(screen_texture, gl_FragCoord.xy / screen_size_px).
        "uniform sampler2D screen_texture;\n"
        "uniform vec2 screen_size_px;\n";
    for (const ShaderGlobal& g : globals.declared())
        prelude += std::string("uniform ") + glsl_type(g.type) + " " + g.name + ";\n";
    // Restarts the numbering, so compile errors count from the first line of the program that
    // follows.
    return prelude + "#line 1\n";
}

}  // namespace engine
