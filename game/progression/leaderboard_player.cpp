/*
 * Draws the record card of one player, and holds the label, tab and row helpers that the rankings
 * screen draws with too. The constructor builds the fixed widgets once, subscribes to the
 * manager's answers and calls refresh(). A tab press or the refresh button comes back to
 * refresh(), which swaps in a new list of rows, notes their value labels in values_ and asks the
 * manager again. Answers come in board by board through answer(), which checks that they belong to
 * what is shown before it writes to a label. The labels in values_ belong to the current list, so
 * the two are replaced together.
 */
#include "game/progression/leaderboard_player.h"

#include <fmt/format.h>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/style_box.h"
#include "game/data/balance.h"
#include "game/data/rift_tide.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/services/leaderboard_manager.h"

namespace game {

namespace {

using engine::Color;
namespace sf = engine::size_flags;

constexpr Color ROW_FILL = Color::hex(0x2a2219);
constexpr Color ROW_RIM = Color::hex(0x4a3b2b);
constexpr Color OWN_FILL = Color::hex(0x46362a);

// This order is the left-to-right order of the buttons, as add_tabs() walks it; the map add_tabs()
// returns is sorted by id instead.
std::vector<std::string> tab_ids() {
    std::vector<std::string> ids{std::string(LeaderboardManager::SHARED)};
    for (std::string_view id : balance::DIFFICULTY_ORDER) ids.emplace_back(id);
    return ids;
}

}  // namespace

namespace legends {

// The sign is taken off before grouping and put back last, so it is not counted as a digit: -1234
// becomes "-1,234".
std::string grouped(std::int64_t value) {
    const bool negative = value < 0;
    // Digits of the magnitude; the lowest int64 has no positive twin, so work unsigned.
    std::uint64_t magnitude = negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits still to come, this one included, are a
        // multiple of three: in 1234567 that is at i = 1 (six left) and i = 4 (three left), giving
        // 1,234,567. The i > 0 test keeps 123456 from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

engine::Label& add_text(engine::Control& parent, const std::string& name, const std::string& text, int size,
                        Color color) {
    auto& label = parent.add_child<engine::Label>(text, name);
    label.set_auto_translate(engine::AutoTranslate::Disabled);
    label.add_theme_font_size_override("font_size", size);
    label.add_theme_color_override("font_color", color);
    return label;
}

// The buttons belong to the row and the map only borrows them. No press handler is set here; the
// caller connects its own.
std::map<std::string, engine::Button*, std::less<>> add_tabs(engine::Control& row, bool tips) {
    std::map<std::string, engine::Button*, std::less<>> tabs;
    for (const std::string& id : tab_ids()) {
        auto& tab = row.add_child<engine::Button>(LeaderboardManager::tab_name(id), id);
        field_guide_style::plank_button(tab, 24, true);
        tab.set_toggle_mode(true);
        tab.set_custom_minimum_size({180, 64});
        tab.set_focus_mode(engine::FocusMode::All);
        if (id == LeaderboardManager::SHARED) {
            field_guide_style::tab_icon(tab, "assets/ui/rift/rift-shard", 40);
            if (tips)
                tab.set_tooltip_text(
                    "The Maelstrom's records. One ranking for every profile, whatever its difficulty.");
        } else {
            // The icon's path is built from the id ("easy" gives assets/buttons/difficulty_easy),
            // so a new difficulty needs an icon of that name.
            field_guide_style::tab_icon(tab, "assets/buttons/difficulty_" + id);
            if (tips)
                tab.set_tooltip_text("Only " + balance::difficulty_name(id) +
                                     " campaign records. Other difficulties are ranked separately.");
        }
        tabs[id] = &tab;
    }
    return tabs;
}

// Border width 1 and radius 5 are shared by both kinds, so marking a row as the player's own
// changes its colours and not its size.
std::shared_ptr<engine::StyleBoxFlat> row_box(bool own) {
    auto b = field_guide_style::box(own ? OWN_FILL : ROW_FILL, own ? fantasy_ui::GOLD : ROW_RIM, 1, 5);
    b->set_content_margin(engine::Side::Top, 8);
    b->set_content_margin(engine::Side::Bottom, 8);
    return b;
}

}  // namespace legends

// The tab is tested before it is moved from, and an unknown one becomes "normal". build() has to
// run before refresh(), which writes to the widgets made there.
LeaderboardPlayer::LeaderboardPlayer(LeaderboardManager* boards, std::uint64_t player_id, std::string player_name,
                                     std::string tab)
    : engine::PanelContainer("LeaderboardPlayer"),
      boards_(boards),
      player_id_(player_id),
      player_name_(std::move(player_name)),
      tab_(LeaderboardManager::is_tab(tab) ? std::move(tab) : std::string("normal")) {
    build();
    if (boards_)
        boards_->player_stat_loaded.connect(
            [this](int request, std::int64_t player, const std::string& t, const std::string& board,
                   const std::optional<PlayerStat>& entry,
                   const std::string& message) { answer(request, player, t, board, entry, message); },
            this);
    refresh();
}

void LeaderboardPlayer::build() {
    auto panel = field_guide_style::box(Color::hex(0x0e0a08).with_alpha(0.92), fantasy_ui::GOLD, 2, 12);
    panel->set_content_margin_all(28);
    add_theme_stylebox_override("panel", panel);

    auto& column = add_child<engine::VBoxContainer>("Column");
    column.add_theme_constant_override("separation", 16);

    auto& top = column.add_child<engine::HBoxContainer>("TitleRow");
    top.add_theme_constant_override("separation", 20);
    title_ = &legends::add_text(top, "PlayerName", player_name_, 40, fantasy_ui::GOLD);
    fantasy_ui::heading(*title_, 40);
    // A name can be longer than the row: it takes the space left over and ends in an ellipsis, so
    // the back button keeps its width.
    title_->set_overrun(engine::Overrun::Ellipsis);
    title_->set_h_size_flags(sf::EXPAND_FILL);
    title_->set_clip_contents(true);
    back_ = &top.add_child<engine::Button>("Back to Rankings", "BackToRankings");
    field_guide_style::plank_button(*back_, 24);
    back_->set_custom_minimum_size({260, 64});
    back_->set_focus_mode(engine::FocusMode::All);
    // The card does not remove itself; its owner listens to closed, then hides and frees it.
    back_->pressed.connect([this] { closed.emit(); }, this);

    legends::add_text(column, "Kicker", "PLAYER RECORDS  •  Published Steam scores", 24, palette::MUTED_TEXT);
    auto& tabs = column.add_child<engine::HBoxContainer>("Tabs");
    tabs.add_theme_constant_override("separation", 12);
    tabs_ = legends::add_tabs(tabs, false);
    // The id is copied into the handler, which runs long after this loop is over.
    for (auto& [id, button] : tabs_) button->pressed.connect([this, id = id] { select_tab(id); }, this);

    summary_ = &legends::add_text(column, "Summary", "", 24, palette::CREAM);
    auto& scroll = column.add_child<engine::ScrollContainer>("Records");
    scroll.set_horizontal_mode(engine::ScrollMode::Disabled);
    scroll.set_v_size_flags(sf::EXPAND_FILL);
    scroll.set_follow_focus(true);
    // This first list stays empty. It gives refresh() a list_ with the scroll container as its
    // parent to swap out.
    list_ = &scroll.add_child<engine::VBoxContainer>("RecordRows");
    list_->set_h_size_flags(sf::EXPAND_FILL);
    list_->add_theme_constant_override("separation", 8);

    auto& footer = column.add_child<engine::HBoxContainer>("Footer");
    footer.add_theme_constant_override("separation", 16);
    auto& profile = footer.add_child<engine::Button>("View Steam Profile", "ViewSteamProfile");
    field_guide_style::plank_button(profile, 24);
    profile.set_custom_minimum_size({300, 60});
    profile.pressed.connect(
        [this] {
            // The manager takes signed ids; answer() casts back to unsigned before it compares.
            if (boards_) boards_->open_steam_profile(static_cast<std::int64_t>(player_id_));
        },
        this);
    auto& again = footer.add_child<engine::Button>("Refresh Stats", "RefreshStats");
    field_guide_style::plank_button(again, 24);
    again.set_custom_minimum_size({260, 60});
    again.pressed.connect([this] { refresh(); }, this);
    note_ = &legends::add_text(column, "Note", "", 22, palette::NOTE_TEXT);
    note_->set_autowrap(engine::Autowrap::Word);
}

void LeaderboardPlayer::on_ready() { back_->grab_focus(); }

engine::Button* LeaderboardPlayer::tab_button(std::string_view tab) const {
    auto it = tabs_.find(tab);
    return it == tabs_.end() ? nullptr : it->second;
}

// The pointer is good until the next refresh(), which destroys the labels with their list.
engine::Label* LeaderboardPlayer::value_label(std::string_view board) const {
    for (const auto& [key, label] : values_)
        if (key == board) return label;
    return nullptr;
}

std::vector<std::string> LeaderboardPlayer::row_boards() const {
    std::vector<std::string> out;
    for (const auto& row : values_) out.push_back(row.first);
    return out;
}

// An unknown tab changes nothing. Choosing the tab already shown asks for its records again.
void LeaderboardPlayer::select_tab(const std::string& tab) {
    if (!LeaderboardManager::is_tab(tab)) return;
    tab_ = tab;
    refresh();
}

void LeaderboardPlayer::refresh() {
    // A toggle button flips itself when pressed, so all of them are set from tab_ again; otherwise
    // pressing the current tab would leave it looking unselected.
    for (auto& [id, button] : tabs_) button->set_pressed(id == tab_, false);
    if (tab_ == LeaderboardManager::SHARED) {
        summary_->set_text("THE MAELSTROM  •  One ranking for every profile, whatever its difficulty.");
        note_->set_text("Ranks are global. Unranked is different from a score of zero.");
    } else {
        std::string name = balance::difficulty_name(tab_);
        // std::toupper is undefined for negative values, which a plain char may hold for bytes
        // above 127, hence the cast to unsigned char first.
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        summary_->set_text(name + " ONLY  •  Scores are never combined across difficulties.");
        note_->set_text("Ranks are global within this difficulty. Unranked is different from a score of zero.");
    }

    // The rows are made apart and join the list together: one measure of the list, not one per row.
    values_.clear();
    auto rows = std::make_unique<engine::VBoxContainer>("RecordRows");
    rows->set_h_size_flags(sf::EXPAND_FILL);
    rows->add_theme_constant_override("separation", 8);
    // Without a manager the list of boards is empty, and the card shows no rows under its summary.
    const std::vector<std::string> boards = boards_ ? boards_->boards_for(tab_, true) : std::vector<std::string>{};
    for (const std::string& board : boards) {
        auto& row = rows->add_child<engine::PanelContainer>("Record_" + board);
        row.add_theme_stylebox_override("panel", legends::row_box(false));
        auto& line = row.add_child<engine::HBoxContainer>("Line");
        std::string title = LeaderboardManager::board_text(board).first;
        // The title of the current tide is joined to these boards alone. boards_ cannot be null
        // here, as the loop has entries only when a manager gave them.
        if (LeaderboardManager::is_tide_key(board))
            title = fmt::format("{}  ·  {}", title, rift_tide::title(boards_->current_tide_number()));
        auto& name = legends::add_text(line, "Board", title, 26, palette::CREAM);
        name.set_h_size_flags(sf::EXPAND_FILL);
        auto& value = legends::add_text(line, "Value", std::string(LOADING), 26, fantasy_ui::GOLD);
        value.set_horizontal_alignment(engine::HAlign::Right);
        // Kept under the key the manager gave, which is how answer() finds the label again, and in
        // row order for row_boards().
        values_.emplace_back(board, &value);
    }
    auto* scroll = static_cast<engine::ScrollContainer*>(list_->parent());
    // remove_child() hands over ownership and reset() destroys the old rows at once. That works
    // because they hold labels and no buttons, so no press can be running inside them; values_
    // already points at the new labels.
    scroll->remove_child(*list_).reset();
    // Taken before the move, after which rows is null.
    list_ = rows.get();
    scroll->add_child_node(std::move(rows));

    if (boards_) request_id_ = boards_->request_player_profile(static_cast<std::int64_t>(player_id_), tab_);
}

void LeaderboardPlayer::answer(int request, std::int64_t player, const std::string& tab, const std::string& board,
                               const std::optional<PlayerStat>& entry, const std::string& message) {
    // Request, player and tab must all match what the card shows. Anything else, such as a late
    // answer for a tab since left, is dropped without touching a label.
    if (request != request_id_ || static_cast<std::uint64_t>(player) != player_id_ || tab != tab_) return;
    engine::Label* value = value_label(board);
    if (!value) return;
    if (!entry) {
        // The message is compared with the exact text of NOT_RANKED. Any other message shows as
        // unavailable, with the message itself in the tooltip, so rewording one side alone would
        // turn unranked players into failures.
        value->set_text(std::string(message == NOT_RANKED ? NOT_RANKED : UNAVAILABLE));
        value->set_tooltip_text(message);
        return;
    }
    // A score of zero with an entry still shows its rank. A score of 12345 at rank 1200 reads
    // "12,345   ·   Rank #1,200".
    value->set_text(fmt::format("{}   ·   Rank #{}", legends::grouped(entry->score), legends::grouped(entry->rank)));
    value->set_tooltip_text("");
}

}  // namespace game
