/*
 * Covers shader parameters from program text to recorded draw. A Shader reads uniforms and their
 * defaults, a Material lays its own values over those defaults, and a RecordingCanvas stores the
 * resulting values with each draw. ShaderCache loads programs from the content, and tree nodes
 * reach it through their tree's context. ShaderGlobals holds values declared by the game: they
 * enter the prelude, are taken out of a program's own text when it is compiled, and are left out
 * of the material's values.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/content.h"
#include "engine/render/recording_canvas.h"
#include "engine/render/shader_cache.h"

namespace {

using namespace engine;

// Several tests share this program. They rely on its defaults, on motion_time being declared in
// it, and on raw having no colour mark.
const char* const SOURCE = R"(
uniform float dissolve = 0.35;
uniform int steps = 3;
uniform bool flash;
uniform vec2 offset = vec2(1.5, -2.0);
uniform vec3 axis = vec3(0.0, 1.0, 0.0);
uniform vec4 edge_color = vec4(1.0, 0.5, 0.0, 1.0); // colour
uniform vec4 raw = vec4(0.25);
uniform sampler2D noise;
uniform float motion_time;
void main() { frag_color = v_color; }
)";

TEST(MaterialTest, ReadsUniformTypesAndDefaultsFromTheProgram) {
    const Shader sh("t", SOURCE);
    struct Want {
        const char* name;
        UniformType type;
    };
    // edge_color and raw are both vec4 in the program: the one marked as colour reads as Rgba, the
    // unmarked one as Vector4.
    const Want wants[] = {{"dissolve", UniformType::Float}, {"steps", UniformType::Int},
                          {"flash", UniformType::Bool},     {"offset", UniformType::Vector2},
                          {"axis", UniformType::Vector3},   {"edge_color", UniformType::Rgba},
                          {"raw", UniformType::Vector4},    {"noise", UniformType::Sampler}};
    for (const Want& w : wants) {
        const UniformInfo* u = sh.uniform(w.name);
        ASSERT_NE(u, nullptr) << w.name;
        EXPECT_EQ(u->type, w.type) << w.name;
    }
    // Float uniforms are held as double, so std::get<float> would not fit the values here.
    EXPECT_EQ(std::get<double>(sh.uniform("dissolve")->default_value), 0.35);
    EXPECT_EQ(std::get<int>(sh.uniform("steps")->default_value), 3);
    EXPECT_FALSE(std::get<bool>(sh.uniform("flash")->default_value));
    EXPECT_EQ(std::get<Vec2>(sh.uniform("offset")->default_value), (Vec2{1.5, -2.0}));
    EXPECT_EQ(std::get<Color>(sh.uniform("edge_color")->default_value), Color(1.0, 0.5, 0.0, 1.0));
    // A single number in vec4 fills all four parts, as it does in GLSL.
    EXPECT_EQ(std::get<Vec4>(sh.uniform("raw")->default_value), (Vec4{0.25, 0.25, 0.25, 0.25}));
}

// Defaults no number type can hold, or with no number at all: each is left out with one
// warning, and the rest of the program still reads.
TEST(MaterialTest, DefaultsThatCannotBeReadAreLeftOutWithAWarning) {
    const char* const hostile = R"(
uniform float huge = 1e999;
uniform float tiny = 1e-99999;
uniform int wide = 99999999999;
uniform int far = -1e300;
uniform vec2 spread = vec2(1.0, 1e400);
uniform vec4 tint = vec4(one, two, three, four); // colour
uniform float dissolve = +0.5;
void main() { frag_color = v_color; }
)";
    // The capture has to exist before the Shader is built, because the warnings come while it
    // reads the program.
    log::Capture log;
    // The optional lets the Shader be built inside the no-throw check and still be used after it.
    std::optional<Shader> sh;
    ASSERT_NO_THROW(sh.emplace("hostile", hostile));
    struct Want {
        const char* name;
        UniformValue value;
    };
    // Unreadable numbers fall back to zero and an unreadable colour to white. The vector falls
    // back as a whole: spread loses its readable 1.0 as well.
    const Want wants[] = {{"huge", 0.0},    {"tiny", 0.0},      {"wide", 0},
                          {"far", 0},       {"spread", Vec2{}}, {"tint", Color::white()},
                          {"dissolve", 0.5}};
    for (const Want& w : wants) {
        const UniformInfo* u = sh->uniform(w.name);
        ASSERT_NE(u, nullptr) << w.name << " is still a parameter";
        EXPECT_EQ(u->default_value, w.value) << w.name;
    }
    // Six of the seven defaults fail. The leading plus of dissolve is accepted, so it adds no
    // warning.
    EXPECT_EQ(log.warning_count(), 6u);
    EXPECT_TRUE(log.contains("Material: shader 'hostile': the default of uniform 'wide' cannot be read"));
    EXPECT_EQ(log.count("uniform 'dissolve'"), 0u);
}

TEST(MaterialTest, SetReadAndUnsetBackToTheDefault) {
    Material m(std::make_shared<Shader>("t", SOURCE));
    EXPECT_DOUBLE_EQ(m.get_float("dissolve"), 0.35);
    EXPECT_FALSE(m.has_own("dissolve"));
    m.set("dissolve", 0.9);
    EXPECT_DOUBLE_EQ(m.get_float("dissolve"), 0.9);
    EXPECT_TRUE(m.has_own("dissolve"));
    // unset removes the material's own value, so the program's 0.35 shows through again.
    m.unset("dissolve");
    EXPECT_DOUBLE_EQ(m.get_float("dissolve"), 0.35);
    EXPECT_FALSE(m.get("not_declared").has_value());
    // With a program present, a name it does not declare has no value, and get_float hands back
    // the caller's fallback.
    EXPECT_DOUBLE_EQ(m.get_float("not_declared", -1.0), -1.0);
    m.set("edge_color", Color(0, 1, 0));
    EXPECT_EQ(std::get<Color>(*m.get("edge_color")), Color(0, 1, 0));
}

TEST(MaterialTest, SharedMaterialChangesShowOnEveryUserAndDrawsRecordTheirValues) {
    auto shared = std::make_shared<Material>(std::make_shared<Shader>("t", SOURCE));
    // Both materials use one Shader but hold their own values, so steps = 7 on the first must not
    // reach the second.
    auto own = std::make_shared<Material>(shared->shader());
    own->set("dissolve", 0.1);
    RecordingCanvas canvas;
    canvas.begin_frame({100, 100}, Color::black());
    shared->set("steps", 7);
    canvas.set_material(shared);
    canvas.draw_rect({0, 0, 1, 1}, Color::white());
    canvas.set_material(own);
    canvas.draw_rect({0, 0, 1, 1}, Color::white());
    canvas.set_material(nullptr);
    canvas.draw_rect({0, 0, 1, 1}, Color::white());
    const auto& r = canvas.records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(std::get<int>(r[0].material_values.at("steps")), 7);
    // dissolve was not set on the shared material, so the record includes defaults and not just
    // values of its own.
    EXPECT_EQ(std::get<double>(r[0].material_values.at("dissolve")), 0.35);
    EXPECT_EQ(std::get<int>(r[1].material_values.at("steps")), 3) << "a material of its own keeps its values";
    EXPECT_EQ(std::get<double>(r[1].material_values.at("dissolve")), 0.1);
    // Setting a null material ends the use of the previous one; the last draw must not inherit its
    // values.
    EXPECT_TRUE(r[2].material_values.empty());
}

TEST(MaterialTest, LoadsFromContentAndWarnsOnceForAMissingProgram) {
    const Content content;  // the build's own
    ShaderCache shaders(content);
    log::Capture capture;
    auto found = shaders.load("resources/test_tint");
    ASSERT_TRUE(found);
    EXPECT_NE(found->uniform("amount"), nullptr);
    // Comparing the pointers shows that the second load returns the same Shader object, not an
    // equal copy.
    EXPECT_EQ(shaders.load("resources/test_tint"), found) << "cached";
    EXPECT_EQ(shaders.load("resources/no_such_shader"), nullptr);
    EXPECT_EQ(shaders.load("resources/no_such_shader"), nullptr);
    // Two failed loads give one message, so a program asked for repeatedly does not fill the log.
    EXPECT_EQ(capture.count("shader 'resources/no_such_shader' is missing"), 1u);
    EXPECT_EQ(shaders.load("../CMakeLists.txt"), nullptr) << "paths stay inside the content folder";
    // A material with a missing program still works and draws plain.
    auto m = shaders.material("resources/no_such_shader");
    EXPECT_EQ(m->shader(), nullptr);
    // Without a program there are no declarations to check against, and the value set is still
    // kept and read back.
    m->set("x", 1.0);
    EXPECT_DOUBLE_EQ(m->get_float("x"), 1.0);
}

TEST(MaterialTest, NodesTakeTheirProgramsFromTheirTreesShaders) {
    const Content content;
    ShaderCache shaders(content);
    SceneTree tree;
    // The context holds pointers. Content and cache are declared before the tree, so they are
    // destroyed after it and the pointers stay valid for its whole life.
    tree.set_context({.content = &content, .shaders = &shaders});
    Node& inside = tree.root().add_child<Node>("Inside");
    const MaterialPtr first = material_for(inside, "resources/test_tint");
    ASSERT_TRUE(first->shader());
    // Each call makes a new material, so setting a value for one node leaves others alone, while
    // the program behind them is shared.
    EXPECT_NE(material_for(inside, "resources/test_tint"), first) << "a material of its own";
    EXPECT_EQ(material_for(inside, "resources/test_tint")->shader(), first->shader()) << "on the shared program";

    SceneTree bare;
    Node& elsewhere = bare.root().add_child<Node>("Elsewhere");
    Node outside("Outside");
    // One node sits in a tree without a context and the other in no tree at all; both must get a
    // material without a program, not a null pointer.
    for (const Node* n : {&elsewhere, &outside}) {
        const MaterialPtr plain = material_for(*n, "resources/test_tint");
        ASSERT_TRUE(plain) << n->name();
        EXPECT_EQ(plain->shader(), nullptr) << n->name() << " draws plain";
    }
}

// The globals a game might declare: a clock and a switch.
ShaderGlobals demo_globals() {
    ShaderGlobals g;
    EXPECT_TRUE(g.declare({"motion_time", UniformType::Float, 0.0}));
    EXPECT_TRUE(g.declare({"glow_enabled", UniformType::Bool, true}));
    return g;
}

TEST(MaterialTest, ProgramsMayDeclareTheRuntimeInputsAndTheGlobalsThemselves) {
    const Shader sh(
        "t", "uniform float motion_time;\nuniform sampler2D u_texture;\nuniform float a = 1.0;\nvoid main() {}\n");
    // Runtime inputs are removed as soon as the Shader is made. motion_time can be removed only
    // once the globals are known, which is when compiled_source is called.
    EXPECT_EQ(sh.program_source().find("uniform sampler2D u_texture"), std::string::npos);
    EXPECT_NE(sh.program_source().find("uniform float motion_time"), std::string::npos)
        << "the runtime alone knows no globals";
    const std::string compiled = sh.compiled_source(demo_globals());
    EXPECT_EQ(compiled.find("uniform float motion_time"), std::string::npos);
    EXPECT_EQ(compiled.find("uniform sampler2D u_texture"), std::string::npos);
    EXPECT_NE(compiled.find("uniform float a = 1.0;"), std::string::npos);
    // The text has four lines and two declarations are taken out; their line breaks stay, so later
    // lines keep their numbers.
    EXPECT_EQ(std::count(compiled.begin(), compiled.end(), '\n'), 4) << "line numbers kept";
}

TEST(MaterialTest, ThePreludeDeclaresTheRuntimeInputsAndEveryDeclaredGlobal) {
    const std::string bare = shader_prelude(ShaderGlobals{});
    EXPECT_NE(bare.find("uniform sampler2D u_texture;"), std::string::npos);
    EXPECT_NE(bare.find("uniform vec2 screen_size_px;"), std::string::npos);
    EXPECT_EQ(bare.find("motion_time"), std::string::npos) << "no game value is built in";

    ShaderGlobals g = demo_globals();
    ASSERT_TRUE(g.declare({"tide_tint", UniformType::Rgba, Color(1, 0.5, 0)}));
    const std::string prelude = shader_prelude(g);
    for (const char* line :
         {"uniform float motion_time;\n", "uniform bool glow_enabled;\n", "uniform vec4 tide_tint;\n"})
        EXPECT_NE(prelude.find(line), std::string::npos) << line;
    // GLSL counts lines from this directive, so the length of the prelude does not shift the
    // numbers in error messages.
    EXPECT_TRUE(prelude.ends_with("#line 1\n")) << "a program's errors keep their own line numbers";
}

TEST(MaterialTest, GlobalsStartAtTheirDeclaredDefaults) {
    ShaderGlobals empty;
    EXPECT_TRUE(empty.values().empty());
    EXPECT_FALSE(empty.get("motion_time").has_value());

    ShaderGlobals g = demo_globals();
    EXPECT_EQ(std::get<double>(*g.get("motion_time")), 0.0);
    EXPECT_TRUE(std::get<bool>(*g.get("glow_enabled")));
    g.set("glow_enabled", false);
    EXPECT_FALSE(std::get<bool>(*g.get("glow_enabled")));
    EXPECT_FALSE(g.get("unknown").has_value());
    g.set("own_value", 2.0);
    // set accepts a name that was not declared, but the name does not become a declared global by
    // it.
    EXPECT_FALSE(g.is_declared("own_value")) << "a value set is not declared in the prelude";
}

TEST(MaterialTest, DeclaringAGlobalRefusesWhatCouldNotCompileOrWouldClash) {
    struct Case {
        const char* what;
        ShaderGlobal global;
    };
    // The second motion_time has the default 1.0, unlike the first one's 0.0, so a replaced
    // declaration would show in the value checked below.
    const Case cases[] = {
        {"a runtime input", {"u_texture", UniformType::Sampler, TexturePtr{}}},
        {"a runtime input", {"screen_size_px", UniformType::Vector2, Vec2{}}},
        {"declared already", {"motion_time", UniformType::Float, 1.0}},
        {"no identifier", {"glow enabled", UniformType::Bool, true}},
        {"no identifier", {"2nd", UniformType::Float, 0.0}},
        {"no identifier", {"", UniformType::Float, 0.0}},
        {"reserved by GLSL", {"gl_time", UniformType::Float, 0.0}},
        {"default of another type", {"speed", UniformType::Float, true}},
    };
    for (const Case& c : cases) {
        // Fresh globals and a fresh capture for each case keep the expected counts at one warning
        // and two declarations.
        ShaderGlobals g = demo_globals();
        log::Capture capture;
        EXPECT_FALSE(g.declare(c.global)) << c.what << ": " << c.global.name;
        EXPECT_EQ(capture.warning_count(), 1u) << c.what;
        EXPECT_EQ(g.declared().size(), 2u) << c.what;
        EXPECT_EQ(std::get<double>(*g.get("motion_time")), 0.0) << "the first declaration stays";
    }
}

TEST(MaterialTest, AProgramsOwnDeclarationOfAGlobalIsNoMaterialParameter) {
    auto mat = std::make_shared<Material>(std::make_shared<Shader>("t", SOURCE));
    ASSERT_NE(mat->shader()->uniform("motion_time"), nullptr);
    RecordingCanvas plain;
    RecordingCanvas game;
    // The canvases differ in their globals alone, so the same material and draw show what
    // declaring motion_time changes.
    game.globals() = demo_globals();
    for (RecordingCanvas* canvas : {&plain, &game}) {
        canvas->begin_frame({10, 10}, Color::black());
        canvas->set_material(mat);
        canvas->draw_rect({0, 0, 1, 1}, Color::white());
    }
    EXPECT_TRUE(plain.records()[0].material_values.count("motion_time"));
    EXPECT_FALSE(game.records()[0].material_values.count("motion_time")) << "the global's value is read instead";
    EXPECT_TRUE(game.records()[0].material_values.count("dissolve"));
}

}  // namespace
