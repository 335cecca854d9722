// The battle's wave schedule: the break countdown before each wave, the plan the rules give a
// wave as it starts, the spawn cadence, the zone boss's cue at the tail of its wave, and the end
// of a wave once its last enemy has left. It keeps its numbers in the battle's state (the wave,
// its plan and spawns, the countdown, the boss's flags) and drives the field's two timers; what
// a spawn makes and what a cleared wave books stay the battle's and its rules'.
#pragma once

namespace game {

class Battle;

class WaveSchedule {
public:
    static constexpr double BREAK_SECONDS = 60.0;
    static constexpr double AUTO_WAVE_GRACE = 2.0;
    static constexpr double BOSS_ENTRY_SECONDS = 6.0;
    static constexpr int BOSS_ENTRY_TAIL_MIN = 3;
    static constexpr int BOSS_ENTRY_TAIL_MAX = 10;
    static constexpr double BOSS_MUSIC_LEAD_SECONDS = 4.0;

    // The spawns still to come at which the boss is cued, for a wave of count spawns.
    static int boss_cue_tail(int count, double spawn_interval);

    explicit WaveSchedule(Battle& battle) : battle_(battle) {}
    WaveSchedule(const WaveSchedule&) = delete;
    WaveSchedule& operator=(const WaveSchedule&) = delete;

    // Hooks the field's timers and arms the first break for the countdown timer's own wait.
    void open();
    // Arms a break of countdown_sec (AUTO shortens it to its grace after the first wave).
    void arm_break(double countdown_sec);
    // Re-arms the running break with its whole countdown (the auto-wave switch changed).
    void rearm_break();
    // Holds the break countdown where it stands, or lets it run on; a break armed while held
    // waits too.
    void hold_break(bool held);
    bool break_held() const;
    // Starts the next wave now; false when none may start.
    bool start_now();
    // Stops the spawns and the countdown (the battle ended, or the Nuclear Bomb is on its way).
    void stop();
    // An enemy left the field, or the boss could not come: the wave ends once nothing is left of it.
    void check_complete();
    // The zone boss's entrance: its music's lead, then the boss; nothing once cued, spawned or over.
    void cue_boss();

private:
    void start_wave();
    void spawn_tick();
    void test_boss_cue();
    void boss_arrives();

    Battle& battle_;
};

}  // namespace game
