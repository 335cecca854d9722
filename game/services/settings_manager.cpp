/*
 * Loads the settings file into public fields, pushes the values to the sound, shader, window and
 * translation back ends, and writes the whole set back after a change. The constructor loads
 * first, then applies sound and shader values and the locale; the full video settings wait for a
 * deferred call from on_ready. While loading, KeyReader checks the keys and a shared StoreRepairs
 * gathers those whose value has the wrong type. The setters here change a field, push it to its
 * back end if it has one, then call save_settings. Panel layouts go through layout_store, which
 * picks either the file's layouts or a scratch store.
 */
#include "game/services/settings_manager.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/audio_server.h"
#include "engine/core/scene_tree.h"
#include "engine/io/json_store.h"
#include "engine/io/os_services.h"
#include "engine/ui/label.h"
#include "engine/ui/translation_server.h"
#include "game/services/find_service.h"
#include "game/services/settings_translations.h"

namespace game {

using nlohmann::json;

namespace {

constexpr std::string_view COMPONENT = "SettingsManager";
// Each byte becomes two hex digits, so the id text is 32 characters long; is_hex_id and install_id
// both depend on this one value.
constexpr std::size_t INSTALL_ID_BYTES = 16;
// Whole numbers from the file are kept inside this range so they always fit an int.
constexpr double WHOLE_LIMIT = 1.0e9;

template <std::size_t N>
bool is_one_of(const std::array<std::string_view, N>& ids, std::string_view id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Gives a value only for a finite JSON number; true, null and a quoted "50" all give nullopt. The
// callers clamp and cast the result, and std::clamp lets NaN through while casting NaN to int is
// undefined, so the check has to come first.
std::optional<double> finite_number(const json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

// Upper-case digits pass too, although install_id itself writes lower case. The cast to unsigned
// char is needed because isxdigit is undefined for a negative char, which a non-ASCII byte in the
// file can be.
bool is_hex_id(const std::string& s) {
    return s.size() == 2 * INSTALL_ID_BYTES &&
           std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// Takes each key of the file on its own: an absent key takes its default, a bad one
// takes it too with a warning, and nothing one key holds reaches another.
class KeyReader {
public:
    KeyReader(const json& obj, engine::StoreRepairs& repairs) : obj_(obj), repairs_(repairs) {}

    // The pointer leads into the parsed object and is good only as long as that object lives. A
    // key present with the value null still gives a non-null pointer, so it counts as a wrong type
    // and not as absent.
    const json* find(std::string_view key) const {
        auto it = obj_.find(key);
        return it == obj_.end() ? nullptr : &*it;
    }
    bool has(std::string_view key) const { return find(key) != nullptr; }

    void warn(std::string_view key, std::string_view why) const {
        spdlog::warn("{}: {} in {} {}; using its default", COMPONENT, key, SettingsManager::SAVE_PATH, why);
    }
    // A value of the wrong type: warned about, and noted so the file as it was is kept aside.
    void wrong_type(std::string_view key, std::string_view why) const {
        repairs_.note(key);
        warn(key, why);
    }

    // A truth value: true/false, or a number (not zero is true).
    bool truth(std::string_view key, bool def) const {
        const json* v = find(key);
        if (!v) return def;
        if (v->is_boolean()) return v->get<bool>();
        if (auto d = finite_number(*v)) return *d != 0.0;
        wrong_type(key, "is not a truth value");
        return def;
    }

    double number(std::string_view key, double def) const {
        const json* v = find(key);
        if (!v) return def;
        if (auto d = finite_number(*v)) return *d;
        wrong_type(key, "is not a number");
        return def;
    }

    // The range check runs only for a key that is present, so an absent one gives def without a
    // warning. Example: master_volume 140 with the range 0..100 is logged and becomes 100. An
    // out-of-range number is still a number, so it is not noted in repairs_.
    double clamped(std::string_view key, double def, double lo, double hi) const {
        const json* v = find(key);
        const double d = number(key, def);
        if (v && (d < lo || d > hi)) {
            spdlog::warn("{}: {} in {} is outside {}..{}; limited to it", COMPONENT, key, SettingsManager::SAVE_PATH,
                         lo, hi);
            return std::clamp(d, lo, hi);
        }
        return d;
    }

    // A whole number, cut toward zero.
    int whole(std::string_view key, int def) const {
        const json* v = find(key);
        if (!v) return def;
        // Truncating and clamping before the cast keeps it defined: 59.9 gives 59, and 3e12 gives
        // 1000000000 instead of overflowing the int.
        if (auto d = finite_number(*v)) return static_cast<int>(std::clamp(std::trunc(*d), -WHOLE_LIMIT, WHOLE_LIMIT));
        wrong_type(key, "is not a number");
        return def;
    }

    template <std::size_t N>
    std::string id(std::string_view key, const std::array<std::string_view, N>& ids, std::string_view def) const {
        const json* v = find(key);
        if (!v) return std::string(def);
        if (v->is_string() && is_one_of(ids, v->get<std::string>())) return v->get<std::string>();
        // Only a non-string is noted as a repair. An unknown string, such as "fast" for vsync,
        // takes the default with a warning but does not by itself cause the old file to be kept
        // aside.
        if (!v->is_string())
            wrong_type(key, "is not one of the known ids");
        else
            warn(key, "is not one of the known ids");
        return std::string(def);
    }

private:
    const json& obj_;
    engine::StoreRepairs& repairs_;
};

}  // namespace

bool MixerBusSink::has_bus(const std::string& bus) const { return mixer_.has_bus(bus); }
void MixerBusSink::set_bus_volume_db(const std::string& bus, double volume_db) {
    mixer_.set_bus_volume_db(bus, volume_db);
}
void MixerBusSink::set_bus_mute(const std::string& bus, bool mute) { mixer_.set_bus_mute(bus, mute); }

// ---- start-up ----------------------------------------------------------------

SettingsManager::SettingsManager(engine::UserDir dir, Wiring wiring)
    : engine::Node("SettingsManager"),
      dir_(std::move(dir)),
      wiring_(std::move(wiring)),
      saver_(
          *this, [this] { return settings_text(); },
          [](const std::string& rel) {
              spdlog::warn("{}: could not write {}; the settings stay in memory", COMPONENT, rel);
          }) {
    // Fills in the system generator when the caller gave none, so install_id can call random_bytes
    // without testing it for being empty.
    if (!wiring_.random_bytes) {
        wiring_.random_bytes = [](std::size_t count) {
            engine::SystemOsServices os{engine::CommandLine{}};
            return os.secure_random_bytes(count);
        };
    }
    translations_ = wiring_.translations;
    // A server made here becomes a child of this node; one passed in through the wiring stays the
    // caller's. From here on translations_ is never null, and set_language relies on that.
    if (!translations_) translations_ = &add_child<engine::TranslationServer>();
    settings_translations::install(*translations_);

    video_supported_ = video_supported(wiring_.features, wiring_.command_line, wiring_.has_display);
    // Unlike video support, this does not ask for a desktop build: any run with a display and no
    // script keeps its panel layouts in the file.
    layouts_in_file_ = wiring_.has_display && !wiring_.command_line.is_script_run();

    // Loading has to come before the next two steps, since they push the fields and the language
    // that the file has just filled in.
    load_settings();
    apply_all();
    translations_->set_locale(language);
    // Only the minimum size is set this early; mode, size and the rest follow from on_ready.
    if (video_supported_ && wiring_.video) wiring_.video->set_min_size(MIN_WINDOW);
}

void SettingsManager::on_ready() {
    // The video settings follow once the first screen has been set up.
    if (!video_supported_) return;
    call_deferred([this] {
        // Set before apply_video runs, so the start-up pass already counts as done while the
        // settings are being applied.
        startup_video_done_ = true;
        apply_video();
    });
}

bool SettingsManager::video_supported(const engine::BuildFeatures& features, const engine::CommandLine& command_line,
                                      bool has_display) {
    return features.pc && has_display && !command_line.is_script_run();
}

// ---- the file ----------------------------------------------------------------

void SettingsManager::load_settings() {
    const engine::JsonFile file = engine::read_json_object(dir_, SAVE_PATH, COMPONENT);
    // Without a loaded file the fields keep what they hold: the member defaults at start-up, or
    // the current values on a later call.
    if (file.state != engine::JsonFileState::Loaded) return;
    // A value of the wrong type takes its default; the file as it was is kept aside before the
    // next save writes over it.
    engine::StoreRepairs repairs;
    const KeyReader r(file.object, repairs);

    master_volume = r.clamped("master_volume", 100.0, 0.0, 100.0);
    music_volume = r.clamped("music_volume", 100.0, 0.0, 100.0);
    sfx_volume = r.clamped("sfx_volume", 100.0, 0.0, 100.0);
    scroll_speed = r.number("scroll_speed", 1.0);
    motion_effects_enabled = r.truth("motion_effects_enabled", true);
    glowing_effects = r.truth("glowing_effects", true);
    auto_start_waves = r.truth("auto_start_waves", false);
    show_tips = r.truth("show_tips", true);

    // Cleared first so that a reload does not merge the file's tips with those in memory.
    seen_device_tips.clear();
    if (const json* tips = r.find("seen_device_tips")) {
        if (tips->is_object()) {
            // Only entries that are exactly true are kept; false and other values are dropped,
            // which matches settings_text writing just the seen ones.
            for (const auto& [id, seen] : tips->items())
                if (seen.is_boolean() && seen.get<bool>()) seen_device_tips[id] = true;
        } else {
            r.wrong_type("seen_device_tips", "is not an object");
        }
    }

    language = "en";
    // Remembers that the file named a language that could not be used. That cancels
    // language_selected below, even if the file says true: an unknown code ends as "en" with no
    // language chosen.
    bool language_known = true;
    if (const json* v = r.find("language")) {
        if (v->is_string() && settings_translations::is_code(v->get<std::string>())) {
            language = v->get<std::string>();
        } else {
            language_known = false;
            if (v->is_string())
                r.warn("language", "is not a known language");
            else
                r.wrong_type("language", "is not a known language");
        }
    }
    cave_intro_completed = r.truth("cave_intro_completed", false);
    // A file from before the flag existed chose its language when it names one.
    const bool chosen = r.has("language_selected") ? r.truth("language_selected", false) : r.has("language");
    language_selected = language_known && chosen;

    window_mode = r.id("window_mode", WINDOW_MODES, "windowed");
    if (const json* v = r.find("window_size")) {
        // The size test comes before the two index accesses, so a shorter array is never read past
        // its end.
        const bool pair = v->is_array() && v->size() == 2 && finite_number((*v)[0]) && finite_number((*v)[1]);
        if (pair) {
            auto side = [](const json& n) {
                // Cuts toward zero and allows nothing negative: [1280.7, -5] is read as 1280 x 0.
                // No minimum window size is enforced at this point.
                return static_cast<int>(std::clamp(std::trunc(n.get<double>()), 0.0, WHOLE_LIMIT));
            };
            window_size = {side((*v)[0]), side((*v)[1])};
        } else {
            // Unlike the other keys, a bad or absent window_size leaves the value in memory
            // untouched instead of setting a default.
            repairs.note("window_size");
            spdlog::warn("{}: window_size in {} is not a pair of numbers; keeping {} x {}", COMPONENT, SAVE_PATH,
                         window_size.w, window_size.h);
        }
    }
    window_screen = r.whole("window_screen", -1);
    vsync = r.id("vsync", VSYNC_MODES, "on");
    max_fps = r.whole("max_fps", 0);
    // A negative number has the right type, so it is only warned about; 0 stands for no cap.
    if (max_fps < 0) {
        r.warn("max_fps", "is below 0");
        max_fps = 0;
    }
    confine_mouse = r.truth("confine_mouse", false);
    show_fps = r.truth("show_fps", false);
    // Narrower than WINDOW_MODES: "windowed" is not accepted as the last full-screen mode and
    // falls back to "borderless".
    static constexpr std::array<std::string_view, 2> FULLSCREEN_KINDS = {"borderless", "fullscreen"};
    last_fullscreen_mode = r.id("last_fullscreen_mode", FULLSCREEN_KINDS, "borderless");
    brightness = r.clamped("brightness", 1.0, BRIGHTNESS_MIN, BRIGHTNESS_MAX);
    hud_scale = r.clamped("hud_scale", 1.0, HUD_SCALE_MIN, HUD_SCALE_MAX);
    // An absent key goes through the filter as an empty object, so a reload without it also clears
    // the layouts in memory. This happens in scratch-store runs too, because settings_text writes
    // hud_layout back in those as well.
    hud_layout = filter_layouts(r.find("hud_layout") ? *r.find("hud_layout") : json::object());

    install_id_.clear();
    if (const json* v = r.find("install_id")) {
        if (v->is_string() && is_hex_id(v->get<std::string>()))
            install_id_ = v->get<std::string>();
        else if (!v->is_string())
            r.wrong_type("install_id", "is not 32 hexadecimal digits");
        else if (!v->get<std::string>().empty())
            r.warn("install_id", "is not 32 hexadecimal digits");
    }
    // Has to stay after the last read, since it acts on the keys noted up to this point.
    repairs.keep_original(dir_, SAVE_PATH, COMPONENT);
}

bool SettingsManager::save_settings() {
    // With a writer the text is not built or written here; the saver asks for it later through
    // settings_text, so further changes in the same frame go out in the same write.
    if (saver_.writer()) {
        saver_.changed(std::string(SAVE_PATH));
        return true;
    }
    const std::string text = settings_text();
    // Empty text means that serializing failed. Stopping here keeps the existing file from being
    // replaced by an empty one.
    if (text.empty()) return false;
    if (!dir_.write_atomic(SAVE_PATH, text)) {
        spdlog::warn("{}: could not write {}; the settings stay in memory", COMPONENT, SAVE_PATH);
        return false;
    }
    return true;
}

void SettingsManager::save_on_exit() { saver_.flush_retrying_failure(std::string(SAVE_PATH)); }

std::string SettingsManager::settings_text() const {
    // The ordered variant keeps insertion order, so the file's keys appear in the order of the
    // assignments below. A new setting needs a line here and a matching read in load_settings, or
    // it is lost on the next save.
    nlohmann::ordered_json out;
    out["master_volume"] = master_volume;
    out["music_volume"] = music_volume;
    out["sfx_volume"] = sfx_volume;
    out["scroll_speed"] = scroll_speed;
    out["motion_effects_enabled"] = motion_effects_enabled;
    out["glowing_effects"] = glowing_effects;
    out["auto_start_waves"] = auto_start_waves;
    out["show_tips"] = show_tips;
    // Created before the loop so the key is an object even when no tip has been seen;
    // load_settings treats any other type as wrong.
    out["seen_device_tips"] = nlohmann::ordered_json::object();
    // The map's ids are unique: appended without the ordered object's search per key.
    for (const auto& [id, seen] : seen_device_tips)
        if (seen) engine::append_new_key(out["seen_device_tips"], id, true);
    out["language"] = language;
    out["cave_intro_completed"] = cave_intro_completed;
    out["language_selected"] = language_selected;
    out["window_mode"] = window_mode;
    // Two plain numbers in braces become a JSON array, [w, h], the shape load_settings expects.
    out["window_size"] = {window_size.w, window_size.h};
    out["window_screen"] = window_screen;
    out["vsync"] = vsync;
    out["max_fps"] = max_fps;
    out["confine_mouse"] = confine_mouse;
    out["show_fps"] = show_fps;
    out["last_fullscreen_mode"] = last_fullscreen_mode;
    out["brightness"] = brightness;
    out["hud_scale"] = hud_scale;
    // Always the file's layouts: in a run with the scratch store they go back as they were read.
    out["hud_layout"] = hud_layout.is_object() ? engine::parse_ordered_json_within(
                                                     hud_layout.dump(-1, ' ', false, json::error_handler_t::replace),
                                                     engine::DOCUMENT_JSON_LIMITS)
                                                     .value.value_or(nlohmann::ordered_json::object())
                                               : nlohmann::ordered_json::object();
    out["install_id"] = install_id_;

    try {
        // The replace handler turns invalid UTF-8, for example in a tip id, into the replacement
        // character where the default handler would throw and cost the whole save.
        return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    } catch (const nlohmann::ordered_json::exception& e) {
        spdlog::warn("{}: could not write {} — {}", COMPONENT, SAVE_PATH, e.what());
        return {};
    }
}

// ---- panel layouts -------------------------------------------------------------

json SettingsManager::filter_layouts(const json& stored) {
    // Rebuilds the layouts from known fields only, so unknown keys and entries that are not
    // objects disappear. Example: ax 1.7, ay 0, x 9000, y -20, s 2 becomes ax 1, ay 0, x 8192, y
    // -20, s 1.4.
    json kept = json::object();
    if (!stored.is_object()) return kept;
    for (const auto& [id, entry] : stored.items()) {
        if (!entry.is_object()) continue;
        json record = json::object();
        auto field = [&fields = entry](const char* name) -> std::optional<double> {
            auto it = fields.find(name);
            return it == fields.end() ? std::nullopt : finite_number(*it);
        };
        const auto ax = field("ax"), ay = field("ay"), x = field("x"), y = field("y");
        // Position is all or nothing: if one of the four is missing or not a finite number, the
        // other three are dropped as well. Scale and "min" are judged separately and can survive
        // without a position.
        if (ax && ay && x && y) {
            // The anchors end up as exactly 0 or 1; whatever does not truncate to 1, such as 2 or
            // -1, becomes 0.
            record["ax"] = std::trunc(*ax) == 1.0 ? 1 : 0;
            record["ay"] = std::trunc(*ay) == 1.0 ? 1 : 0;
            record["x"] = std::clamp(*x, -8192.0, 8192.0);
            record["y"] = std::clamp(*y, -8192.0, 8192.0);
        }
        if (const auto s = field("s")) record["s"] = std::clamp(*s, PANEL_SCALE_MIN, PANEL_SCALE_MAX);
        if (auto it = entry.find("min"); it != entry.end() && it->is_boolean() && it->get<bool>()) record["min"] = true;
        // A panel with no usable field gets no entry, so panel_layout answers with an empty object
        // for it, just as for a panel never stored.
        if (!record.empty()) kept[id] = std::move(record);
    }
    return kept;
}

json SettingsManager::panel_layout(const std::string& id) const {
    const json& store = layout_store();
    if (auto it = store.find(id); it != store.end()) return *it;
    return json::object();
}

void SettingsManager::set_panel_layout(const std::string& id, const json& record) {
    json& store = layout_store();
    // hud_layout is a public field and could hold something else; erasing by key from a JSON value
    // that is not an object throws. Records are not filtered here, so an out-of-range value is
    // limited only when the file is next loaded.
    if (!store.is_object()) store = json::object();
    if (!record.is_object() || record.empty())
        store.erase(id);
    else
        store[id] = record;
    if (layouts_in_file_) save_settings();
}

void SettingsManager::reset_panel_layouts() {
    layout_store() = json::object();
    if (layouts_in_file_) save_settings();
    // Emitted after the store has been emptied, so a listener that calls panel_layout already gets
    // an empty object.
    panel_layouts_reset.emit();
}

// ---- sound ---------------------------------------------------------------------

std::optional<double> SettingsManager::volume_db(double value) {
    // Written as a negated comparison so that NaN counts as silence too; value <= 0.0 would let it
    // through to the logarithm.
    if (!(value > 0.0)) return std::nullopt;
    // 100 gives 0 dB, 50 about -6 dB and 10 gives -20 dB. Values above 100 are capped, so this
    // never boosts a bus.
    return 20.0 * std::log10(std::min(value, 100.0) / 100.0);
}

void SettingsManager::apply_bus(const char* bus, double value) const {
    BusVolumeSink* sink = wiring_.buses;
    if (!sink || !sink->has_bus(bus)) return;
    // Silence is a mute, never a -inf volume that would poison the mix.
    if (const auto db = volume_db(value)) {
        // The new level is set before the mute is lifted, so the bus does not open at the level
        // left from before.
        sink->set_bus_volume_db(bus, *db);
        sink->set_bus_mute(bus, false);
    } else {
        sink->set_bus_volume_db(bus, engine::SILENCE_DB);
        sink->set_bus_mute(bus, true);
    }
}

void SettingsManager::set_volume(double& field, const char* bus, double value) {
    // NaN or infinity keeps the old volume, which is then applied and saved again. The field is a
    // reference to one of the public volume members.
    field = std::isfinite(value) ? std::clamp(value, 0.0, 100.0) : field;
    apply_bus(bus, field);
    save_settings();
}

void SettingsManager::set_master_volume(double value) { set_volume(master_volume, "Master", value); }
void SettingsManager::set_music_volume(double value) { set_volume(music_volume, "Music", value); }
void SettingsManager::set_sfx_volume(double value) { set_volume(sfx_volume, "SFX", value); }

// ---- motion, glow, tips, waves -------------------------------------------------

void SettingsManager::push_shader_globals() const {
    if (ShaderGlobalSink* g = wiring_.shader_globals) {
        g->set_global_float("motion_time", motion_time);
        g->set_global_bool("motion_effects_enabled", motion_effects_enabled);
        // Glow goes out as a float, 1.0 or 0.0, while the motion flag is a bool;
        // set_glowing_effects has to use the same name and type.
        g->set_global_float("glow_enabled", glowing_effects ? 1.0 : 0.0);
    }
}

// Also the way to bring the sinks up to date after code has written the public fields directly,
// since such a write reaches none of them. Video settings and the locale are not touched.
void SettingsManager::apply_all() {
    push_shader_globals();
    apply_bus("Master", master_volume);
    apply_bus("Music", music_volume);
    apply_bus("SFX", sfx_volume);
}

void SettingsManager::set_motion_effects_enabled(bool enabled) {
    motion_effects_enabled = enabled;
    if (ShaderGlobalSink* g = wiring_.shader_globals) g->set_global_bool("motion_effects_enabled", enabled);
    // The field and the shader value are already updated when the signal goes out, so listeners
    // can read either the argument or the field.
    motion_effects_changed.emit(enabled);
    save_settings();
}

void SettingsManager::set_glowing_effects(bool enabled) {
    glowing_effects = enabled;
    if (ShaderGlobalSink* g = wiring_.shader_globals) g->set_global_float("glow_enabled", enabled ? 1.0 : 0.0);
    save_settings();
}

void SettingsManager::set_show_tips(bool enabled) {
    show_tips = enabled;
    save_settings();
}

void SettingsManager::mark_device_tip_seen(const std::string& id) {
    seen_device_tips[id] = true;
    save_settings();
}

void SettingsManager::set_auto_start_waves(bool enabled) {
    auto_start_waves = enabled;
    save_settings();
}

void SettingsManager::set_scroll_speed(double value) {
    // JSON has no NaN or infinity: the library would write null, and the next load would take that
    // as a wrong type. No range is enforced on finite values.
    if (!std::isfinite(value)) return;
    scroll_speed = value;
    save_settings();
}

void SettingsManager::complete_cave_intro() {
    cave_intro_completed = true;
    save_settings();
}

void SettingsManager::process(double dt_sec) {
    // While motion is off the clock keeps its value, so turning it on again continues from the
    // same point without a jump.
    if (motion_effects_enabled) {
        motion_time += dt_sec;
        if (ShaderGlobalSink* g = wiring_.shader_globals) g->set_global_float("motion_time", motion_time);
    }
    if (fps_label_) {
        // The counter shows frames per second of real time, whatever the battle speed.
        fps_window_sec_ += tree() ? tree()->last_frame_dt_sec() : dt_sec;
        ++fps_frames_;
        // Averages over at least half a second, which steadies the number and keeps the divisor
        // away from zero. Example: 31 frames in 0.52 s give 59.6, shown as 60 FPS.
        if (fps_window_sec_ >= 0.5) {
            fps_label_->set_text(fmt::format("{} FPS", static_cast<int>(std::lround(fps_frames_ / fps_window_sec_))));
            fps_window_sec_ = 0.0;
            fps_frames_ = 0;
        }
    }
}

// ---- language and installation id ----------------------------------------------

void SettingsManager::set_language(const std::string& locale) {
    // An unknown code changes nothing: the current language stays, language_selected is not set,
    // and nothing is saved.
    if (!settings_translations::is_code(locale)) return;
    language = locale;
    language_selected = true;
    translations_->set_locale(locale);
    save_settings();
}

std::string SettingsManager::install_id() {
    if (!install_id_.empty()) return install_id_;
    const std::vector<std::uint8_t> bytes = wiring_.random_bytes(INSTALL_ID_BYTES);
    // A short result counts as failure, because an id of any other length would be refused by
    // is_hex_id on the next load.
    if (bytes.size() != INSTALL_ID_BYTES) {
        spdlog::warn("{}: no secure random bytes for the installation id; trying again later", COMPONENT);
        return {};
    }
    std::string id;
    // The zero padding keeps two digits per byte, so 10 becomes "0a"; without it the length would
    // vary with the bytes.
    for (std::uint8_t b : bytes) id += fmt::format("{:02x}", b);
    install_id_ = id;
    // Saved at once so the next run finds the same id. If the write fails, the id still holds for
    // this run, as install_id_ is already set.
    save_settings();
    return install_id_;
}

// Looks the service up and reads its fields on every call, so a changed setting shows at the
// caller's next read without a signal.
SettingsManager::Effects SettingsManager::effects_in(const engine::Node& from) {
    const auto* settings = find_service<SettingsManager>(from);
    if (!settings) return {};
    return {settings->motion_effects_enabled, settings->glowing_effects};
}

}  // namespace game
