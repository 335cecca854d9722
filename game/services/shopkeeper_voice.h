// The shopkeeper's voice: the one-time welcome marker and the rotations of returning welcomes
// and farewells kept in the shop file, and the farewell line itself, played from the shop
// service (prepared by the music director) so that it outlives the shop screen.
#pragma once

#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "engine/audio/audio_stream.h"
#include "game/services/shop_state.h"

namespace engine {
class AudioPlayer;
class Content;
class Node;
}  // namespace engine

namespace game {

class ShopkeeperVoice {
public:
    static constexpr std::string_view FIRST_FAREWELL = "assets/audio/1 time ending.mp3";
    static constexpr double FIRST_FAREWELL_FROM_SEC = 0.78;
    static constexpr std::array<std::string_view, 3> RETURNING_FAREWELLS{
        "assets/audio/leaver1.mp3", "assets/audio/leaver2.mp3", "assets/audio/leaver3.mp3"};
    static constexpr std::string_view FAREWELL_PLAYER = "ShopkeeperFarewell";

    // The sound of a packaged voice clip; nullopt when the clip is missing.
    using VoiceSource = std::function<std::optional<engine::AudioStream>(std::string_view clip)>;
    // Called with the farewell's player before it speaks (the music director sets its gain and ducks).
    using VoicePreparer = std::function<void(engine::AudioPlayer&)>;
    // Dresses the farewell's player before it speaks (the portrait bubble); a dressed player
    // is freed by its dressing when the line ends, an undressed one frees itself.
    using VoiceDresser = std::function<void(engine::AudioPlayer&)>;

    // The farewell's player is made as a child of `speaker`.
    ShopkeeperVoice(ShopState& state, engine::Node& speaker, ShopSave save);

    // The voice's keys of the shop file. A file from before the one-time lines existed skips them.
    static void read(const nlohmann::json& file, ShopState& state);
    static void write(const ShopState& state, nlohmann::json& out);

    void set_source(VoiceSource source) { source_ = std::move(source); }
    void set_preparer(VoicePreparer prepare) { preparer_ = std::move(prepare); }
    void set_dresser(VoiceDresser dress) { dresser_ = std::move(dress); }
    // Clips read from the packaged content; the content must outlive the voice.
    static VoiceSource content_voices(const engine::Content& content);

    // The markers keep their change when the save fails, with a warning.
    void mark_intro_played();
    int take_opener_index(int clip_count);
    void play_farewell();

private:
    ShopState& state_;
    engine::Node& speaker_;
    ShopSave save_;
    VoiceSource source_;
    VoicePreparer preparer_;
    VoiceDresser dresser_;
};

}  // namespace game
