// The stage briefing: a short spoken dialogue over a campaign battle before its first
// wave. While it shows it holds the game's pause (and releases only a pause it took), its
// text types itself out at the same real-time pace at every battle speed, each page plays
// its voice, and it closes with its last button, Skip or Esc.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/canvas_item.h"
#include "engine/core/pause_hold.h"
#include "engine/core/signal.h"
#include "game/battle/briefing_pages.h"

namespace engine {
class AudioPlayer;
class AudioStream;
class Button;
class Control;
class InputEvent;
class KeyEvent;
class Label;
class TextureRect;
}  // namespace engine

namespace game {

class StageDialogue : public engine::Node {
public:
    static constexpr const char* NODE_NAME = "StageDialogue";
    // Its own drawing layer: above the pause menu (25) and the battle screens (30), below the result cards (90).
    static constexpr int LAYER = 40;
    // Typing pace, characters per second of real time.
    static constexpr double CHARS_PER_SEC = 52.0;
    static constexpr double SHADE_OPACITY = 0.48;
    static constexpr double FADE_IN_SEC = 0.3;
    static constexpr const char* CONTINUE_TEXT = "Continue  →";

    // Finds a page's voice clip; nothing when it is missing (the page is then silent).
    using VoiceSource = std::function<std::optional<engine::AudioStream>(std::string_view clip)>;

    StageDialogue();
    ~StageDialogue() override;

    // Chooses the stage's pages and speaker and does nothing else, so an overlay that is
    // never shown can be asked for its pages.
    void setup(int stage);
    bool has_pages() const { return !pages.empty(); }

    std::vector<DialoguePage> pages;
    int page_index = 0;
    // The voice is off.
    bool muted = false;

    // The speaker's look, the guide's unless setup chose a companion.
    std::string speaker_name;
    std::string role_line;
    std::string portrait;  // a packaged picture path
    std::string last_button;
    int body_font_size = 32;

    // True while the briefing shows and holds the pause it took.
    bool owns_pause() const { return hold_.held(); }
    // Dismissing has begun.
    bool closing() const { return closing_; }
    // Characters of the current page revealed so far (fractional).
    double typed_chars() const { return typed_; }
    bool page_typed() const;

    // Completes the typing of the page, or turns it; past the last page, dismisses.
    void advance();
    // Closes the briefing: stops the voice, releases the pause it owns, removes itself.
    void dismiss();
    // The voice button: toggles muted, stops the clip, and when on again replays the page's clip.
    void toggle_voice();

    // Replaces where clips come from (the packaged content by default).
    void set_voice_source(VoiceSource source) { voice_source_ = std::move(source); }

    // The view, for whoever needs to reach it (tests, screenshots); null before it shows.
    engine::CanvasLayer* view_layer() const { return layer_; }
    engine::Control* content() const { return content_; }
    engine::Label* body() const { return body_; }
    engine::Label* tip_label() const { return tip_; }
    engine::Label* counter_label() const { return counter_; }
    engine::Button* continue_button() const { return continue_; }
    engine::Button* skip_button() const { return skip_; }
    engine::Button* voice_button() const { return voice_button_; }
    engine::TextureRect* portrait_rect() const { return portrait_rect_; }
    engine::AudioPlayer* voice_player() const { return voice_; }

    // Once, when dismissing begins.
    engine::Signal<> dismissed;

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;
    void process(double dt_sec) override;

private:
    void show();
    void build_view();
    void build_panel(engine::Control& content);
    void layout();
    void show_page();
    // Plays the page's clip (none: silent) unless muted.
    void play_voice(std::optional<engine::AudioStream> clip);
    std::optional<engine::AudioStream> current_clip() const;
    void release_pause();
    bool handle_key(const engine::KeyEvent& key);
    bool motion_effects_on() const;
    std::optional<engine::AudioStream> find_voice(std::string_view clip) const;
    int page_length() const;

    bool entered_ = false;
    engine::PauseHold hold_;
    bool closing_ = false;
    double typed_ = 0.0;
    engine::Vec2 laid_out_for_;
    VoiceSource voice_source_;

    engine::CanvasLayer* layer_ = nullptr;
    engine::Control* shade_ = nullptr;
    engine::Control* content_ = nullptr;
    engine::TextureRect* portrait_rect_ = nullptr;
    engine::Label* body_ = nullptr;
    engine::Label* tip_ = nullptr;
    engine::Label* counter_ = nullptr;
    engine::Button* continue_ = nullptr;
    engine::Button* skip_ = nullptr;
    engine::Button* voice_button_ = nullptr;
    engine::AudioPlayer* voice_ = nullptr;
};

}  // namespace game
