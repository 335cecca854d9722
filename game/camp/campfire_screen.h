// The campfire: a night scene of the camp where the companions met in battle sit round a
// fire. Choosing one opens the conversation (favours, scouting, recalled briefings, tales);
// the jukebox sits in the lower left. Everything is built when the screen opens, in a
// 1920 x 1080 design space scaled to fit the window; the screen keeps nothing beyond the
// visit (the profile's progress holds what lasts).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/ui/control.h"
#include "game/camp/campfire_guests.h"
#include "game/camp/campfire_looks.h"
#include "game/data/dialogue_page.h"
#include "game/kit/screen.h"
#include "game/services/screen_names.h"

namespace engine {
class Button;
class Label;
class Particles;
class Sprite;
}  // namespace engine

namespace game {

class CampfireConversation;
class CampfireJukebox;
class LevelManager;

class CampfireScreen : public engine::Control, public Screen {
public:
    static constexpr std::string_view NAME = screen_names::CAMPFIRE;
    static constexpr std::string_view BACKDROP = "assets/campfire/moonlit_refuge";
    static constexpr std::string_view SEATED_DIR = "assets/campfire/seated/";
    static constexpr std::string_view AMBIENCE_SHADER = "resources/campfire_ambience";
    static constexpr std::string_view GUEST_SHADER = "resources/campfire_guest";
    static constexpr engine::Color BACKING = campfire::NIGHT;
    static constexpr engine::Color MARKER_IDLE = campfire::MARKER_IDLE;
    // The aspect of the stand-in silhouette drawn when a seated figure's picture is missing.
    static constexpr double PLACEHOLDER_ASPECT = 0.62;
    static constexpr double CAPTION_FADE_PER_SEC = 7.0;

    // What the screen reads besides the services: the briefing pages of a stage (for the
    // conversation's recalls) and the tide that counts now. Either may be empty.
    struct Sources {
        std::function<std::vector<DialoguePage>(int stage)> briefing_pages;
        std::function<int()> tide_now;
    };

    explicit CampfireScreen(const ScreenContext& context, Sources sources = {});
    ~CampfireScreen() override;

    struct Seated {
        campfire::Placement place;
        engine::Control* group = nullptr;
        engine::Button* button = nullptr;
        engine::Sprite* figure = nullptr;
        engine::MaterialPtr light;
        engine::Label* caption = nullptr;
        engine::Label* marker = nullptr;
        bool hovered = false;
        double warmth = 0.5;
        bool resting = false;
        bool marching = false;
    };

    // The conversation calls these after a favour is accepted.
    void refresh_guest_state(Seated& entry);
    void refresh_guests();
    void refresh_footer();
    // Takes the talk buttons, "Return to map  →" and the jukebox out of keyboard focus, or back.
    void set_world_keyboard_reachable(bool on);

    const std::vector<Seated>& seated() const { return seated_; }
    std::vector<Seated>& seated() { return seated_; }
    engine::Control& world() const { return *world_; }
    engine::Button& back_button() const { return *back_; }
    engine::Label& footer() const { return *footer_; }
    CampfireJukebox& jukebox() const { return *jukebox_; }
    CampfireConversation& conversation() const { return *conversation_; }
    engine::Particles& embers() const { return *embers_; }
    engine::Sprite& glow() const { return *glow_; }
    // The flicker of the last frame.
    double flicker() const { return flicker_; }

protected:
    // An open conversation closes first; else back to the screen the campfire came from.
    void on_back() override;
    void on_ready() override;
    void process(double dt_sec) override;

private:
    void build();
    void build_fire();
    void build_header();
    void seat(const campfire::Placement& place);
    void layout();
    LevelManager* levels() const;

    Sources sources_;
    engine::Control* world_ = nullptr;
    engine::Sprite* glow_ = nullptr;
    engine::Particles* embers_ = nullptr;
    engine::Button* back_ = nullptr;
    engine::Label* footer_ = nullptr;
    CampfireJukebox* jukebox_ = nullptr;
    CampfireConversation* conversation_ = nullptr;
    std::vector<Seated> seated_;
    double flicker_ = 1.0;
    bool built_ = false;
};

}  // namespace game
