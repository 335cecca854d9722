#include "engine/render/material.h"

#include <spdlog/spdlog.h>

#include <regex>
#include <sstream>

namespace engine {

namespace {

std::vector<double> parse_numbers(const std::string& text) {
    std::vector<double> out;
    static const std::regex num(R"([-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), num); it != std::sregex_iterator(); ++it)
        out.push_back(std::stod(it->str()));
    return out;
}

std::optional<UniformInfo> parse_uniform(const std::string& type, const std::string& name, const std::string& init,
                                         bool colour_hint) {
    UniformInfo u;
    u.name = name;
    // "vec2(1.5, -2.0)": only the numbers inside the constructor, not the 2 of its name.
    const auto paren = init.find('(');
    const auto n = parse_numbers(paren == std::string::npos ? init : init.substr(paren + 1));
    const auto at = [&](std::size_t i, double def) { return i < n.size() ? n[i] : (n.size() == 1 ? n[0] : def); };
    if (type == "float") {
        u.type = UniformType::Float;
        u.default_value = at(0, 0.0);
    } else if (type == "int") {
        u.type = UniformType::Int;
        u.default_value = static_cast<int>(at(0, 0.0));
    } else if (type == "bool") {
        u.type = UniformType::Bool;
        u.default_value = init.find("true") != std::string::npos;
    } else if (type == "vec2") {
        u.type = UniformType::Vector2;
        u.default_value = Vec2{at(0, 0.0), at(1, 0.0)};
    } else if (type == "vec3") {
        u.type = UniformType::Vector3;
        u.default_value = Vec3{at(0, 0.0), at(1, 0.0), at(2, 0.0)};
    } else if (type == "vec4" && colour_hint) {
        u.type = UniformType::Rgba;
        u.default_value = init.empty() ? Color::white() : Color{at(0, 1.0), at(1, 1.0), at(2, 1.0), at(3, 1.0)};
    } else if (type == "vec4") {
        u.type = UniformType::Vector4;
        u.default_value = Vec4{at(0, 0.0), at(1, 0.0), at(2, 0.0), at(3, 0.0)};
    } else if (type == "sampler2D") {
        u.type = UniformType::Sampler;
        u.default_value = TexturePtr{};
    } else {
        return std::nullopt;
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
        if (auto u = parse_uniform(m[1], uname, m[4].matched ? m[4].str() : std::string{}, colour))
            uniforms_.push_back(std::move(*u));
    }
}

const UniformInfo* Shader::uniform(std::string_view uname) const {
    for (const auto& u : uniforms_)
        if (u.name == uname) return &u;
    return nullptr;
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
