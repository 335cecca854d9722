/*
 * Shows the online rankings next to the player's local record and lets a listed player be
 * inspected. What is drawn follows from tab_, board_ and scope_: the select methods change them
 * and end in refresh(), which marks the buttons, writes a loading text and asks the manager. The
 * reply comes through answer(), which drops it unless it fits all three, then replaces the whole
 * list with rows or with a message. Pressing a player's name hides the page and puts a
 * LeaderboardPlayer card in its place. Going back closes an open card first and leaves the screen
 * on the next press.
 */
#include "game/progression/leaderboards_screen.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/slot_containers.h"
#include "engine/ui/style_box.h"
#include "game/data/rift_tide.h"
#include "game/kit/escape_back.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/progression/hall_page.h"
#include "game/progression/leaderboard_player.h"
#include "game/services/leaderboard_manager.h"
#include "game/services/level_manager.h"
#include "game/services/profile_manager.h"
#include "game/services/screen_switcher.h"

namespace game {

namespace {

using engine::Color;
using engine::Vec2;
namespace sf = engine::size_flags;

constexpr Vec2 DESIGN = hall_page::DESIGN;
constexpr double INSET_LEFT = 130, INSET_RIGHT = 110, INSET_TOP = 40, INSET_BOTTOM = 44;
// Taken off on both sides of the card, while the page above has its own inset for each side.
constexpr double CARD_INSET_X = 64, CARD_INSET_Y = 40;

// The toggle flag goes to both the style and the button's behaviour, so the two cannot disagree.
engine::Button& add_plank(engine::Control& parent, const std::string& text, const std::string& name, Vec2 least,
                          bool toggle = false) {
    auto& b = parent.add_child<engine::Button>(text, name);
    field_guide_style::plank_button(b, 24, toggle);
    b.set_toggle_mode(toggle);
    b.set_custom_minimum_size(least);
    b.set_focus_mode(engine::FocusMode::All);
    return b;
}

// A line of the list: rank, player (a plain label or the inspect button) and score.
engine::HBoxContainer& add_row(engine::Control& list, const std::string& name, bool own) {
    auto& panel = list.add_child<engine::PanelContainer>(name);
    panel.add_theme_stylebox_override("panel", legends::row_box(own));
    auto& line = panel.add_child<engine::HBoxContainer>("Line");
    line.add_theme_constant_override("separation", 16);
    // Callers get the inner line and add their columns to it; the panel around it carries just the
    // background.
    return line;
}

}  // namespace

LeaderboardsScreen::LeaderboardsScreen(const ScreenContext& context)
    : engine::Control(std::string(NAME)), Screen(*this, context) {
    set_anchors_preset(engine::LayoutPreset::FullRect);
    LeaderboardManager* boards = this->context().leaderboards.get();
    if (boards) boards->carry_rift_best();
    const LevelManager* levels = this->context().levels.get();
    // The hall opens on the shared ranking once the rift is unlocked, and before that on the
    // profile's own difficulty.
    tab_ = levels && levels->is_rift_unlocked() ? std::string(LeaderboardManager::SHARED) : profile_difficulty();
    // front() needs the manager to list at least one board for the tab. "kills" merely fills
    // board_ when there is no manager to ask.
    board_ = boards ? boards->boards_for(tab_).front() : std::string("kills");
    build();
    // Nothing is asked for yet: the first request goes out from on_ready() through refresh(), when
    // these handlers are in place.
    if (boards) {
        boards->board_loaded.connect(
            [this](const std::string& board, const std::string& tab, int scope, const std::vector<RankingRow>& entries,
                   const std::string& message) { answer(board, tab, scope, entries, message); },
            this);
        // A changed score rewrites the local record and the status line; the ranking shown stays
        // until it is asked for again.
        boards->scores_changed.connect([this] { update_record(); }, this);
    } else {
        spdlog::warn("Leaderboards: no record book; the rankings stay empty");
    }
}

LeaderboardsScreen::~LeaderboardsScreen() = default;

std::string LeaderboardsScreen::profile_difficulty() const {
    const ProfileManager* profiles = context().profiles.get();
    return profiles ? profiles->difficulty() : std::string("normal");
}

void LeaderboardsScreen::build() {
    // Escape and the back button go through the same request_back(), so both close an open card
    // before leaving.
    add_child<EscapeBack>().back = [this] { request_back(); };
    content_ = &hall_page::build(*this, BACKGROUND);
    build_page();
    resized.connect([this] { layout(); }, this);
    // Called once by hand so that the content is fitted before any resize is reported.
    layout();
}

void LeaderboardsScreen::build_page() {
    auto& page = content_->add_child<engine::VBoxContainer>("Page");
    page_ = &page;
    // The rectangle is DESIGN less the insets: 130 + 110 = 240 off the width and 40 + 44 = 84 off
    // the height.
    page.set_rect(
        {{INSET_LEFT, INSET_TOP}, {DESIGN.x - INSET_LEFT - INSET_RIGHT, DESIGN.y - INSET_TOP - INSET_BOTTOM}});
    page.add_theme_constant_override("separation", 22);
    page.set_mouse_filter(engine::MouseFilter::Ignore);

    auto& top = page.add_child<engine::HBoxContainer>("TopLine");
    top.add_child<engine::Control>("Gap").set_custom_minimum_size({160, 0});
    auto& title = legends::add_text(top, "Title", "HALL OF LEGENDS", 46, fantasy_ui::GOLD);
    fantasy_ui::heading(title, 46);
    title.add_theme_color_override("font_outline_color", Color::hex(0x120c06));
    title.add_theme_constant_override("outline_size", 6);
    title.set_h_size_flags(sf::EXPAND_FILL);
    back_ = &add_plank(top, "Back to Map", "BackButton", {240, 64});
    back_->pressed.connect([this] { request_back(); }, this);
    page.add_child<engine::Control>("IntroGap").set_custom_minimum_size({0, 30});

    auto& intro = legends::add_text(page, "Intro",
                                    "The campaign is ranked on each difficulty, the Maelstrom once for everyone. "
                                    "Select a player to inspect their records.",
                                    26, palette::PAGE_TEXT);
    intro.set_autowrap(engine::Autowrap::Word);

    auto& tabs = page.add_child<engine::HBoxContainer>("Tabs");
    tabs.add_theme_constant_override("separation", 12);
    auto& caption = legends::add_text(tabs, "RankingCaption", "RANKING", 26, palette::MUTED_TEXT);
    caption.set_vertical_alignment(engine::VAlign::Center);
    caption.set_v_size_flags(sf::FILL);
    tabs_ = legends::add_tabs(tabs, true);
    for (auto& [id, button] : tabs_) button->pressed.connect([this, id = id] { select_tab(id); }, this);

    auto& body = page.add_child<engine::HBoxContainer>("Body");
    body.add_theme_constant_override("separation", 22);
    body.set_v_size_flags(sf::EXPAND_FILL);
    auto& rail = body.add_child<engine::VBoxContainer>("Rail");
    rail.set_custom_minimum_size({370, 0});
    rail.add_theme_constant_override("separation", 10);
    // Built once per opening: a tide that turns while the hall is open changes nothing here.
    const LeaderboardManager* boards = context().leaderboards.get();
    // The rail holds the shared boards followed by the campaign boards, and refresh() hides those
    // the current tab lacks. "easy" stands for every difficulty here, so a board listed for
    // another difficulty alone would get no button.
    std::vector<std::string> ids = boards ? boards->boards_for(LeaderboardManager::SHARED) : std::vector<std::string>{};
    const std::vector<std::string> campaign = boards ? boards->boards_for("easy") : std::vector<std::string>{};
    ids.insert(ids.end(), campaign.begin(), campaign.end());
    for (const std::string& id : ids) {
        auto& b = add_plank(rail, LeaderboardManager::board_text(id).first, id, {370, 65}, true);
        b.set_text_alignment(engine::HAlign::Left);
        // boards is not null inside this loop, as ids is empty without a manager.
        if (id == LeaderboardManager::TIDE_BOARD)
            b.set_tooltip_text(fmt::format("{}. It starts over when the tide turns.",
                                           rift_tide::title(boards->current_tide_number())));
        b.pressed.connect([this, id] { select_board(id); }, this);
        // A vector of pairs keeps the buttons in rail order; rail_button() searches it from the
        // front.
        rail_.emplace_back(id, &b);
    }
    build_content_panel(body);

    status_ = &legends::add_text(page, "Status", "", 22, palette::NOTICE_TEXT);
    status_->set_autowrap(engine::Autowrap::Word);
    auto& note = legends::add_text(
        page, "Note", "Records start with this update • Lifetime totals combine local profiles at the same difficulty",
        22, palette::NOTE_TEXT);
    note.set_autowrap(engine::Autowrap::Word);
}

void LeaderboardsScreen::build_content_panel(engine::Control& body) {
    auto& panel = body.add_child<engine::PanelContainer>("ContentPanel");
    panel.set_h_size_flags(sf::EXPAND_FILL);
    auto box = field_guide_style::box(Color::hex(0x0e0a08).with_alpha(0.88), Color::hex(0x756345), 2, 12);
    box->set_content_margin_all(24);
    panel.add_theme_stylebox_override("panel", box);
    auto& column = panel.add_child<engine::VBoxContainer>("Column");
    column.add_theme_constant_override("separation", 12);

    heading_ = &legends::add_text(column, "Heading", "", 36, fantasy_ui::GOLD);
    fantasy_ui::heading(*heading_, 36);
    description_ = &legends::add_text(column, "Description", "", 24, palette::PAGE_TEXT);
    description_->set_autowrap(engine::Autowrap::Word);

    auto& filters = column.add_child<engine::HBoxContainer>("Filters");
    filters.add_theme_constant_override("separation", 12);
    // The position in SCOPES is the scope number sent to the manager, so reordering the captions
    // would change what each button asks for.
    for (std::size_t i = 0; i < SCOPES.size(); ++i) {
        auto& b = add_plank(filters, std::string(SCOPES[i]), fmt::format("Scope{}", i), {180, 60}, true);
        b.pressed.connect([this, i] { select_scope(static_cast<int>(i)); }, this);
        scopes_[i] = &b;
    }
    // The spacer takes the spare width and pushes the refresh button to the right end.
    filters.add_child<engine::Control>("Spacer").set_h_size_flags(sf::EXPAND_FILL);
    refresh_ = &add_plank(filters, "Refresh", "Refresh", {180, 60});
    refresh_->pressed.connect([this] { refresh(); }, this);

    record_ = &legends::add_text(column, "LocalRecord", "", 28, fantasy_ui::GOLD);
    auto& rule = column.add_child<engine::ColorRect>(Color::hex(0x756345), "Separator");
    rule.set_custom_minimum_size({0, 2});

    // The header stands outside the scroll container and so stays put while the rows move. It is
    // made with add_row() and the same rank width of 110 as in show_rows(), which keeps the
    // columns in line; change both together.
    auto& header = add_row(column, "HeaderRow", false);
    auto& rank = legends::add_text(header, "Rank", "RANK", 22, palette::MUTED_TEXT);
    rank.set_custom_minimum_size({110, 0});
    legends::add_text(header, "Player", "PLAYER", 22, palette::MUTED_TEXT).set_h_size_flags(sf::EXPAND_FILL);
    legends::add_text(header, "Score", "SCORE", 22, palette::MUTED_TEXT)
        .set_horizontal_alignment(engine::HAlign::Right);

    list_ = &column.add_child<engine::ScrollContainer>("Rows");
    list_->set_horizontal_mode(engine::ScrollMode::Disabled);
    list_->set_v_size_flags(sf::EXPAND_FILL);
    // Moving the keyboard focus to a row outside the view scrolls the list to it.
    list_->set_follow_focus(true);
    list_->set_wheel_step(80);
    // An empty first list, so that show_message() and show_rows() have one to replace from the
    // start.
    rows_ = &list_->add_child<engine::VBoxContainer>("RowList");
    rows_->set_h_size_flags(sf::EXPAND_FILL);
}

void LeaderboardsScreen::layout() { hall_page::fit(*this, *content_); }

void LeaderboardsScreen::on_ready() {
    // The caption follows whoever listens now: the battle connects before the hall is shown.
    with_listener_ = back_requested.connection_count() > 0;
    // The caption is settled once here, while on_back() counts the listeners again at the moment
    // of the press.
    back_->set_text(with_listener_ ? "Back" : "Back to Map");
    refresh();
    back_->grab_focus();
}

// Profile requests are made by the card, so without an open card there is none to cancel.
void LeaderboardsScreen::on_exit_tree() {
    if (card_)
        if (LeaderboardManager* boards = context().leaderboards.get()) boards->cancel_player_profile();
}

engine::Button* LeaderboardsScreen::tab_button(std::string_view tab) const {
    auto it = tabs_.find(tab);
    return it == tabs_.end() ? nullptr : it->second;
}

engine::Button* LeaderboardsScreen::rail_button(std::string_view board) const {
    for (const auto& [id, b] : rail_)
        if (id == board) return b;
    return nullptr;
}

engine::Button* LeaderboardsScreen::scope_button(int scope) const {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    return scope >= 0 && scope < static_cast<int>(scopes_.size()) ? scopes_[static_cast<std::size_t>(scope)] : nullptr;
}

// Without a manager or with an unknown tab nothing changes.
void LeaderboardsScreen::select_tab(const std::string& tab) {
    const LeaderboardManager* boards = context().leaderboards.get();
    if (!boards || !LeaderboardManager::is_tab(tab)) return;
    tab_ = tab;
    const std::vector<std::string> ids = boards->boards_for(tab_);
    // The chosen board is kept when the new tab also has it, so moving between difficulties can
    // stay on the same ranking; otherwise the tab's first board is taken.
    if (std::find(ids.begin(), ids.end(), board_) == ids.end()) board_ = ids.front();
    refresh();
}

// The tab follows the board, so that the pair sent to the manager belongs together.
void LeaderboardsScreen::select_board(const std::string& board) {
    const LeaderboardManager* boards = context().leaderboards.get();
    if (!boards) return;
    const std::vector<std::string> here = boards->boards_for(tab_);
    // The rail hides the boards of other tabs, so this branch serves calls from code and not
    // presses on the rail.
    if (std::find(here.begin(), here.end(), board) == here.end()) {
        const std::vector<std::string> rift = boards->boards_for(LeaderboardManager::SHARED);
        // The tide board is named separately, so it leads to the shared tab even if that tab's
        // list does not contain it.
        const bool rift_board =
            std::find(rift.begin(), rift.end(), board) != rift.end() || board == LeaderboardManager::TIDE_BOARD;
        if (rift_board)
            tab_ = std::string(LeaderboardManager::SHARED);
        else if (tab_ == LeaderboardManager::SHARED)
            tab_ = profile_difficulty();
    }
    board_ = board;
    refresh();
}

void LeaderboardsScreen::select_scope(int scope) {
    // A scope outside SCOPES is ignored, so scope_ remains a valid index into the captions.
    if (scope < 0 || scope >= static_cast<int>(SCOPES.size())) return;
    scope_ = scope;
    refresh();
}

void LeaderboardsScreen::refresh() {
    LeaderboardManager* boards = context().leaderboards.get();
    const auto [title, description] = LeaderboardManager::board_text(board_);
    // The tide's title needs the manager for its number; without one the board's plain title is
    // used.
    heading_->set_text(board_ == LeaderboardManager::TIDE_BOARD && boards
                           ? fmt::format("{}  ·  Depth", rift_tide::title(boards->current_tide_number()))
                           : title);
    description_->set_text(description);

    // Pressing a toggle button flips it, so tabs, rail and scopes are all set from the state
    // again, including when the current choice was pressed a second time.
    for (auto& [id, b] : tabs_) b->set_pressed(id == tab_, false);
    const std::vector<std::string> shown = boards ? boards->boards_for(tab_) : std::vector<std::string>{};
    for (auto& [id, b] : rail_) {
        b->set_pressed(id == board_, false);
        // Buttons are hidden and not rebuilt, so they keep their handlers and their order from one
        // tab to the next.
        b->set_visible(std::find(shown.begin(), shown.end(), id) != shown.end());
    }
    for (std::size_t i = 0; i < scopes_.size(); ++i) scopes_[i]->set_pressed(static_cast<int>(i) == scope_, false);
    update_record();

    // Written before asking: the offline link answers inside the call.
    show_message(std::string(LOADING));
    if (boards) boards->request_board(board_, tab_, scope_);
}

// The record is read from the manager's own values and not from the ranking, so it can be shown
// while the ranking is loading or has failed.
void LeaderboardsScreen::update_record() {
    const LeaderboardManager* boards = context().leaderboards.get();
    std::int64_t best = 0;
    if (boards) {
        if (board_ == LeaderboardManager::TIDE_BOARD) {
            // The tide's best is kept by tide number and read for the current tide, not from the
            // values of the tab.
            best = boards->tide_value(boards->current_tide_number());
        } else {
            const auto values = boards->values(tab_);
            // A missing board or a value that is not an integer leaves the record at 0.
            if (auto it = values.find(board_); it != values.end() && it->is_number_integer())
                best = it->get<std::int64_t>();
        }
    }
    record_->set_text(fmt::format("YOUR LOCAL RECORD   ·   {}", legends::grouped(best)));
    status_->set_text(boards ? boards->status_text() : std::string());
}

void LeaderboardsScreen::answer(const std::string& board, const std::string& tab, int scope,
                                const std::vector<RankingRow>& entries, const std::string& message) {
    // Requests carry no number here, so a reply is recognised by what it is for. If the tab
    // changes from "easy" to "normal" while loading, the reply for "easy" is dropped. Two replies
    // to the same question both pass, and the later one simply draws the list again.
    if (board != board_ || tab != tab_ || scope != scope_) return;
    // An empty list comes with a message to show in its place.
    if (entries.empty())
        show_message(message);
    else
        show_rows(entries);
    if (const LeaderboardManager* boards = context().leaderboards.get()) status_->set_text(boards->status_text());
}

void LeaderboardsScreen::show_message(const std::string& text) {
    auto rows = std::make_unique<engine::VBoxContainer>("RowList");
    rows->set_h_size_flags(sf::EXPAND_FILL);
    auto& label = legends::add_text(*rows, "Message", text, 28, palette::PAGE_TEXT);
    label.set_autowrap(engine::Autowrap::Word);
    label.set_h_size_flags(sf::EXPAND_FILL);
    // The old list leaves now and is freed at the frame's end: a press inside it may still be running.
    rows_->set_visible(false);
    // remove_child() gives up ownership and content_ takes it over, which keeps the old list alive
    // until the frame ends while list_ is free for the new one.
    content_->add_child_node(list_->remove_child(*rows_)).queue_free();
    rows_ = rows.get();
    list_->add_child_node(std::move(rows));
    // The offset of the old list would otherwise carry over, and the new text could start out of
    // view.
    list_->set_scroll({0, 0});
}

void LeaderboardsScreen::show_rows(const std::vector<RankingRow>& entries) {
    // Filled before it joins the scroll: one measure of the list, not one per row.
    auto rows = std::make_unique<engine::VBoxContainer>("RowList");
    rows->set_h_size_flags(sf::EXPAND_FILL);
    rows->add_theme_constant_override("separation", 6);
    int n = 0;
    for (const RankingRow& entry : entries) {
        // Rows are named by position and not by rank: the first is Row0 even when its rank is 57.
        auto& line = add_row(*rows, fmt::format("Row{}", n++), entry.you);
        auto& rank = legends::add_text(line, "Rank", std::to_string(entry.rank), 26, palette::CREAM);
        rank.set_custom_minimum_size({110, 0});
        rank.set_vertical_alignment(engine::VAlign::Center);
        rank.set_v_size_flags(sf::FILL);
        const std::string player = entry.you ? entry.name + "  (YOU)" : entry.name;
        // An id of 0 gives no player to ask about, so that name is a plain label and cannot be
        // pressed.
        if (entry.id > 0) {
            auto& b = line.add_child<engine::Button>(player + "  ›", "InspectPlayer");
            field_guide_style::button(b, 26);
            // add_text() turns translation off for labels, but a button has to do it itself; a
            // player's name that matched a translated text would be replaced.
            b.set_auto_translate(engine::AutoTranslate::Disabled);
            b.set_flat(true);
            b.set_text_alignment(engine::HAlign::Left);
            // As on the card, a long name is cut with an ellipsis so the score keeps its place.
            b.set_text_overrun(engine::Overrun::Ellipsis);
            b.set_clip_contents(true);
            b.set_h_size_flags(sf::EXPAND_FILL);
            b.set_focus_mode(engine::FocusMode::All);
            b.set_tooltip_text("Inspect " + entry.name + " • every record, tab by tab");
            // The id and name are copied into the handler, because entries belongs to the caller
            // and may be gone by the time of the press.
            b.pressed.connect([this, id = entry.id, name = entry.name] { open_player(id, name); }, this);
        } else {
            auto& name = legends::add_text(line, "Player", player, 26, palette::CREAM);
            name.set_h_size_flags(sf::EXPAND_FILL);
            name.set_vertical_alignment(engine::VAlign::Center);
            name.set_v_size_flags(sf::FILL);
        }
        auto& score = legends::add_text(line, "Score", legends::grouped(entry.score), 26, fantasy_ui::GOLD);
        score.set_horizontal_alignment(engine::HAlign::Right);
        score.set_vertical_alignment(engine::VAlign::Center);
        score.set_v_size_flags(sf::FILL);
    }
    // Same exchange as in show_message(), and needed here too: the old list may hold the name
    // button whose press is still being handled.
    rows_->set_visible(false);
    content_->add_child_node(list_->remove_child(*rows_)).queue_free();
    rows_ = rows.get();
    list_->add_child_node(std::move(rows));
    list_->set_scroll({0, 0});
}

void LeaderboardsScreen::open_player(std::uint64_t player_id, const std::string& name) {
    // An earlier card has to be closed before the new one is made: close_player() cancels the
    // profile request, and the new card sends its own from its constructor, so the reverse order
    // would cancel the wrong one.
    if (card_) close_player();
    // The page is hidden and not removed, so its tab, board and rows are still there on return.
    page_->set_visible(false);
    auto& card = content_->add_child<LeaderboardPlayer>(context().leaderboards.get(), player_id, name, tab_);
    // The insets count twice, which makes the card 128 narrower and 80 lower than DESIGN.
    card.set_rect({{CARD_INSET_X, CARD_INSET_Y}, {DESIGN.x - 2 * CARD_INSET_X, DESIGN.y - 2 * CARD_INSET_Y}});
    card.closed.connect([this] { close_player(); }, this);
    card_ = &card;
}

void LeaderboardsScreen::close_player() {
    if (!card_) return;
    // Freed at the frame's end: its own Back press is still in its handler.
    card_->set_visible(false);
    card_->queue_free();
    // Cleared at once and not when the card is freed, so a second call in the same frame returns
    // at the top.
    card_ = nullptr;
    if (LeaderboardManager* boards = context().leaderboards.get()) boards->cancel_player_profile();
    page_->set_visible(true);
    // The page is visible again by now. The focus goes to the current board's button in the rail,
    // as the row that opened the card is not remembered.
    if (engine::Button* b = rail_button(board_)) b->grab_focus();
}

// One press does one step, in a fixed order: close the card, else tell a listener, else open the
// home base. The listener comes before the switcher because over a paused battle the hall has to
// return to that battle and not change the screen.
void LeaderboardsScreen::on_back() {
    if (card_) {
        close_player();
        return;
    }
    if (back_requested.connection_count() > 0) {
        back_requested.emit();
        return;
    }
    if (ScreenSwitcher* screens = context().screens.get()) {
        screens->open(screen_names::HOME_BASE);
        return;
    }
    // With neither a listener nor a switcher the hall stays open, and the log is the only sign of
    // it.
    spdlog::warn("Leaderboards: no screen switcher to go back with");
}

}  // namespace game
