// The Nuclear Bomb's eight seconds: a full-screen blast drawn by its shader, a falling
// warhead, a burst of embers and the closing title over letterbox bars, with the explosion
// and the herald's line. It hides the battle's HUD while it plays, asks for the kills at
// 3.0 s and reports its end at 8.0 s, then removes itself.
#pragma once

#include <functional>

#include "engine/core/canvas_item.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"

namespace engine {
class AudioPlayer;
class Control;
}  // namespace engine

namespace game::battle_ui {

class NuclearBlast : public engine::Node {
public:
    // The sequence lasts DURATION seconds of game time; the damage lands at DAMAGE_DELAY.
    static constexpr double DURATION = 8.0;
    static constexpr double DAMAGE_DELAY = 3.0;
    static constexpr int LAYER = 100;
    static constexpr double TITLE_TIME = 4.8;
    static constexpr double WARHEAD_FALL = 1.65;
    static constexpr const char* SHADER = "resources/nuclear_blast";
    static constexpr const char* SOUND = "assets/audio/nuclear_finale.wav";
    static constexpr const char* VOICE = "assets/audio/battlefield_annihilated.mp3";
    static constexpr const char* TITLE = "B A T T L E F I E L D   A N N I H I L A T E D";

    // interface_layer (set before it enters) is the stage's HUD layer it hides while it
    // plays; without one it hides nothing.
    NuclearBlast();
    ~NuclearBlast() override;

    // Set before it enters: the stage's interface layer.
    engine::CanvasLayer* interface_layer = nullptr;
    engine::Signal<> damage_due;
    engine::Signal<> finished;

    // Given the voice player before it speaks: the music director sets its gain and ducks.
    std::function<void(engine::AudioPlayer&)> prepare_voice;

    double age() const { return age_; }
    bool damage_applied() const { return damage_applied_; }
    bool title_sound_started() const { return title_sound_started_; }
    engine::AudioPlayer* sound() const { return sound_.get(); }
    engine::Control* effect() const { return effect_.get(); }
    engine::Control* overlay() const { return overlay_.get(); }

    // Opacity of every detail: 1 until 6.6 s, fading to 0 at 8.0 s.
    static double detail_fade(double age);
    static double letterbox_height(double age, double unit);

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;
    void process(double dt_sec) override;

private:
    void start_voice();
    void restore_hud();

    engine::NodeRef<engine::CanvasLayer> layer_;
    engine::NodeRef<engine::CanvasLayer> hidden_hud_;
    bool hud_was_visible_ = true;
    bool hud_hidden_ = false;
    double age_ = 0.0;
    bool damage_applied_ = false;
    bool title_sound_started_ = false;
    bool done_ = false;
    engine::NodeRef<engine::Control> effect_;
    engine::NodeRef<engine::Control> overlay_;
    engine::NodeRef<engine::AudioPlayer> sound_;
};

}  // namespace game::battle_ui
