// The loadout's film reel: a dark frame with sprocket edges that loops an ability's short
// clip ("assets/abilities/clips/<id>.ogv"), silent, or shows the idle text. A missing clip
// is logged once per reel and the caption says there is no footage.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "engine/ui/box_container.h"

namespace engine {
class Label;
class VideoPlayer;
}  // namespace engine

namespace game {

class AbilityReel : public engine::VBoxContainer {
public:
    static constexpr std::string_view CLIP_DIR = "assets/abilities/clips/";
    static constexpr std::string_view IDLE_TITLE = "ON THE REEL";
    static constexpr std::string_view IDLE_TEXT =
        "Rest the cursor on an ability, or tap its portrait, to watch it on a real stage.";
    static constexpr std::string_view PLAYING_CAPTION = "Three seconds on a real stage, at full rank.";
    static constexpr std::string_view NO_FOOTAGE = "No footage of this one yet.";
    static constexpr double MIN_WIDTH = 520;

    explicit AbilityReel(engine::Color accent);

    // Shows an ability (its id and name), or the idle reel for an empty id.
    void show(std::string_view id, std::string_view name);
    // The id shown; empty while idle.
    const std::string& shown() const { return shown_; }

    engine::Label& title() const { return *title_; }
    engine::Label& caption() const { return *caption_; }
    engine::Label& idle() const { return *idle_; }
    engine::VideoPlayer& clip() const { return *clip_; }

private:
    void show_idle(std::string_view caption);

    engine::Color accent_;
    engine::Label* title_ = nullptr;
    engine::Label* caption_ = nullptr;
    engine::Label* idle_ = nullptr;
    engine::VideoPlayer* clip_ = nullptr;
    std::string shown_;
    std::set<std::string, std::less<>> warned_clips_;
};

}  // namespace game
