#include "game/services/shopkeeper_voice.h"

#include <spdlog/spdlog.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/audio_player.h"
#include "engine/core/node.h"
#include "engine/io/content.h"
#include "engine/io/json_store.h"

namespace game {

using nlohmann::json;

ShopkeeperVoice::ShopkeeperVoice(ShopState& state, engine::Node& speaker, ShopSave save)
    : state_(state), speaker_(speaker), save_(std::move(save)) {}

void ShopkeeperVoice::read(const json& file, ShopState& state) {
    constexpr int INT_HI = std::numeric_limits<int>::max();
    engine::take_int_clamped(file, "shop_opener_index", state.shop_opener_index, 0, INT_HI);
    state.shop_intro_played = true;
    engine::take_bool(file, "shop_intro_played", state.shop_intro_played);
    state.shop_farewell_played = true;
    engine::take_bool(file, "shop_farewell_played", state.shop_farewell_played);
    int farewell = 0;
    engine::take_int_clamped(file, "shop_farewell_index", farewell, 0, INT_HI);
    state.shop_farewell_index = farewell % static_cast<int>(RETURNING_FAREWELLS.size());
}

void ShopkeeperVoice::write(const ShopState& state, json& out) {
    out["shop_intro_played"] = state.shop_intro_played;
    out["shop_opener_index"] = state.shop_opener_index;
    out["shop_farewell_played"] = state.shop_farewell_played;
    out["shop_farewell_index"] = state.shop_farewell_index;
}

void ShopkeeperVoice::mark_intro_played() {
    state_.shop_intro_played = true;
    if (!save_()) spdlog::warn("ShopManager: Could not save the shop welcome marker.");
}

int ShopkeeperVoice::take_opener_index(int clip_count) {
    if (clip_count <= 0) return 0;
    const int index = state_.shop_opener_index % clip_count;
    state_.shop_opener_index = (index + 1) % clip_count;
    if (!save_()) spdlog::warn("ShopManager: Could not save the shop opener rotation.");
    return index;
}

void ShopkeeperVoice::play_farewell() {
    std::string_view clip = FIRST_FAREWELL;
    double from_sec = FIRST_FAREWELL_FROM_SEC;
    if (state_.shop_farewell_played) {
        const auto count = static_cast<int>(RETURNING_FAREWELLS.size());
        const int index = ((state_.shop_farewell_index % count) + count) % count;
        clip = RETURNING_FAREWELLS[static_cast<std::size_t>(index)];
        from_sec = 0.0;
        state_.shop_farewell_index = (index + 1) % count;
    }
    state_.shop_farewell_played = true;
    if (!save_()) spdlog::warn("ShopManager: Could not save the shop farewell rotation.");

    if (engine::Node* earlier = speaker_.find_node(FAREWELL_PLAYER, false)) {
        if (auto* voice = dynamic_cast<engine::AudioPlayer*>(earlier)) voice->stop();
        speaker_.remove_child(*earlier);
    }
    std::optional<engine::AudioStream> stream = source_ ? source_(clip) : std::nullopt;
    if (!stream) return;
    auto& voice = speaker_.add_child<engine::AudioPlayer>(std::string(FAREWELL_PLAYER));
    voice.set_bus("SFX");
    voice.set_process_mode(engine::ProcessMode::Always);
    voice.set_stream(std::move(*stream));
    if (preparer_) preparer_(voice);
    if (dresser_)
        dresser_(voice);
    else
        voice.finished.connect([&voice] { voice.queue_free(); }, &voice);
    voice.play(from_sec);
}

ShopkeeperVoice::VoiceSource ShopkeeperVoice::content_voices(const engine::Content& content) {
    return [&content](std::string_view clip) -> std::optional<engine::AudioStream> {
        if (!content.exists(clip)) return std::nullopt;
        const std::optional<std::string> bytes = content.read(clip);
        if (!bytes) return std::nullopt;
        return engine::AudioStream::from_bytes(std::vector<std::uint8_t>(bytes->begin(), bytes->end()),
                                               std::string(clip));
    };
}

}  // namespace game
