/*
 * Plays the game through its own window and input, and measures it between battles. run builds a
 * SoakGame, which owns the window, the tree and the services, and takes it through the first
 * screens with reach_the_map. For each battle, play_battle opens a stage and lets InputPolicy
 * click and press keys until it ends, then figures_at_map records the state back at the map. Frame
 * times and the memory peak gather in shared counters that are emptied when read, so the places
 * where they are taken decide which stretch each figure covers. After the last battle reopen_map
 * gives a fresh map to compare with, and judge decides the exit code.
 */
#include "tools/campaign_soak/soak_run.h"

#include <SDL.h>
#include <fmt/format.h>
#include <malloc.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <system_error>
#include <utility>

#include "engine/audio/audio_server.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/scene_tree.h"
#include "engine/io/command_line.h"
#include "engine/io/content.h"
#include "engine/io/os_services.h"
#include "engine/io/process_memory.h"
#include "engine/io/user_dir.h"
#include "engine/render/font.h"
#include "engine/render/frame_stats.h"
#include "engine/render/gl_canvas.h"
#include "engine/render/shader_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/render/view_fit.h"
#include "engine/render/window.h"
#include "engine/ui/button.h"
#include "engine/ui/font_text_measure.h"
#include "engine/ui/gui.h"
#include "game/app/app_runner.h"
#include "game/app/runtime_setup.h"
#include "game/battle/basic_tower.h"
#include "game/battle/stage_dialogue.h"
#include "game/battle_ui/defeat_screen.h"
#include "game/battle_ui/level_victory.h"
#include "game/battle_ui/tower_stats_panel.h"
#include "game/camp/campfire_button.h"
#include "game/camp/campfire_screen.h"
#include "game/camp/home_base.h"
#include "game/camp/zone_navigation.h"
#include "game/front/cave_intro.h"
#include "game/front/defender_transition.h"
#include "game/front/front_screens.h"
#include "game/front/language_welcome.h"
#include "game/front/profile_card.h"
#include "game/front/profile_select.h"
#include "game/front/title_screen.h"
#include "game/kit/tip_callout.h"
#include "game/kit/tutorial_manager.h"
#include "game/services/services.h"
#include "game/stage/stage_screen.h"
#include "tools/battle_bot/battle_bot.h"
#include "tools/battle_bot/bot_session.h"
#include "tools/campaign_soak/soak_figures.h"
#include "tools/window_play/window_hands.h"

namespace campaign_soak {

// The defaults are written out here as plain text, so a changed default in SoakOptions needs the
// same change here.
const char* const USAGE =
    "usage: campaign_soak [--battles N] [--no-draw] [--max-trend-mb MB] [--shots DIR] [--verbose]\n"
    "  --battles N        battles to play from the camp map, stage after stage (default 10)\n"
    "  --no-draw          play without drawing the frames (quicker; frame times then leave out drawing)\n"
    "  --max-trend-mb     resident memory allowed to climb a battle from the second return to the map on (4)\n"
    "  --shots DIR        keep a picture of the map at each return and of each battle's end\n";

// Stops at the first bad argument, leaving its reason in why and returning nothing. Help does not
// end the parsing, so an unknown argument after --help is still an error.
std::optional<SoakOptions> parse_options(const std::vector<std::string>& args, std::string& why) {
    SoakOptions out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value it returns, so the loop does not read that value as an option of
        // its own. It gives null when the option is the last argument.
        auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--no-draw") {
            out.draw = false;
        } else if (a == "--verbose") {
            out.verbose = true;
        } else if (a == "--battles" || a == "--max-trend-mb" || a == "--shots") {
            const std::string* v = value();
            if (!v) {
                why = a + " needs a value";
                return std::nullopt;
            }
            // The folder is taken as it stands and must skip the number parsing below.
            if (a == "--shots") {
                out.shots = *v;
                continue;
            }
            char* end = nullptr;
            const double n = std::strtod(v->c_str(), &end);
            // Refuses text with no number, text with something after the number, such as 5x, and
            // values out of range. The lower bound is written as a negated comparison so that nan,
            // for which every comparison is false, is refused too.
            if (end == v->c_str() || *end != '\0' || !(n >= (a == "--battles" ? 1.0 : 0.0)) ||
                n > (a == "--battles" ? 1000.0 : 1e6)) {
                why = fmt::format("'{}' is not a fitting value for {}", *v, a);
                return std::nullopt;
            }
            if (a == "--battles")
                out.battles = static_cast<int>(n);
            else
                out.max_trend_mb = n;
        } else {
            why = fmt::format("unknown argument '{}'", a);
            return std::nullopt;
        }
    }
    return out;
}

namespace {

using engine::Vec2;
using window_play::WindowHands;

// A battle at double speed lasts some minutes; past this many frames it never ends.
constexpr int BATTLE_FRAME_LIMIT = 60 * 60 * 40;
// Frames between two looks at the field, as a player glances at it.
constexpr int LOOK_EVERY = 20;

// The game as run_app builds it, in a shown window, on a user folder of its own.
class SoakGame {
public:
    explicit SoakGame(const SoakOptions& options)
        : options_(options), home_(battle_bot::make_temp_user_folder("gloamride-soak")) {}
    // Takes things down by hand, users before what they use: the hands drive the window and the
    // tree, the services were built on the tree, and the window goes last. The text measure is
    // detached while gui_ still points to a live object. It also runs after a failed start, when
    // some of these are still null.
    ~SoakGame() {
        hands_.reset();
        if (gui_) gui_->set_text_measure(nullptr);
        services_.reset();
        tree_.reset();
        window_.reset();
        // Passing an error code keeps a folder that cannot be deleted from throwing out of the
        // destructor.
        std::error_code ec;
        if (!home_.empty()) std::filesystem::remove_all(home_, ec);
    }

    // Builds the game step by step and stops with a reason in why at the first step that fails.
    // The other methods dereference the tree, the services and the hands, so they may be called
    // only after this has returned true.
    bool start(std::string& why) {
        if (home_.empty()) {
            why = "could not make a temporary user folder";
            return false;
        }
        engine::keep_large_blocks_apart();  // as the game program does at its start
        if (!engine::Window::start_video()) {
            why = fmt::format("no video: {}", SDL_GetError());
            return false;
        }
        engine::WindowSettings settings;
        settings.title = "Gloamride soak";
        settings.width = 1920;
        settings.height = 1080;
        // Without waiting for the display's refresh, the frame times show the work of a frame
        // rather than the screen's rhythm.
        settings.vsync = engine::VsyncMode::Off;
        window_ = engine::Window::open(settings);
        if (!window_) {
            why = "could not open an OpenGL 3.3 window";
            return false;
        }
        tree_ = std::make_unique<engine::SceneTree>();
        // The tree is given pointers to members of this object. They stay valid for the tree's
        // whole life because the destructor frees the tree before any member is destroyed.
        tree_->set_context({&content_, &audio_, &textures_, &shaders_});
        tree_->process_frame.connect([this](double) { audio_.update(); });
        engine::give_back_memory_after_scene_changes(*tree_);  // as the game program does
        // Every frame's resident memory, for the peaks of each battle and map visit.
        tree_->process_frame.connect([this](double) { peak_mb_ = std::max(peak_mb_, resident_mb()); });
        os_ = std::make_unique<engine::SystemOsServices>(engine::CommandLine{});
        game::Platform platform{*os_, content_};
        platform.audio = &audio_;
        platform.has_display = true;
        services_ = std::make_unique<game::Services>(*tree_, engine::UserDir(home_), platform);
        gui_ = &game::add_input_stages(*tree_, engine::DESIGN_SIZE);
        gui_->set_text_measure(&fonts_);
        game::declare_shader_globals(window_->canvas().globals());
        // Hangs under the root, not under the current scene, so it survives scene changes. It
        // therefore stands among the outside paths at each return, once each time, which judge
        // accepts.
        stats_ = &tree_->root().add_child<engine::FrameStats>();
        // An empty scene stands in until reach_the_map opens the first real screen.
        tree_->set_current_scene(std::make_unique<engine::Node>("Boot"));
        hands_ = std::make_unique<WindowHands>(*window_, *tree_);
        hands_->set_draw_every_frame(options_.draw);
        return true;
    }

    engine::SceneTree& tree() { return *tree_; }
    game::Services& services() { return *services_; }
    WindowHands& hands() { return *hands_; }

    // Runs frames until the current scene is a T, or gives null after max_frames. The check comes
    // before the frame, so a screen that already stands is returned without running one, and the
    // check after the loop catches a change made by the very last frame.
    template <class T>
    T* wait_for(int max_frames = 900) {
        for (int i = 0; i < max_frames; ++i) {
            if (auto* screen = dynamic_cast<T*>(tree_->current_scene())) return screen;
            hands_->frames(1);
        }
        return dynamic_cast<T*>(tree_->current_scene());
    }

    // Clicks the "Got it" of every tip card on screen, as a player closes them.
    void close_tips() {
        // Closing one card may bring up another, so the tree is searched afresh each time. The
        // limit of eight ends the loop even if a card does not go away when clicked.
        for (int guard = 0; guard < 8; ++guard) {
            engine::Button* got_it = nullptr;
            find_tip(tree_->root(), got_it);
            if (!got_it) return;
            hands_->frames(20);  // the card pops in before its button takes a click
            hands_->click(WindowHands::centre_of(*got_it));
            hands_->frames(20);
        }
    }

    void shot(const std::string& name) {
        // Without --shots the folder is empty and no picture is taken. A failed write is logged
        // and the run goes on.
        if (options_.shots.empty()) return;
        if (!hands_->screenshot(options_.shots / name)) spdlog::warn("campaign_soak: could not write {}", name);
    }

    static double resident_mb() {
        // Reads as 0 when the resident size cannot be had, so the figures go on without it.
        return static_cast<double>(engine::FrameStats::read_resident_bytes().value_or(0)) / (1024.0 * 1024.0);
    }
    // The highest resident memory of a frame since the last call.
    double take_peak_mb() { return std::exchange(peak_mb_, 0.0); }

    // What holds the memory right now.
    static Holdings holdings() {
        Holdings h;
        engine::Texture::for_each_live([&h](const engine::Texture& t) {
            // Four bytes a pixel are counted whether or not the pixels are still in memory; the
            // two flags tell where a copy is. The width is widened first so that the product is
            // not computed in int.
            h.add_picture(t.name(), static_cast<std::uint64_t>(t.width()) * t.height() * 4, t.pixel_bytes_held() > 0,
                          t.gpu().id != 0);
        });
        const engine::FontTally fonts = engine::font_tally();
        h.font_faces = fonts.faces;
        h.font_files_mb = static_cast<double>(fonts.file_bytes + fonts.packed_bytes) / (1024.0 * 1024.0);
        h.sounds_decoded_mb = static_cast<double>(engine::AudioStream::live_decoded_bytes()) / (1024.0 * 1024.0);
        h.sounds_encoded_mb = static_cast<double>(engine::AudioStream::live_encoded_bytes()) / (1024.0 * 1024.0);
        const struct mallinfo2 heap = mallinfo2();
        // Blocks the allocator maps on their own are not part of uordblks, so hblkhd is added to
        // get everything handed out. The heap figure in figures_at_map uses the same sum, which
        // keeps the two comparable.
        h.heap_used_mb = static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
        h.heap_free_mb = static_cast<double>(heap.fordblks) / (1024.0 * 1024.0);
        // Where the file cannot be opened, resident stays empty and the printed line leaves out
        // the part by kind.
        if (std::ifstream smaps("/proc/self/smaps"); smaps)
            h.resident = resident_by_kind(std::string(std::istreambuf_iterator<char>(smaps), {}));
        return h;
    }
    void print_holdings(const std::string& when) {
        std::puts(holdings_line(when, resident_mb(), holdings()).c_str());
        // Output to a file or pipe is buffered, so flushing lets a long run be followed and keeps
        // its lines if it is stopped.
        std::fflush(stdout);
    }

    // Fills in what can be read at the map itself. The stage, both peaks and the frame times are
    // left at their defaults for run to add. The current scene must be set, since its nodes are
    // counted.
    MapReturn figures_at_map(int battle, const std::string& outcome) {
        // Settle: the map's pop-ins, the last battle's nodes freed, a memory sample taken.
        hands_->frames(60);
        MapReturn r;
        r.battle = battle;
        r.outcome = outcome;
        r.resident_mb = resident_mb();
        const struct mallinfo2 heap = mallinfo2();
        r.heap_mb = static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
        r.nodes = count_nodes(tree_->root());
        // A cross-check of two independent counts. A difference is only logged, and the figure
        // from walking the tree is the one kept.
        if (r.nodes != stats_->node_count())
            spdlog::warn("campaign_soak: the frame statistics count {} nodes, the tree holds {}", stats_->node_count(),
                         r.nodes);
        r.scene_nodes = count_nodes(*tree_->current_scene());
        // Leaves out the root itself, so the list is one shorter than nodes minus scene_nodes.
        outside_paths(tree_->root(), *tree_->current_scene(), r.outside_paths);
        return r;
    }

private:
    // Searches depth first in child order and stops at the first card that is visible and has a
    // visible button. A null out means nothing found yet, so the caller must pass it in as null.
    static void find_tip(engine::Node& node, engine::Button*& out) {
        for (const auto& child : node.children()) {
            if (out) return;
            if (auto* tip = dynamic_cast<game::TipCallout*>(child.get()); tip && tip->is_visible_in_tree()) {
                if (engine::Button* b = tip->got_it_button(); b && b->is_visible_in_tree()) {
                    out = b;
                    return;
                }
            }
            find_tip(*child, out);
        }
    }
    static void outside_paths(const engine::Node& node, const engine::Node& scene, std::vector<std::string>& out) {
        for (const auto& child : node.children()) {
            // Skips the scene with everything below it, since the map's own nodes may differ
            // between visits and are counted apart.
            if (child.get() == &scene) continue;
            out.push_back(child->path());
            outside_paths(*child, scene, out);
        }
    }
    static std::size_t count_nodes(const engine::Node& node) {
        std::size_t n = 1;
        for (const auto& child : node.children()) n += count_nodes(*child);
        return n;
    }

    // A reference, so the options passed in must outlive the game.
    const SoakOptions& options_;
    std::filesystem::path home_;
    // Must be declared before the two caches, which take it in their initialisers; members are
    // built in the order of declaration.
    engine::Content content_;
    engine::TextureCache textures_{content_};
    engine::ShaderCache shaders_{content_};
    engine::AudioServer audio_{game::bus_layout()};
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::SceneTree> tree_;
    std::unique_ptr<engine::SystemOsServices> os_;
    std::unique_ptr<game::Services> services_;
    engine::FontTextMeasure fonts_;
    // This and stats_ are borrowed pointers, not owned; the frame statistics node belongs to the
    // tree and dies with it.
    engine::Gui* gui_ = nullptr;
    engine::FrameStats* stats_ = nullptr;
    std::unique_ptr<WindowHands> hands_;
    // Raised on every processed frame by the handler connected in start, and set back to 0 by
    // take_peak_mb. Each reading covers the frames since the one before.
    double peak_mb_ = 0.0;
};

// From the first start to the camp map, as a new player goes; false with the step that failed.
bool reach_the_map(SoakGame& game, std::string& why) {
    WindowHands& hands = game.hands();
    if (!game::open_first_screen(game.services().screens())) {
        why = "the first screen did not open";
        return false;
    }
    // Each step from here on waits for the screen the previous click should open, so a failure
    // names the first screen that did not come.
    auto* welcome = game.wait_for<game::LanguageWelcome>();
    if (!welcome) {
        why = "no language welcome";
        return false;
    }
    hands.frames(10);
    hands.click(WindowHands::centre_of(*welcome->language_button("en")));
    hands.click(WindowHands::centre_of(*welcome->continue_button()));
    auto* title = game.wait_for<game::TitleScreen>();
    if (!title) {
        why = "no title screen";
        return false;
    }
    // The intro is handled only if the title screen holds one; otherwise the play button is
    // clicked straight away after the pause.
    if (auto* intro = title->find<game::CaveIntro>(game::CaveIntro::NAME, false)) {
        hands.frames(30);
        hands.click(WindowHands::centre_of(*intro->skip_button()));
    }
    hands.frames(60);
    hands.click(WindowHands::centre_of(*title->play_button()));
    auto* select = game.wait_for<game::ProfileSelect>();
    if (!select) {
        why = "no profile selection";
        return false;
    }
    hands.frames(10);
    hands.click(WindowHands::centre_of(select->card(1).play_button()));
    if (!game.wait_for<game::DefenderTransition>()) {
        why = "no arrival";
        return false;
    }
    hands.frames(30);
    // The middle of the 1920 by 1080 window. The wait after it is given 1200 frames instead of the
    // usual 900.
    hands.click({960, 540});
    if (!game.wait_for<game::HomeBase>(1200)) {
        why = "the arrival did not lead to the camp map";
        return false;
    }
    hands.frames(30);
    // An open tip card is closed here so that the first battle starts from a clear map.
    game.close_tips();
    return true;
}

// The bot's policy through a player's input: what to build or raise, chosen as the bot
// chooses, done with clicks and keys.
class InputPolicy {
public:
    // The tower to build is chosen once and kept for the whole battle. If there is no useful
    // option, build declines on each look and only raising towers and calling waves remain.
    InputPolicy(SoakGame& game, game::StageScreen& level) : game_(game), level_(level) {
        option_ = battle_bot::BattleBot::cheapest_useful_option(level);
    }

    // Does at most one thing per look, in a fixed order: close tips, build, raise, call the next
    // wave. Each action runs frames of its own, so the following look sees its result.
    void look() {
        WindowHands& hands = game_.hands();
        if (!game_.services().tutorials().active_id().empty()) {
            game_.close_tips();
            return;
        }
        if (build() || upgrade()) return;
        // The next wave is called only when no wave is running, no enemy is alive and the level
        // accepts the call.
        if (!level_.battle().state().wave_in_progress && level_.battle().state().enemies_alive == 0 &&
            level_.start_wave_ready())
            hands.key(SDLK_SPACE);
    }

private:
    // Returns whether this look is used up, which is not the same as whether a tower was built.
    // False, given when there is no option or no plot to use, lets look go on to upgrade.
    bool build() {
        if (!option_) return false;
        const auto plot = battle_bot::BattleBot::plot_nearest_road_middle(level_);
        if (!plot) return false;
        // While a plot is free but the gold is short, the look counts as used. The gold is thus
        // saved for the tower rather than spent on a raise, and Space is not pressed on that look
        // either.
        if (level_.battle().gold() < level_.battle().tower_options()[static_cast<std::size_t>(*option_)].cost)
            return true;
        const auto* spot = dynamic_cast<const engine::Node2D*>(level_.plots()[*plot].plot);
        if (!spot) return false;
        WindowHands& hands = game_.hands();
        hands.click(spot->global_position());
        hands.frames(6);
        // The digit keycodes follow one another, so option 0 presses 1 and option 2 presses 3. The
        // key is sent only if the click really opened the menu.
        if (level_.tower_menu() && level_.tower_menu()->is_visible_in_tree())
            hands.key(static_cast<SDL_Keycode>(SDLK_1 + *option_));
        hands.frames(2);
        // A menu still open means the choice was not taken. It is closed so that it does not stand
        // in the way of the next look's clicks.
        if (level_.tower_menu() && level_.tower_menu()->is_visible_in_tree()) hands.key(SDLK_ESCAPE);
        return true;
    }

    bool upgrade() {
        game::BasicTower* tower = battle_bot::BattleBot::cheapest_upgrade(level_);
        // Unlike build, too little gold gives false here, so look can still call the next wave.
        if (!tower || level_.battle().gold() < tower->upgrade_cost()) return false;
        WindowHands& hands = game_.hands();
        hands.click(tower->global_position());
        hands.frames(15);  // the card's pop-in
        auto* card = dynamic_cast<game::battle_ui::TowerStatsPanel*>(level_.tower_stats_panel());
        // The card must belong to the chosen tower, or the click would raise another one.
        if (card && card->is_visible_in_tree() && card->tower() == tower) {
            const engine::Rect2 raise = card->button_rects().upgrade;
            // The button's rectangle is in the card's own coordinates, so its centre is carried
            // through the card's transform before the click. A button at 10, 20 of size 80 by 30
            // has its centre at 50, 35 within the card.
            hands.click(card->global_transform().xform(raise.position + raise.size * 0.5));
            hands.frames(2);
        }
        if (level_.tower_stats_panel() && level_.tower_stats_panel()->is_visible_in_tree()) hands.key(SDLK_ESCAPE);
        return true;
    }

    SoakGame& game_;
    game::StageScreen& level_;
    std::optional<int> option_;
};

// Whether the SVG library is mapped into this process: loaded on the first SVG rasterised at
// run time, which a campaign whose pictures were all baked by the build never does.
bool svg_library_mapped() {
    // The file lists the process's current mappings with their paths. If it cannot be opened the
    // loop does not run and the answer is false.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("librsvg") != std::string::npos) return true;
    return false;
}

// Opens the stage from the map, reads its briefing, plays it to its end and goes back to
// the map through its result card; the battle's outcome, or empty with why on failure. The
// peaks of the map visit before it and of the battle go into r.
std::string play_battle(SoakGame& game, int stage, MapReturn& r, std::string& why) {
    WindowHands& hands = game.hands();
    // Expects the camp map to be the current scene. Any other scene gives a null map and so the
    // same failure as a closed stage.
    auto* map = dynamic_cast<game::HomeBase*>(game.tree().current_scene());
    engine::Button* marker = map ? map->stage_button(stage) : nullptr;
    if (!marker || marker->disabled()) {
        why = fmt::format("stage {} is not open on the map", stage);
        return {};
    }
    // The marker's zone is brought into view with the zone arrows, as a player pages along.
    for (int guard = 0; guard < 12; ++guard) {
        // Read again on each pass, because the glide moves the marker. The loop ends once the
        // marker lies between 0 and the design width, when there is no arrow to follow, or after
        // twelve pages; the marker is then clicked wherever it is.
        const double x = WindowHands::centre_of(*marker).x;
        game::ZoneNavigation* nav = map->zone_navigation();
        if ((x >= 0.0 && x <= engine::DESIGN_SIZE.x) || !nav) break;
        engine::BaseButton* arrow = x > engine::DESIGN_SIZE.x ? nav->next_arrow() : nav->previous_arrow();
        if (!arrow || !arrow->is_visible_in_tree()) break;
        hands.click(WindowHands::centre_of(*arrow));
        hands.frames(90);  // the glide
    }
    hands.frames(10);
    const auto clicked = std::chrono::steady_clock::now();
    hands.click(WindowHands::centre_of(*marker));
    auto* level = game.wait_for<game::StageScreen>();
    // Read once the stage screen stands, so the frames spent opening it count towards the map
    // visit, and the battle's peak starts from 0 here.
    r.map_peak_mb = game.take_peak_mb();
    if (!level) {
        why = fmt::format("stage {} did not open", stage);
        return {};
    }
    // One frame of the battle is run before the clock is read, so the printed time includes
    // loading the stage and its first frame.
    hands.frames(1);
    std::printf("stage %d: %.0f ms from the marker's click to the battle's first frame\n", stage,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - clicked).count());
    hands.frames(9);
    // Each Return moves the briefing on, and the loop stops as soon as no dialogue is left in the
    // level. Sixty presses are the limit.
    for (int i = 0; i < 60 && level->find_first<game::StageDialogue>(); ++i) hands.key(SDLK_RETURN);
    hands.frames(10);
    game.close_tips();
    hands.key(SDLK_f);  // double speed, as a player who knows the game plays
    InputPolicy policy(game, *level);
    // The limit is 60 * 60 * 40, or 144,000 passes. A look runs extra frames for its clicks, so
    // passes are counted here, not frames. With LOOK_EVERY at 20 the policy acts on passes 0, 20,
    // 40 and so on.
    for (int frame = 0; frame < BATTLE_FRAME_LIMIT && !level->level_over() && !game.tree().quit_requested(); ++frame) {
        hands.frames(1);
        if (frame % LOOK_EVERY == 0) policy.look();
    }
    // Checked before the test for an unfinished battle, so closing the window is reported as an
    // interruption and not as a stage that never ended.
    if (game.tree().quit_requested()) {
        why = "interrupted";
        return {};
    }
    if (!level->level_over()) {
        why = fmt::format("stage {} never ended", stage);
        return {};
    }
    const bool won = level->outcome() == game::BattleOutcome::Victory;
    // The text is more than a label: run compares it with "lost" to choose the next stage, and an
    // empty one stands for failure.
    std::string outcome =
        won ? fmt::format("won {}*", game::CampaignRules::stars_for(level->battle().state().lives_lost_this_run,
                                                                    level->battle().state().starting_lives))
            : "lost";
    // Gives the result card time to come up before the picture is taken and its button is looked
    // for.
    hands.frames(90);
    game.close_tips();
    game.shot(fmt::format("battle_{:02}_end.png", stage));
    game.print_holdings(fmt::format("on stage {}'s result card", stage));
    engine::Button* leave = nullptr;
    // The victory card is looked up by its node name and type, the defeat card by type alone. If
    // neither is there, leave stays null and the battle fails with a reason.
    if (auto* v = dynamic_cast<game::LevelVictory*>(level->find<engine::Node>("VictoryScreen", false)))
        leave = v->continue_button();
    else if (auto* d = level->find_first<game::DefeatScreen>())
        leave = d->return_button();
    if (!leave) {
        why = fmt::format("stage {} showed no result card", stage);
        return {};
    }
    hands.click(WindowHands::centre_of(*leave));
    if (!game.wait_for<game::HomeBase>()) {
        why = fmt::format("stage {}'s result card did not lead back to the map", stage);
        return {};
    }
    // Closes the battle's stretch, which therefore includes the result card and the way back to
    // the map. What follows counts towards the next map visit.
    r.battle_peak_mb = game.take_peak_mb();
    game.close_tips();
    return outcome;
}

// Leaves the map for the campfire by its medallion and comes back with Esc, as a player does;
// the nodes of the map opened afresh, or nothing when the way there failed.
std::optional<std::size_t> reopen_map(SoakGame& game) {
    WindowHands& hands = game.hands();
    game::CampfireButton* campfire = game.tree().current_scene()->find_first<game::CampfireButton>();
    // From here on each failed step returns nothing, and judge then skips the comparison of node
    // counts.
    if (!campfire || !campfire->is_visible_in_tree()) return std::nullopt;
    hands.click(WindowHands::centre_of(*campfire));
    if (!game.wait_for<game::CampfireScreen>()) return std::nullopt;
    hands.frames(30);
    hands.key(SDLK_ESCAPE);
    if (!game.wait_for<game::HomeBase>()) return std::nullopt;
    game.close_tips();
    // Goes through the same 60 frames of settling as the returns it is compared with. The battle
    // number and outcome are placeholders, since only the node count is used.
    return game.figures_at_map(0, "").scene_nodes;
}

}  // namespace

// Returns 0 for a sound run and 1 when a step fails or the verdict is not sound. A battle that
// fails ends the run at once, without a verdict on the returns gathered so far.
int run(const SoakOptions& options) {
    SoakGame game(options);
    std::string why;
    if (!game.start(why) || !reach_the_map(game, why)) {
        std::fprintf(stderr, "campaign_soak: %s\n", why.c_str());
        return 1;
    }
    // Throws away the frame times of the start and the first screens, so the first battle's
    // figures begin at the map.
    game.hands().take_frame_times_ms();
    std::vector<MapReturn> returns;
    // Moves on after a win and stays after a loss: win stage 1, lose stage 2, and battle 3 plays
    // stage 2 again. It stops rising at 50, which is then replayed for any battles left.
    int stage = 1;
    for (int battle = 1; battle <= options.battles; ++battle) {
        // A separate record for the two peaks, because figures_at_map makes a fresh one after the
        // battle and they have to be copied over.
        MapReturn peaks;
        const std::string outcome = play_battle(game, stage, peaks, why);
        if (outcome.empty()) {
            std::fprintf(stderr, "campaign_soak: %s\n", why.c_str());
            return 1;
        }
        MapReturn r = game.figures_at_map(battle, outcome);
        r.stage = stage;
        r.battle_peak_mb = peaks.battle_peak_mb;
        r.map_peak_mb = peaks.map_peak_mb;
        // Taken after figures_at_map, so the settling frames at the map belong to this battle's
        // times and the next battle starts with an empty list.
        r.frames_ms = game.hands().take_frame_times_ms();
        std::puts(map_return_line(r).c_str());
        game.print_holdings("at the map");
        game.shot(fmt::format("map_after_{:02}.png", battle));
        // Moves the record with its long lists away, so it must come after the printing, which
        // still reads r.
        returns.push_back(std::move(r));
        // A lost stage is played again, as a player would, until the list runs out.
        if (outcome != "lost" && stage < 50) ++stage;
    }
    // Done after the last return is stored, since judge compares this count with that return's.
    const std::optional<std::size_t> reopened = reopen_map(game);
    // Covers everything since the last battle's peak was taken, including the trip to the campfire
    // and back.
    std::printf("last map visit: peak %.1f MB\n", game.take_peak_mb());
    std::printf("SVG library (librsvg) loaded: %s\n", svg_library_mapped() ? "yes" : "no");
    const Verdict verdict = judge(returns, options.max_trend_mb, reopened);
    std::puts(verdict.text.c_str());
    return verdict.sound ? 0 : 1;
}

}  // namespace campaign_soak
