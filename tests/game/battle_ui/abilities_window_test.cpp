// The abilities, the supplies drawer and the Nuclear Bomb drawn through the window backend
// over a small battle, driven by SDL's own pointer events at a HUD scale of 1.25. Set
// GLOAMRIDE_ABILITIES_SCREENSHOT_DIR to keep the pictures (the ones in docs/ are made so).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/scene_tree.h"
#include "engine/input/sdl_input.h"
#include "engine/render/font.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/font_text_measure.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/slot_containers.h"
#include "game/app/app_runner.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/basic_tower.h"
#include "game/battle_ui/aim_overlay.h"
#include "game/battle_ui/battle_items.h"
#include "game/battle_ui/item_blast.h"
#include "game/battle_ui/nuclear_blast.h"
#include "game/battle_ui/player_abilities.h"
#include "game/battle_ui/support/drawer_fixture.h"
#include "game/services/creature_library.h"
#include "game/services/profile_manager.h"
#include "game/services/shop_manager.h"
#include "game/support/showcase_caption.h"
#include "game/support/text_fit.h"
#include "support/temp_dir.h"
#include "support/window_fixture.h"
#include "tools/window_play/window_hands.h"

using engine::Color;
using engine::Vec2;

namespace {

// Stages a hand-built battle on a straight road in a real window: SetUp places three towers, five
// motionless enemies, the supplies drawer and the abilities, and the tests check the state and
// pixels that clicks and casts lead to. A click travels from SDL's queue through sdl_input into
// the tree, and pump then steps the tree by zero seconds and draws. Clicking therefore takes no
// game time, which moves on through settle, step with a real length, or the tree's own step. A
// control that has just appeared ignores presses, so a test settles between opening something and
// using it.
constexpr double HUD_SCALE = 1.25;

// Grass, the road and stone pads under the towers.
class Ground : public engine::Node2D {
public:
    // The low z index keeps the ground behind the towers, enemies and effects that share its
    // parent.
    explicit Ground(std::vector<Vec2> pads) : engine::Node2D("Ground"), pads_(std::move(pads)) { set_z_index(-10); }
    void draw(engine::Canvas& canvas) override {
        canvas.draw_rect({-400, -800, 2800, 1800}, Color::hex(0x3c4a2c));
        canvas.draw_rect({-400, -48, 2800, 96}, Color::hex(0x8c7f62));
        // The two edge strips lie inside the lane, from -48 to -43 and from 43 to 48, so the line
        // the enemies follow at y 0 stays clear.
        canvas.draw_rect({-400, -48, 2800, 5}, Color::hex(0x6f6348));
        canvas.draw_rect({-400, 43, 2800, 5}, Color::hex(0x6f6348));
        for (Vec2 p : pads_) {
            canvas.draw_circle(p, 38, Color::hex(0x6b6258));
            canvas.draw_rect({p + Vec2{-16, -70}, {32, 70}}, Color::hex(0x5a4a3a));
            // Painted last so that it covers the top of the shaft: the cap spans 84 to 66 above
            // the pad's point and the shaft starts at 70, an overlap of 4.
            canvas.draw_rect({p + Vec2{-22, -84}, {44, 18}}, Color::hex(0x7a6a52));
        }
    }

private:
    std::vector<Vec2> pads_;
};

class AbilitiesWindowTest : public test_support::WindowFixture {
protected:
    void SetUp() override {
        test_support::WindowFixture::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be tested again
        // here before anything touches the window.
        if (IsSkipped()) return;
        battle = std::make_unique<battle_test::Battle>();
        engine::SceneTree& tree = battle->tree;
        tree.set_context(context());
        gui = &game::add_input_stages(tree, {1920, 1080});
        // Laid out in the fonts the window draws with.
        gui->set_text_measure(&fonts);
        engine::Node2D& world = *battle->scene;
        // World y 0 lands at y 560 on screen, so a world point such as (860, 0) is looked for in a
        // screenshot around (860, 560).
        world.set_position({0, 560});
        engine::Curve2D& road = *battle->road->curve();
        // The road the fixture came with is dropped. The new one starts at x -100, so an enemy at
        // progress p stands at x = p - 100.
        road.clear_points();
        road.add_point({-100, 0});
        road.add_point({2020, 0});
        // These points repeat the pads list further down, where the plots are placed; change both
        // together or the towers stand beside their stone.
        world.add_child<Ground>(std::vector<Vec2>{{420, -150}, {560, 150}, {1240, -150}});
        auto& canvas = world.add_child<engine::CanvasLayer>(10, "HudCanvas");
        // Set before HudScale is built from the settings, so the scale is in place when the drawer
        // and the aim are added beneath it.
        settings.hud_scale = HUD_SCALE;
        hud = &canvas.add_child<game::HudScale>(settings);
        shop = &tree.root().add_child<game::ShopManager>(profiles, dir, game::ShopFeatures{});
        services.shop = shop;
        game::StageSettings stage;
        stage.level_number = 11;
        model = std::make_unique<game::Battle>(std::move(stage));
        // The battle's blasts drawn as the stage screen draws them.
        model->supply_blast.connect([this](Vec2 at, double, Color tint) {
            // The signal carries no supply name, so the tint decides it: BOMB_BLAST is recorded as
            // dynamite and any other tint as area_freeze.
            uses.emplace_back(tint == game::Battle::BOMB_BLAST ? "dynamite" : "area_freeze", at);
            auto& flash = battle->scene->add_child<game::battle_ui::ItemBlast>();
            flash.set_position(at);
            if (tint != game::Battle::BOMB_BLAST) flash.tint = game::battle_ui::ItemBlast::FREEZE_TINT;
        });
        const std::vector<Vec2> pads{{420, -150}, {560, 150}, {1240, -150}};
        battle_test::lay_small_field(*model, world, battle->road, services, static_cast<int>(pads.size()));
        // Stopped because the tests step the tree through many seconds, and a timer firing in
        // between would change the battle under them.
        model->field().auto_timer->stop();
        for (std::size_t i = 0; i < pads.size(); ++i) {
            game::TowerPlot* plot = model->plot_nodes()[i].get();
            plot->set_position(pads[i]);
            // Each plot gets the price of the first tower option just before it is built on, so
            // three builds succeed without relying on the starting purse.
            model->add_gold(model->tower_options().front().cost);
            ASSERT_EQ(model->build_tower(plot, 0), game::BuildResult::Built);
        }
        // A wave in progress, with only the enemies placed here on the road.
        ASSERT_TRUE(model->start_wave_now());
        model->field().spawn_timer->stop();
        // The stock is written straight into the shop's state, with no purchase. Three pieces let
        // the pointer test see the count fall to 2 after one drop.
        shop->state.owned["dynamite"] = 3;
        shop->state.owned["nuclear_bomb"] = 1;
        shop->state.owned["emergency_health"] = 1;
        items = &hud->add_child<game::battle_ui::BattleItems>(settings, shop);
        items->setup(*model, hooks());
        abilities = &world.add_child<game::battle_ui::PlayerAbilities>(settings);
        game::AbilityLoadout loadout;
        loadout.ids = {"rallying_cry", "vine_snare", "banana_barrage"};
        for (const auto& id : loadout.ids) loadout.ranks[id] = 3;
        abilities->setup(*model, hooks(), loadout);
        // 720, 820 and 900 crowd around the places where the barrage is cast, 300 is where the
        // snare is laid, and 1500 is where the mark and the dynamite go.
        for (double along : {300.0, 720.0, 820.0, 900.0, 1500.0}) spawn(along);
        // Runs the tree and draws once without advancing time, before a test asks where a control
        // stands.
        step(0.0);
    }

    // Puts one enemy at world x `along` and returns it. The new enemy is read from the back of the
    // model's list, so nothing else may be spawned between the two calls.
    game::BasicEnemy& spawn(double along) {
        model->spawn_reinforcements("", 1, along + 100.0 + game::Battle::REINFORCEMENT_SPACING_PX, battle->road);
        auto& e = *static_cast<game::BasicEnemy*>(model->enemies().back());
        // With no speed it stays at the point a test aims at, and the large health lets it outlast
        // tower fire and the abilities.
        e.speed = 0.0;
        e.max_health = e.current_health = 5000.0;
        // Sets the progress outright, whatever offset the spawn applied. For 300 it is 400, which
        // on a road starting at x -100 is x 300.
        e.path_follow->set_progress_px(along + 100.0);
        e.apply_appearance(battle->library->frame_sets().load("assets/characters/mob_pack/bandit_raider.json", true));
        return e;
    }

    // Reads hud when called, so it is usable only once SetUp has created the HUD.
    game::DrawerHooks hooks() { return {.world = battle->scene, .hud = hud}; }

    // The HUD point of a world point, in window pixels.
    Vec2 on_screen(Vec2 world_point) const { return game::screen_transform(*battle->scene).xform(world_point); }
    // The centre is taken in the control's own units and then scaled: at 1.25 a control 80 units
    // wide covers 100 pixels, and its centre lies 50 pixels from its edge, not 40.
    Vec2 centre_of(const engine::Control& c) const { return game::HudScale::to_screen_point(c, c.size() / 2.0); }

    // Pushes SDL pointer events and feeds what SDL hands back through the game's input path.
    void sdl_motion(Vec2 at) {
        window_play::push_motion(at);
        pump();
    }
    // The motion is pumped first so the tree knows where the pointer is before the press. Press
    // and release then go in as one batch, with no time between them.
    void sdl_click(Vec2 at, Uint8 button = SDL_BUTTON_LEFT) {
        sdl_motion(at);
        for (const bool down : {true, false}) window_play::push_button(at, down, button);
        pump();
    }
    void pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            std::vector<std::unique_ptr<engine::InputEvent>> out;
            // One SDL event may yield several engine events or none, so a fresh list is filled for
            // each and its items are handed over to the tree in order.
            sdl_input.translate(e, out);
            for (auto& ev : out) battle->tree.push_input(std::move(ev));
        }
        // One zero-length step after the queue is empty lets the tree react and redraws the
        // window, but runs down no timer or animation.
        step(0.0);
    }

    // What was just opened stands on screen long enough to take a press, as it does by the
    // time a player's hand gets to it.
    void settle() {
        // 18 frames of 1/60 make 0.3 seconds. Nothing is drawn here; the next step or pump brings
        // the window up to date.
        for (int i = 0; i < 18; ++i) battle->tree.step(1.0 / 60);
    }
    // The tree moves first and is drawn afterwards, so a screenshot taken after this call shows
    // the state the step produced.
    void step(double dt) {
        battle->tree.step(dt);
        engine::GlCanvas& canvas = window_->begin_frame(Color::black());
        renderer.draw(battle->tree.root(), canvas);
        window_->end_frame();
    }
    // Saves the frame that step drew last and draws nothing itself, so anything just added needs a
    // step before it shows. The save to a temporary folder is checked on every run, even when no
    // folder is named for keeping pictures.
    void keep(const std::string& name) {
        test_support::TempDir out;
        ASSERT_TRUE(window_->save_screenshot(out.path() / name));
        if (const char* kept = std::getenv("GLOAMRIDE_ABILITIES_SCREENSHOT_DIR"))
            window_->save_screenshot(std::filesystem::path(kept) / name);
    }
    void caption(const std::string& text) {
        // Loaded with the first caption and reused by later ones.
        if (!heading) heading = engine::Font::from_content(content_, "assets/fonts/heading", 30);
        auto& c = battle->scene->add_child<test_support::Caption>(heading, text);
        // In world coordinates: with the world 560 down, y -540 comes out 20 pixels below the top
        // of the screen.
        c.set_position({960, -540});
        c.set_z_index(200);
        captions.emplace_back(&c);
    }
    void clear_captions() {
        // A reference tests false once its node is gone, so a caption freed in some other way is
        // passed over.
        for (auto& c : captions)
            if (c) c->queue_free();
        captions.clear();
    }

    // Before the battle, whose interface measures with it until the end.
    const engine::FontTextMeasure fonts;
    std::unique_ptr<battle_test::Battle> battle;
    // The plain pointers in this fixture own nothing: they point at nodes held by the battle's
    // tree, and stay null when SetUp leaves early on a skip.
    engine::Gui* gui = nullptr;
    game::MemoryUiSettings settings;
    game::HudScale* hud = nullptr;
    std::vector<std::string> log;
    ability_test::ShopServices services{log};
    std::unique_ptr<game::Battle> model;
    // The area supplies the battle set off, by supply, at their world points.
    std::vector<std::pair<std::string, Vec2>> uses;
    test_support::TempDir temp;
    // Members are built in declaration order, and each of these needs the one before: the folder,
    // the user directory inside it, then the profiles.
    engine::UserDir dir{temp.path()};
    game::ProfileManager profiles{dir};
    game::ShopManager* shop = nullptr;
    game::battle_ui::BattleItems* items = nullptr;
    game::battle_ui::PlayerAbilities* abilities = nullptr;
    engine::SdlInput sdl_input;
    engine::SceneRenderer renderer;
    engine::FontPtr heading;
    std::vector<engine::NodeRef<test_support::Caption>> captions;
};

TEST_F(AbilitiesWindowTest, CastsAnAbilityAndDropsAnAreaSupplyThroughThePointer) {
    ASSERT_NEAR(game::HudScale::factor_of(*hud), HUD_SCALE, 1e-9);
    sdl_click(centre_of(*abilities->menu_toggle()));
    ASSERT_TRUE(abilities->ability_menu()->visible());
    step(0.016);
    // A fast second click lands on the cast button the drawer has just brought up: nothing is
    // chosen; nor does a click drop anything the moment the aim comes up.
    sdl_click(centre_of(*abilities->cast_button("banana_barrage")));
    EXPECT_FALSE(abilities->overlay()->visible());
    settle();
    sdl_click(centre_of(*abilities->cast_button("banana_barrage")));
    ASSERT_TRUE(abilities->overlay()->visible());
    EXPECT_FALSE(abilities->ability_menu()->visible());
    // This press comes before any time has passed under the aim, so it must neither cast nor close
    // the overlay.
    sdl_click(on_screen({800, 60}));
    EXPECT_TRUE(abilities->overlay()->visible());
    EXPECT_TRUE(abilities->volleys.empty());
    settle();
    sdl_motion(on_screen({800, 60}));
    EXPECT_TRUE(abilities->has_target);
    EXPECT_EQ(abilities->target_at, Vec2(800, 0)) << "the ring snaps onto the road";
    sdl_click(on_screen({800, 60}));
    EXPECT_FALSE(abilities->overlay()->visible());
    ASSERT_EQ(abilities->volleys.size(), 3u);
    // The volley goes to the snapped point on the road, not to the (800, 60) that was pressed.
    EXPECT_EQ(abilities->volleys[0].at, Vec2(800, 0));

    sdl_click(centre_of(*items->toggle_button()));
    ASSERT_TRUE(items->drawer_open());
    step(0.016);
    // The same for a supply: pressed as the list unfolds, then dropped the moment its aim is up.
    sdl_click(centre_of(*items->button("dynamite")));
    EXPECT_FALSE(items->targeting());
    settle();
    sdl_click(centre_of(*items->button("dynamite")));
    ASSERT_TRUE(items->targeting());
    // Off the road's line on purpose: a supply isn't snapped as the barrage is, so y -20 has to
    // survive to the blast.
    sdl_click(on_screen({1500, -20}));
    EXPECT_TRUE(items->targeting());
    EXPECT_TRUE(uses.empty());
    settle();
    sdl_motion(on_screen({1500, -20}));
    step(0.016);
    // Every supply's lines inside their button, measured in the fonts they are drawn in.
    std::vector<std::string> overruns;
    test_support::collect_overruns(*items->supply_panel(), "en", overruns, &fonts);
    for (const std::string& o : overruns) ADD_FAILURE() << o;
    sdl_click(on_screen({1500, -20}));
    EXPECT_FALSE(items->targeting());
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].first, "dynamite");
    // The point went to window pixels and back, so it is compared within one unit, not exactly.
    EXPECT_NEAR(uses[0].second.x, 1500, 1.0);
    EXPECT_NEAR(uses[0].second.y, -20, 1.0);
    EXPECT_EQ(shop->owned_count("dynamite"), 2);
    EXPECT_EQ(items->message()->text(), "Area Bomb used!");
}

TEST_F(AbilitiesWindowTest, EachAbilityInFlightWithMotionAndStill) {
    for (bool motion : {true, false}) {
        settings.motion = motion;
        // Replacing the whole map lets the second pass cast again at once, and drops whatever the
        // first pass stored for marked_prey and last_stand.
        abilities->ledger().cooldowns = {{"rallying_cry", 0}, {"vine_snare", 0}, {"banana_barrage", 0}};
        abilities->loadout = {"rallying_cry", "vine_snare", "banana_barrage", "marked_prey", "last_stand"};
        abilities->ranks["marked_prey"] = 3;
        abilities->ranks["last_stand"] = 3;
        abilities->ledger().shield_used = false;
        ASSERT_TRUE(abilities->cast("rallying_cry", {480, 0}));
        ASSERT_TRUE(abilities->cast("vine_snare", {300, 0}));
        ASSERT_TRUE(abilities->cast("marked_prey", {1500, 0}));
        ASSERT_TRUE(abilities->cast("last_stand", {}));
        for (int i = 0; i < 12; ++i) step(1.0 / 60);
        ASSERT_TRUE(abilities->cast("banana_barrage", {860, 0}));
        for (int i = 0; i < 30; ++i) step(1.0 / 60);  // the first volley has landed, the second falls
        caption(motion ? "The five abilities in flight" : "The five abilities, still form (motion effects off)");
        // The caption was added after the last drawn frame, so one more step is needed before the
        // picture is kept.
        step(1.0 / 60);
        keep(motion ? "abilities_motion.png" : "abilities_still.png");
        const engine::Image img = window_->screenshot();
        // The barrage's bananas are the most saturated yellow on the field.
        int yellow = 0;
        // A 400 by 400 patch that contains the barrage's target at (860, 560) on screen; more than
        // 100 of its 160,000 pixels must be yellow.
        for (int y = 300; y < 700; ++y)
            for (int x = 700; x < 1100; ++x) {
                const Color c = img.color_at(x, y);
                yellow += c.r > 0.75 && c.g > 0.6 && c.b < 0.35;
            }
        EXPECT_GT(yellow, 100) << "motion " << motion;
        clear_captions();
        // Ten seconds of game time without drawing, so the second pass starts with no effects left
        // over from the first.
        for (int i = 0; i < 600; ++i) battle->tree.step(1.0 / 60);  // every effect runs out
        EXPECT_TRUE(abilities->rallies.empty());
        EXPECT_TRUE(abilities->patches.empty());
        EXPECT_EQ(abilities->shield_fx(), nullptr);
    }
}

TEST_F(AbilitiesWindowTest, NuclearBombSequenceFrames) {
    auto* hud_canvas = dynamic_cast<engine::CanvasLayer*>(hud->parent());
    auto made = std::make_unique<game::battle_ui::NuclearBlast>();
    made->interface_layer = hud_canvas;
    // Taken before the pointer is moved away; the node itself stays at the same address when the
    // tree takes it over.
    auto& blast = *made;
    battle->scene->add_child_node(std::move(made));
    // Turns false when the blast frees itself, which is what ends the last loop; a plain reference
    // couldn't tell.
    engine::NodeRef<game::battle_ui::NuclearBlast> ref = &blast;
    int damage = 0;
    blast.damage_due.connect([&] { ++damage; });
    double now = 0.0;
    int frame = 1;
    // Seconds since the blast began. `now` carries over between pictures, so the second leg runs
    // for about 1.5 seconds, not 2.4.
    for (double at : {0.9, 2.4, 5.6}) {
        while (now < at) {
            step(1.0 / 30);
            now += 1.0 / 30;
        }
        EXPECT_FALSE(hud_canvas->visible());
        keep("nuclear_bomb_" + std::to_string(frame++) + ".png");
    }
    // Due exactly once: a second signal by 5.6 seconds would fail here as surely as none.
    EXPECT_EQ(damage, 1);
    const engine::Image img = window_->screenshot();
    EXPECT_LT(img.color_at(960, 20).luminance(), 0.1) << "the letterbox bar";
    while (ref) step(1.0 / 30);
    EXPECT_TRUE(hud_canvas->visible());
}

}  // namespace
