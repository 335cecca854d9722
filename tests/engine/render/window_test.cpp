// Draws one scene with every kind of drawing into a hidden window under Xvfb and
// checks the pixels where each should land.
#include "engine/render/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/render/compact_pixels.h"
#include "engine/render/material.h"
#include "engine/render/particles.h"
#include "engine/render/recording_canvas.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/text_layout.h"
#include "engine/render/text_run_cache.h"
#include "support/temp_dir.h"
#include "support/window_fixture.h"

namespace {

using namespace engine;

const std::string FIXTURES = std::string(GLOAMRIDE_SOURCE_DIR) + "/tests/fixtures/render/";

class DrawHook : public Node2D {
public:
    explicit DrawHook(std::function<void(Canvas&)> fn) : fn_(std::move(fn)) {}
    void draw(Canvas& canvas) override { fn_(canvas); }

private:
    std::function<void(Canvas&)> fn_;
};

TexturePtr fixture_png(const std::string& name) {
    auto img = load_png(FIXTURES + name);
    return img ? std::make_shared<Texture>(std::move(*img), name) : nullptr;
}

class WindowTest : public test_support::WindowFixture {
protected:
    WindowTest() : WindowFixture(960, 540) {}

    // Pixel of the last frame at a design-space point (the window is half the design size).
    Color at(const Image& img, double x, double y) const {
        return img.color_at(static_cast<int>(x * 0.5), static_cast<int>(y * 0.5));
    }
    // Pixels in a design-space rectangle that pass a test.
    int count(const Image& img, const Rect2& r, const std::function<bool(const Color&)>& pass) const {
        int n = 0;
        for (int y = static_cast<int>(r.position.y * 0.5); y < static_cast<int>(r.end().y * 0.5); ++y)
            for (int x = static_cast<int>(r.position.x * 0.5); x < static_cast<int>(r.end().x * 0.5); ++x)
                n += pass(img.color_at(x, y)) ? 1 : 0;
        return n;
    }
};

TEST_F(WindowTest, DrawsEveryKindOfDrawingWhereItBelongs) {
    log::Capture capture;
    SceneTree tree;
    auto& scene = tree.root().add_child<Node2D>("Scene");
    const TexturePtr crate = fixture_png("crate.png");
    ASSERT_TRUE(crate);

    // A PNG sprite, scaled 4x: red top-left quarter, green elsewhere.
    auto& png = scene.add_child<Sprite>("Png");
    png.set_texture(crate);
    png.set_position({200, 200});
    png.set_scale({4, 4});

    // An SVG rasterised at the size asked, its gradient running blue to yellow.
    auto svg_img = load_svg(FIXTURES + "gradient.svg", 400, 80);
    ASSERT_TRUE(svg_img);
    EXPECT_EQ(svg_img->width, 400);
    auto& svg = scene.add_child<Sprite>("Svg");
    svg.set_texture(std::make_shared<Texture>(std::move(*svg_img), "gradient.svg"));
    svg.set_position({700, 200});

    // A concave polygon, an arc, a linear gradient, an additive glow over grey.
    scene.add_child<DrawHook>([](Canvas& c) {
        const std::vector<Vec2> ell{{1100, 100}, {1400, 100}, {1400, 400}, {1300, 400}, {1300, 200}, {1100, 200}};
        c.draw_colored_polygon(ell, Color(1.0, 0.5, 0.0));
        c.draw_arc({1650, 250}, 120, 0.0, PI * 1.5, 64, Color::white(), 12.0, true);
        Gradient g;
        g.stops = {{0.0, Color(1, 0, 0)}, {1.0, Color(0, 0, 1)}};
        c.draw_linear_gradient({100, 500, 400, 100}, {100, 0}, {500, 0}, g);
        c.draw_rect({1300, 600, 200, 200}, Color(0.4, 0.4, 0.4));
        c.draw_rect({1600, 900, 100, 100}, Color(0.8, 0.8, 0.8));
        c.set_blend_mode(BlendMode::Multiply);
        c.draw_rect({1600, 900, 100, 100}, Color(0.5, 0.5, 0.5));
    });
    auto& glow = scene.add_child<DrawHook>([](Canvas& c) {
        c.set_blend_mode(BlendMode::Add);
        c.draw_circle({1400, 700}, 60, Color(0.4, 0.4, 0.4));
    });
    (void)glow;

    // A material with parameters turns the crate blue; a broken one draws it plain.
    auto tinted_mat = shaders_.material("resources/test_tint");
    ASSERT_TRUE(tinted_mat->shader());
    tinted_mat->set("amount", 1.0);
    tinted_mat->set("tint", Color(0, 0, 1));
    auto& tinted = scene.add_child<Sprite>("Tinted");
    tinted.set_texture(crate);
    tinted.set_position({1000, 700});
    tinted.set_scale({4, 4});
    tinted.set_material(tinted_mat);
    auto& broken = scene.add_child<Sprite>("Broken");
    broken.set_texture(crate);
    broken.set_position({1000, 900});
    broken.set_scale({2, 2});
    broken.set_material(shaders_.material("resources/test_broken"));

    // Brightening above 1.0 (a 0.5 grey picture at 1.3 shows at 0.65).
    Image grey_img(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) grey_img.set_color(x, y, Color(0.5, 0.5, 0.5));
    auto& bright = scene.add_child<Sprite>("Bright");
    bright.set_texture(std::make_shared<Texture>(std::move(grey_img)));
    bright.set_position({1800, 700});
    bright.set_scale({8, 8});
    bright.set_modulate(Color(1.3, 1.3, 1.3));

    // A particle burst, all born at once.
    auto& burst = scene.add_child<Particles>();
    burst.set_position({700, 560});
    burst.amount = 60;
    burst.one_shot = true;
    burst.explosiveness = 1.0;
    burst.lifetime_sec = 2.0;
    burst.spread_deg = 180.0;
    burst.initial_velocity = {100.0, 200.0};
    burst.gravity = {0, 0};
    burst.quad_size_px = 12.0;
    burst.color = Color(1, 1, 0);
    burst.set_seed(7);

    // Text in four scripts.
    struct Sample {
        std::string text;
        Vec2 pos;
    };
    const std::vector<Sample> samples{
        {"Gloamride", {100, 700}}, {"مرحبا بالعالم", {100, 800}}, {"नमस्ते दुनिया", {100, 900}}, {"你好世界", {600, 900}}};
    const FontPtr font = Font::default_font(48);
    ASSERT_TRUE(font);
    std::vector<std::shared_ptr<TextLayout>> layouts;
    for (const Sample& s : samples) {
        auto layout = std::make_shared<TextLayout>(font, s.text);
        layouts.push_back(layout);
        scene.add_child<DrawHook>([layout, pos = s.pos](Canvas& c) {
            TextStyle style;
            c.draw_text(*layout, pos, style);
        });
    }

    SceneRenderer renderer;
    tree.set_draw_callback([&](SceneTree& t) {
        GlCanvas& canvas = window_->begin_frame(Color(0.05, 0.05, 0.1));
        renderer.draw(t.root(), canvas);
        window_->end_frame();
    });
    for (int i = 0; i < 18; ++i) tree.step(1.0 / 60.0);  // 0.3 s: the burst has spread

    test_support::TempDir dir;
    const auto shot = dir.path() / "frame.png";
    ASSERT_TRUE(window_->save_screenshot(shot));
    if (const char* keep = std::getenv("GLOAMRIDE_SCREENSHOT_OUT")) window_->save_screenshot(keep);
    const auto img_opt = load_png(shot);
    ASSERT_TRUE(img_opt);
    const Image& img = *img_opt;
    ASSERT_EQ(img.width, 960);
    ASSERT_EQ(img.height, 540);
    const auto near = [](const Color& c, const Color& want, double eps = 0.08) {
        return std::abs(c.r - want.r) <= eps && std::abs(c.g - want.g) <= eps && std::abs(c.b - want.b) <= eps;
    };
    const Color bg(0.05, 0.05, 0.1);

    EXPECT_TRUE(near(at(img, 170, 170), Color(1, 0, 0))) << "PNG sprite, red quarter";
    EXPECT_TRUE(near(at(img, 240, 240), Color(0, 200 / 255.0, 0))) << "PNG sprite, green part";
    EXPECT_TRUE(near(at(img, 100, 100), bg)) << "outside the PNG sprite";

    const Color svg_left = at(img, 512, 200), svg_right = at(img, 888, 200);
    EXPECT_GT(svg_left.b, 0.85);
    EXPECT_LT(svg_left.r, 0.15);
    EXPECT_GT(svg_right.r, 0.85);
    EXPECT_GT(svg_right.g, 0.85);
    EXPECT_LT(svg_right.b, 0.15);

    EXPECT_TRUE(near(at(img, 1350, 300), Color(1, 0.5, 0))) << "polygon arm";
    EXPECT_TRUE(near(at(img, 1150, 150), Color(1, 0.5, 0))) << "polygon top";
    EXPECT_TRUE(near(at(img, 1200, 300), bg)) << "the polygon's notch stays empty";

    EXPECT_GT(at(img, 1770, 252).r, 0.8) << "arc at angle 0";
    EXPECT_TRUE(near(at(img, 1650, 250), bg)) << "arc centre";
    EXPECT_TRUE(near(at(img, 1720, 180), bg)) << "the arc stops at three quarters";
    // Antialiased: the arc's edge has pixels between the line and the background.
    const int soft = count(img, {1500, 330, 300, 60}, [](const Color& c) { return c.g > 0.2 && c.g < 0.8; });
    EXPECT_GT(soft, 0);

    EXPECT_TRUE(near(at(img, 104, 550), Color(1, 0, 0), 0.1)) << "gradient start";
    EXPECT_TRUE(near(at(img, 496, 550), Color(0, 0, 1), 0.1)) << "gradient end";
    EXPECT_TRUE(near(at(img, 300, 550), Color(0.5, 0, 0.5), 0.1)) << "gradient middle";

    EXPECT_EQ(burst.alive_count(), 60u);
    const int yellow =
        count(img, {520, 380, 360, 360}, [](const Color& c) { return c.r > 0.8 && c.g > 0.8 && c.b < 0.3; });
    EXPECT_GT(yellow, 60);
    EXPECT_TRUE(near(at(img, 700, 560), bg)) << "the burst has left its centre";

    EXPECT_TRUE(near(at(img, 970, 670), Color(0, 0, 1))) << "material turned the red quarter blue";
    EXPECT_TRUE(near(at(img, 1040, 740), Color(0, 0, 1))) << "material turned the green part blue";
    EXPECT_TRUE(near(at(img, 990, 890), Color(1, 0, 0))) << "broken material draws the plain picture";
    EXPECT_EQ(capture.count("failed to build"), 1u);

    EXPECT_TRUE(near(at(img, 1400, 700), Color(0.8, 0.8, 0.8))) << "additive glow adds to the grey";
    EXPECT_TRUE(near(at(img, 1310, 610), Color(0.4, 0.4, 0.4))) << "grey outside the glow";
    EXPECT_TRUE(near(at(img, 1800, 700), Color(0.65, 0.65, 0.65))) << "modulate above 1 brightens";
    EXPECT_TRUE(near(at(img, 1650, 950), Color(0.4, 0.4, 0.4))) << "multiply halves the grey under it";

    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Vec2 size = layouts[i]->size();
        EXPECT_GT(size.x, 40.0) << samples[i].text;
        const int lit = count(img, {samples[i].pos, size}, [](const Color& c) { return c.r > 0.7 && c.g > 0.7; });
        EXPECT_GT(lit, 40) << "text drawn: " << samples[i].text;
    }
}

// Towers glow with tints above 1.0 (a 1.6 modulate): inherited or the item's own, on a
// picture or on plain colour, it must come out brighter than 1.0 does, not clipped to it.
TEST_F(WindowTest, ModulateAboveOneDrawsBrighter) {
    SceneTree tree;
    auto& scene = tree.root().add_child<Node2D>("Scene");
    Image grey_img(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) grey_img.set_color(x, y, Color(0.4, 0.4, 0.4));
    const auto grey = std::make_shared<Texture>(std::move(grey_img));
    struct Case {
        const char* what;
        double modulate;
        bool own;      // self_modulate rather than the inherited modulate
        bool picture;  // a sprite, else a plain-colour rectangle
        double want;   // 0.4 times the modulate, up to white
    };
    const Case cases[] = {
        {"picture at 1.0", 1.0, false, true, 0.4},        {"picture at 1.6", 1.6, false, true, 0.64},
        {"own 1.6 on a picture", 1.6, true, true, 0.64},  {"plain colour at 1.0", 1.0, false, false, 0.4},
        {"plain colour at 1.6", 1.6, false, false, 0.64}, {"picture at 3.0", 3.0, false, true, 1.0},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Vec2 at_px{150.0 + 250.0 * static_cast<double>(i), 540.0};
        CanvasItem* item = nullptr;
        if (c.picture) {
            auto& sprite = scene.add_child<Sprite>();
            sprite.set_texture(grey);
            sprite.set_scale({16, 16});
            sprite.set_position(at_px);
            item = &sprite;
        } else {
            auto& rect = scene.add_child<DrawHook>([](Canvas& canvas) {
                canvas.draw_rect({-64, -64, 128, 128}, Color(0.4, 0.4, 0.4));
            });
            rect.set_position(at_px);
            item = &rect;
        }
        const Color m(c.modulate, c.modulate, c.modulate);
        if (c.own)
            item->set_self_modulate(m);
        else
            item->set_modulate(m);
    }
    SceneRenderer renderer;
    tree.set_draw_callback([&](SceneTree& t) {
        GlCanvas& canvas = window_->begin_frame(Color(0, 0, 0));
        renderer.draw(t.root(), canvas);
        window_->end_frame();
    });
    tree.step(1.0 / 60.0);
    const Image img = window_->screenshot();
    ASSERT_EQ(img.width, 960);
    std::vector<double> drawn;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Color px = at(img, 150.0 + 250.0 * static_cast<double>(i), 540.0);
        EXPECT_NEAR(px.r, cases[i].want, 0.02) << cases[i].what;
        EXPECT_NEAR(px.g, cases[i].want, 0.02) << cases[i].what;
        EXPECT_NEAR(px.b, cases[i].want, 0.02) << cases[i].what;
        drawn.push_back(px.r);
    }
    EXPECT_GT(drawn[1], drawn[0] + 0.15) << "a 1.6 picture is brighter than a 1.0 one";
    EXPECT_GT(drawn[4], drawn[3] + 0.15) << "a 1.6 colour is brighter than a 1.0 one";
}

TEST_F(WindowTest, WindowNotificationsBecomeSignals) {
    int focus_in = 0, focus_out = 0, close = 0, pause = 0, resume = 0;
    window_->focus_entered.connect([&] { ++focus_in; });
    window_->focus_exited.connect([&] { ++focus_out; });
    window_->close_requested.connect([&] { ++close; });
    window_->paused.connect([&] { ++pause; });
    window_->resumed.connect([&] { ++resume; });
    SDL_Window* sdl = SDL_GL_GetCurrentWindow();
    ASSERT_NE(sdl, nullptr);
    const auto send = [&](Uint8 what) {
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.windowID = SDL_GetWindowID(sdl);
        ev.window.event = what;
        return window_->handle_event(ev);
    };
    EXPECT_TRUE(send(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(window_->has_focus());
    send(SDL_WINDOWEVENT_FOCUS_GAINED);
    send(SDL_WINDOWEVENT_MINIMIZED);
    send(SDL_WINDOWEVENT_HIDDEN);  // still paused: announced once
    send(SDL_WINDOWEVENT_RESTORED);
    send(SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ((std::vector<int>{focus_in, focus_out, close, pause, resume}), (std::vector<int>{1, 1, 1, 1, 1}));
    SDL_Event other{};
    other.type = SDL_KEYDOWN;
    EXPECT_FALSE(window_->handle_event(other)) << "not a window notification";
}

TEST_F(WindowTest, ProgramsCanReworkTheFrameBehindThem) {
    // Red on the left half; the right three quarters then inverted by a screen-reading program.
    auto invert = shaders_.material("resources/test_screen_invert");
    ASSERT_TRUE(invert->shader());
    GlCanvas& canvas = window_->begin_frame(Color(0, 0, 0));
    canvas.draw_rect({0, 0, 960, 1080}, Color(1, 0, 0));
    canvas.set_material(invert);
    canvas.draw_rect({480, 0, 1440, 1080}, Color::white());
    window_->end_frame();
    const Image img = window_->screenshot();
    EXPECT_EQ(img.color_at(100, 270), Color(1, 0, 0, 1)) << "untouched";
    EXPECT_EQ(img.color_at(360, 270), Color(0, 1, 1, 1)) << "red inverted";
    EXPECT_EQ(img.color_at(800, 270), Color(1, 1, 1, 1)) << "black inverted";
}

TEST_F(WindowTest, TheFrameCopyIsHeldOnlyWhileProgramsReadIt) {
    // The copy is a texture the frame's size: made when a screen-reading program first draws,
    // let go once none has drawn for a while, and made again, reading right, when one returns.
    auto invert = shaders_.material("resources/test_screen_invert");
    ASSERT_TRUE(invert->shader());
    const auto frame = [&](bool reads) {
        GlCanvas& canvas = window_->begin_frame(Color(0, 0, 0));
        canvas.draw_rect({0, 0, 960, 1080}, Color(1, 0, 0));
        if (reads) {
            canvas.set_material(invert);
            canvas.draw_rect({480, 0, 1440, 1080}, Color::white());
            canvas.set_material(nullptr);
        }
        window_->end_frame();
    };
    const auto inverted = [&](const char* when) {
        const Image img = window_->screenshot();
        EXPECT_EQ(img.color_at(100, 270), Color(1, 0, 0, 1)) << when << ", untouched";
        EXPECT_EQ(img.color_at(360, 270), Color(0, 1, 1, 1)) << when << ", red inverted";
        EXPECT_EQ(img.color_at(800, 270), Color(1, 1, 1, 1)) << when << ", black inverted";
    };
    GlCanvas& canvas = window_->canvas();
    for (int i = 0; i < 3; ++i) frame(false);
    EXPECT_FALSE(canvas.holds_screen_copy()) << "no program has read the frame";
    frame(true);
    EXPECT_TRUE(canvas.holds_screen_copy());
    inverted("first read");
    int kept = 0;
    while (canvas.holds_screen_copy() && kept < 1000) {
        frame(false);
        ++kept;
    }
    EXPECT_FALSE(canvas.holds_screen_copy()) << "still held after " << kept << " frames without a reader";
    EXPECT_GE(kept, 60) << "let go at once: a reader drawing every other second would make it anew each time";
    EXPECT_EQ(window_->screenshot().color_at(360, 270), Color(1, 0, 0, 1)) << "frames without a reader";
    frame(true);
    inverted("read again after the copy was let go");
    // A reader that draws now and then, more often than the copy's idle limit, keeps it.
    for (int i = 0; i < 3 * kept; ++i) {
        frame(i % (kept / 2) == 0);
        ASSERT_TRUE(canvas.holds_screen_copy()) << "frame " << i;
    }
}

TEST_F(WindowTest, ProgramsReadTheGlobalsDeclaredOnTheCanvas) {
    // One program reads the global from the prelude, one declares it itself with a default
    // of its own, which the global's value overrides.
    auto from_prelude = std::make_shared<Material>(
        std::make_shared<Shader>("reads_level", "void main() { frag_color = vec4(demo_level, 0.0, 0.0, 1.0); }\n"));
    auto declares_it = std::make_shared<Material>(std::make_shared<Shader>(
        "declares_level",
        "uniform float demo_level = 0.9;\nvoid main() { frag_color = vec4(0.0, demo_level, 0.0, 1.0); }\n"));
    ShaderGlobals& globals = window_->canvas().globals();
    ASSERT_TRUE(globals.declare({"demo_level", UniformType::Float, 1.0}));
    const auto draw = [&] {
        GlCanvas& canvas = window_->begin_frame(Color(0, 0, 0));
        canvas.set_material(from_prelude);
        canvas.draw_rect({0, 0, 960, 1080}, Color::white());
        canvas.set_material(declares_it);
        canvas.draw_rect({960, 0, 960, 1080}, Color::white());
        canvas.set_material(nullptr);
        window_->end_frame();
        return window_->screenshot();
    };
    log::Capture capture;
    Image img = draw();
    EXPECT_NEAR(img.color_at(200, 270).r, 1.0, 0.01) << "the declared default";
    EXPECT_NEAR(img.color_at(700, 270).g, 1.0, 0.01) << "the global, not the program's own default";
    globals.set("demo_level", 0.25);
    img = draw();
    EXPECT_NEAR(img.color_at(200, 270).r, 0.25, 0.01);
    EXPECT_NEAR(img.color_at(700, 270).g, 0.25, 0.01);
    EXPECT_EQ(capture.count("failed to build"), 0u);
}

TEST_F(WindowTest, OutlinedTextDrawnAsOnePictureLooksLikeItsLayers) {
    // The same shadowed, outlined text twice: once through draw_text, which lays the layers
    // into one picture, and once layer by layer as plain pictures the GPU blends in turn.
    const FontPtr font = Font::default_font(48);
    ASSERT_TRUE(font);
    TextLayout layout(font, "Gold 1,250 — Wave 7");
    TextStyle style;
    style.color = Color(1.0, 0.85, 0.3);
    style.outline_px = 3;
    style.outline_color = Color(0.1, 0.05, 0.4);
    style.shadow_color = Color(0, 0, 0, 0.6);
    style.shadow_offset = {4, 4};
    TextRunCache layers;
    GlCanvas& canvas = window_->begin_frame(Color(0.2, 0.5, 0.3));
    canvas.draw_text(layout, {100, 100}, style);
    const auto runs = layout.drawn_runs(style, layers);
    ASSERT_GE(runs.size(), 3u) << "shadow, outline and fill";
    for (const auto& r : runs)
        canvas.draw_texture_rect(r.texture.texture, {Vec2{100, 500} + r.offset, r.texture.size()}, r.texture.rect(),
                                 r.color);
    window_->end_frame();
    if (const char* keep = std::getenv("GLOAMRIDE_SCREENSHOT_OUT")) window_->save_screenshot(keep);
    const Image img = window_->screenshot();
    const Vec2 size = layout.size();
    int compared = 0, outlined = 0, filled = 0, apart = 0;
    double worst = 0.0;
    for (int y = 40; y < static_cast<int>((100 + size.y + 10) * 0.5); ++y)
        for (int x = 40; x < static_cast<int>((100 + size.x + 10) * 0.5); ++x) {
            const Color a = img.color_at(x, y), b = img.color_at(x, y + 200);
            const double d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            apart += d > 6.0 / 255.0 ? 1 : 0;
            worst = std::max(worst, d);
            ++compared;
            outlined += std::abs(a.b - 0.4) < 0.05 && a.r < 0.15 ? 1 : 0;
            filled += a.r > 0.95 && std::abs(a.g - 0.85) < 0.05 ? 1 : 0;
        }
    EXPECT_GT(compared, 10000);
    EXPECT_GT(outlined, 200) << "the outline shows round the letters";
    EXPECT_GT(filled, 200) << "the fill shows over the outline";
    // The window is half the design size: filtering the flattened picture down at the letters'
    // edges is not quite filtering each layer down; away from the edges the two agree to rounding.
    EXPECT_LE(worst, 0.12);
    EXPECT_LE(apart, compared / 25) << "one picture looks like its layers: " << apart << " of " << compared;
}

// Labels plain, outlined and shadowed, for the tests of the text pages below.
struct Label {
    TextLayout layout;
    TextStyle style;
    Vec2 at;
};

std::vector<Label> some_labels(const FontPtr& font, int n) {
    std::vector<Label> labels;
    for (int i = 0; i < n; ++i) {
        TextStyle style;
        style.color = Color(1.0, 0.9 - 0.1 * (i % 3), 0.5);
        style.outline_px = i % 3;
        style.outline_color = Color(0.15, 0.05, 0.3);
        if (i % 4 == 3) {
            style.shadow_color = Color(0, 0, 0, 0.5);
            style.shadow_offset = {3, 3};
        }
        labels.push_back({TextLayout(font, "Wave " + std::to_string(i + 1)), style,
                          Vec2{60.0 + 600.0 * (i % 3), 60.0 + 120.0 * (i / 3)}});
    }
    return labels;
}

TEST_F(WindowTest, TextAddedOverSeveralFramesToAnUploadedPageDrawsAsTextDrawnInOneGo) {
    // Each frame adds a label, so its runs land on a page the GPU already has and are sent alone.
    const log::Capture log;
    const FontPtr font = Font::default_font(36);
    ASSERT_TRUE(font);
    std::vector<Label> labels = some_labels(font, 8);
    const Color clear(0.12, 0.2, 0.16);
    const auto draw = [&](std::size_t count) {
        GlCanvas& canvas = window_->begin_frame(clear);
        for (std::size_t i = 0; i < count; ++i) canvas.draw_text(labels[i].layout, labels[i].at, labels[i].style);
        window_->end_frame();
        return window_->screenshot();
    };
    for (std::size_t n = 1; n < labels.size(); ++n) draw(n);
    const Image added = draw(labels.size());
    TextRunCache& runs = window_->canvas().text_runs();
    const TexturePtr page = labels[0].layout.drawn_runs(labels[0].style, runs).at(0).texture.texture;
    ASSERT_TRUE(page);
    EXPECT_EQ(labels[7].layout.baked_run(labels[7].style, runs)->texture.texture, page) << "one page holds them all";
    EXPECT_TRUE(page->gpu_only());
    EXPECT_TRUE(page->pieces().empty()) << "every run put was sent";
    EXPECT_EQ(page->pixel_bytes_held(), 0u) << "the page holds no memory copy";

    // Asked for its pixels, the page gives a clear stand-in and the GPU keeps its own copy.
    EXPECT_EQ(page->image().painted_rect().size, Vec2{}) << "a clear stand-in";
    EXPECT_EQ(log.count("cannot be read back"), 1u);
    EXPECT_TRUE(draw(labels.size()).rgba == added.rgba) << "nothing on the GPU was blanked by the read";

    runs.start_afresh();
    const Image at_once = draw(labels.size());
    ASSERT_EQ(at_once.width, added.width);
    EXPECT_TRUE(at_once.rgba == added.rgba) << "the same pixels as the labels drawn in one frame";
    EXPECT_EQ(log.count("cannot be read back"), 1u) << "no page was drawn from a stand-in";
    EXPECT_GT(count(added, {{60, 60}, {200, 40}}, [&](const Color& c) { return c.r > 0.9; }), 50) << "the text drew";
}

TEST_F(WindowTest, TextDrawnInAWindowMadeAnewIsDrawnAgainNotBlank) {
    // A page uploaded once lives only in its window's context; in a new window's context the
    // labels must be rendered again: when they ask the new canvas, when the old canvas's runs
    // are carried over to it, and when a fresh cache takes the old one's place (its address).
    enum class Way { AskTheNewCanvas, CarryTheOldRuns, FreshCacheInThePlace };
    for (const Way way : {Way::AskTheNewCanvas, Way::CarryTheOldRuns, Way::FreshCacheInThePlace}) {
        SCOPED_TRACE(static_cast<int>(way));
        if (!window_ && !open_window(960, 540)) GTEST_SKIP() << "no OpenGL 3.3 context";
        const log::Capture log;
        const FontPtr font = Font::default_font(36);
        ASSERT_TRUE(font);
        std::vector<Label> labels = some_labels(font, 4);
        TextRunCache own;  // for the fresh cache in the same place
        const Color clear(0.3, 0.1, 0.1);
        const auto draw = [&] {
            GlCanvas& canvas = window_->begin_frame(clear);
            for (const Label& l : labels) {
                if (way != Way::FreshCacheInThePlace) {
                    canvas.draw_text(l.layout, l.at, l.style);
                    continue;
                }
                for (const auto& r : l.layout.drawn_runs(l.style, own))
                    canvas.draw_texture_rect(r.texture.texture, {l.at + r.offset, r.texture.size()}, r.texture.rect(),
                                             r.color);
            }
            window_->end_frame();
            return window_->screenshot();
        };
        const Image first = draw();
        const Image then = draw();  // drawn from the uploaded pages
        ASSERT_TRUE(then.rgba == first.rgba);
        TextRunCache old_runs;
        if (way == Way::CarryTheOldRuns) old_runs = std::move(window_->canvas().text_runs());
        window_.reset();
        ASSERT_TRUE(open_window(960, 540));
        if (way == Way::CarryTheOldRuns) window_->canvas().text_runs() = std::move(old_runs);
        if (way == Way::FreshCacheInThePlace) own = TextRunCache();
        const Image again = draw();
        ASSERT_EQ(again.width, first.width);
        EXPECT_TRUE(again.rgba == first.rgba) << "the labels draw as they did in the first window";
        EXPECT_EQ(log.count("cannot be read back"), 0u) << "no page of the old context was drawn";
        window_.reset();
    }
}

TEST_F(WindowTest, AFrameDrawnAheadOnARecordingCanvasHandsItsTextToTheWindowAndDrawsTheSame) {
    // As the game's start draws its first frame ahead while the window opens: the renderer draws
    // the screen into a canvas that only keeps what it is given, the window's canvas takes the
    // text runs rendered there, and the same renderer then draws the window's first frame.
    SceneTree tree;
    tree.set_context(context());
    const FontPtr font = Font::default_font(40);
    ASSERT_TRUE(font);
    auto screen = std::make_unique<Node2D>("Screen");
    const TexturePtr crate = fixture_png("crate.png");
    ASSERT_TRUE(crate);
    for (int i = 0; i < 3; ++i) {
        auto layout = std::make_shared<TextLayout>(font, "Hold the road " + std::to_string(i + 1));
        TextStyle style;
        style.color = Color(1.0, 0.9, 0.6);
        style.outline_px = i;  // plain, and two outlined runs drawn as one picture each
        style.outline_color = Color(0.2, 0.1, 0.05);
        screen->add_child<DrawHook>([layout, style, crate, i](Canvas& c) {
            c.draw_texture_rect(crate, {{80.0 + 300.0 * i, 600}, {200, 200}}, {}, Color::white());
            c.draw_text(*layout, {80, 100.0 + 150.0 * i}, style);
        });
    }
    tree.set_current_scene(std::move(screen));
    const Color clear(0.1, 0.2, 0.3);
    SceneRenderer ahead_renderer;
    RecordingCanvas ahead;
    ahead.begin_frame(DESIGN_SIZE, clear);
    ahead_renderer.draw(tree.root(), ahead);
    ahead.end_frame();
    ASSERT_GT(ahead.text_runs().size(), 0u);
    GlCanvas& canvas = window_->begin_frame(clear);
    canvas.text_runs() = std::move(ahead.text_runs());
    const std::size_t handed = canvas.text_runs().size();
    ahead_renderer.draw(tree.root(), canvas);
    window_->end_frame();
    EXPECT_EQ(canvas.text_runs().size(), handed) << "no run rendered again";
    const Image drawn_ahead = window_->screenshot();
    // The same screen drawn the usual way: a renderer that has drawn nothing starts the pages afresh.
    SceneRenderer fresh;
    fresh.draw(tree.root(), window_->begin_frame(clear));
    window_->end_frame();
    const Image drawn_now = window_->screenshot();
    ASSERT_EQ(drawn_ahead.width, drawn_now.width);
    ASSERT_EQ(drawn_ahead.height, drawn_now.height);
    EXPECT_TRUE(drawn_ahead.rgba == drawn_now.rgba)
        << "the frame drawn from the handed runs is the same, pixel for pixel";
    EXPECT_NE(at(drawn_now, 180, 700), clear) << "the pictures drew";
}

TEST_F(WindowTest, ScreenshotOfAnEmptyFrameIsTheClearColour) {
    window_->begin_frame(Color(0.2, 0.4, 0.6));
    window_->end_frame();
    const Image img = window_->screenshot();
    ASSERT_EQ(img.width, 960);
    const Color c = img.color_at(480, 270);
    EXPECT_NEAR(c.r, 0.2, 0.01);
    EXPECT_NEAR(c.g, 0.4, 0.01);
    EXPECT_NEAR(c.b, 0.6, 0.01);
}

TEST_F(WindowTest, LetterboxKeepsBlackBarsOutsideTheDesignSpace) {
    window_->set_size(960, 720);  // 4:3, taller than 16:9
    window_->set_fit_mode(FitMode::Letterbox);
    window_->begin_frame(Color(1, 1, 1));
    window_->end_frame();
    const Image img = window_->screenshot();
    ASSERT_EQ(img.height, 720);
    EXPECT_EQ(img.color_at(480, 10).r, 0.0) << "top bar";
    EXPECT_EQ(img.color_at(480, 710).r, 0.0) << "bottom bar";
    EXPECT_EQ(img.color_at(480, 360).r, 1.0) << "the design space";
}

// A shown window is drawn into directly, without the offscreen framebuffer: the frame must
// still read back whole, before and after it is presented, programs reading the frame
// behind them included.
class ShownWindowTest : public test_support::WindowFixture {
protected:
    ShownWindowTest() : WindowFixture(0, 0) {}
};

TEST_F(ShownWindowTest, TheFrameReadsBackBeforeAndAfterItIsPresented) {
    if (!open_window(960, 540, false)) GTEST_SKIP() << "no OpenGL 3.3 context";
    ASSERT_TRUE(window_->canvas().direct());
    auto invert = shaders_.material("resources/test_screen_invert");
    ASSERT_TRUE(invert->shader());
    window_->set_keep_presented_frame(true);
    for (int frame = 0; frame < 2; ++frame) {  // the second frame draws over a presented one
        GlCanvas& canvas = window_->begin_frame(Color(0, 0, 0));
        canvas.draw_rect({0, 0, 960, 1080}, Color(1, 0, 0));
        canvas.set_material(invert);
        canvas.draw_rect({480, 0, 1440, 1080}, Color::white());
        window_->end_frame();
        for (const char* when : {"before presenting", "after presenting"}) {
            const Image img = window_->screenshot();
            ASSERT_EQ(img.width, 960) << when;
            ASSERT_EQ(img.height, 540) << when;
            EXPECT_EQ(img.color_at(100, 270), Color(1, 0, 0, 1)) << when << ", untouched";
            EXPECT_EQ(img.color_at(360, 270), Color(0, 1, 1, 1)) << when << ", red inverted";
            EXPECT_EQ(img.color_at(800, 270), Color(1, 1, 1, 1)) << when << ", black inverted";
            if (std::string(when) == "before presenting") window_->present();
        }
    }
    // Without a kept copy a presented frame is gone: an empty picture and a failed save, never
    // a wrong one.
    window_->set_keep_presented_frame(false);
    window_->begin_frame(Color(0, 0, 1));
    window_->end_frame();
    EXPECT_EQ(window_->screenshot().color_at(100, 100), Color(0, 0, 1, 1));
    window_->present();
    EXPECT_TRUE(window_->screenshot().empty());
    test_support::TempDir tmp;
    log::Capture capture;
    EXPECT_FALSE(window_->save_screenshot(tmp.path() / "shot.png"));
    EXPECT_EQ(capture.count("could not save the screenshot"), 1u);
}

TEST_F(ShownWindowTest, ALongBatchGoesToTheDriverInPartsAndStillDrawsInOrder) {
    // 7,200 cells of 16 x 16, each its own opaque colour with a half-clear white drawn over
    // it (every seventh cover a polygon, plain triangles, so the parts' ends fall anywhere):
    // one state throughout, one long batch that goes to the driver in parts. A part drawn out
    // of order, twice or not at all leaves a cell its bare colour, half white or black. Three
    // frames, each presented before the next writes the buffers from the start again.
    if (!open_window(960, 540, false)) GTEST_SKIP() << "no OpenGL 3.3 context";
    window_->set_keep_presented_frame(true);
    constexpr int COLS = 120, ROWS = 60;
    const auto colour = [](int col, int row, int frame) {
        return Color(col / static_cast<double>(COLS - 1), row / static_cast<double>(ROWS - 1), 0.3 * frame);
    };
    for (int frame = 0; frame < 3; ++frame) {
        GlCanvas& canvas = window_->begin_frame(Color(0, 0, 0));
        for (int row = 0; row < ROWS; ++row)
            for (int col = 0; col < COLS; ++col) {
                const double x = col * 16.0, y = row * 16.0;
                canvas.draw_rect({x, y, 16, 16}, colour(col, row, frame));
                if ((row * COLS + col) % 7 == 0) {
                    const Vec2 pts[5] = {{x, y}, {x + 8, y}, {x + 16, y}, {x + 16, y + 16}, {x, y + 16}};
                    canvas.draw_colored_polygon(pts, Color(1, 1, 1, 0.5));
                } else {
                    canvas.draw_rect({x, y, 16, 16}, Color(1, 1, 1, 0.5));
                }
            }
        window_->end_frame();
        EXPECT_GT(canvas.draw_calls(), 1u) << "frame " << frame << ": drawn in parts";
        for (const char* when : {"before presenting", "after presenting"}) {
            const Image img = window_->screenshot();
            ASSERT_EQ(img.width, 960) << when;
            int wrong = 0;
            for (int row = 0; row < ROWS; ++row)
                for (int col = 0; col < COLS; ++col) {
                    const Color c = colour(col, row, frame);
                    const Color got = img.color_at(col * 8 + 4, row * 8 + 4);
                    const bool ok = std::abs(got.r - (0.5 + 0.5 * c.r)) < 0.01 &&
                                    std::abs(got.g - (0.5 + 0.5 * c.g)) < 0.01 &&
                                    std::abs(got.b - (0.5 + 0.5 * c.b)) < 0.01;
                    if (!ok && ++wrong <= 5)
                        ADD_FAILURE() << "frame " << frame << ", " << when << ": cell " << col << ", " << row;
                }
            EXPECT_EQ(wrong, 0) << "frame " << frame << ", " << when;
            if (std::string(when) == "before presenting") window_->present();
        }
    }
}

// Opening a window asks Mesa for its threaded dispatch only while the window is made: the
// user's own choice stands, and programs the game starts later do not inherit ours.
class WindowOpeningTest : public test_support::WindowFixture {
protected:
    static constexpr const char* OPTION = "mesa_glthread";
    WindowOpeningTest() : WindowFixture(0, 0) {
        if (const char* was = std::getenv(OPTION)) saved_ = was;
    }
    ~WindowOpeningTest() override {
        if (saved_)
            setenv(OPTION, saved_->c_str(), 1);
        else
            unsetenv(OPTION);
    }

private:
    std::optional<std::string> saved_;
};

TEST_F(WindowOpeningTest, LeavesTheThreadedDispatchSettingAsItWas) {
    for (const char* value : {static_cast<const char*>(nullptr), "false", "true", ""}) {
        if (value)
            setenv(OPTION, value, 1);
        else
            unsetenv(OPTION);
        const std::string what = value ? std::string("set to '") + value + "'" : "unset";
        if (!open_window(320, 180)) GTEST_SKIP() << "no OpenGL 3.3 context";
        const char* after = std::getenv(OPTION);
        if (value) {
            ASSERT_NE(after, nullptr) << what;
            EXPECT_STREQ(after, value) << what;
        } else {
            EXPECT_EQ(after, nullptr) << what;
        }
        // And the window draws and reads back.
        window_->begin_frame(Color(0, 1, 0));
        window_->end_frame();
        EXPECT_EQ(window_->screenshot().color_at(160, 90), Color(0, 1, 0, 1)) << what;
        window_.reset();
    }
}

}  // namespace

TEST_F(WindowTest, AFreedShaderGivesItsProgramBack) {
    // Battles and map visits load their shaders again each time: the programs built for the
    // last ones must not stay behind.
    GlCanvas& canvas = window_->canvas();
    const std::size_t before = canvas.program_count();
    for (int visit = 0; visit < 3; ++visit) {
        auto tint = std::make_shared<Material>(
            std::make_shared<Shader>("visit_tint", "void main() { frag_color = vec4(0.0, 0.5, 1.0, 1.0); }\n"));
        window_->begin_frame(Color(0, 0, 0));
        canvas.set_material(tint);
        canvas.draw_rect({0, 0, 960, 1080}, Color::white());
        canvas.set_material(nullptr);
        window_->end_frame();
        EXPECT_EQ(canvas.program_count(), before + 1);
        EXPECT_NEAR(window_->screenshot().color_at(200, 270).b, 1.0, 0.01) << "drawn with its program";
    }
    EXPECT_EQ(canvas.program_count(), before);
    // A shader that outlives its context has nothing to give back and touches nothing.
    auto survivor = std::make_shared<Shader>("survivor", "void main() { frag_color = vec4(1.0); }\n");
    survivor->gpu().id = 12345;
    survivor->gpu().generation = 0;
    survivor.reset();
    EXPECT_EQ(canvas.program_count(), before);
}

TEST_F(WindowTest, AFrameOfManyBatchesAndMoreVerticesThanOneIndexRangeDrawsEveryCell) {
    // 32,400 cells of 8 x 8, each its own colour: rectangles (four vertices each) with every
    // seventh cell a polygon (plain triangles) among them, the blend switching every 900
    // cells so the frame is many batches. Together far more vertices than 16-bit indices
    // reach and than the first vertex buffer holds; drawn twice, as the buffers start over
    // after a frame.
    GlCanvas& canvas = window_->canvas();
    constexpr int COLS = 240, ROWS = 135;
    const auto colour = [](int col, int row, int frame) {
        return Color(col / static_cast<double>(COLS - 1), row / static_cast<double>(ROWS - 1), frame ? 0.2 : 0.8);
    };
    for (int frame = 0; frame < 2; ++frame) {
        window_->begin_frame(Color(0, 0, 0));
        for (int row = 0; row < ROWS; ++row)
            for (int col = 0; col < COLS; ++col) {
                const int cell = row * COLS + col;
                // Drawn on black, the added colour is the colour itself.
                canvas.set_blend_mode(cell / 900 % 2 ? BlendMode::Add : BlendMode::Normal);
                const double x = col * 8.0, y = row * 8.0;
                if (cell % 7 == 0) {
                    const Vec2 pts[5] = {{x, y}, {x + 4, y}, {x + 8, y}, {x + 8, y + 8}, {x, y + 8}};
                    canvas.draw_colored_polygon(pts, colour(col, row, frame));
                } else {
                    canvas.draw_rect({x, y, 8, 8}, colour(col, row, frame));
                }
            }
        canvas.set_blend_mode(BlendMode::Normal);
        window_->end_frame();
        EXPECT_GT(canvas.draw_calls(), 30u);
        const Image img = window_->screenshot();
        ASSERT_EQ(img.width, 960);
        int wrong = 0;
        for (int row = 0; row < ROWS; ++row)
            for (int col = 0; col < COLS; ++col) {
                const Color want = colour(col, row, frame), got = at(img, col * 8.0 + 4.0, row * 8.0 + 4.0);
                const bool ok = std::abs(got.r - want.r) < 0.01 && std::abs(got.g - want.g) < 0.01 &&
                                std::abs(got.b - want.b) < 0.01;
                if (!ok && ++wrong <= 5) ADD_FAILURE() << "frame " << frame << ": cell " << col << ", " << row;
            }
        EXPECT_EQ(wrong, 0) << "frame " << frame;
    }
}

TEST_F(WindowTest, ABigOpaquePictureFromAFileDrawsAtSixteenBitsAndLooksTheSameOthersExactly) {
    // 1024 x 1024 gradients, their top-left 256 x 256 drawn texel for pixel. A picture read
    // from a file and opaque goes to the driver packed and dithered: each 4 x 4 patch keeps
    // the mean of its source. One with a translucent pixel, and one drawn here (no file), go
    // as they are.
    const auto gradient = [](std::uint8_t alpha) {
        Image img(1024, 1024);
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                std::uint8_t* p = img.pixel(x, y);
                p[0] = static_cast<std::uint8_t>(40 + x % 256 / 2);
                p[1] = static_cast<std::uint8_t>(30 + y % 256 / 2);
                p[2] = static_cast<std::uint8_t>(90 + (x + y) % 256 / 4);
                p[3] = 255;
            }
        img.pixel(1023, 1023)[3] = alpha;  // away from the part drawn
        return img;
    };
    const struct {
        const char* what;
        std::uint8_t corner_alpha;
        bool from_file;
        bool packed_ahead;  // as a worker that decoded it packs it
        bool packed;
    } cases[] = {{"opaque, from a file", 255, true, false, true},
                 {"opaque, packed ahead", 255, true, true, true},
                 {"one translucent pixel", 254, true, false, false},
                 {"drawn here", 255, false, false, false}};
    for (const auto& c : cases) {
        const Image source = gradient(c.corner_alpha);
        Image given = source;
        if (c.packed_ahead) given.rgb565 = pack_opaque_rgb565(source);
        const auto tex = std::make_shared<Texture>(std::move(given), c.what);
        if (c.from_file) tex->set_reload([&source] { return std::optional<Image>(source); });
        GlCanvas& canvas = window_->begin_frame(Color(0, 0, 0));
        canvas.draw_texture_rect(tex, {0, 0, 512, 512}, {0, 0, 256, 256});
        window_->end_frame();
        const Image img = window_->screenshot();
        double worst_mean = 0.0;
        int exact = 0, off_a_step = 0;
        for (int by = 0; by < 256; by += 4)
            for (int bx = 0; bx < 256; bx += 4) {
                double drawn[3] = {}, wanted[3] = {};
                for (int y = by; y < by + 4; ++y)
                    for (int x = bx; x < bx + 4; ++x)
                        for (int ch = 0; ch < 3; ++ch) {
                            const int d = img.pixel(x, y)[ch], w = source.pixel(x, y)[ch];
                            drawn[ch] += d / 16.0;
                            wanted[ch] += w / 16.0;
                            exact += d == w ? 1 : 0;
                            off_a_step += std::abs(d - w) > 9 ? 1 : 0;
                        }
                for (int ch = 0; ch < 3; ++ch) worst_mean = std::max(worst_mean, std::abs(drawn[ch] - wanted[ch]));
            }
        const int all = 256 * 256 * 3;
        EXPECT_EQ(off_a_step, 0) << c.what << ": no pixel is more than a step of 16-bit colour away";
        EXPECT_LE(worst_mean, 1.5) << c.what << ": every patch keeps its colour";
        if (c.from_file) {
            EXPECT_EQ(tex->pixel_bytes_held(), 0u) << c.what << ": held by the GPU alone";
        }
        if (c.packed)
            EXPECT_LT(exact, all / 2) << c.what << ": the picture went packed";
        else
            EXPECT_GE(exact, all * 99 / 100) << c.what << ": the picture went as it is";
    }
}
