// The opening intro over the title: a crypt wall with a crack of light, a pickaxe to pick
// up and five blows to break through, then the intro fades and uncovers the title. Every
// step is timed in process() from the frame time, so ending it at any moment (SKIP, Esc,
// the title closing) leaves nothing waiting to run.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/render/material.h"
#include "engine/ui/control.h"
#include "game/services/screen_context.h"

namespace engine {
class AudioPlayer;
class BaseButton;
class Button;
class Canvas;
class Control;
class InputEvent;
class Label;
}  // namespace engine

namespace game {

class MusicManager;
class SettingsManager;

// It is a control over the whole title, drawn above it, so the pointer meets it first.
class CaveIntro : public engine::Control {
public:
    static constexpr const char* NAME = "CaveIntro";
    // Its drawing order over the title.
    static constexpr int LAYER = 90;
    static constexpr std::uint64_t SEED = 78231;
    static constexpr int BLOWS = 5;
    static constexpr std::array<double, BLOWS + 1> OPENINGS = {0.025, 0.085, 0.16, 0.255, 0.37, 1.3};
    static constexpr double MUSIC_DIP_DB = 19.0;
    static constexpr double PICKUP_SEC = 0.3;
    static constexpr double RAISE_SEC = 0.18;
    static constexpr double LOWER_SEC = 0.28;
    static constexpr double REST_SEC = 0.15;
    static constexpr double OPEN_SEC = 0.3;
    static constexpr double LAST_OPEN_SEC = 0.85;
    static constexpr double FADE_SEC = 0.65;
    static constexpr const char* WALL = "assets/intro/crypt-wall";
    static constexpr const char* PICKAXE = "assets/intro/forged-pickaxe";
    static constexpr const char* SHADER = "resources/cave_intro";
    static constexpr const char* SOUND_DIR = "assets/audio/cave/";
    static constexpr const char* FIRST_HINT = "A little light. A way through.\nPick up the pickaxe.";
    static constexpr const char* PICKED_HINT = "Break through.\nTap anywhere · Space / Enter";
    static constexpr const char* LAST_HINT = "Welcome to Gloamride.";

    struct Debris {
        engine::Vec2 position;
        engine::Vec2 velocity;
        double life_sec = 0;
        double size = 0;
        double angle = 0;
        bool dust = false;
    };

    // services: the title screen's.
    explicit CaveIntro(ScreenContext services);

    // A left press or touch at a point given as a fraction of the screen.
    void press_at(engine::Vec2 fraction);
    // Space, Enter or a press that counts: pick up the pickaxe, or strike.
    void act();
    // Ends it now (SKIP, Esc, the end of the fade); a second call does nothing.
    void end_intro();

    int blows() const { return blows_; }
    bool has_pickaxe() const { return has_pickaxe_; }
    bool busy() const { return busy_; }
    bool ending() const { return ending_; }
    bool leaving() const { return leaving_; }
    double clock_sec() const { return clock_; }
    double opening() const { return opening_; }
    double impact() const { return impact_; }
    double swing() const { return swing_; }
    double veil() const { return veil_; }
    const std::vector<Debris>& debris() const { return debris_; }
    std::string hint_text() const;
    engine::Button* skip_button() const { return skip_; }
    const engine::MaterialPtr& wall_material() const { return wall_material_; }
    // The last sound asked for ("strike") and its pitch.
    const std::string& last_sound() const { return last_sound_; }
    double last_pitch() const { return last_pitch_; }
    // The music deck's level when the intro began.
    double remembered_music_db() const { return remembered_db_; }

    // What the props layer draws, in the 1920 x 1080 design space.
    void draw_props(engine::Canvas& canvas) const;

protected:
    void on_enter_tree() override;
    void on_ready() override;
    void on_exit_tree() override;
    void process(double dt_sec) override;

private:
    enum class Stage { Idle, PickingUp, Raising, Lowering, Resting };

    bool handle_key(engine::InputEvent& ev);
    void strike();
    void throw_debris(int count);
    void play_sound(const std::string& kind, double pitch);
    void set_hint(std::string text);
    bool motion() const;
    engine::Vec2 screen_size() const;

    ScreenContext services_;
    engine::NodeRef<SettingsManager> settings_;
    engine::NodeRef<MusicManager> music_;
    engine::Random rng_{SEED};
    std::vector<engine::NodeRef<engine::BaseButton>> disabled_;
    engine::NodeRef<engine::Control> shield_;
    engine::NodeRef<engine::Control> props_;
    engine::Label* hint_ = nullptr;
    engine::Button* skip_ = nullptr;
    engine::AudioPlayer* sounds_ = nullptr;
    engine::MaterialPtr wall_material_;

    int blows_ = 0;
    bool has_pickaxe_ = false;
    bool busy_ = false;
    bool ending_ = false;
    bool leaving_ = false;
    bool music_taken_ = false;
    double clock_ = 0;
    double opening_ = OPENINGS[0];
    double impact_ = 0;
    double swing_ = 0;
    double veil_ = 1;
    double remembered_db_ = 0;
    std::vector<Debris> debris_;

    Stage stage_ = Stage::Idle;
    double stage_sec_ = 0;
    // The opening's animation toward the blow's value (cubic ease-out).
    double open_from_ = OPENINGS[0], open_to_ = OPENINGS[0], open_sec_ = 0, open_len_ = 0;
    bool opening_moves_ = false;
    bool fading_ = false;
    double fade_sec_ = 0;
    std::string last_sound_;
    double last_pitch_ = 1.0;
};

}  // namespace game
