// What the camp's Maelstrom panel says: the depth line or the saved descent's, the enter and
// abandon buttons' words, and the running tide with its omen and the days it has left. Pure over
// the saved descent, the depth records and the tide calendar, so the panel only lays them out.
// `RiftZoneDescent` is the panel's saved-descent side: the outdated file dropped with its notice,
// and the abandon button's two presses.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "game/data/rift_tide_calendar.h"
#include "game/maelstrom/rift_run_save.h"

namespace game::rift_zone {

inline constexpr const char* ENTER_NEW = "ENTER THE RIFT";
inline constexpr const char* ENTER_NEW_TIP = "Endless waves. See how deep you can go.";
inline constexpr const char* ENTER_SAVED = "CONTINUE DESCENT";
inline constexpr const char* ENTER_SAVED_TIP = "Pick up the saved descent where you left it.";
inline constexpr const char* ABANDON = "Abandon and start fresh";
inline constexpr const char* ABANDON_TIP = "Throw away the saved descent and start again from wave 1";
inline constexpr const char* ABANDON_ARMED = "Press again to abandon it";
inline constexpr const char* ENDED = "Your saved descent ended with the rebalance";
inline constexpr const char* NO_DESCENT = "No descent yet";
inline constexpr const char* TITLE = "THE MAELSTROM";
// The omen's colour: the accent this far toward OMEN_LIGHT.
inline constexpr double OMEN_MIX = 0.55;
inline constexpr engine::Color OMEN_LIGHT = engine::Color::hex(0xe8f6ff);
inline constexpr engine::Color NO_ACCENT = engine::Color::hex(0xf5ce76);
inline constexpr double SECONDS_PER_DAY = 86400.0;

// The blurb under the title, with the Maelstrom's starting lives.
std::string blurb();

struct DescentLines {
    std::string best;
    std::string enter;
    std::string enter_tooltip;
    bool abandon_shown = false;
};

// The lines for a saved state as read (empty: none saved), the depth records and whether an
// outdated descent was dropped.
DescentLines descent_lines(const RiftRunSave::Saved& saved, int best, int legacy_best, bool descent_ended);

struct TideLines {
    bool shown = false;
    std::string tide;
    std::string omen;
    engine::Color tide_color;
    engine::Color omen_color;
};

// "  ·  LAST DAY", "  ·  12 DAYS LEFT", or nothing for a forced tide or tides off.
std::string days_left(const rift_tide::Calendar& calendar, int number);
// The running tide's two lines; not shown without a tide.
TideLines tide_lines(const rift_tide::Calendar& calendar);

// The saved descent as the panel handles it.
class RiftZoneDescent {
public:
    explicit RiftZoneDescent(RiftRunSave save) : save_(std::move(save)) {}

    // Drops an outdated file (and says so from then on), reads the file and disarms abandon.
    DescentLines refresh(int best, int legacy_best);
    // The abandon button's press: the first arms it, the second deletes the descent and answers
    // true (the panel then focuses enter and refreshes, and a file that could not be deleted is
    // still offered).
    bool press_abandon();
    // The focus left the abandon button.
    void disarm() { armed_ = false; }
    bool armed() const { return armed_; }
    bool descent_ended() const { return descent_ended_; }
    // The abandon button's words now.
    std::string abandon_text() const { return armed_ ? ABANDON_ARMED : ABANDON; }
    const RiftRunSave& save() const { return save_; }

private:
    RiftRunSave save_;
    bool armed_ = false;
    bool descent_ended_ = false;
};

}  // namespace game::rift_zone
