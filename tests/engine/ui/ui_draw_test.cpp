// The interface drawn for real: one panel with every control, in its states, and a
// right-to-left Arabic row, rendered in a hidden window under Xvfb and checked by pixels.
// A headless check of the style boxes' drawing comes first.
#include "engine/ui/ui_draw.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/io/content.h"
#include "engine/render/recording_canvas.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/texture_cache.h"
#include "engine/render/window.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/font_text_measure.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/option_button.h"
#include "engine/ui/popup.h"
#include "engine/ui/range.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/slot_containers.h"
#include "engine/ui/tab_container.h"
#include "game/kit/default_theme.h"
#include "support/temp_dir.h"
#include "support/window_fixture.h"

namespace engine {
namespace {

Rect2 bounds_of(const RecordingCanvas& c) {
    Rect2 b = c.records().front().command.bounds;
    for (const auto& r : c.records()) b = b.merge(r.command.bounds);
    return b;
}

TEST(UiDrawTest, FlatBoxKeepsFillBorderAndShadowWhereTheyBelong) {
    StyleBoxFlat box;
    box.bg_color = {0.5, 0.3, 0.2, 1};
    box.set_border_width_all(2);
    box.set_corner_radius_all(100);  // far more than the box allows: clamped, never crossing
    box.anti_aliased = false;
    RecordingCanvas canvas;
    box.draw(canvas, {10, 10, 100, 40});
    ASSERT_EQ(canvas.records().size(), 2u) << "fill and rim";
    EXPECT_EQ(canvas.records()[0].command.kind, DrawKind::Polygon);
    const Rect2 fill = canvas.records()[0].command.bounds;
    EXPECT_NEAR(fill.position.x, 12, 1e-6);
    EXPECT_NEAR(fill.end().y, 48, 1e-6);
    EXPECT_EQ(bounds_of(canvas), (Rect2{10, 10, 100, 40}));

    // The shadow and the expand margin reach outside the rectangle; nothing else does.
    canvas.clear();
    box.shadow_size = 6;
    box.shadow_offset = {0, 4};
    box.expand_margin = {3, 3, 3, 3};
    box.draw(canvas, {10, 10, 100, 40});
    const Rect2 all = bounds_of(canvas);
    EXPECT_NEAR(all.position.y, 10 - 3 - 6 + 4, 1e-6);
    EXPECT_NEAR(all.end().y, 50 + 3 + 6 + 4, 1e-6);
    EXPECT_EQ(canvas.records().back().command.bounds, (Rect2{7, 7, 106, 46})) << "the rim is drawn last";

    // Square corners with a border: the fill still covers the inside.
    canvas.clear();
    StyleBoxFlat square;
    square.bg_color = {0.2, 0.2, 0.2, 1};
    square.set_border_width_all(2);
    square.anti_aliased = false;
    square.draw(canvas, {0, 0, 80, 30});
    ASSERT_EQ(canvas.records().size(), 2u) << "fill and rim";
    EXPECT_EQ(canvas.records()[0].command.bounds, (Rect2{2, 2, 76, 26}));
    EXPECT_EQ(canvas.records()[0].command.vertices.size(), 6u) << "two triangles fill the inside";

    // Nothing at all for a box with no room.
    canvas.clear();
    box.draw(canvas, {0, 0, -20, 10});
    EXPECT_TRUE(canvas.records().empty());
}

// ---- the screenshot ---------------------------------------------------------------------

// Pictures come from the content and cache of the tree a control is drawn in: two trees on
// different contents each show their own picture under one path, a tree without them none.
TEST(UiDrawTest, PicturesComeThroughTheTreeTheyAreDrawnIn) {
    const std::string fixtures = std::string(GLOAMRIDE_SOURCE_DIR) + "/tests/fixtures/render/";
    test_support::TempDir dir;
    struct Side {
        const char* folder;
        const char* picture;
        double width_px;
    };
    const Side sides[] = {{"a", "crate.png", 32}, {"b", "painted.png", 16}};
    std::vector<std::unique_ptr<Content>> contents;
    std::vector<std::unique_ptr<TextureCache>> caches;
    for (const Side& side : sides) {
        std::filesystem::create_directories(dir.path() / side.folder / "art");
        std::filesystem::copy_file(fixtures + side.picture, dir.path() / side.folder / "art" / "pic.png");
        contents.push_back(std::make_unique<Content>(dir.path() / side.folder, std::filesystem::path{}));
        caches.push_back(std::make_unique<TextureCache>(*contents.back()));
    }
    // The widths of the pictures one tree draws: a texture rect and a textured panel.
    const auto drawn_widths = [](const RuntimeContext& context) {
        SceneTree tree;
        tree.set_context(context);
        auto& picture = tree.root().add_child<TextureRect>("Picture");
        picture.set_texture("art/pic", {});
        picture.set_size({40, 40});
        auto& panel = tree.root().add_child<Panel>("Panel");
        auto box = std::make_shared<StyleBoxTexture>();
        box->texture_path = "art/pic";
        panel.add_theme_stylebox_override("panel", box);
        panel.set_size({40, 40});
        RecordingCanvas canvas;
        SceneRenderer().draw(tree.root(), canvas);
        std::vector<int> widths;
        for (const auto& r : canvas.records())
            if (r.command.texture) widths.push_back(r.command.texture->width());
        return widths;
    };
    for (std::size_t i = 0; i < 2; ++i) {
        const std::vector<int> widths = drawn_widths({contents[i].get(), nullptr, caches[i].get(), nullptr});
        ASSERT_GE(widths.size(), 2u) << sides[i].folder << ": the texture rect and the panel's texture box";
        for (int w : widths) EXPECT_EQ(w, sides[i].width_px) << sides[i].folder;
    }
    EXPECT_TRUE(drawn_widths({}).empty()) << "a tree without a picture cache draws no pictures";

    // A texture rect with a material draws its picture through it, and nothing after it does.
    SceneTree tree;
    tree.set_context({contents[0].get(), nullptr, caches[0].get(), nullptr});
    auto& shaded = tree.root().add_child<TextureRect>("Shaded");
    shaded.set_texture("art/pic", {});
    shaded.set_size({40, 40});
    auto material = std::make_shared<Material>();
    shaded.set_material(material);
    tree.root().add_child<ColorRect>(Color{1, 0, 0, 1}).set_size({10, 10});
    RecordingCanvas canvas;
    SceneRenderer().draw(tree.root(), canvas);
    ASSERT_EQ(canvas.records().size(), 2u);
    EXPECT_EQ(canvas.records()[0].command.material, material);
    EXPECT_EQ(canvas.records()[1].command.material, nullptr);
}

class UiDrawWindowTest : public test_support::WindowFixture {};

// Brightness as the eye weighs it.
double luma(const Color& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

TEST_F(UiDrawWindowTest, EveryControlInItsStatesAndARightToLeftRow) {
    SceneTree tree;
    Gui& gui = tree.root().add_child<Gui>();
    gui.set_viewport_size(DESIGN_SIZE);
    // The colours checked below are the game's look, which the game installs on its Gui.
    gui.set_theme(game::default_theme());
    const FontTextMeasure measure;
    gui.set_text_measure(&measure);

    auto& backdrop = tree.root().add_child<GradientRect>(true, Color{0.16, 0.11, 0.08, 1}, Color{0.05, 0.03, 0.02, 1});
    backdrop.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    auto& centre = tree.root().add_child<CenterContainer>();
    centre.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    auto& panel = centre.add_child<PanelContainer>("Showcase");
    auto& margin = panel.add_child<MarginContainer>();
    margin.set_margin_all(18);
    auto& column = margin.add_child<VBoxContainer>();
    column.add_theme_constant_override("separation", 18);
    column.set_custom_minimum_size({1280, 0});

    auto& title = column.add_child<Label>("Tarnwick Outfitters");
    title.set_theme_type_variation("HeadingLabel");
    title.set_horizontal_alignment(HAlign::Center);
    column.add_child<HSeparator>();

    auto row = [&](const char* name) -> HBoxContainer& {
        auto& r = column.add_child<HBoxContainer>(name);
        r.add_theme_constant_override("separation", 16);
        return r;
    };
    auto& buttons = row("Buttons");
    auto& normal = buttons.add_child<Button>("Normal");
    auto& hover = buttons.add_child<Button>("Hover");
    hover.set_tooltip_text("Hovered: lighter planks\nand a brighter rim");
    auto& pressed = buttons.add_child<Button>("Pressed");
    pressed.set_toggle_mode(true);
    pressed.set_pressed(true);
    auto& focused = buttons.add_child<Button>("Focused");
    auto& disabled = buttons.add_child<Button>("Disabled");
    disabled.set_disabled(true);
    for (Button* b : {&normal, &hover, &pressed, &focused, &disabled}) b->set_custom_minimum_size({200, 52});

    auto& toggles = row("Toggles");
    toggles.add_child<CheckBox>("Sound");
    toggles.add_child<CheckBox>("Music").set_pressed(true);
    auto& check_off = toggles.add_child<CheckBox>("Voices");
    check_off.set_pressed(true);
    check_off.set_disabled(true);
    toggles.add_child<CheckButton>("Auto wave");
    toggles.add_child<CheckButton>("Fullscreen").set_pressed(true);
    toggles.add_child<VSeparator>();
    auto& swatch = toggles.add_child<ColorRect>(Color{0.83, 0.71, 0.48, 1});
    swatch.set_custom_minimum_size({40, 40});

    auto& inputs = row("Inputs");
    auto& option = inputs.add_child<OptionButton>();
    for (const char* d : {"Easy", "Normal", "Hard", "Insanity"}) option.add_item(d);
    option.select(1);
    auto& name = inputs.add_child<LineEdit>();
    name.set_text("Ayla Thornwood");
    name.set_custom_minimum_size({280, 0});
    auto& empty = inputs.add_child<LineEdit>();
    empty.set_placeholder("Profile name");
    empty.set_custom_minimum_size({240, 0});
    auto& spin = inputs.add_child<SpinBox>();
    spin.set_prefix("x");
    spin.set_value(3);
    spin.set_custom_minimum_size({120, 0});

    auto& values = row("Values");
    auto& slider = values.add_child<HSlider>();
    slider.set_value(65);
    slider.set_tick_count(5);
    slider.set_custom_minimum_size({320, 32});
    auto& bar = values.add_child<ProgressBar>();
    bar.set_value(42);
    bar.set_show_percentage(true);
    bar.set_custom_minimum_size({320, 28});
    bar.set_v_size_flags(size_flags::SHRINK_CENTER);
    auto& dial = values.add_child<TextureProgressBar>();
    dial.set_fill_mode(FillMode::Clockwise);
    dial.set_texture_size({48, 48});
    dial.set_value(70);

    auto& tabs = column.add_child<TabContainer>();
    auto& lore = tabs.add_child<RichText>(
        "[b]Frost Tower[/b] slows [i]every[/i] foe it strikes. [color=#edcc8b]Upgrade[/color] it at the "
        "[url=forge]forge[/url].\n[ul]Range 180[/ul]\n[ul][s]Burns[/s] [u]Chills[/u][/ul]",
        "Lore");
    lore.set_custom_minimum_size({0, 120});
    tabs.add_child<Control>("Stats");

    // The Arabic row reads from the right: its first child sits at the right end.
    auto& arabic = row("Arabic");
    arabic.set_layout_direction(LayoutDirection::Rtl);
    auto& greeting = arabic.add_child<Label>("مرحبا بك في تارنويك");
    greeting.add_theme_font_size_override("font_size", 26);
    greeting.set_h_size_flags(size_flags::EXPAND_FILL);
    arabic.add_child<Button>("ابدأ المعركة");
    arabic.add_child<CheckBox>("الصوت").set_pressed(true);

    tree.step(0.0);
    focused.grab_focus();
    gui.handle(GuiEvent::motion(hover.global_rect().center() + Vec2{-60, 0}));
    tree.step(0.6);  // the tooltip comes up
    ASSERT_TRUE(gui.tooltip_visible());

    SceneRenderer renderer;
    const auto frame = [&] {
        GlCanvas& canvas = window_->begin_frame(Color::black());
        renderer.draw(tree.root(), canvas);
        window_->end_frame();
    };
    frame();
    test_support::TempDir dir;
    const auto shot = dir.path() / "controls.png";
    ASSERT_TRUE(window_->save_screenshot(shot));
    if (const char* keep = std::getenv("GLOAMRIDE_UI_SCREENSHOT_OUT")) window_->save_screenshot(keep);
    const Image img = window_->screenshot();
    ASSERT_EQ(img.width, 1920);
    const auto at = [&](Vec2 p) { return img.color_at(static_cast<int>(p.x), static_cast<int>(p.y)); };
    // A spot on a button's face: inside, away from the caption, below the top bevel.
    const auto face = [&](const Control& c) { return at(c.global_position() + Vec2{12, c.size().y * 0.5}); };

    // Warm materials by default: leather behind, wood planks with gold trim.
    const Color leather = at(panel.global_position() + Vec2{30, panel.size().y - 30});
    EXPECT_GT(leather.r, leather.b + 0.03) << "the panel is warm, not grey";
    const Color plank = face(normal);
    EXPECT_GT(plank.r, plank.b + 0.1);
    const Color rim = at(normal.global_position() + Vec2{normal.size().x / 2, 1});
    EXPECT_GT(rim.r, 0.6) << "gold trim";
    EXPECT_GT(rim.g, rim.b + 0.15);

    // States: hover lighter, pressed darker, disabled faded, focus ringed in gold.
    EXPECT_GT(luma(face(hover)), luma(plank) + 0.02);
    EXPECT_LT(luma(face(pressed)), luma(plank) - 0.02);
    const Color off = face(disabled);
    EXPECT_LT(off.r - off.b, plank.r - plank.b) << "disabled loses its colour";
    const Color ring = at(focused.global_position() + Vec2{focused.size().x / 2, -2});
    EXPECT_GT(ring.r, 0.75);
    EXPECT_GT(ring.g, 0.6);
    EXPECT_LT(luma(at(normal.global_position() + Vec2{normal.size().x / 2, -2})), luma(ring) - 0.3)
        << "only the focused button has the ring";

    // Captions are drawn: light pixels in the middle of a button.
    const auto light_pixels = [&](const Rect2& r) {
        int n = 0;
        for (int y = static_cast<int>(r.position.y); y < static_cast<int>(r.end().y); ++y)
            for (int x = static_cast<int>(r.position.x); x < static_cast<int>(r.end().x); ++x)
                n += luma(img.color_at(x, y)) > 0.7 ? 1 : 0;
        return n;
    };
    EXPECT_GT(light_pixels(normal.global_rect()), 60);

    // The Arabic row: the label is on the right, the button left of it, and the
    // shaped text sits at the label's right end.
    const Rect2 g = greeting.global_rect();
    EXPECT_GT(g.position.x, arabic.get_node_as<Button>("Button")->global_rect().end().x - 1);
    EXPECT_GT(light_pixels({g.end().x - 120, g.position.y, 120, g.size.y}), 40);
    EXPECT_EQ(light_pixels({g.position.x, g.position.y, 120, g.size.y}), 0);

    // The tooltip: a dark box near the pointer with two lines of text.
    const PanelContainer& tip = gui.tooltip_panel();
    EXPECT_LT(luma(at(tip.global_position() + Vec2{3, tip.size().y / 2})), 0.12);
    EXPECT_GT(light_pixels(tip.global_rect()), 80);

    // A confirmation dialog dims everything behind it.
    auto& dialog = tree.root().add_child<ConfirmationDialog>();
    dialog.set_title("Reset profile?");
    dialog.set_text("All progress in this slot will be lost. This cannot be undone.");
    dialog.popup_centered();
    EXPECT_FALSE(gui.tooltip_visible()) << "a modal layer puts the tooltip away";
    tree.step(0.0);
    frame();
    if (const char* keep = std::getenv("GLOAMRIDE_UI_SCREENSHOT_DIALOG_OUT")) window_->save_screenshot(keep);
    const Image dimmed = window_->screenshot();
    EXPECT_LT(luma(dimmed.color_at(20, 20)), luma(img.color_at(20, 20)) * 0.7 + 1e-3);
    const Rect2 ok = dialog.ok_button().global_rect();
    EXPECT_GT(luma(dimmed.color_at(static_cast<int>(ok.position.x + 10), static_cast<int>(ok.center().y))),
              luma(dimmed.color_at(20, 20)));
}

}  // namespace
}  // namespace engine
