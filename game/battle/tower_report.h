// What a tower reports to its card: its numbers now and at its next rank, the notes on its rank
// cap, mastery and attunement, and its sale and surge prices, figured from the gold the battle's
// ledger holds for it. It reads the tower and changes nothing; the tower itself aims and fires.
#pragma once

#include <optional>
#include <string>

namespace game {

class BasicTower;

struct TowerStats {
    std::string name;
    int level = 1;
    int max_level = 5;
    int rank_cap = 5;
    std::string rank_cap_note;
    int upgrade_cost = 0;
    int sell_value = 0;
    double damage = 0.0;
    double rate = 0.0;
    double dps = 0.0;
    double range = 0.0;
    std::string targeting;
    double projectile_speed = 0.0;
    std::string mastery;
    double attunement = 1.0;
    std::string attunement_text;
    bool can_overcharge = false;
    int overcharge_cost = 0;
    double overcharge_left = 0.0;
    double overcharge_down_left = 0.0;
    bool auto_overcharge = false;
};

struct TowerPreview {
    double damage = 0.0;
    double rate = 0.0;
    double dps = 0.0;
    double range = 0.0;
};

class TowerReport {
public:
    static constexpr double SELL_REFUND_RATIO = 0.75;
    static const char* target_mode_name(int mode);  // "—" outside 0..4

    explicit TowerReport(const BasicTower& tower) : tower_(tower) {}

    // `invested` is the gold standing in the tower: its line in the battle's ledger.
    TowerStats stats(int invested) const;
    // The numbers one rank up; none when the tower cannot rank up.
    std::optional<TowerPreview> preview() const;
    // Why a tower short of rank 5 cannot rank up ("" when it can, or is at 5).
    std::string rank_cap_note() const;
    int sell_value(int invested) const;
    int overcharge_cost(int invested) const;
    std::string mastery() const;
    // The Maelstrom rules' damage factor on this kind, and what the rules change, in words.
    double attunement() const;
    std::string attunement_text() const;

private:
    const BasicTower& tower_;
};

}  // namespace game
