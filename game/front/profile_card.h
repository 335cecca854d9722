// One profile slot on the profile selection screen: its name field, how far it has come,
// its difficulty (chosen while unplayed, locked once it has fought) and its PLAY and
// RESET PROFILE buttons. The screen decides what the buttons do.
#pragma once

#include <array>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/slot_containers.h"

namespace engine {
class Content;
class Label;
class LineEdit;
class VBoxContainer;
}  // namespace engine

namespace game {

class ProfileManager;

class ProfileCard : public engine::PanelContainer {
public:
    static constexpr int NAME_MAX_CHARS = 20;
    static constexpr double MIN_WIDTH = 440;
    static constexpr double MIN_HEIGHT = 640;

    // content: where the difficulty icons are looked up (none: captions only).
    ProfileCard(int slot, const ProfileManager& profiles, const engine::Content* content);

    int slot() const { return slot_; }
    // The difficulty the card would play with (the picker's choice).
    const std::string& chosen_difficulty() const { return chosen_; }
    std::string typed_name() const;

    // Reads the summary again and shows the picker or the locked badge.
    void refresh();
    // Makes id the card's choice, as a press on its button does.
    void choose(const std::string& id);

    engine::LineEdit& name_field() const { return *name_; }
    engine::Label& summary() const { return *summary_; }
    engine::Control& picker() const { return *picker_; }
    engine::Label& locked_badge() const { return *locked_; }
    engine::Label& blurb() const { return *blurb_; }
    engine::Button& play_button() const { return *play_; }
    engine::Button& reset_button() const { return *reset_; }
    engine::Button* difficulty_button(std::string_view id) const;

private:
    void build_picker(engine::VBoxContainer& column, const engine::Content* content);

    int slot_;
    const ProfileManager& profiles_;
    std::string chosen_ = "normal";
    engine::ButtonGroup difficulty_group_;
    engine::LineEdit* name_ = nullptr;
    engine::Label* summary_ = nullptr;
    engine::Control* picker_ = nullptr;
    engine::Label* locked_ = nullptr;
    engine::Label* blurb_ = nullptr;
    engine::Button* play_ = nullptr;
    engine::Button* reset_ = nullptr;
};

}  // namespace game
