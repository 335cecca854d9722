// The campfire conversation: the panel in which the player talks to one companion. It
// lists the companion's topics (a favour, a scouting report on the zone's next stage, the
// companion's briefings recalled, the tales, each locked until its condition is met) and
// reads any of them as numbered pages. Accepting a favour and hearing a tale are the only
// lasting effects, both kept in the profile's progress.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/ui/control.h"
#include "game/camp/campfire_guests.h"
#include "game/data/dialogue_page.h"

namespace engine {
class AudioPlayer;
class Button;
class HBoxContainer;
class Label;
class RichText;
class ScrollContainer;
class TextureRect;
class VBoxContainer;
}  // namespace engine

namespace game {

class CampfireScreen;
namespace campfire_data {
struct Favour;
}

class CampfireConversation : public engine::Control {
public:
    static constexpr std::string_view PORTRAIT_DIR = "assets/characters/companions/";
    static constexpr std::string_view CREATURE_DIR = "assets/characters/mob_pack/";

    struct Hooks {
        // A stage's briefing pages; none gives no recall pages.
        std::function<std::vector<DialoguePage>(int stage)> briefing_pages;
        // The tide that counts now; none means no tide runs.
        std::function<int()> tide_now;
    };

    CampfireConversation(CampfireScreen& screen, Hooks hooks);

    // Opens the conversation with a met companion; source gets the focus back on closing.
    void open_guest(const campfire::Guest& guest, engine::Button& source);
    void close_dialog();
    void show_topics();
    void next_page();
    void play_voice();
    void toggle_voice();

    // What the tests and the screen read.
    const campfire::Guest* selected() const { return selected_; }
    const std::vector<DialoguePage>& pages() const { return pages_; }
    int page_index() const { return page_index_; }
    const std::string& page_prefix() const { return page_prefix_; }
    bool muted() const { return muted_; }
    bool favour_offered() const { return offered_ != nullptr; }
    bool reading() const;
    std::vector<engine::Button*> topic_buttons() const;
    engine::Button& next_button() const { return *next_; }
    engine::Button& again_button() const { return *again_; }
    engine::Button& not_now_button() const { return *not_now_; }
    engine::Button& voice_button() const { return *voice_toggle_; }
    engine::Button& leave_button() const { return *leave_; }
    const engine::Label& page_line() const { return *page_line_; }
    const engine::RichText& text() const { return *text_; }
    const engine::HBoxContainer& roster_strip() const { return *roster_; }
    const engine::AudioPlayer& voice() const { return *voice_; }

private:
    engine::Button& topic(const std::string& caption, std::function<void()> action, bool enabled = true);
    void show_pages(std::vector<DialoguePage> pages, std::string prefix, bool voices,
                    std::vector<std::string> roster = {});
    void show_page();
    void offer_favour();
    void accept_favour();
    void scout();
    void recall(int stage);
    void tell_tale(const std::string& id);
    void tale_heard();
    void stop_voice();
    int tide_now() const;

    CampfireScreen& screen_;
    Hooks hooks_;
    const campfire::Guest* selected_ = nullptr;
    std::vector<DialoguePage> pages_;
    std::vector<std::string> roster_kinds_;
    int page_index_ = 0;
    std::string page_prefix_;
    std::string reading_tale_;
    const campfire_data::Favour* offered_ = nullptr;
    bool muted_ = false;
    bool voices_ = false;
    engine::NodeRef<engine::Button> return_focus_;

    engine::TextureRect* portrait_ = nullptr;
    engine::Label* speaker_ = nullptr;
    engine::Label* role_ = nullptr;
    engine::ScrollContainer* topics_ = nullptr;
    engine::VBoxContainer* topic_list_ = nullptr;
    engine::Control* reading_view_ = nullptr;
    engine::Label* page_line_ = nullptr;
    engine::RichText* text_ = nullptr;
    engine::HBoxContainer* roster_ = nullptr;
    engine::Button* again_ = nullptr;
    engine::Button* not_now_ = nullptr;
    engine::Button* next_ = nullptr;
    engine::Button* voice_toggle_ = nullptr;
    engine::Button* leave_ = nullptr;
    engine::AudioPlayer* voice_ = nullptr;
};

}  // namespace game
