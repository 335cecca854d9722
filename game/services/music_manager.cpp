/*
 * Chooses and plays the game's music. The play_ methods pick a path and hand it to change_track,
 * which moves the outgoing track to the crossfade deck and starts the new one on the main deck.
 * Boss music runs on a third deck while the main deck plays on in silence, ready to be faded back.
 * Volume changes over time are only recorded by fade(); process() carries them out each frame,
 * then adjusts the duck level from the registered voices.
 */
#include "game/services/music_manager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>
#include <utility>

namespace game {

namespace {

struct VoiceGain {
    std::string_view file;
    double db;
};

// Decibels set as the player's volume for each clip. Names are matched exactly, including case, so
// a renamed file falls back to 0 dB. voice_clip_paths() also builds its list from this table, in
// this order.
constexpr std::array<VoiceGain, 13> VOICE_GAINS = {{
    {"1 time opener.mp3", 13.5},
    {"1 time ending.mp3", 6.9},
    {"Opener1.mp3", 14.6},
    {"Opener2.mp3", 11.6},
    {"opener3.mp3", 10.8},
    {"seller1.mp3", 10.1},
    {"seller2.mp3", 12.7},
    {"seller3.mp3", 7.4},
    {"leaver1.mp3", 11.6},
    {"leaver2.mp3", 15.6},
    {"leaver3.mp3", 10.2},
    {"royal_hoard_hover.mp3", 7.1},
    {"battlefield_annihilated.mp3", 8.8},
}};

// The shopkeeper's welcome and sale lines live together; the farewells and the two others
// sit in the audio folder itself.
constexpr std::string_view SHOP_VOICE_FOLDER = "assets/audio/converted_recordings/";
constexpr std::string_view AUDIO_FOLDER = "assets/audio/";

}  // namespace

const std::string MusicManager::MENU_TRACK = "assets/audio/Virivov Azod.ogg";
// Indexed by zone minus one: zone 1 is the first entry, zone 10 the last.
const std::array<std::string, MusicManager::ZONE_COUNT> MusicManager::ZONE_TRACKS = {
    "assets/audio/music/grimwood_frontier.ogg",
    "assets/audio/music/blackfen.ogg",
    "assets/audio/music/ironspine.ogg",
    "assets/audio/music/ashen_marches.ogg",
    "assets/audio/music/blightlands.ogg",
    "assets/audio/music/dead_kingdom.ogg",
    "assets/audio/music/blood_coast.ogg",
    "assets/audio/music/hellscar.ogg",
    "assets/audio/music/abyss.ogg",
    "assets/audio/music/end_of_the_world.ogg",
};
const std::array<std::string, 2> MusicManager::BOSS_TRACKS = {"assets/audio/music/boss_phase_1.ogg",
                                                              "assets/audio/music/boss_phase_2.ogg"};
const std::string MusicManager::RIFT_TRACK_DESCENT = "assets/audio/music/maelstrom_descent.ogg";
const std::string MusicManager::RIFT_TRACK_DEEP = "assets/audio/music/maelstrom_deep.ogg";
const std::string MusicManager::RIFT_TRACK_EYE = "assets/audio/music/maelstrom_eye.ogg";

// Reads the whole sound into memory, unlike the music tracks, which are streamed. The content path
// goes along with the bytes because prepare_voice later takes the file name from the stream's
// path.
std::optional<engine::AudioStream> load_packaged_audio(const engine::Content& content, const std::string& path) {
    if (!content.exists(path)) return std::nullopt;
    std::optional<std::string> bytes = content.read(path);
    if (!bytes) return std::nullopt;
    std::vector<std::uint8_t> data(bytes->begin(), bytes->end());
    return engine::AudioStream::from_bytes(std::move(data), path);
}

const std::vector<std::string>& MusicManager::voice_clip_paths() {
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> out;
        for (const VoiceGain& g : VOICE_GAINS) {
            // Searching for "pener" matches both "opener" and "Opener" in one test. "Opener1.mp3"
            // and "seller1.mp3" therefore get the shop folder, "leaver1.mp3" the audio folder; a
            // new clip's name decides its folder the same way.
            const bool own_folder = !(g.file.find("pener") != std::string_view::npos || g.file.starts_with("seller"));
            out.push_back(std::string(own_folder ? AUDIO_FOLDER : SHOP_VOICE_FOLDER) + std::string(g.file));
        }
        return out;
    }();
    return paths;
}

double MusicManager::voice_gain_db(std::string_view file_name) {
    for (const VoiceGain& g : VOICE_GAINS)
        if (g.file == file_name) return g.db;
    return 0.0;
}

int MusicManager::zone_for_stage(int stage) {
    // Integer division groups five stages to a zone: stage 5 gives 4 / 5 + 1 = 1 and stage 6 gives
    // 5 / 5 + 1 = 2. Stages below 1 count as 1, and the clamp holds stage 51 and later at zone 10.
    const int zone = (std::max(stage, 1) - 1) / STAGES_PER_ZONE + 1;
    return std::clamp(zone, 1, ZONE_COUNT);
}

const std::string& MusicManager::rift_track_for_wave(int wave) {
    // The higher threshold is tested first; the other way round, wave 41 would already match the
    // deep track.
    if (wave >= RIFT_EYE_FROM) return RIFT_TRACK_EYE;
    if (wave >= RIFT_DEEP_FROM) return RIFT_TRACK_DEEP;
    return RIFT_TRACK_DESCENT;
}

MusicManager::MusicManager(const engine::Content& content, engine::AudioServer* server)
    : engine::Node("MusicManager"), content_(content), server_(server) {
    // Fades and ducking keep advancing while the tree is paused.
    set_process_mode(engine::ProcessMode::Always);
    auto make_deck = [&](const char* name, double db) {
        auto& p = add_child<engine::AudioPlayer>(name);
        if (server_) p.set_server(server_);
        p.set_bus("Music");
        p.set_volume_db(db);
        return &p;
    };
    main_ = make_deck("MusicPlayer", MUSIC_DB);
    fade_deck_ = make_deck("CrossfadePlayer", MUSIC_DB);
    boss_deck_ = make_deck("BossPlayer", SILENT_DB);
    boss_deck_->finished.connect([this] { on_boss_track_finished(); }, this);
    // The zone already reads as the menu here, but the main deck is not playing yet, so play_menu
    // does not return early and starts the theme without a fade.
    play_menu();
}

// The Deck value is also the index into fades_, so the two must keep the same order.
engine::AudioPlayer& MusicManager::deck(Deck d) const {
    switch (d) {
        case MAIN:
            return *main_;
        case CROSSFADE:
            return *fade_deck_;
        case BOSS:
            break;
    }
    return *boss_deck_;
}

// A paused deck counts as not playing, so asking for its track again starts it afresh instead of
// leaving it held.
bool MusicManager::deck_playing(const engine::AudioPlayer& p) { return p.playing() && !p.stream_paused(); }

// ---- track choice -----------------------------------------------------------

void MusicManager::play_menu(double seconds) {
    if (current_zone_ == MENU_ZONE && deck_playing(*main_)) return;
    end_boss(BOSS_HANDOVER);
    current_zone_ = MENU_ZONE;
    change_track(MENU_TRACK, deck_playing(*main_) ? seconds : 0.0, true);
}

void MusicManager::play_zone(int zone) {
    zone = std::clamp(zone, 1, ZONE_COUNT);
    // Comes before the early return: when the boss falls in the same zone, the zone's track is
    // still running silently and only needs its volume back.
    end_boss(BOSS_HANDOVER);
    if (current_zone_ == zone && deck_playing(*main_)) return;
    current_zone_ = zone;
    change_track(ZONE_TRACKS[static_cast<std::size_t>(zone - 1)], deck_playing(*main_) ? ZONE_CROSSFADE : 0.0, true);
}

void MusicManager::play_jukebox(const std::string& path) {
    end_boss(BOSS_HANDOVER);
    current_zone_ = JUKEBOX_ZONE;
    // Done before deck_playing is asked, so that a held track is cross-faded out rather than cut
    // off.
    main_->set_stream_paused(false);
    // A chosen track plays once, so the jukebox hears it end and steps to its next choice.
    change_track(path, deck_playing(*main_) ? JUKEBOX_CROSSFADE : 0.0, false);
}

void MusicManager::play_rift(int wave) {
    const std::string& path = rift_track_for_wave(wave);
    // Compares paths, not zones, because all Maelstrom tracks share RIFT_ZONE: going from wave 20
    // to 21 must still change the track.
    if (deck_playing(*main_) && main_->stream() && main_->stream()->path() == path) return;
    current_zone_ = RIFT_ZONE;
    change_track(path, deck_playing(*main_) ? ZONE_CROSSFADE : 0.0, true);
}

bool MusicManager::change_track(const std::string& path, double seconds, bool loop) {
    // A loose track streams from its file, so starting one reads no more than its headers.
    std::optional<engine::AudioStream> track = engine::AudioStream::from_content(content_, path);
    if (!track) {
        spdlog::warn("MusicManager: Missing music track: {}", path);
        return false;
    }
    if (deck_playing(*main_) && main_->stream() && main_->stream()->path() == path) return true;
    track->set_loop(loop);
    if (seconds > 0.0 && deck_playing(*main_) && main_->stream()) {
        // The outgoing track moves to the crossfade deck where it stands and fades out there.
        const engine::AudioStream outgoing = *main_->stream();
        // Position, stream and volume must be taken from the main deck before it gets the new
        // track below. Starting at the main deck's present volume avoids a jump when an earlier
        // fade is still under way. Whatever the crossfade deck was playing is replaced.
        const double position = main_->playback_position_sec();
        fade_deck_->set_stream(outgoing);
        fade_deck_->set_volume_db(main_->volume_db());
        fade_deck_->set_stream_paused(false);
        fade_deck_->play(position);
        fade(CROSSFADE, SILENT_DB, seconds, true);
    }
    // While boss music plays, a new main track starts silent and stays so until end_boss raises
    // it.
    const double target = boss_playing_ ? SILENT_DB : MUSIC_DB;
    // A fade left from the old track would otherwise go on moving the new track's volume when no
    // new fade is asked for.
    fades_[MAIN].active = false;
    main_->set_stream(std::move(*track));
    main_->set_volume_db(seconds > 0.0 ? SILENT_DB : target);
    main_->set_stream_paused(false);
    main_->play(0.0);
    if (seconds > 0.0) fade(MAIN, target, seconds, false);
    return true;
}

// ---- boss music -------------------------------------------------------------

void MusicManager::start_boss(double lead_to_drop) {
    if (boss_playing_) return;
    // Loaded before any state changes, so a missing file leaves the zone's music and the boss flag
    // untouched.
    std::optional<engine::AudioStream> track = engine::AudioStream::from_content(content_, BOSS_TRACKS[0]);
    if (!track) {
        // Without boss music the zone's track plays on rather than falling silent.
        spdlog::warn("MusicManager: Missing music track: {}", BOSS_TRACKS[0]);
        return;
    }
    boss_playing_ = true;
    boss_phase_ = 0;
    fades_[BOSS].active = false;
    boss_deck_->set_stream(std::move(*track));
    boss_deck_->set_volume_db(SILENT_DB);
    boss_deck_->set_stream_paused(false);
    // Starts partway in so that the drop lands on time: a lead of 5 s starts at 23.2 - 5 = 18.2 s.
    // A lead above 23.2 s would start before zero, so it is held at the beginning.
    boss_deck_->play(lead_to_drop <= 0.0 ? 0.0 : std::max(0.0, BOSS_DROP - lead_to_drop));
    fade(BOSS, MUSIC_DB, BOSS_FADE_IN, false);
    // The main deck is faded but not stopped, which lets end_boss bring the zone's track back
    // without restarting it.
    fade(MAIN, SILENT_DB, BOSS_ZONE_DUCK, false);
}

void MusicManager::end_boss(double seconds) {
    if (!boss_playing_) return;
    // Cleared first, so a boss track that runs out during the fade-out is not followed by the next
    // phase.
    boss_playing_ = false;
    fade(BOSS, SILENT_DB, seconds, true);
    fade(MAIN, MUSIC_DB, seconds, false);
}

void MusicManager::on_boss_track_finished() {
    if (!boss_playing_) return;
    // Alternates 0, 1, 0, 1, so the two boss tracks take turns until end_boss.
    boss_phase_ = 1 - boss_phase_;
    std::optional<engine::AudioStream> track =
        engine::AudioStream::from_content(content_, BOSS_TRACKS[static_cast<std::size_t>(boss_phase_)]);
    if (!track) {
        spdlog::warn("MusicManager: Missing music track: {}", BOSS_TRACKS[static_cast<std::size_t>(boss_phase_)]);
        return;
    }
    // The next track takes over at the deck's present level, and a fade still running carries on
    // from there.
    const double db = boss_deck_->volume_db();
    boss_deck_->set_stream(std::move(*track));
    boss_deck_->set_volume_db(db);
    boss_deck_->play(0.0);
}

// ---- fades and ducking ------------------------------------------------------

void MusicManager::fade(Deck d, double to_db, double seconds, bool stop_at_end) {
    engine::AudioPlayer& p = deck(d);
    Fade& f = fades_[d];
    f.active = false;
    if (seconds <= 0.0) {
        p.set_volume_db(to_db);
        if (stop_at_end) p.stop();
        return;
    }
    f = {true, p.volume_db(), to_db, 0.0, seconds, stop_at_end};
}

void MusicManager::advance_fades(double dt) {
    for (int i = 0; i < 3; ++i) {
        Fade& f = fades_[static_cast<std::size_t>(i)];
        if (!f.active) continue;
        engine::AudioPlayer& p = deck(static_cast<Deck>(i));
        f.elapsed += dt;
        // Frame times rarely sum to the fade exactly; a hair short counts as done.
        const bool done = f.elapsed >= f.duration - 1e-9;
        const double k = done ? 1.0 : f.elapsed / f.duration;
        // Linear in decibels: from -60 to -8 over 2.5 s, the volume after 1.25 s is -34 dB.
        p.set_volume_db(f.from + (f.to - f.from) * k);
        if (done) {
            f.active = false;
            if (f.stop_at_end) p.stop();
        }
    }
}

void MusicManager::prepare_voice(engine::AudioPlayer& voice) {
    if (const engine::AudioStream* clip = voice.stream()) {
        const std::string name = std::filesystem::path(clip->path()).filename().string();
        voice.set_volume_db(voice_gain_db(name));
    }
    // Calling again for a new clip updates the gain but must not register the player twice. The
    // list holds references that read null once the player is gone; update_duck removes those.
    const bool known = std::any_of(voices_.begin(), voices_.end(), [&](const auto& v) { return v.get() == &voice; });
    if (!known) voices_.emplace_back(voice);
}

void MusicManager::update_duck(double dt) {
    bool speaking = false;
    // Runs backwards so that erasing an entry does not shift one still to be visited.
    for (std::size_t i = voices_.size(); i-- > 0;) {
        engine::AudioPlayer* v = voices_[i].get();
        if (!v) {
            voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // A voice held by the pause (a paused battle's) is not speaking.
        if (deck_playing(*v) && v->is_inside_tree() && v->can_process()) speaking = true;
    }
    engine::AudioServer* server = server_ ? server_ : engine::context_of(*this).audio;
    // With the SFX bus muted or at -60 dB or below, voices do not lower the music.
    if (server && server->has_bus("SFX") && (server->is_bus_mute("SFX") || server->bus_volume_db("SFX") <= SILENT_DB))
        speaking = false;
    // Moves at a fixed rate and stops at the limit: falling from 0 to -10 dB at 80 dB/s takes
    // 0.125 s, rising again at 12.5 dB/s takes 0.8 s.
    if (speaking)
        duck_db_ = std::max(DUCK_DB, duck_db_ - DUCK_ATTACK_DB_PER_SEC * dt);
    else
        duck_db_ = std::min(0.0, duck_db_ + DUCK_RELEASE_DB_PER_SEC * dt);
    // The duck has a bus of its own, so it never overwrites the deck volumes that the fades are
    // moving.
    if (server && server->has_bus("MusicDuck")) server->set_bus_volume_db("MusicDuck", duck_db_);
}

void MusicManager::process(double dt_sec) {
    advance_fades(dt_sec);
    update_duck(dt_sec);
}

}  // namespace game
