// The interface kit on screen: every button kind in its states, a tip card pointing at
// a control and the Field Guide, drawn in a real window (run under xvfb-run).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/io/content.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/font_text_measure.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/slot_containers.h"
#include "game/kit/battle_hud_style.h"
#include "game/kit/default_theme.h"
#include "game/kit/desktop_hotkeys.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/tutorial_manager.h"
#include "game/kit/ui_settings.h"
#include "game/services/profile_manager.h"
#include "game/support/screen_doubles.h"
#include "support/temp_dir.h"
#include "support/window_fixture.h"

using namespace game;
using engine::Color;
using engine::Vec2;

namespace {

// Brightness as the eye weighs it. The weights add up to 1, so the result stays in the range of
// the channels: white gives 1 and pure green 0.587.
double luma(const Color& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

class StyleKitsWindowTest : public test_support::WindowFixture {};

// Adds a named horizontal row to the column, which owns it; the reference lets the caller fill it.
engine::HBoxContainer& row(engine::Node& column, const char* name, int gap = 18) {
    auto& r = column.add_child<engine::HBoxContainer>(name);
    r.add_theme_constant_override("separation", gap);
    return r;
}

// Builds every control first, puts each into its state, draws a single frame and then samples
// pixels. Most checks compare one sampled colour with another instead of with a stored picture, so
// what they hold is the relation between states, such as a hovered plank being lighter than a
// plain one.
TEST_F(StyleKitsWindowTest, ButtonKindsTipCardAndFieldGuide) {
    test_support::TempDir temp;
    engine::UserDir user(temp.path());
    engine::SceneTree tree;
    tree.set_context(context());
    engine::Gui& gui = tree.root().add_child<engine::Gui>();
    gui.set_theme(default_theme());  // as the game dresses its interface
    gui.set_viewport_size(engine::DESIGN_SIZE);
    const engine::FontTextMeasure measure;
    gui.set_text_measure(&measure);
    MemoryUiSettings settings;
    // The guide pinned near the right edge, where the player left it.
    settings.set_panel_layout("field_guide", {{"ax", 1}, {"ay", 0}, {"x", 24.0}, {"y", 40.0}});
    engine::Content content;
    auto& profiles = tree.root().add_child<ProfileManager>(user);
    auto& tips = tree.root().add_child<TutorialManager>(profiles, user, settings);
    // The store is attached and the content handed over before load_game, so the loading finds
    // both in place.
    profiles.attach_store(ProfileManager::StoreSlot::Tutorial, tips);
    tips.force_enabled = true;
    tips.set_content(&content);
    tips.load_game();

    auto battle_owner = std::make_unique<test_support::FakeBattle>();
    battle_owner->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    auto& screen = dynamic_cast<test_support::FakeBattle&>(tree.set_current_scene(std::move(battle_owner)));
    screen.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    // Neither this screen nor the backdrop below takes the mouse, so the motion event sent later
    // is left for the plank under the pointer.
    screen.set_mouse_filter(engine::MouseFilter::Ignore);

    auto& dusk = screen.add_child<engine::GradientRect>(true, Color::hex(0x3a2a2e), Color::hex(0x120c0a));
    dusk.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    dusk.set_mouse_filter(engine::MouseFilter::Ignore);

    auto& panel = screen.add_child<engine::PanelContainer>("Kit");
    auto leather = field_guide_style::box(Color::hex(0x2b2018), Color::hex(0x806341), 3, 14);
    leather->set_content_margin_all(24);
    leather->shadow_color = {0, 0, 0, 0.55};
    leather->shadow_size = 16;
    panel.add_theme_stylebox_override("panel", leather);
    panel.set_position({24, 40});
    auto& column = panel.add_child<engine::VBoxContainer>("Column");
    column.add_theme_constant_override("separation", 14);

    auto& title = column.add_child<engine::Label>("The Quartermaster's Hall", "Title");
    fantasy_ui::heading(title, 52);
    auto& menu = row(column, "Menu");
    engine::Button* menu_buttons[5];
    const char* menu_names[5] = {"Continue", "Settings", "Shop", "Skills", "Locked"};
    for (int i = 0; i < 5; ++i) {
        menu_buttons[i] = &menu.add_child<engine::Button>(menu_names[i]);
        field_guide_style::button(*menu_buttons[i], 24);
        menu_buttons[i]->set_custom_minimum_size({140, 54});
    }
    // Toggle mode is set before the pressed state, so the button stays down instead of counting as
    // held for a moment. The five buttons end up as two plain, one on, one with the focus and one
    // disabled.
    menu_buttons[2]->set_toggle_mode(true);
    menu_buttons[2]->set_pressed(true);
    menu_buttons[3]->set_focus_mode(engine::FocusMode::All);
    menu_buttons[4]->set_disabled(true);

    auto& planks = row(column, "Planks");
    // The plain plank is the yardstick: the hovered, lit and disabled ones are later compared with
    // its colour.
    auto& march = planks.add_child<engine::Button>("March");
    field_guide_style::plank_button(march, 28);
    auto& hover = planks.add_child<engine::Button>("Camp");
    field_guide_style::plank_button(hover, 28);
    auto& lit = planks.add_child<engine::Button>("Auto");
    field_guide_style::plank_button(lit, 28, true);
    lit.set_toggle_mode(true);
    lit.set_pressed(true);
    auto& dead = planks.add_child<engine::Button>("Sealed");
    field_guide_style::plank_button(dead, 28);
    dead.set_disabled(true);
    // All four share one minimum size, which keeps the sampled point at a like place on each face.
    for (engine::Button* b : {&march, &hover, &lit, &dead}) b->set_custom_minimum_size({180, 64});

    const char* skin_text[6] = {"Read the Tale", "Equip", "Diamonds", "Royal Decree", "Ledger", "1,250"};
    auto& skins_a = row(column, "SkinsA");
    auto& skins_b = row(column, "SkinsB");
    for (int i = 0; i < 6; ++i) {
        auto& b = (i < 3 ? skins_a : skins_b).add_child<engine::Button>(skin_text[i]);
        // Skins are taken by position, so the list has to hold at least six. Indexes 0 to 2 go in
        // the first row and 3 to 5 in the second.
        field_guide_style::art_button(b, field_guide_style::art_skins()[static_cast<std::size_t>(i)].id, 26);
        b.set_custom_minimum_size({i == 1 ? 200.0 : 250.0, 64});
    }

    auto& tabs = row(column, "Difficulty", 6);
    for (const char* id : {"easy", "normal", "hard", "insanity"}) {
        std::string label = id;
        // Raises the first letter by plain character arithmetic, "easy" to "Easy", which works
        // because each id starts with a lower-case letter.
        label[0] = static_cast<char>(label[0] - 'a' + 'A');
        auto& b = tabs.add_child<engine::Button>(label);
        field_guide_style::art_button(b, "ledger", 20, true);
        b.set_toggle_mode(true);
        // True for one id alone, so a single difficulty tab is lit.
        b.set_pressed(std::string(id) == "normal");
        field_guide_style::difficulty_icon(b, content, id);
        // Read back after the skin and the icon have been applied, so the width they left is kept
        // and the height alone is set.
        b.set_custom_minimum_size({b.custom_minimum_size().x, 64});
    }

    auto& iron = row(column, "Iron");
    auto& speed = iron.add_child<engine::Button>("2x  Speed");
    battle_hud_style::button(speed, 26);
    auto& autowave = iron.add_child<engine::Button>("AUTO");
    battle_hud_style::button(autowave, 26, true);
    autowave.set_toggle_mode(true);
    autowave.set_pressed(true);
    auto& sold = iron.add_child<engine::Button>("Sell");
    battle_hud_style::button(sold, 26);
    sold.set_disabled(true);
    for (engine::Button* b : {&speed, &autowave, &sold}) b->set_custom_minimum_size({150, 60});
    auto& plate = iron.add_child<engine::PanelContainer>("Plate");
    plate.add_theme_stylebox_override("panel", battle_hud_style::panel());
    auto& wave = plate.add_child<engine::Label>("Wave 03 / 12");
    fantasy_ui::heading(wave, 30);
    auto& help = iron.add_child<engine::TextureButton>("Help");
    help.texture_normal = "assets/buttons/help";
    help.set_texture_size({64, 64});
    // Keeps the help button at its own height in the middle of the row instead of stretching it
    // with the row.
    help.set_v_size_flags(engine::size_flags::SHRINK_CENTER);

    auto& hotkeys = screen.add_child<DesktopHotkeys>(settings);
    // The first frame readies the tree and gives the controls their rectangles. The help panel and
    // the focus come after it, and a second frame takes those in before the pointer is placed from
    // a real rectangle.
    tree.step(1.0 / 60);
    hotkeys.toggle_help();
    menu_buttons[3]->grab_focus();
    tree.step(1.0 / 60);
    // 20 below the centre is still on the plank, which is at least 64 high and so reaches 32 or
    // more below it.
    gui.handle(engine::GuiEvent::motion(hover.global_rect().center() + Vec2{0, 20}));

    TipOptions advice;
    advice.title = "Scout's Advice";
    // The sides are given in order, and the placement check further down expects the first, below
    // the button.
    advice.side = {"below", "right"};
    advice.width = 460;
    advice.portrait = "assets/buttons/help";
    ASSERT_NE(tips.tip("battle_break", TipTarget::control(speed),
                       "Press [b]F[/b] or this lever to hurry the battle along: the second speed doubles every "
                       "march, arrow and countdown.",
                       advice),
              nullptr);
    for (int i = 0; i < 30; ++i) tree.step(1.0 / 60);  // the card has popped in and settled

    engine::SceneRenderer renderer;
    engine::GlCanvas& canvas = window_->begin_frame(Color::black());
    renderer.draw(tree.root(), canvas);
    window_->end_frame();
    test_support::TempDir out;
    ASSERT_TRUE(window_->save_screenshot(out.path() / "kit.png"));
    // The screenshot above goes into a temporary directory and vanishes with it; setting this
    // variable keeps a copy at the path it names.
    if (const char* keep = std::getenv("GLOAMRIDE_KIT_SCREENSHOT_OUT")) window_->save_screenshot(keep);
    const engine::Image img = window_->screenshot();
    // Besides showing that the picture was read, this ties one interface unit to one pixel across,
    // so control positions can serve directly as pixel coordinates.
    ASSERT_EQ(img.width, 1920);
    const auto at = [&](Vec2 p) { return img.color_at(static_cast<int>(p.x), static_cast<int>(p.y)); };
    const auto face = [&](const engine::Control& c) {
        // A quarter across and 72 percent down: on a plank of 180 by 64 that is about 45 across
        // and 46 down, off the centre where the text is.
        return at(c.global_position() + Vec2{c.size().x * 0.25, c.size().y * 0.72});
    };

    // Wood is warm; a hovered plank is lighter, a toggle that is on lit, a disabled one faded.
    const Color wood = face(march);
    EXPECT_GT(wood.r, wood.b + 0.15);
    EXPECT_GT(luma(face(hover)), luma(wood) + 0.02);
    EXPECT_GT(luma(face(lit)), luma(wood) + 0.02);
    // Red minus blue stands for warmth here. The faded plank must have lost some of it, whatever
    // its brightness.
    EXPECT_LT(face(dead).r - face(dead).b, wood.r - wood.b);
    // Iron is grey, not brown; its lit toggle is warmer than the plain face.
    const Color plain_iron = face(speed);
    EXPECT_LT(std::abs(plain_iron.r - plain_iron.b), 0.08);
    EXPECT_GT(face(autowave).r - face(autowave).b, plain_iron.r - plain_iron.b);

    // The tip card: dark leather below the lever, with the gold ring around it.
    TipCallout* card = screen.find<TipCallout>("TipCallout");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->placement().side, TipSide::Below);
    const engine::Rect2 card_box(card->card()->position(), card->card()->size());
    EXPECT_GT(card_box.position.y, speed.global_rect().end().y);
    // Samples 12 in from the left and 12 up from the bottom, past the card's edge and near its
    // corner.
    EXPECT_LT(luma(at(card_box.position + Vec2{12, card_box.size.y - 12})), 0.12);
    // Taken 8 below the button's lower edge at mid-width, in the gap between button and card where
    // the ring passes.
    const Color ring = at({speed.global_rect().center().x, speed.global_rect().end().y + 8});
    EXPECT_GT(ring.r, 0.55);
    EXPECT_GT(ring.r, ring.b + 0.2);

    // The Field Guide stands where it was pinned, on its dark face.
    const engine::Rect2 guide = hotkeys.help_panel()->global_rect();
    EXPECT_LT(panel.global_rect().end().x, guide.position.x) << "the guide leaves the kit in view";
    EXPECT_NEAR(guide.end().x, 1920 - 24, 1.0);
    EXPECT_NEAR(guide.position.y, 40, 1.0);
    const Color guide_face = at(guide.position + Vec2{12, guide.size.y / 2});
    // 0x21 is 33 of 255, about 0.129. The tolerance of 0.03 allows between seven and eight steps
    // of 255 either way, enough for slight shading or rounding.
    EXPECT_NEAR(guide_face.r, 0x21 / 255.0, 0.03);
    EXPECT_NEAR(guide_face.b, 0x18 / 255.0, 0.03);
}

// Measures the drawn pixels, not the text metrics, so an offset that the measuring and the drawing
// share would still show. Labels and flat buttons are both tried, because each places its text by
// its own code.
TEST_F(StyleKitsWindowTest, ACentredHeadingsInkIsCentredWithinTwoPixels) {
    engine::SceneTree tree;
    tree.set_context(context());
    engine::Gui& gui = tree.root().add_child<engine::Gui>();
    gui.set_theme(default_theme());
    gui.set_viewport_size(engine::DESIGN_SIZE);
    const engine::FontTextMeasure measure;
    gui.set_text_measure(&measure);
    auto& screen = tree.set_current_scene(std::make_unique<engine::Control>("Screen"));
    // Rows start 110 apart and the controls are 100 high, which leaves 10 clear between them, so
    // ink from one row is not counted in the next. Every control is centred on x = 200 + 600 =
    // 800.
    constexpr double LEFT = 200, WIDTH = 1200, ROW = 110;
    struct Row {
        const char* text;
        int size;
        bool button;
    };
    const Row rows[] = {{"SETTINGS", 48, false},
                        {"ACHIEVEMENTS", 36, false},
                        {"Choose your language", 56, false},
                        {"PLAY", 72, true},
                        {"PRIVACY", 30, true}};
    std::vector<const engine::Control*> placed;
    double y = 40;
    for (const Row& r : rows) {
        engine::Control* c = nullptr;
        if (r.button) {
            // As the title's PLAY and plaques: the heading serif on a button, its box left out here.
            auto& b = screen.add_child<engine::Button>(r.text);
            b.set_flat(true);
            b.add_theme_font_override("font", std::string(fantasy_ui::HEADING));
            b.add_theme_font_size_override("font_size", r.size);
            b.add_theme_color_override("font_color", fantasy_ui::GOLD);
            c = &b;
        } else {
            auto& l = screen.add_child<engine::Label>(r.text);
            fantasy_ui::heading(l, r.size);
            l.set_horizontal_alignment(engine::HAlign::Center);
            c = &l;
        }
        c->set_rect({LEFT, y, WIDTH, ROW - 10});
        // Filled in the order of rows, so one index later finds both the control and its text.
        placed.push_back(c);
        y += ROW;
    }
    tree.step(1.0 / 60.0);
    engine::SceneRenderer renderer;
    renderer.draw(tree.root(), window_->begin_frame(Color::black()));
    window_->end_frame();
    const engine::Image shot = window_->screenshot();
    ASSERT_GT(shot.width, 0);
    if (const char* keep = std::getenv("GLOAMRIDE_CENTRED_HEADINGS_OUT")) engine::save_png(shot, keep);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(rows[i].text);
        const engine::Rect2 r = placed[i]->global_rect();
        // -1 means no ink found yet; a row that drew nothing keeps it and stops at the assertion
        // below instead of giving a meaningless centre.
        int first = -1, last = -1;
        for (int py = int(r.position.y); py < int(r.end().y); ++py)
            for (int px = int(r.position.x); px < int(r.end().x); ++px) {
                const std::uint8_t* p = shot.pixel(px, py);
                // Gold ink, not the near-black shadow.
                if (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2] > 90) {
                    // Takes the leftmost column over all the lines of pixels, while last keeps the
                    // rightmost, so the pair spans the whole word and not a single line of it.
                    first = first < 0 ? px : std::min(first, px);
                    last = std::max(last, px);
                }
            }
        ASSERT_GE(first, 0) << "the text drew";
        // The 1 is there because a pixel covers a whole unit: ink in columns 700 to 899 reaches
        // from 700 to 900, and (700 + 899 + 1) / 2 is exactly 800.
        EXPECT_NEAR((first + last + 1) / 2.0, r.center().x, 2.0) << "ink from " << first << " to " << last;
    }
}

}  // namespace
