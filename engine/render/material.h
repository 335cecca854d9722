// Shader materials: a GLSL fragment program from packaged content with named
// parameters, set per material, plus global values every program can read.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

using Vec3 = std::array<double, 3>;
using Vec4 = std::array<double, 4>;
using UniformValue = std::variant<double, int, bool, Vec2, Vec3, Vec4, Color, TexturePtr>;

enum class UniformType { Float, Int, Bool, Vector2, Vector3, Vector4, Rgba, Sampler };

struct UniformInfo {
    std::string name;
    UniformType type = UniformType::Float;
    UniformValue default_value = 0.0;
};

class ShaderGlobals;

// A fragment program. The file holds uniforms (with optional "= default" values,
// "vec4 name = ...; // colour" hints for colours) and a main() writing frag_color
// from v_uv, v_color and the sprite's texture u_texture.
class Shader {
public:
    Shader(std::string name, std::string source);
    // Gives its program back to the drawing backend that built it.
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    const std::string& name() const { return name_; }
    const std::string& source() const { return source_; }
    // The source with the declarations of the runtime's own inputs (u_texture,
    // screen_texture, screen_size_px) blanked, so a program may declare them too.
    const std::string& program_source() const { return program_source_; }
    // The source as compiled after shader_prelude(globals): declarations of the
    // declared globals are blanked as well. Line numbers stay as in the file.
    std::string compiled_source(const ShaderGlobals& globals) const;
    const std::vector<UniformInfo>& uniforms() const { return uniforms_; }
    const UniformInfo* uniform(std::string_view name) const;

    // Set by the window backend when the program fails to build: such a shader
    // draws the plain texture.
    bool broken() const { return broken_; }
    void mark_broken() const { broken_ = true; }
    struct GpuProgram {
        std::uint32_t id = 0;
        std::uint32_t generation = 0;
        bool tried = false;
    };
    GpuProgram& gpu() const { return gpu_; }
    // Set by the drawing backend while its context lives: frees a program it built.
    static void (*release_gpu_hook)(std::uint32_t id, std::uint32_t generation);

private:
    std::string name_;
    std::string source_;
    std::string program_source_;
    std::vector<UniformInfo> uniforms_;
    mutable bool broken_ = false;
    mutable GpuProgram gpu_;
};

using ShaderPtr = std::shared_ptr<const Shader>;

// A shader plus this material's values. Several sprites may share one material
// (one change shows on all) or each own one.
class Material {
public:
    explicit Material(ShaderPtr shader = nullptr) : shader_(std::move(shader)) {}

    const ShaderPtr& shader() const { return shader_; }
    void set_shader(ShaderPtr s) { shader_ = std::move(s); }

    // Values for names the shader does not declare are kept but unused.
    void set(const std::string& name, UniformValue value) { params_[name] = std::move(value); }
    // This material's value, else the shader's default, else nothing.
    std::optional<UniformValue> get(const std::string& name) const;
    double get_float(const std::string& name, double def = 0.0) const;
    bool has_own(const std::string& name) const { return params_.count(name) != 0; }
    // Back to the shader's default.
    void unset(const std::string& name) { params_.erase(name); }
    const std::map<std::string, UniformValue>& params() const { return params_; }

private:
    ShaderPtr shader_;
    std::map<std::string, UniformValue> params_;
};

using MaterialPtr = std::shared_ptr<Material>;

// A value every program can read, declared in the prelude with its type.
struct ShaderGlobal {
    std::string name;
    UniformType type = UniformType::Float;
    UniformValue default_value = 0.0;
};

// The values every program can read. The game declares which exist (name, type and
// starting value) before the first frame; set() also reaches any other name a
// program declares itself.
class ShaderGlobals {
public:
    // Adds a value to the prelude at its default. Refused with a warning: a name that is
    // no GLSL identifier, one of the runtime's own inputs or declared already, and a
    // default of another type.
    bool declare(ShaderGlobal global);
    const std::vector<ShaderGlobal>& declared() const { return declared_; }
    bool is_declared(std::string_view name) const;

    void set(const std::string& name, UniformValue v) { values_[name] = std::move(v); }
    std::optional<UniformValue> get(const std::string& name) const;
    const std::map<std::string, UniformValue>& values() const { return values_; }

private:
    std::vector<ShaderGlobal> declared_;
    std::map<std::string, UniformValue> values_;
};

// The header every material program is compiled with: the runtime's own inputs, then
// the declared globals.
std::string shader_prelude(const ShaderGlobals& globals);

}  // namespace engine
