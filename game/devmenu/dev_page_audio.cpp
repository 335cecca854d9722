/*
 * Builds the Audio page in three parts, for music, sounds and device settings, and keeps its
 * readout and bus switches in step with the running game. The controls hold a reference to the
 * menu and look up the service they need when pressed, so a missing service makes a press do
 * nothing to it instead of failing. State flows back through refreshers registered with the menu,
 * which read the music manager and the mixer again each time. The device switches are different:
 * they take their starting state once, while the page is built.
 */
#include "game/devmenu/dev_page_audio.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "engine/audio/audio_player.h"
#include "engine/audio/audio_server.h"
#include "engine/core/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/option_button.h"
#include "engine/ui/range.h"
#include "game/devmenu/dev_menu.h"
#include "game/devmenu/dev_page_level.h"
#include "game/services/find_service.h"
#include "game/services/music_manager.h"
#include "game/services/settings_manager.h"
#include "game/services/settings_translations.h"
#include "game/services/ui_sound_manager.h"

namespace game::dev_audio {

std::string music_line(const MusicManager& music) {
    return fmt::format("Zone slot {} · boss track {} · music {}", music.current_zone(),
                       music.boss_playing() ? "playing" : "off", music.player().playing() ? "playing" : "stopped");
}

// Zones count from 1 and the track table from 0, so zone 1 reads entry 0; a number outside
// 1..ZONE_COUNT gives an empty caption before the table is touched. The stem drops the folder and
// the extension: "music/misty_hills.ogg" would become "misty hills".
std::string zone_track_caption(int zone) {
    if (zone < 1 || zone > MusicManager::ZONE_COUNT) return {};
    std::string base = std::filesystem::path(MusicManager::ZONE_TRACKS[static_cast<std::size_t>(zone - 1)]).stem();
    std::replace(base.begin(), base.end(), '_', ' ');
    return base;
}

// Accepts a null mixer, which is what the page's lookup gives while the menu is outside the tree.
void mute_bus(engine::AudioServer* mixer, const std::string& bus, bool mute) {
    if (mixer && mixer->has_bus(bus)) mixer->set_bus_mute(bus, mute);
}

}  // namespace game::dev_audio

namespace game {

namespace {

using namespace dev_audio;

// Looked up at each use and not stored, because the menu has no tree while its pages are being
// built.
engine::AudioServer* mixer(const DevMenu& menu) { return menu.tree() ? menu.tree()->context().audio : nullptr; }

// A press on the music, then the readouts.
std::function<void()> on_music(DevMenu& menu, std::function<void(MusicManager&)> act) {
    // The action is moved into the returned function, which outlives this call, while the menu is
    // held by reference and must outlive the button. The readouts are refreshed even when there is
    // no music manager to act on.
    return [&menu, act = std::move(act)] {
        if (MusicManager* music = menu.context().music.get()) act(*music);
        menu.refresh_readouts();
    };
}

void build_music(DevMenu& menu, engine::VBoxContainer& page) {
    DevMenuKit& kit = menu.kit();
    kit.section(page, "Music");
    kit.readout(page, "music");
    auto& grid = kit.grid(page, 2);
    kit.button(grid, "Menu track", on_music(menu, [](MusicManager& m) { m.play_menu(); }));
    kit.button(grid, "Stop music", on_music(menu, [](MusicManager& m) { m.player().stop(); }));
    kit.button(grid, "Boss music (at the drop)", on_music(menu, [](MusicManager& m) { m.start_boss(0.0); }));
    kit.button(grid, "End boss music", on_music(menu, [](MusicManager& m) { m.end_boss(); }));
    kit.section(page, "Zone tracks (authored map order)");
    auto& zones = kit.grid(page, 5);
    // The zone is captured by value, so each button keeps its own number after the loop has moved
    // on. play_zone gets the same number counted from 1 that the caption shows.
    for (int zone = 1; zone <= MusicManager::ZONE_COUNT; ++zone) {
        engine::Button& b =
            kit.button(zones, std::to_string(zone), on_music(menu, [zone](MusicManager& m) { m.play_zone(zone); }));
        b.set_tooltip_text(zone_track_caption(zone));
    }
}

void build_sounds(DevMenu& menu, engine::VBoxContainer& page) {
    DevMenuKit& kit = menu.kit();
    kit.section(page, "Buses");
    // The menu is built before it joins the tree: the switches take the buses' state at
    // each refresh, as something else may mute a bus too.
    for (const auto& [caption, bus] : BUSES) {
        // On means muted. Caption and bus name differ for one entry: "Everything" acts on the bus
        // "Master".
        engine::CheckButton& check = kit.check(
            page, caption, false, [&menu, bus = std::string(bus)](bool on) { mute_bus(mixer(menu), bus, on); });
        // The refresher is kept by the menu and not by the switch, so it holds a NodeRef and tests
        // it before touching the switch. If there is no mixer or no such bus, the switch stays as
        // it was.
        menu.add_refresher([&menu, ref = engine::NodeRef<engine::CheckButton>(check), bus = std::string(bus)] {
            engine::AudioServer* server = mixer(menu);
            if (ref && server && server->has_bus(bus)) ref->set_pressed(server->is_bus_mute(bus), false);
        });
    }
    auto& ui = kit.row(page);
    kit.small_label(ui, "UI sound");
    kit.button(ui, "Click", [&menu] {
        if (UISoundManager* sounds = find_service<UISoundManager>(menu)) sounds->play_click();
    });
    kit.button(ui, "Parchment", [&menu] {
        if (UISoundManager* sounds = find_service<UISoundManager>(menu)) sounds->play("parchment");
    });
}

void build_device(DevMenu& menu, engine::VBoxContainer& page) {
    DevMenuKit& kit = menu.kit();
    // Used only for the starting values below. Without settings the switches start off, the speed
    // at 1.0 and the language at the first code.
    SettingsManager* settings = menu.context().settings.get();
    kit.section(page, "Device settings (settings_data.json)");
    // Turns a settings setter into a switch handler that fetches the settings again at the press
    // and does nothing if there are none.
    const auto with = [&menu](std::function<void(SettingsManager&, bool)> act) {
        return [&menu, act = std::move(act)](bool on) {
            if (SettingsManager* s = menu.context().settings.get()) act(*s, on);
        };
    };
    kit.check(page, "Glowing effects", settings && settings->glowing_effects,
              with([](SettingsManager& s, bool on) { s.set_glowing_effects(on); }));
    kit.check(page, "Motion effects", settings && settings->motion_effects_enabled,
              with([](SettingsManager& s, bool on) { s.set_motion_effects_enabled(on); }));
    // This one goes through the level page's helper, which takes the menu and not just the
    // settings.
    kit.check(page, "Auto-start waves", settings && settings->auto_start_waves,
              [&menu](bool on) { dev_level::set_auto_waves(menu, on); });
    kit.check(page, "Cave intro seen", settings && settings->cave_intro_completed,
              with([](SettingsManager& s, bool on) {
                  // The field is written directly and not through a setter, so the save has to be
                  // asked for here.
                  s.cave_intro_completed = on;
                  s.save_settings();
              }));
    kit.check(page, "Show tips", settings && settings->show_tips,
              with([](SettingsManager& s, bool on) { s.set_show_tips(on); }));

    auto& scroll = kit.row(page);
    kit.small_label(scroll, "Scroll speed");
    engine::SpinBox& speed = kit.spin(scroll, 0.25, 4.0, 0.25, settings ? settings->scroll_speed : 1.0, SCROLL_BOX);
    speed.value_changed.connect([&menu](double value) {
        if (SettingsManager* s = menu.context().settings.get()) s->set_scroll_speed(value);
    });

    auto& language = kit.row(page);
    kit.small_label(language, "Language");
    engine::OptionButton& codes = kit.option(language);
    // Stays 0 when the saved language is not among the translated codes, so the list then shows
    // its first entry.
    int current = 0;
    for (std::size_t i = 0; i < settings_translations::TRANSLATED_CODES.size(); ++i) {
        codes.add_item(std::string(settings_translations::TRANSLATED_CODES[i]));
        if (settings && settings->language == settings_translations::TRANSLATED_CODES[i]) current = static_cast<int>(i);
    }
    codes.select(current);
    engine::NodeRef<engine::OptionButton> list(codes);
    // Choosing an entry changes nothing until this press. The item text is the language code
    // itself, as filled in above, so it can go straight to set_language; the screen is reloaded
    // after that, once the new language is set.
    kit.button(language, "Apply", [&menu, list] {
        SettingsManager* s = menu.context().settings.get();
        if (!s || !list || list->selected() < 0) return;
        s->set_language(list->item_text(list->selected()));
        menu.reload_screen();
    });
    kit.button(page, "Toggle home base ambience", [&menu] { menu.toggle_ambience(); });
}

}  // namespace

void build_audio_page(DevMenu& menu, engine::VBoxContainer& page) {
    build_music(menu, page);
    build_sounds(menu, page);
    build_device(menu, page);
    // Added after build_music has created the "music" readout that this writes to by name.
    menu.add_refresher([&menu] {
        if (const MusicManager* music = menu.context().music.get()) menu.kit().write("music", music_line(*music));
    });
}

}  // namespace game
