/*
 * Checks how the settings manager turns a JSON file into checked values in memory, passes them on
 * to the mixer, the shader globals and the translations, and writes them back. A typical test
 * writes a file, starts a manager on it, calls setters and reads the file again. The wiring passed
 * at start decides the surroundings: random source, shader sink, mixer buses, command line and
 * display. No background writer is attached here, so a setter has saved by the time it returns and
 * the file can be read on the next line.
 */
#include "game/services/settings_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/audio/audio_server.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/json_store.h"
#include "engine/ui/translation_server.h"
#include "game/app/runtime_setup.h"
#include "support/temp_dir.h"

using namespace game;
using nlohmann::json;

namespace {

// Holds the last value pushed under a name. Reading a name that was not pushed creates a 0 or
// false entry, so a check for those values proves a push only if the entry held something else
// before.
class FakeShaderGlobals : public ShaderGlobalSink {
public:
    void set_global_float(const std::string& name, double value) override { floats[name] = value; }
    void set_global_bool(const std::string& name, bool value) override { bools[name] = value; }
    std::map<std::string, double> floats;
    std::map<std::string, bool> bools;
};

class SettingsManagerTest : public ::testing::Test {
protected:
    // Fills in just the wiring a test left out, so a test's own random source or shader sink wins.
    // The tree owns the manager, and the file is already loaded when the reference comes back.
    SettingsManager& start(SettingsWiring wiring = {}) {
        if (!wiring.random_bytes) wiring.random_bytes = [this](std::size_t n) { return next_bytes(n); };
        if (!wiring.shader_globals) wiring.shader_globals = &globals;
        return tree.root().add_child<SettingsManager>(dir, std::move(wiring));
    }
    // A wiring for a desktop run on a real display (layouts live in the file).
    static SettingsWiring desktop() {
        // Layouts are kept in the file with this wiring; the script test starts from it and
        // changes just the command line.
        SettingsWiring w;
        w.features.pc = true;
        w.has_display = true;
        return w;
    }
    void write(const std::string& text) { ASSERT_TRUE(dir.write_atomic(SettingsManager::SAVE_PATH, text)); }
    // Gives null both for a missing file and for one that does not parse, so a test that must tell
    // them apart asks the folder.
    json saved() const {
        auto text = dir.read(SettingsManager::SAVE_PATH);
        if (!text) return nullptr;
        auto j = engine::parse_json(*text);
        return j ? *j : json();
    }
    // Counts up from 0xA0 and carries on between calls, so a second id would differ from the
    // first. An empty result stands for a failed generator and does not move the counter.
    std::vector<std::uint8_t> next_bytes(std::size_t n) {
        if (random_fails) return {};
        std::vector<std::uint8_t> out(n);
        for (auto& b : out) b = static_cast<std::uint8_t>(0xA0 + counter++);
        return out;
    }

    test_support::TempDir tmp;
    engine::UserDir dir{tmp.path()};
    engine::SceneTree tree;
    FakeShaderGlobals globals;
    bool random_fails = false;
    int counter = 0;
};

TEST_F(SettingsManagerTest, FirstStartHoldsDefaultsAndWritesNothingUntilTheFirstChange) {
    auto& s = start();
    // Several frames are stepped to show that running the game does not create the file either.
    for (int i = 0; i < 5; ++i) tree.step(1.0 / 60.0);
    EXPECT_FALSE(dir.exists(SettingsManager::SAVE_PATH));
    EXPECT_EQ(s.language, "en");
    EXPECT_FALSE(s.language_selected) << "the welcome screen shows on a first start";
    EXPECT_EQ(s.translations().locale(), "en");

    s.set_show_tips(false);
    const json file = saved();
    std::vector<std::string> keys;
    for (const auto& [k, v] : file.items()) keys.push_back(k);
    // The file keeps its documented key order (nlohmann's json sorts, so read the text).
    const std::string text = *dir.read(SettingsManager::SAVE_PATH);
    const std::vector<std::string> order = {"master_volume",
                                            "music_volume",
                                            "sfx_volume",
                                            "scroll_speed",
                                            "motion_effects_enabled",
                                            "glowing_effects",
                                            "auto_start_waves",
                                            "show_tips",
                                            "seen_device_tips",
                                            "language",
                                            "cave_intro_completed",
                                            "language_selected",
                                            "window_mode",
                                            "window_size",
                                            "window_screen",
                                            "vsync",
                                            "max_fps",
                                            "confine_mouse",
                                            "show_fps",
                                            "last_fullscreen_mode",
                                            "brightness",
                                            "hud_scale",
                                            "hud_layout",
                                            "install_id"};
    // The search below looks for listed keys alone, so this count is what catches an extra one.
    ASSERT_EQ(keys.size(), order.size());
    std::size_t at = 0;
    for (const auto& k : order) {
        // The search starts at the previous hit, so a key that stands too early is not found. The
        // closing quote and colon keep "language" from matching "language_selected".
        const auto found = text.find("\"" + k + "\":", at);
        ASSERT_NE(found, std::string::npos) << k << " missing or out of order";
        at = found;
    }
    EXPECT_EQ(file["show_tips"], false);
    EXPECT_EQ(file["window_size"], json::array({0, 0}));
    // The id is still empty after a save, because it is made when install_id() is first called and
    // not at start.
    EXPECT_EQ(file["install_id"], "");
}

// Each row: the file as stored, and what must hold once it is read.
struct ReadBackCase {
    const char* name;
    const char* file;
    std::function<void(const SettingsManager&)> check;
};

TEST_F(SettingsManagerTest, ReadBackTakesEachKeyOnItsOwn) {
    const std::vector<ReadBackCase> cases = {
        {"language outside the list", R"({"language": "xx", "language_selected": true})",
         [](const SettingsManager& s) {
             // An unknown language takes the flag down with it: the file says true, yet the player
             // counts as not having chosen.
             EXPECT_EQ(s.language, "en");
             EXPECT_FALSE(s.language_selected);
         }},
        {"language without the flag counts as chosen", R"({"language": "fr"})",
         [](const SettingsManager& s) {
             EXPECT_EQ(s.language, "fr");
             EXPECT_TRUE(s.language_selected);
             EXPECT_EQ(s.translations().locale(), "fr");
             // The stored language must reach the texts as well as the field.
             EXPECT_EQ(s.translations().tr("SETTINGS"), "PARAMÈTRES");
         }},
        {"flag without a language", R"({"language_selected": true})",
         [](const SettingsManager& s) {
             EXPECT_EQ(s.language, "en");
             EXPECT_TRUE(s.language_selected);
         }},
        {"flag false", R"({"language": "ru", "language_selected": false})",
         [](const SettingsManager& s) { EXPECT_FALSE(s.language_selected); }},
        {"clamped numbers", R"({"brightness": 3, "hud_scale": 0.1, "master_volume": 150, "music_volume": -3})",
         [](const SettingsManager& s) {
             // Out of range numbers go to the nearest limit and not to the default: 3 becomes 1.5,
             // 0.1 becomes 0.75, 150 becomes 100 and -3 becomes 0.
             EXPECT_DOUBLE_EQ(s.brightness, 1.5);
             EXPECT_DOUBLE_EQ(s.hud_scale, 0.75);
             EXPECT_DOUBLE_EQ(s.master_volume, 100.0);
             EXPECT_DOUBLE_EQ(s.music_volume, 0.0);
         }},
        {"negative frame cap and unknown ids",
         R"({"max_fps": -5, "window_mode": "Fullscreen", "vsync": "maybe", "last_fullscreen_mode": "windowed"})",
         [](const SettingsManager& s) {
             // A negative cap turns into 0. Ids must match exactly, so the capital in "Fullscreen"
             // is refused, and "windowed" is a window mode but no fullscreen mode, so the last
             // field falls back to "borderless".
             EXPECT_EQ(s.max_fps, 0);
             EXPECT_EQ(s.window_mode, "windowed");
             EXPECT_EQ(s.vsync, "on");
             EXPECT_EQ(s.last_fullscreen_mode, "borderless");
         }},
        {"numbers as truth values", R"({"show_tips": 0, "auto_start_waves": 2, "motion_effects_enabled": 0.0})",
         [](const SettingsManager& s) {
             // A number other than zero counts as true, so 2 switches the option on.
             EXPECT_FALSE(s.show_tips);
             EXPECT_TRUE(s.auto_start_waves);
             EXPECT_FALSE(s.motion_effects_enabled);
         }},
        {"whole numbers are cut toward zero",
         R"({"window_size": [1600.7, 900.2], "window_screen": 1.9, "max_fps": 59.9})",
         [](const SettingsManager& s) {
             // Fractions are dropped, not rounded: 59.9 gives 59 and 1600.7 gives 1600.
             EXPECT_EQ(s.window_size, (PixelSize{1600, 900}));
             EXPECT_EQ(s.window_screen, 1);
             EXPECT_EQ(s.max_fps, 59);
         }},
        {"wrong types take the default and spare the other keys",
         R"({"sfx_volume": "loud", "glowing_effects": "yes", "scroll_speed": null, "music_volume": 40,
             "window_size": [1, 2, 3], "seen_device_tips": ["device:x"], "hud_layout": 7, "vsync": "off"})",
         [](const SettingsManager& s) {
             EXPECT_DOUBLE_EQ(s.sfx_volume, 100.0);
             EXPECT_TRUE(s.glowing_effects);
             EXPECT_DOUBLE_EQ(s.scroll_speed, 1.0);
             EXPECT_DOUBLE_EQ(s.music_volume, 40.0);
             // Three numbers are no pair, so the size stays at its starting 0, 0 and the first two
             // are not taken.
             EXPECT_EQ(s.window_size, (PixelSize{0, 0}));
             EXPECT_TRUE(s.seen_device_tips.empty());
             EXPECT_TRUE(s.hud_layout.empty());
             // This key comes last in the file, after the bad ones, and is still read.
             EXPECT_EQ(s.vsync, "off");
         }},
        {"only seen tips are kept",
         R"({"seen_device_tips": {"device:profile_difficulty": false, "device:a": true, "device:b": 1}})",
         [](const SettingsManager& s) {
             // Only a literal true is kept here. The 1 is dropped, although a number does count as
             // a truth value for the plain switches above.
             EXPECT_EQ(s.seen_device_tips, (std::map<std::string, bool>{{"device:a", true}}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own folder, tree and manager, because some bad values leave the one in
        // memory as it was and would carry over from the row before.
        test_support::TempDir folder;
        engine::UserDir d(folder.path());
        ASSERT_TRUE(d.write_atomic(SettingsManager::SAVE_PATH, c.file));
        engine::SceneTree t;
        const auto& s = t.root().add_child<SettingsManager>(d);
        c.check(s);
        // The text is compared byte for byte: corrected values live in memory and the file stays
        // as the player left it.
        EXPECT_EQ(*d.read(SettingsManager::SAVE_PATH), c.file) << "reading never writes";
    }
}

TEST_F(SettingsManagerTest, BadValuesAreReportedOneByOne) {
    // Three keys are bad in three ways: a number out of range, an unknown id and a wrong type. The
    // fourth is good and must come through untouched.
    write(R"({"brightness": 3, "window_mode": "Fullscreen", "sfx_volume": "loud", "master_volume": 20})");
    engine::log::Capture log;
    auto& s = start();
    EXPECT_EQ(log.count("SettingsManager: brightness in settings_data.json"), 1u);
    EXPECT_EQ(log.count("SettingsManager: window_mode in settings_data.json"), 1u);
    EXPECT_EQ(log.count("SettingsManager: sfx_volume in settings_data.json"), 1u);
    EXPECT_EQ(log.warning_count(), 4u) << "one a key, and one for the file kept aside for sfx_volume's wrong type";
    EXPECT_TRUE(dir.exists("settings_data.json.bad"));
    EXPECT_DOUBLE_EQ(s.master_volume, 20.0);
}

TEST_F(SettingsManagerTest, WindowSizeThatIsNotAPairKeepsTheValueInMemory) {
    write(R"({"window_size": [1600, 900]})");
    auto& s = start();
    ASSERT_EQ(s.window_size, (PixelSize{1600, 900}));
    // The rows are a string, a single number, a missing key and a pair with one bad half. The last
    // must not change the width alone to 1280.
    for (const char* bad :
         {R"({"window_size": "big"})", R"({"window_size": [1280]})", R"({})", R"({"window_size": [1280, "x"]})"}) {
        write(bad);
        // Loading again on the same manager matters here: a bad size leaves the current value,
        // where a fresh manager would show 0, 0.
        s.load_settings();
        EXPECT_EQ(s.window_size, (PixelSize{1600, 900})) << bad;
    }
}

TEST_F(SettingsManagerTest, AValueOfTheWrongTypeIsRepairedWithTheOriginalKeptAside) {
    // Three keys have the wrong type and sfx_volume the right one, which gives the 3 in the
    // message. The key it names first also comes first in the file, though "language" would sort
    // before it.
    const std::string typed_wrong = R"({"master_volume": "loud", "show_tips": "yes", "language": 7, "sfx_volume": 40})";
    write(typed_wrong);
    engine::log::Capture log;
    auto& s = start();
    EXPECT_DOUBLE_EQ(s.master_volume, 100.0);
    EXPECT_TRUE(s.show_tips);
    EXPECT_EQ(s.language, "en");
    EXPECT_DOUBLE_EQ(s.sfx_volume, 40.0) << "the keys of the right type are kept";
    EXPECT_EQ(dir.read("settings_data.json.bad"), typed_wrong) << "kept as it was, before any rewrite";
    EXPECT_EQ(log.count("SettingsManager: settings_data.json held 3 values of the wrong type (the first: "
                        "\"master_volume\"); repaired them with defaults and kept the file as it was as "
                        "settings_data.json.bad"),
              1u);

    // Values of the right type but out of range are limited, as before, with nothing kept aside.
    dir.remove("settings_data.json.bad");
    // The earlier copy was removed, so one found after this load would be new. 400 is cut to 100
    // and "xx" is refused, but both have the right type.
    write(R"({"master_volume": 400, "language": "xx"})");
    s.load_settings();
    EXPECT_DOUBLE_EQ(s.master_volume, 100.0);
    EXPECT_FALSE(dir.exists("settings_data.json.bad"));
}

TEST_F(SettingsManagerTest, DamagedFileLeavesDefaultsIsKeptAsideAndIsReplacedByTheNextSave) {
    // The text ends after a comma and does not parse, so the 10 in it must not be used.
    const std::string garbage = R"({"master_volume": 10,)";
    write(garbage);
    auto& s = start();
    EXPECT_DOUBLE_EQ(s.master_volume, 100.0);
    EXPECT_EQ(dir.read("settings_data.json.bad"), garbage);
    // Any setter writes the whole file, which puts a readable one in place of the damaged one.
    s.set_sfx_volume(30);
    EXPECT_EQ(saved()["sfx_volume"], 30.0);
    // This parses but is an array, so the 30 set above has to stay in memory.
    write("[1, 2]");
    s.load_settings();
    EXPECT_DOUBLE_EQ(s.sfx_volume, 30.0) << "content that is not an object changes nothing";
}

TEST_F(SettingsManagerTest, InstallIdIsKeptWhenValidAndReplacedWhenNot) {
    struct Case {
        const char* stored;
        bool kept;
    };
    // A valid id is 32 hex digits in either letter case. The third row has 31 digits and the
    // fourth ends in "g".
    const Case cases[] = {
        {"0123456789ABCDEF0123456789ABCDEF", true},
        {"0123456789abcdef0123456789abcdef", true},
        {"0123456789abcdef0123456789abcde", false},
        {"0123456789abcdef0123456789abcdeg", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        test_support::TempDir folder;
        engine::UserDir d(folder.path());
        const std::string file = json{{"install_id", c.stored}, {"sfx_volume", 12}}.dump();
        ASSERT_TRUE(d.write_atomic(SettingsManager::SAVE_PATH, file));
        engine::SceneTree t;
        SettingsWiring w;
        // A constant byte makes the new id predictable: 16 times 0xAB is "ab" repeated 16 times.
        w.random_bytes = [](std::size_t n) { return std::vector<std::uint8_t>(n, 0xAB); };
        auto& s = t.root().add_child<SettingsManager>(d, w);
        if (c.kept) {
            EXPECT_EQ(s.install_id(), c.stored);
            EXPECT_EQ(*d.read(SettingsManager::SAVE_PATH), file) << "a held id writes nothing";
        } else {
            std::string made;
            for (int i = 0; i < 16; ++i) made += "ab";
            EXPECT_EQ(s.install_id(), made);
            // The file is read after install_id() was called, since that call is what makes the id
            // and saves it.
            auto back = engine::parse_json(*d.read(SettingsManager::SAVE_PATH));
            ASSERT_TRUE(back);
            EXPECT_EQ((*back)["install_id"], s.install_id()) << "a new id is saved at once";
            // Writing the new id must not lose the other values that were loaded.
            EXPECT_EQ((*back)["sfx_volume"], 12.0);
        }
    }
}

TEST_F(SettingsManagerTest, InstallIdIsNeverMadeFromAFailedGenerator) {
    // The generator returns no bytes, so the id stays empty and no file appears. The failure is
    // not remembered: the next call asks again.
    random_fails = true;
    auto& s = start();
    EXPECT_EQ(s.install_id(), "");
    EXPECT_FALSE(dir.exists(SettingsManager::SAVE_PATH));
    random_fails = false;
    const std::string id = s.install_id();
    // The failed call did not move the counter, so the 16 bytes run from A0 to AF.
    EXPECT_EQ(id, "a0a1a2a3a4a5a6a7a8a9aaabacadaeaf");
    // A second draw would start at B0, so an equal id shows that no new bytes were taken.
    EXPECT_EQ(s.install_id(), id) << "made once, then held";
    EXPECT_EQ(saved()["install_id"], id);
}

TEST_F(SettingsManagerTest, PanelLayoutFilterKeepsOnlyCheckedFields) {
    // Each panel breaks a different rule: a bad coordinate, a false flag, numbers out of range, a
    // value that is no object, an unknown field and a position without its y.
    const json stored = json::parse(R"({
        "field_guide": {"ax": 1, "ay": 0, "x": 120.5, "y": -40, "s": 1.2, "min": true},
        "supplies": {"ax": 1, "ay": 1, "x": "left", "y": 3, "s": 0.9, "min": true},
        "abilities": {"min": false},
        "rift_roster": {"ax": 2, "ay": 1.7, "x": 9000, "y": -9000, "s": 3},
        "tower_card": "big",
        "extra": {"s": 0.1, "min": 1, "note": "x"},
        "partial": {"ax": 1, "ay": 1, "x": 4}
    })");
    // The position fields ax, ay, x and y stand or fall together, so "supplies" loses all four for
    // one bad x but keeps s and min. A min is kept only when it is true. Numbers are limited: 9000
    // becomes 8192, s 3 becomes 1.4 and s 0.1 becomes 0.6. A panel with nothing left, such as
    // "abilities" or "partial", disappears.
    const json expected = json::parse(R"({
        "field_guide": {"ax": 1, "ay": 0, "x": 120.5, "y": -40, "s": 1.2, "min": true},
        "supplies": {"s": 0.9, "min": true},
        "rift_roster": {"ax": 0, "ay": 1, "x": 8192, "y": -8192, "s": 1.4},
        "extra": {"s": 0.6}
    })");
    EXPECT_EQ(SettingsManager::filter_layouts(stored), expected);
    EXPECT_EQ(SettingsManager::filter_layouts(json::array({1})), json::object());
}

TEST_F(SettingsManagerTest, PanelLayoutsLiveInTheFileOnADesktopRun) {
    // The filter runs on loading, so "junk" is gone from the layout that panel_layout returns.
    write(R"({"hud_layout": {"supplies": {"s": 1.1, "junk": 1}}})");
    auto& s = start(desktop());
    ASSERT_TRUE(s.layouts_in_file());
    EXPECT_EQ(s.panel_layout("supplies"), json({{"s", 1.1}}));
    EXPECT_EQ(s.panel_layout("missing"), json::object());

    // A record set while running is stored as given, unknown fields included; the filter is not
    // applied on this path.
    const json record = {{"ax", 1}, {"ay", 0}, {"x", 5}, {"y", 6}, {"anything", "kept unfiltered"}};
    s.set_panel_layout("tower_card", record);
    EXPECT_EQ(saved()["hud_layout"]["tower_card"], record);
    // An empty record removes the panel's entry instead of storing an empty object.
    s.set_panel_layout("supplies", json::object());
    EXPECT_FALSE(saved()["hud_layout"].contains("supplies"));

    int resets = 0;
    s.panel_layouts_reset.connect([&] { ++resets; });
    // The reset signals once and also saves, leaving an empty object in the file.
    s.reset_panel_layouts();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(saved()["hud_layout"], json::object());
}

TEST_F(SettingsManagerTest, ScriptRunKeepsLayoutsInMemoryAndNeverWritesThem) {
    const std::string file = R"({"hud_layout": {"supplies": {"s": 1.1}}})";
    write(file);
    SettingsWiring w = desktop();
    // The script flag is the one difference from the desktop run above, so it alone takes the
    // layouts out of the file.
    w.command_line = engine::CommandLine::from({"gloamride", "--script"});
    auto& s = start(w);
    EXPECT_FALSE(s.layouts_in_file());
    EXPECT_EQ(s.panel_layout("supplies"), json::object()) << "the file's layouts are not used";

    s.set_panel_layout("supplies", {{"s", 0.7}});
    EXPECT_EQ(*dir.read(SettingsManager::SAVE_PATH), file) << "moving a panel writes nothing";
    EXPECT_EQ(s.panel_layout("supplies"), json({{"s", 0.7}}));

    int resets = 0;
    s.panel_layouts_reset.connect([&] { ++resets; });
    s.reset_panel_layouts();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(*dir.read(SettingsManager::SAVE_PATH), file);

    // Memory now holds a layout that the file must not receive. Saving the volume rewrites the
    // whole file, and the 1.1 read at start has to go back in, not the abilities entry or the 0.7
    // set earlier.
    s.set_panel_layout("abilities", {{"min", true}});
    s.set_master_volume(70);
    EXPECT_EQ(saved()["hud_layout"], json::parse(R"({"supplies": {"s": 1.1}})"))
        << "every save writes the file's layouts back as they were read";
}

TEST_F(SettingsManagerTest, VolumesDriveTheMixerBusesInDecibels) {
    engine::AudioServer mixer{bus_layout()};
    MixerBusSink buses(mixer);
    // A volume of 0 mutes its bus, and 25 gives 20 * log10(0.25), about -12.04 dB.
    write(R"({"music_volume": 0, "sfx_volume": 25})");
    SettingsWiring w;
    w.buses = &buses;
    auto& s = start(w);
    EXPECT_TRUE(mixer.is_bus_mute("Music")) << "the file's volumes are applied at start";
    EXPECT_NEAR(mixer.bus_volume_db("SFX"), -12.04, 0.01);

    s.set_music_volume(50);
    // Raising the volume from 0 must lift the mute as well as set the level, or the bus would stay
    // silent.
    EXPECT_FALSE(mixer.is_bus_mute("Music"));
    EXPECT_NEAR(mixer.bus_volume_db("Music"), -6.02, 0.01);
    s.set_master_volume(0);
    EXPECT_TRUE(mixer.is_bus_mute("Master"));
    // The logarithm of 0 is minus infinity, so a zero volume has to reach the mixer as a mute with
    // a finite level at or below the silence mark.
    EXPECT_TRUE(std::isfinite(mixer.bus_volume_db("Master")));
    EXPECT_LE(mixer.bus_volume_db("Master"), engine::SILENCE_DB);
    s.set_master_volume(100);
    EXPECT_FALSE(mixer.is_bus_mute("Master"));
    EXPECT_DOUBLE_EQ(mixer.bus_volume_db("Master"), 0.0);
    EXPECT_EQ(saved()["master_volume"], 100.0);

    ASSERT_TRUE(mixer.remove_bus("SFX"));
    s.set_sfx_volume(60);
    EXPECT_EQ(saved()["sfx_volume"], 60.0) << "a missing bus is left alone; the value is still saved";
    EXPECT_FALSE(mixer.has_bus("SFX"));
}

TEST_F(SettingsManagerTest, VolumeToDecibelTable) {
    // Zero and below have no decibel value and give an empty result, so a caller must check it
    // before use. Above that the rule is 20 * log10(volume / 100): 10 gives -20 and 100 gives 0.
    EXPECT_EQ(SettingsManager::volume_db(0.0), std::nullopt);
    EXPECT_EQ(SettingsManager::volume_db(-5.0), std::nullopt);
    EXPECT_NEAR(*SettingsManager::volume_db(50.0), -6.0206, 1e-4);
    EXPECT_NEAR(*SettingsManager::volume_db(10.0), -20.0, 1e-9);
    EXPECT_DOUBLE_EQ(*SettingsManager::volume_db(100.0), 0.0);
}

TEST_F(SettingsManagerTest, MotionClockRunsOnGameTimeOnlyWhileMotionIsOnAndTheGameRuns) {
    auto& s = start();
    EXPECT_EQ(globals.bools["motion_effects_enabled"], true) << "pushed at start";
    EXPECT_EQ(globals.floats["glow_enabled"], 1.0);
    tree.set_time_scale(2.0);
    // Ten steps of 0.1 s at double speed add up to 2.0 s of game time.
    for (int i = 0; i < 10; ++i) tree.step(0.1);
    EXPECT_NEAR(s.motion_time, 2.0, 1e-9) << "the battle speed scales the clock";
    EXPECT_NEAR(globals.floats["motion_time"], 2.0, 1e-9);

    std::vector<bool> seen;
    s.motion_effects_changed.connect([&](bool on) { seen.push_back(on); });
    s.set_motion_effects_enabled(false);
    EXPECT_EQ(seen, std::vector<bool>{false});
    EXPECT_EQ(globals.bools["motion_effects_enabled"], false);
    // At double speed this step would add 1.0 if the clock were still running.
    tree.step(0.5);
    EXPECT_NEAR(s.motion_time, 2.0, 1e-9) << "motion off: the clock stands still";

    s.set_motion_effects_enabled(true);
    // Motion is back on, so the pause is now the one thing holding the clock.
    engine::PauseHold hold = tree.hold_pause();
    tree.step(0.5);
    EXPECT_NEAR(s.motion_time, 2.0, 1e-9) << "paused with the game";
    hold.release();
    tree.set_time_scale(1.0);
    // At normal speed the step adds 0.5 to the 2.0 already there. The clock goes on from where it
    // stopped.
    tree.step(0.5);
    EXPECT_NEAR(s.motion_time, 2.5, 1e-9) << "never reset";

    // Glow is pushed to the shaders as a number, 1.0 or 0.0, but saved as a boolean; motion is
    // pushed as a boolean.
    s.set_glowing_effects(false);
    EXPECT_EQ(globals.floats["glow_enabled"], 0.0);
    EXPECT_EQ(saved()["glowing_effects"], false);
}

TEST_F(SettingsManagerTest, LanguageSwitchesAtOnceWithRegionalFallback) {
    auto& s = start();
    std::vector<std::string> locales;
    s.translations().locale_changed.connect([&](const std::string& l) { locales.push_back(l); });

    s.set_language("ar_EG");
    // The locale keeps its region, and only the text lookup falls back to plain Arabic.
    EXPECT_EQ(s.translations().locale(), "ar_EG");
    EXPECT_EQ(s.translations().tr("BACK"), "رجوع") << "a regional Arabic locale uses the ar texts";
    EXPECT_TRUE(s.language_selected);
    EXPECT_EQ(saved()["language"], "ar_EG");
    EXPECT_EQ(saved()["language_selected"], true);

    s.set_language("de");
    // German is accepted as a language although it has no texts of its own. A text with no entry
    // comes back unchanged.
    EXPECT_EQ(s.translations().tr("BACK"), "BACK") << "a language without a table shows English";
    EXPECT_EQ(s.translations().tr("Some other text"), "Some other text");

    const std::string before = *dir.read(SettingsManager::SAVE_PATH);
    s.set_language("xx");
    // The fallback does not make a made-up region valid: "ar_XX" is refused just like "xx".
    s.set_language("ar_XX");
    EXPECT_EQ(s.language, "de");
    EXPECT_EQ(*dir.read(SettingsManager::SAVE_PATH), before) << "an unknown code changes and saves nothing";
    // Two entries for four calls: the refused codes send no signal.
    EXPECT_EQ(locales, (std::vector<std::string>{"ar_EG", "de"}));
}

TEST_F(SettingsManagerTest, SettersSaveTheWholeFileEachTime) {
    auto& s = start();
    s.set_auto_start_waves(true);
    s.mark_device_tip_seen("device:profile_difficulty");
    s.complete_cave_intro();
    s.set_scroll_speed(2.5);
    const json f = saved();
    EXPECT_EQ(f["auto_start_waves"], true);
    EXPECT_EQ(f["seen_device_tips"], json({{"device:profile_difficulty", true}}));
    EXPECT_EQ(f["cave_intro_completed"], true);
    EXPECT_EQ(f["scroll_speed"], 2.5);
    // Four values were changed, yet the file holds the full set of 24 keys, as many as the ordered
    // list in the first test.
    EXPECT_EQ(f.size(), 24u);

    // A second start on the same folder reads back what the first one wrote.
    engine::SceneTree t;
    // The second manager sits in its own tree and shares nothing but the folder, so what it knows
    // came from the file.
    auto& again = t.root().add_child<SettingsManager>(dir);
    EXPECT_TRUE(again.auto_start_waves);
    EXPECT_TRUE(again.cave_intro_completed);
    EXPECT_DOUBLE_EQ(again.scroll_speed, 2.5);
    EXPECT_EQ(again.seen_device_tips.size(), 1u);
}

TEST_F(SettingsManagerTest, WriteFailureKeepsTheValuesInMemory) {
    auto& s = start();
    ASSERT_TRUE(dir.make_dir(std::string(SettingsManager::SAVE_PATH)));  // a folder in the file's place
    // The setter tries to save and fails, but it does not take the value back.
    s.set_sfx_volume(20);
    EXPECT_DOUBLE_EQ(s.sfx_volume, 20.0);
    // A direct save reports the failure through its result.
    EXPECT_FALSE(s.save_settings());
}

}  // namespace
