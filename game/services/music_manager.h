// The music director: plays the title theme, the zone and Maelstrom tracks and the boss
// music on three decks, cross-fades between them, and ducks the music under spoken voices.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_player.h"
#include "engine/audio/audio_server.h"
#include "engine/core/node.h"
#include "engine/io/content.h"

namespace game {

// A packaged sound by its content path (packs, content folder, generated content); the
// stream's path() is that content path. nullopt when it is missing or no sound.
std::optional<engine::AudioStream> load_packaged_audio(const engine::Content& content, const std::string& path);

class MusicManager : public engine::Node {
public:
    static constexpr double MUSIC_DB = -8.0;
    static constexpr double SILENT_DB = -60.0;
    static constexpr double ZONE_CROSSFADE = 2.5;
    static constexpr double JUKEBOX_CROSSFADE = 0.8;
    static constexpr double BOSS_FADE_IN = 1.0;
    static constexpr double BOSS_ZONE_DUCK = 2.0;
    static constexpr double BOSS_FADE_OUT = 3.0;
    static constexpr double BOSS_HANDOVER = 0.5;  // boss music ended by a track change
    static constexpr double BOSS_DROP = 23.2;
    static constexpr int RIFT_DEEP_FROM = 21;
    static constexpr int RIFT_EYE_FROM = 41;
    static constexpr int STAGES_PER_ZONE = 5;
    static constexpr int ZONE_COUNT = 10;
    static constexpr int MENU_ZONE = 0;
    static constexpr int RIFT_ZONE = -1;
    static constexpr int JUKEBOX_ZONE = -2;
    static constexpr double DUCK_DB = -10.0;
    static constexpr double DUCK_ATTACK_DB_PER_SEC = 80.0;
    static constexpr double DUCK_RELEASE_DB_PER_SEC = 12.5;

    static const std::string MENU_TRACK;
    static const std::array<std::string, ZONE_COUNT> ZONE_TRACKS;
    static const std::array<std::string, 2> BOSS_TRACKS;
    static const std::string RIFT_TRACK_DESCENT;
    static const std::string RIFT_TRACK_DEEP;
    static const std::string RIFT_TRACK_EYE;
    // Every voice clip the gain table names, by content path.
    static const std::vector<std::string>& voice_clip_paths();
    // The gain of a voice clip by its file name; 0 dB for names not in the table.
    static double voice_gain_db(std::string_view file_name);

    static int zone_for_stage(int stage);
    static const std::string& rift_track_for_wave(int wave);

    // Starts the title theme at once on the given mixer. Without one the decks play on the
    // mixer of their tree, from the first track asked for once they are in it.
    explicit MusicManager(const engine::Content& content, engine::AudioServer* server = nullptr);

    // The main deck. Other screens may drive it directly (pause, save and restore, volume).
    engine::AudioPlayer& player() { return *main_; }
    const engine::AudioPlayer& player() const { return *main_; }
    // What the main deck was last asked for: 0 the title theme, 1..10 a zone, -1 the Maelstrom, -2 the jukebox.
    int current_zone() const { return current_zone_; }
    bool boss_playing() const { return boss_playing_; }
    int boss_phase() const { return boss_phase_; }
    double duck_db() const { return duck_db_; }
    const engine::AudioPlayer& crossfade_deck() const { return *fade_deck_; }
    const engine::AudioPlayer& boss_deck() const { return *boss_deck_; }

    void play_menu(double seconds = ZONE_CROSSFADE);
    void play_zone(int zone);
    void play_jukebox(const std::string& path);
    void play_rift(int wave);

    // Boss music timed so its drop sounds lead_to_drop seconds from now (from its start when <= 0).
    void start_boss(double lead_to_drop = 0.0);
    void end_boss(double seconds = BOSS_FADE_OUT);

    // Sets the voice player's gain from its clip's file name and lets it duck the music.
    // Call again after changing the clip.
    void prepare_voice(engine::AudioPlayer& voice);
    std::size_t registered_voice_count() const { return voices_.size(); }

protected:
    void process(double dt_sec) override;

private:
    struct Fade {
        bool active = false;
        double from = 0.0;
        double to = 0.0;
        double elapsed = 0.0;
        double duration = 0.0;
        bool stop_at_end = false;
    };
    enum Deck { MAIN = 0, CROSSFADE = 1, BOSS = 2 };

    engine::AudioPlayer& deck(Deck d) const;
    static bool deck_playing(const engine::AudioPlayer& p);
    void fade(Deck d, double to_db, double seconds, bool stop_at_end);
    void advance_fades(double dt);
    void update_duck(double dt);
    // Changes the main deck's track; false (with a warning) when the track is missing.
    bool change_track(const std::string& path, double seconds, bool loop);
    void on_boss_track_finished();

    const engine::Content& content_;
    engine::AudioServer* server_ = nullptr;
    engine::AudioPlayer* main_ = nullptr;
    engine::AudioPlayer* fade_deck_ = nullptr;
    engine::AudioPlayer* boss_deck_ = nullptr;
    std::array<Fade, 3> fades_;
    std::vector<engine::NodeRef<engine::AudioPlayer>> voices_;
    int current_zone_ = MENU_ZONE;
    bool boss_playing_ = false;
    int boss_phase_ = 0;
    double duck_db_ = 0.0;
};

}  // namespace game
