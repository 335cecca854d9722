// The interface's cue sounds: a table of cues with their takes, played on request or by
// themselves when any button, menu, tab bar, slider or text field in the tree is used, with a per-node,
// per-group or per-screen choice of cue.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/audio_player.h"
#include "engine/core/node.h"
#include "engine/io/content.h"

namespace game {

// A node that declares events by name, each passing the node it concerns (plots, towers,
// the tower card). Returns nullptr for a name it does not declare.
class SubjectEvents {
public:
    virtual ~SubjectEvents() = default;
    virtual engine::Signal<engine::Node*>* subject_event(std::string_view name) = 0;
};

class UISoundManager : public engine::Node {
public:
    struct Cue {
        std::string_view key;
        std::string_view folder;
        int takes;
        double db;
        double pitch;  // 0 when the cue plays at its recorded pitch
    };
    static const std::array<Cue, 49> CUES;
    static constexpr std::string_view DEFAULT_CUE = "parchment";
    static constexpr std::string_view FAMILY_GROUP_PREFIX = "sfx_";
    static constexpr std::string_view META_KEY = "sfx";
    static constexpr std::int64_t REPEAT_GUARD_MS = 35;
    static constexpr int VOICE_POLYPHONY = 4;
    static constexpr std::array<std::string_view, 4> WATCHED_SIGNALS = {"plot_clicked", "tower_clicked",
                                                                        "sell_requested", "upgrade_requested"};
    static const std::string FALLBACK_SOUND;

    static const Cue* find_cue(std::string_view key);
    // Content path of take n (from 1), without its extension: "assets/audio/ui/parchment_1".
    static std::string take_path(const Cue& cue, int take);
    // The node's own cue: its "sfx" tag, else its first "sfx_" group naming a cue.
    static std::optional<std::string> own_cue(const engine::Node* node);

    // Milliseconds of a clock that never goes back; tests pass a fake one.
    using Clock = std::function<std::int64_t()>;
    explicit UISoundManager(const engine::Content& content, engine::AudioServer* server = nullptr, Clock clock = {});

    // Plays a cue unless it started less than 35 ms ago; true when it was started.
    bool play(std::string_view cue);
    bool play_click() { return play(DEFAULT_CUE); }
    // The family cue of the screen that is current now ("parchment" for a key not in the table).
    void set_screen_family(std::string_view cue);
    // The node's own cue, else the current screen's family.
    std::string cue_for(const engine::Node* node);

    // The cue's player once the cue has been played; nullptr before.
    engine::AudioPlayer* cue_player(std::string_view cue) const;
    std::size_t hooked_node_count() const { return hooked_.size(); }

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;

private:
    engine::AudioPlayer& player_for(const std::string& key);
    void watch(engine::Node& node);
    void watch_subtree(engine::Node& node);
    bool mark_hooked(engine::Node& node);

    const engine::Content& content_;
    engine::AudioServer* server_ = nullptr;
    Clock clock_;
    std::map<std::string, engine::AudioPlayer*, std::less<>> players_;
    std::map<std::string, std::int64_t, std::less<>> last_start_ms_;
    engine::NodeRef<engine::Node> family_screen_;
    bool had_screen_ = false;
    std::string family_ = std::string(DEFAULT_CUE);
    std::unordered_map<const engine::Node*, engine::NodeRef<engine::Node>> hooked_;
    std::size_t prune_at_ = 1024;
    engine::ConnectionId node_added_connection_ = 0;
};

}  // namespace game
