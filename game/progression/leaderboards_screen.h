// The Hall of Legends, the rankings: the Maelstrom's boards ranked once for everyone and the
// campaign's boards on each difficulty, Global, Around Me or among Friends, with the player's
// own local record, and the player card of whoever is selected. It keeps only its selection:
// every text and answer comes from LeaderboardManager, and answers may come inside the request.
// It opens from the camp (back to the camp map) or over the paused battle (back tells the
// battle). Everything sits in a 1920 x 1080 design space ("Content") scaled to fit the window.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/control.h"
#include "game/kit/screen.h"
#include "game/services/leaderboard_transport.h"
#include "game/services/screen_names.h"

namespace engine {
class Button;
class Label;
class ScrollContainer;
class VBoxContainer;
}  // namespace engine

namespace game {

class LeaderboardPlayer;

class LeaderboardsScreen : public engine::Control, public Screen {
public:
    static constexpr std::string_view NAME = screen_names::LEADERBOARDS;
    static constexpr std::string_view BACKGROUND = "assets/backgrounds/hall_of_legends";
    static constexpr std::string_view LOADING = "Loading rankings…";
    static constexpr std::array<std::string_view, 3> SCOPES{"Global", "Around Me", "Friends"};

    explicit LeaderboardsScreen(const ScreenContext& context);
    ~LeaderboardsScreen() override;

    const std::string& selected_tab() const { return tab_; }
    const std::string& selected_board() const { return board_; }
    int selected_scope() const { return scope_; }

    // What a press of a tab, a rail button, a scope or "Refresh" does.
    void select_tab(const std::string& tab);
    void select_board(const std::string& board);
    void select_scope(int scope);
    void refresh();
    // Opens the card of a player (an open one closes first); closes it.
    void open_player(std::uint64_t player_id, const std::string& name);
    void close_player();

    engine::Control& content() const { return *content_; }
    engine::Control& page() const { return *page_; }
    engine::Button& back_button() const { return *back_; }
    engine::Button* tab_button(std::string_view tab) const;
    engine::Button* rail_button(std::string_view board) const;
    engine::Button* scope_button(int scope) const;
    engine::Button& refresh_button() const { return *refresh_; }
    engine::Label& heading_label() const { return *heading_; }
    engine::Label& description_label() const { return *description_; }
    engine::Label& record_label() const { return *record_; }
    engine::Label& status_label() const { return *status_; }
    // The list's rows (one panel each), or its one message label.
    engine::VBoxContainer& rows() const { return *rows_; }
    engine::ScrollContainer& list() const { return *list_; }
    LeaderboardPlayer* player_card() const { return card_; }

    std::vector<std::string> pictures_shown_first() const override { return {std::string(BACKGROUND)}; }

protected:
    // An open card first; then a listener (the battle); else the camp map.
    void on_back() override;
    void on_ready() override;
    void on_exit_tree() override;

private:
    void build();
    void build_page();
    void build_content_panel(engine::Control& body);
    void layout();
    void update_record();
    void answer(const std::string& board, const std::string& tab, int scope, const std::vector<RankingRow>& entries,
                const std::string& message);
    // Empties the list and fills it with one message or the rows.
    void show_message(const std::string& text);
    void show_rows(const std::vector<RankingRow>& entries);
    std::string profile_difficulty() const;

    std::string tab_;
    std::string board_;
    int scope_ = 0;
    bool with_listener_ = false;

    engine::Control* content_ = nullptr;
    engine::Control* page_ = nullptr;
    engine::Button* back_ = nullptr;
    engine::Label* heading_ = nullptr;
    engine::Label* description_ = nullptr;
    engine::Label* record_ = nullptr;
    engine::Label* status_ = nullptr;
    engine::ScrollContainer* list_ = nullptr;
    engine::VBoxContainer* rows_ = nullptr;
    engine::Button* refresh_ = nullptr;
    std::map<std::string, engine::Button*, std::less<>> tabs_;
    std::vector<std::pair<std::string, engine::Button*>> rail_;
    std::array<engine::Button*, 3> scopes_{};
    LeaderboardPlayer* card_ = nullptr;
};

}  // namespace game
