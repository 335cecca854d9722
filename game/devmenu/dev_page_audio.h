// The developer menu's Audio page: the music's tracks and boss music, the zone tracks in map
// order, mutes of the audio buses (not saved), the interface sounds, the device settings
// (each saved by the settings as it changes), the scroll speed, the language, and the camp's
// ambience switched off and on.
#pragma once

#include <string>

namespace engine {
class AudioServer;
class VBoxContainer;
}  // namespace engine

namespace game {

class DevMenu;
class MusicManager;

namespace dev_audio {

inline constexpr const char* SCROLL_BOX = "audio_scroll_speed";
inline constexpr const char* BUSES[][2] = {{"Music", "Music"}, {"SFX", "SFX"}, {"Everything", "Master"}};

// "Zone slot %d · boss track %s · music %s".
std::string music_line(const MusicManager& music);
// A zone track's tooltip: its file's base name with the underscores as spaces.
std::string zone_track_caption(int zone);
// Mutes or unmutes a bus; nothing for a bus the mixer lacks.
void mute_bus(engine::AudioServer* mixer, const std::string& bus, bool mute);

}  // namespace dev_audio

void build_audio_page(DevMenu& menu, engine::VBoxContainer& page);

}  // namespace game
