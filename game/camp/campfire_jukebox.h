// The campfire's jukebox: a small panel that plays any of the game's 17 tracks on the music
// director's main deck (previous, pause or play, next), with the track's title, where it
// belongs and its place in the list. It shows what already plays when it opens and plays
// nothing of its own until the player picks; after a pick it steps on at each track's end.
// Leaving the campfire unpauses the music.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/ui/control.h"
#include "game/services/music_manager.h"

namespace engine {
class AudioPlayer;
class Button;
class Label;
}  // namespace engine

namespace game {

class MusicManager;

class CampfireJukebox : public engine::Control {
public:
    static constexpr engine::Vec2 SIZE{420, 130};
    static constexpr double BUTTON_ROW_Y = 64;
    static constexpr int TRACK_COUNT = 17;
    static const std::array<std::string_view, 10> ZONE_TITLES;
    static const std::string SHOP_TRACK;

    struct Track {
        std::string title;
        std::string note;
        std::string path;
    };

    // The 17 tracks in list order, from the music director's tracks.
    static std::vector<Track> make_playlist();
    // "Grimwood Frontier" for zone 1 ... "End of the World" for 10; "" outside 1..10.
    static std::string_view zone_title(int zone);

    // music may be null (no sound at all): the panel then shows track 1 and its buttons do nothing.
    explicit CampfireJukebox(MusicManager* music);

    // Puts the three buttons into keyboard focus or takes them out.
    void set_keyboard_reachable(bool on);

    int index() const { return index_; }
    bool chose() const { return chose_; }
    const std::vector<Track>& playlist() const { return playlist_; }
    engine::Button& previous_button() const { return *previous_; }
    engine::Button& pause_button() const { return *pause_; }
    engine::Button& next_button() const { return *next_; }
    const engine::Label& title_label() const { return *title_; }
    const engine::Label& note_label() const { return *note_; }
    const engine::Label& counter_label() const { return *counter_; }

    void previous();
    void next();
    void toggle_pause();

protected:
    void process(double dt_sec) override;
    void on_exit_tree() override;

private:
    void play();
    void show_track();
    void refresh_pause_state();
    void on_track_finished();
    engine::AudioPlayer* deck() const;

    // The director may go first when the whole game shuts down.
    engine::NodeRef<MusicManager> music_;
    std::vector<Track> playlist_;
    int index_ = 0;
    bool chose_ = false;
    engine::Label* title_ = nullptr;
    engine::Label* note_ = nullptr;
    engine::Label* counter_ = nullptr;
    engine::Button* previous_ = nullptr;
    engine::Button* pause_ = nullptr;
    engine::Button* next_ = nullptr;
};

}  // namespace game
