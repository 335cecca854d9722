// The player card of the Hall of Legends: one player's published score and rank on every board
// of a tab, asked of LeaderboardManager and filled in as the answers come. It keeps only what it
// shows and the id of its current request.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/ui/slot_containers.h"
#include "game/services/leaderboard_transport.h"

namespace engine {
class Button;
class Control;
class StyleBoxFlat;

class Label;
class VBoxContainer;
}  // namespace engine

namespace game {

class LeaderboardManager;

// What the rankings screen and the card both draw with.
namespace legends {

// 1000000 as "1,000,000".
std::string grouped(std::int64_t value);
// A plain label (never mark-up, never translated: names and service messages come from outside).
engine::Label& add_text(engine::Control& parent, const std::string& name, const std::string& text, int size,
                        engine::Color color);
// The five tab toggles (the Maelstrom, then the difficulties) into a row, each named by its id;
// with tips the tooltips of the rankings screen.
std::map<std::string, engine::Button*, std::less<>> add_tabs(engine::Control& row, bool tips);
// A row's panel: the player's own gold-rimmed, the others dark.
std::shared_ptr<engine::StyleBoxFlat> row_box(bool own);

}  // namespace legends

class LeaderboardPlayer : public engine::PanelContainer {
public:
    static constexpr std::string_view LOADING = "Loading…";
    static constexpr std::string_view NOT_RANKED = "Not ranked";
    static constexpr std::string_view UNAVAILABLE = "Unavailable";

    // boards may be null (the card then shows its rows and asks nothing).
    LeaderboardPlayer(LeaderboardManager* boards, std::uint64_t player_id, std::string player_name,
                      std::string tab = "normal");

    std::uint64_t player_id() const { return player_id_; }
    const std::string& player_name() const { return player_name_; }
    const std::string& tab() const { return tab_; }
    int request_id() const { return request_id_; }

    // A tab of the card: the rows anew and a new request (the earlier one's answers are ignored).
    void select_tab(const std::string& tab);
    // The rows anew and the same tab asked again.
    void refresh();

    engine::Button& back_button() const { return *back_; }
    engine::Button* tab_button(std::string_view tab) const;
    engine::Label& title_label() const { return *title_; }
    engine::Label& summary_label() const { return *summary_; }
    engine::Label& note_label() const { return *note_; }
    // The value label of a board (its key as the card asked for it), or null.
    engine::Label* value_label(std::string_view board) const;
    // The board keys of the rows, in order.
    std::vector<std::string> row_boards() const;

    // "Back to Rankings" was pressed.
    engine::Signal<> closed;

protected:
    void on_ready() override;

private:
    void build();
    void answer(int request, std::int64_t player, const std::string& tab, const std::string& board,
                const std::optional<PlayerStat>& entry, const std::string& message);

    LeaderboardManager* boards_ = nullptr;
    std::uint64_t player_id_ = 0;
    std::string player_name_;
    std::string tab_;
    int request_id_ = -1;

    engine::Button* back_ = nullptr;
    engine::Label* title_ = nullptr;
    engine::Label* summary_ = nullptr;
    engine::Label* note_ = nullptr;
    engine::VBoxContainer* list_ = nullptr;
    std::map<std::string, engine::Button*, std::less<>> tabs_;
    std::vector<std::pair<std::string, engine::Label*>> values_;
};

}  // namespace game
