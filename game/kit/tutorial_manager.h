// First-time tips: shows each tip at most once per profile (or once per device for ids
// that begin with "device:"), one card on screen at a time, and remembers what was seen
// in the active profile's "tutorial.json" and in the device settings.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/command_line.h"
#include "game/kit/tip_callout.h"
#include "game/services/profile_store.h"

namespace engine {
class Content;
}

namespace game {

class UiSettings;

class TutorialManager : public ProfileStore {
public:
    static constexpr std::string_view SAVE_PATH = "tutorial.json";
    static constexpr std::string_view DEVICE_PREFIX = "device:";
    // In seen: every profile tip counts as seen (not device tips).
    static constexpr std::string_view ALL = "*";

    TutorialManager(const ProfileManager& profiles, engine::UserDir dir, UiSettings& settings);

    // A run for tools: "-s" or "--script" on the command line, or no display.
    static bool tool_run(const engine::CommandLine& command_line, bool display_present);
    void set_tool_run(bool on) { tool_run_ = on; }
    // Where tip portraits are looked up; without it portraits are left out.
    void set_content(const engine::Content* content) { content_ = content; }

    bool enabled() const;
    bool has_seen(std::string_view id) const;
    void mark_seen(std::string_view id);
    // Forgets every profile tip and every device tip, and saves both.
    void reset();

    // A card is up that is neither freed nor closing.
    bool busy() const;
    // The busy card's id, "" when none.
    std::string active_id() const;

    // The new card, or nullptr when refused: tips off, already seen, a card busy, no
    // current screen, or an object target that is gone.
    TipCallout* tip(const std::string& id, TipTarget target, const std::string& text, TipOptions options = {});
    // tip() two frames later, once the screen that asks has its final layout.
    void tip_later(const std::string& id, TipTarget target, const std::string& text, TipOptions options = {});
    // Closes the busy card with the reason; false when none is busy.
    bool dismiss_active(const std::string& reason = "escape");

    engine::Signal<const std::string&> tip_shown;
    engine::Signal<const std::string&, const std::string&> tip_dismissed;

    // Tips show even in a tool run.
    bool force_enabled = false;
    std::map<std::string, bool> seen;

protected:
    void process(double dt_sec) override;
    void reset_state() override;
    void read_state(const nlohmann::json& file) override;
    std::string write_state() const override;

private:
    static bool is_device_tip(std::string_view id) { return id.starts_with(DEVICE_PREFIX); }
    bool save();

    struct Later {
        int frames_left = 2;
        std::string id;
        TipTarget target;
        std::string text;
        TipOptions options;
    };

    UiSettings& settings_;
    const engine::Content* content_ = nullptr;
    engine::NodeRef<TipCallout> active_;
    std::vector<Later> later_;
    bool tool_run_ = false;
};

}  // namespace game
