/*
 * Runs the talk with one campfire guest as a panel over the camp scene, switching between a list
 * of topics and a paged reading view. open_guest() picks the guest and show_topics() builds the
 * list; a chosen topic gathers its pages and passes them to show_pages(), and next_page() walks
 * through them and back to the list. The page list, the offered favour and the tale being read are
 * shared state that decides what the buttons mean, and show_topics() clears it. close_dialog()
 * gives the keyboard and the focus back to the scene.
 */
#include "game/camp/campfire_conversation.h"

#include <spdlog/spdlog.h>

#include <cstdio>

#include "engine/audio/audio_player.h"
#include "engine/core/runtime_context.h"
#include "engine/io/content.h"
#include "engine/render/canvas.h"
#include "engine/render/sprite_frames.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/slot_containers.h"
#include "game/camp/campfire_data.h"
#include "game/camp/campfire_looks.h"
#include "game/camp/campfire_screen.h"
#include "game/camp/campfire_topics.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/services/achievement_manager.h"
#include "game/services/frame_sets.h"
#include "game/services/leaderboard_manager.h"
#include "game/services/level_manager.h"
#include "game/services/music_manager.h"
#include "game/services/profile_manager.h"

namespace game {

namespace {

using engine::Color;
using engine::Rect2;
using engine::Vec2;

constexpr Rect2 PANEL{{1040, 160}, {810, 810}};
constexpr Vec2 TOPIC_SIZE{730, 59};
// The text starts at y = 56 in the reading view, so it ends at 334, above the buttons at 361. With
// the roster it ends at 234, leaving 10 before the tiles, which run from 244 to 340.
constexpr double TEXT_HEIGHT = 278;
constexpr double TEXT_HEIGHT_WITH_ROSTER = 178;
constexpr double ROSTER_TILE = 96;
constexpr int TEXT_SIZE = 29;
constexpr int MIN_TEXT_SIZE = 21;
constexpr const char* ARROW = "  →";

// One picture region drawn inside the control with its aspect kept, centred.
class RegionTile : public engine::Control {
public:
    // The minimum size makes the row reserve a full square for the tile whatever the region's
    // shape.
    explicit RegionTile(engine::TextureRegion region) : engine::Control("RosterImage"), region_(std::move(region)) {
        set_custom_minimum_size({ROSTER_TILE, ROSTER_TILE});
        set_mouse_filter(engine::MouseFilter::Ignore);
    }
    void draw(engine::Canvas& canvas) override {
        const Vec2 src = region_.size();
        // An empty region would lead to a division by zero below.
        if (src.x <= 0 || src.y <= 0) return;
        // The smaller ratio fits both sides: a 200x100 region in a 96x96 tile gets k = 0.48, is
        // drawn at 96x48 and sits 24 down from the top.
        const double k = std::min(size().x / src.x, size().y / src.y);
        const Vec2 shown = src * k;
        canvas.draw_region(region_, {(size() - shown) * 0.5, shown});
    }

private:
    engine::TextureRegion region_;
};

}  // namespace

// The whole tree of controls is built here once and stays hidden until open_guest(). Later steps
// only change texts and visibility, apart from the topic list and the roster, whose children are
// rebuilt.
CampfireConversation::CampfireConversation(CampfireScreen& screen, Hooks hooks)
    : engine::Control("Conversation"), screen_(screen), hooks_(std::move(hooks)) {
    set_rect({{0, 0}, campfire::DESIGN});
    set_visible(false);
    auto& shade = add_child<engine::ColorRect>(campfire::TALK_SHADE, "Shade");
    shade.set_rect({{0, 0}, campfire::DESIGN});
    // The shade covers the full design area and stops the pointer, so the scene behind cannot be
    // clicked during a talk.
    shade.set_mouse_filter(engine::MouseFilter::Stop);

    auto& panel = add_child<engine::Panel>("Panel");
    panel.set_rect(PANEL);
    panel.add_theme_stylebox_override("panel", field_guide_style::box(campfire::TALK_PANEL, campfire::TALK_RIM, 2, 12));

    portrait_ = &panel.add_child<engine::TextureRect>("Portrait");
    portrait_->set_rect({{26, 18}, {175, 224}});
    portrait_->set_stretch_mode(engine::TextureStretch::KeepAspectCentered);
    portrait_->set_ignore_texture_size(true);
    portrait_->set_mouse_filter(engine::MouseFilter::Ignore);

    auto label = [&](engine::Control& parent, const char* name, int size, Rect2 rect, Color color = campfire::TEXT) {
        auto& l = parent.add_child<engine::Label>("", name);
        campfire::label_look(l, size, color);
        l.set_rect(rect);
        return &l;
    };
    label(panel, "Kicker", 19, {{224, 30}, {560, 28}}, campfire::TALK_KICKER)->set_text("BY THE FIRE");
    speaker_ = label(panel, "Speaker", 36, {{224, 58}, {560, 50}});
    fantasy_ui::heading(*speaker_, 36);
    role_ = label(panel, "Role", 23, {{224, 114}, {560, 80}}, campfire::ROLE);
    role_->set_autowrap(engine::Autowrap::Word);

    topics_ = &panel.add_child<engine::ScrollContainer>("Topics");
    topics_->set_rect({{32, 265}, {746, 440}});
    // Moving the focus with the keyboard scrolls the list along, so a topic below the edge comes
    // into view.
    topics_->set_follow_focus(true);
    topic_list_ = &topics_->add_child<engine::VBoxContainer>("TopicList");
    topic_list_->add_theme_constant_override("separation", 12);
    topic_list_->set_h_size_flags(engine::size_flags::FILL);

    // This view lies over the same part of the panel as the topic list, so the two must not be
    // visible together; show_topics() and show_pages() swap them.
    reading_view_ = &panel.add_child<engine::Control>("Reading");
    reading_view_->set_rect({{32, 255}, {746, 440}});
    reading_view_->set_visible(false);
    page_line_ = label(*reading_view_, "PageLine", 21, {{0, 0}, {746, 30}}, campfire::PAGE_LINE);
    text_ = &reading_view_->add_child<engine::RichText>("", "MemoryText");
    text_->set_rect({{0, 56}, {746, TEXT_HEIGHT}});
    text_->add_theme_font_size_override("normal_font_size", TEXT_SIZE);
    text_->add_theme_font_size_override("bold_font_size", TEXT_SIZE);
    text_->add_theme_color_override("default_color", campfire::TALK_TEXT);
    text_->set_scroll_active(true);
    roster_ = &reading_view_->add_child<engine::HBoxContainer>("RosterStrip");
    roster_->set_rect({{0, 244}, {746, ROSTER_TILE}});
    roster_->add_theme_constant_override("separation", 12);
    roster_->set_visible(false);
    roster_->set_mouse_filter(engine::MouseFilter::Ignore);

    auto button = [&](engine::Control& parent, const char* caption, const char* name, Rect2 rect) {
        auto& b = parent.add_child<engine::Button>(caption, name);
        campfire::button_look(b, 24);
        b.set_rect(rect);
        return &b;
    };
    again_ = button(*reading_view_, "Hear it again", "HearAgainButton", {{0, 361}, {228, 62}});
    // Shares its place with "Hear it again". show_page() hides that one when it shows this one,
    // and show_pages() hides this one at the start of each reading.
    not_now_ = button(*reading_view_, "Not now", "NotNowButton", {{0, 361}, {228, 62}});
    not_now_->set_visible(false);
    next_ = button(*reading_view_, "Next  →", "NextButton", {{512, 361}, {234, 62}});
    // It reads "Accept" under a favour's offer, which opens under the pointer.
    next_->set_press_guard(engine::PressGuard::Swallow);
    voice_toggle_ = button(panel, "Voice: on", "VoiceButton", {{32, 716}, {190, 62}});
    auto* conversations = button(panel, "Conversations", "ConversationsButton", {{236, 716}, {240, 62}});
    leave_ = button(panel, "Leave conversation", "LeaveButton", {{490, 716}, {288, 62}});

    again_->pressed.connect([this] { play_voice(); }, this);
    not_now_->pressed.connect([this] { show_topics(); }, this);
    next_->pressed.connect([this] { next_page(); }, this);
    voice_toggle_->pressed.connect([this] { toggle_voice(); }, this);
    conversations->pressed.connect([this] { show_topics(); }, this);
    leave_->pressed.connect([this] { close_dialog(); }, this);

    voice_ = &add_child<engine::AudioPlayer>("Voice");
    voice_->set_bus("SFX");
}

bool CampfireConversation::reading() const { return reading_view_->visible(); }

// The hook takes precedence when it is set. Without it the leaderboard service gives the number,
// and without that service the tide is 0.
int CampfireConversation::tide_now() const {
    if (hooks_.tide_now) return hooks_.tide_now();
    const LeaderboardManager* boards = screen_.context().leaderboards.get();
    return boards ? boards->current_tide_number() : 0;
}

// show_topics() only queues old buttons for deletion, so for a while they can sit in the list
// beside the new ones; they are left out here.
std::vector<engine::Button*> CampfireConversation::topic_buttons() const {
    std::vector<engine::Button*> list;
    for (const auto& child : topic_list_->children())
        if (auto* b = dynamic_cast<engine::Button*>(child.get()); b && !b->is_queued_for_deletion()) list.push_back(b);
    return list;
}

// The guest is kept by address, so the object passed in must outlive the conversation. The source
// button is held through a NodeRef, because it may be gone by the time the talk closes.
void CampfireConversation::open_guest(const campfire::Guest& guest, engine::Button& source) {
    selected_ = &guest;
    return_focus_ = engine::NodeRef<engine::Button>(&source);
    speaker_->set_text(std::string(guest.name));
    role_->set_text(std::string(guest.role));
    const std::string portrait = std::string(PORTRAIT_DIR) + std::string(guest.art);
    engine::TextureCache* cache = engine::context_of(*this).textures;
    if (engine::TexturePtr picture = cache ? cache->load(portrait) : nullptr)
        portrait_->set_texture(portrait, picture->size());
    else
        spdlog::warn("Campfire: no portrait at {}; the conversation shows none.", portrait);
    // Keeps keyboard focus from wandering to the scene behind the panel. close_dialog() has to
    // undo this, or the scene would stay out of the keyboard's reach.
    screen_.set_world_keyboard_reachable(false);
    set_visible(true);
    show_topics();
}

engine::Button& CampfireConversation::topic(const std::string& caption, std::function<void()> action, bool enabled) {
    auto& b = topic_list_->add_child<engine::Button>(caption + ARROW, "Topic");
    campfire::button_look(b, 24);
    b.set_custom_minimum_size(TOPIC_SIZE);
    b.set_disabled(!enabled);
    b.pressed.connect(std::move(action), this);
    return b;
}

// Back to the start of a talk, whatever was going on. "Not now" relies on this too: clearing
// offered_ is all it takes to decline a favour.
void CampfireConversation::show_topics() {
    stop_voice();
    pages_.clear();
    roster_kinds_.clear();
    reading_tale_.clear();
    offered_ = nullptr;
    reading_view_->set_visible(false);
    topics_->set_visible(true);
    // Deletion is deferred, so the child list does not change under the loop.
    for (const auto& child : topic_list_->children()) child->queue_free();
    if (!selected_) return;
    const campfire::Guest& guest = *selected_;
    const LevelManager* levels = screen_.context().levels.get();

    auto& prompt = topic_list_->add_child<engine::Label>("Sit a while. What do you need of me?", "Prompt");
    campfire::label_look(prompt, 26);
    prompt.set_custom_minimum_size({TOPIC_SIZE.x, 44});

    engine::Button* favour_button = nullptr;
    // The favour comes first in the list. Its caption and whether it can be pressed come from
    // favour_topic(), so a favour that cannot be asked for now can still be listed.
    if (campfire_data::favour_for(guest.art) && levels) {
        const campfire::Topic t = campfire::favour_topic(*levels, guest);
        favour_button = &topic(
            t.caption, [this] { offer_favour(); }, t.enabled);
    }
    engine::Button& scout_button = topic("What marches next?", [this] { scout(); });
    // Only stages whose tutorial this profile has seen can be recalled.
    for (int stage : guest.stages)
        if (levels && levels->has_seen_stage_tutorial(stage))
            topic(campfire::recall_caption(stage), [this, stage] { recall(stage); });
    for (const campfire_data::Tale& tale : campfire_data::tales_for(guest.art)) {
        const std::string lock = levels ? campfire::tale_lock_text(tale, guest, *levels, tide_now()) : "";
        // The action runs long after the loop has ended, so it captures its own copy of the id and
        // not the loop's reference.
        const std::string id = tale.id;
        // An empty lock text means the tale is open. Otherwise the lock text itself becomes the
        // caption of a disabled button, so the player reads what is needed instead of the title.
        if (lock.empty())
            topic(tale.title, [this, id] { tell_tale(id); });
        else
            topic(
                lock, [] {}, false);
    }
    // The keyboard needs a starting point that can be pressed. The favour button may be missing or
    // disabled, but the scouting topic is added for each guest and is enabled.
    if (favour_button && !favour_button->disabled())
        favour_button->grab_focus();
    else
        scout_button.grab_focus();
}

// Common way into the reading view for favours, reports, memories and tales. The prefix is more
// than a heading, since show_page() tests it for "SCOUT". offered_ and reading_tale_ are left
// alone, so a caller sets them itself. With an empty page list the old text stays and the next
// button leads back to the topics.
void CampfireConversation::show_pages(std::vector<DialoguePage> pages, std::string prefix, bool voices,
                                      std::vector<std::string> roster) {
    pages_ = std::move(pages);
    roster_kinds_ = std::move(roster);
    page_prefix_ = std::move(prefix);
    voices_ = voices;
    page_index_ = 0;
    again_->set_visible(voices);
    not_now_->set_visible(false);
    topics_->set_visible(false);
    reading_view_->set_visible(true);
    show_page();
    // The topic button that had the focus has just been hidden with its list, so the focus moves
    // to a button in view.
    next_->grab_focus();
}

// Draws the current page from the shared state and can be run again for the same page, as
// offer_favour() does; the roster is cleared and rebuilt each time.
void CampfireConversation::show_page() {
    if (pages_.empty()) return;
    const DialoguePage& page = pages_[static_cast<std::size_t>(page_index_)];
    text_->set_text(page.text);

    for (const auto& child : roster_->children()) child->queue_free();
    // The creature tiles belong to the scouting report's second page only.
    const bool roster = page_prefix_ == "SCOUT" && page_index_ == 1 && !roster_kinds_.empty();
    int tiles = 0;
    if (roster)
        if (const engine::Content* content = engine::context_of(*this).content) {
            FrameSets sets(*content, *this);
            for (const std::string& kind : roster_kinds_) {
                FramesPtr frames = sets.load(std::string(CREATURE_DIR) + kind, true);
                const engine::SpriteFrames::Animation* walk = frames ? frames->animation("walk") : nullptr;
                // A creature without a walk animation is skipped, and the others still get their
                // tiles.
                if (!walk || walk->frames.empty()) continue;
                roster_->add_child<RegionTile>(walk->frames.front());
                ++tiles;
            }
        }
    // The count is of tiles made, not of kinds asked for. If no picture loads, the strip stays
    // hidden and the text keeps its full height.
    roster_->set_visible(tiles > 0);
    const double height = tiles > 0 ? TEXT_HEIGHT_WITH_ROSTER : TEXT_HEIGHT;
    text_->set_size({746, height});
    // A long page (a favour offer with its swap line) steps its type down until it fits the box.
    for (int size = TEXT_SIZE; size >= MIN_TEXT_SIZE; size -= 2) {
        text_->add_theme_font_size_override("normal_font_size", size);
        text_->add_theme_font_size_override("bold_font_size", size);
        text_->set_text(page.text);  // lays the text out again at this size
        if (text_->content_height() <= height) break;
    }

    char line[96];
    // The index counts from 0 and the line from 1: index 1 of 3 pages reads "SCOUT  2 / 3".
    // snprintf cuts a prefix too long for the buffer instead of writing past its end.
    std::snprintf(line, sizeof line, "%s  %d / %d", page_prefix_.c_str(), page_index_ + 1,
                  static_cast<int>(pages_.size()));
    page_line_->set_text(line);
    const bool last = page_index_ + 1 >= static_cast<int>(pages_.size());
    // A set offered_ turns the next button into "Accept", matching next_page(), which tests the
    // same field first.
    if (offered_) {
        next_->set_text("Accept  →");
        again_->set_visible(false);
        not_now_->set_visible(true);
    } else {
        next_->set_text(last ? "Back to topics" : "Continue  →");
    }
    // A tale counts as heard as soon as its last page is shown; closing the panel there without
    // pressing the button does not lose it.
    if (!reading_tale_.empty() && last) tale_heard();
    play_voice();
}

void CampfireConversation::next_page() {
    // This must come before the page test: an offer has a single page, so the test below would
    // return to the topics without accepting.
    if (offered_) {
        accept_favour();
        return;
    }
    // With 3 pages, index 2 is the last: 2 + 1 >= 3 leads back to the topics.
    if (page_index_ + 1 >= static_cast<int>(pages_.size())) {
        show_topics();
        return;
    }
    ++page_index_;
    show_page();
    next_->grab_focus();
}

void CampfireConversation::stop_voice() { voice_->stop(); }

// Stopping first means the previous page's clip never runs on over the new one, even when this
// page has no voice. A muted talk, a page without a path and a clip that is missing or will not
// load all end in silence, not in an error.
void CampfireConversation::play_voice() {
    stop_voice();
    if (muted_ || pages_.empty() || !voices_) return;
    const std::string& path = pages_[static_cast<std::size_t>(page_index_)].voice;
    if (path.empty()) return;
    const engine::Content* content = engine::context_of(*this).content;
    if (!content || !content->exists(path)) return;
    std::optional<engine::AudioStream> clip = load_packaged_audio(*content, path);
    if (!clip) return;
    voice_->set_stream(std::move(*clip));
    // The music service gets the player once its stream is set and before it starts.
    if (MusicManager* music = screen_.context().music.get()) music->prepare_voice(*voice_);
    voice_->play();
}

void CampfireConversation::toggle_voice() {
    muted_ = !muted_;
    voice_toggle_->set_text(muted_ ? "Voice: off" : "Voice: on");
    // One call serves both ways: muted, it stops the clip and returns; unmuted, it starts the
    // current page's clip again. In the topic list there are no pages, so nothing plays.
    play_voice();
}

// selected_ and the pages stay as they are; the next open_guest() replaces the one and clears the
// other through show_topics().
void CampfireConversation::close_dialog() {
    stop_voice();
    reading_tale_.clear();
    offered_ = nullptr;
    set_visible(false);
    screen_.set_world_keyboard_reachable(true);
    // The source button may have been removed during the talk, and then the focus is not moved.
    if (return_focus_) return_focus_->grab_focus();
}

void CampfireConversation::offer_favour() {
    if (!selected_) return;
    const campfire_data::Favour* favour = campfire_data::favour_for(selected_->art);
    const LevelManager* levels = screen_.context().levels.get();
    // The guest may still be resting after an earlier favour; then the topic list simply stays up.
    if (!favour || !levels || levels->rest_left(selected_->art) > 0) return;
    const campfire::Offer offer = campfire::favour_offer(*favour, *levels);
    // The page goes up first as plain reading, with offered_ still null. If the text is no real
    // offer, it stays that way and the button leads back to the topics.
    show_pages({DialoguePage{offer.text, "", ""}}, "FAVOUR", false);
    if (!offer.offered) return;
    offered_ = favour;
    // Drawn a second time now that offered_ is set, which changes the buttons to "Accept" and "Not
    // now".
    show_page();
}

// The offer is cleared before anything else, so it cannot be accepted twice. The scene's guests
// and footer are refreshed after the favour is recorded, and the topic list is rebuilt last so
// that its favour line shows the new state.
void CampfireConversation::accept_favour() {
    const campfire_data::Favour* favour = offered_;
    offered_ = nullptr;
    if (LevelManager* levels = screen_.context().levels.get(); levels && favour) levels->carry_favour(favour->id);
    screen_.refresh_guests();
    screen_.refresh_footer();
    show_topics();
}

void CampfireConversation::scout() {
    if (!selected_) return;
    const LevelManager* levels = screen_.context().levels.get();
    if (!levels) return;
    const ProfileManager* profiles = screen_.context().profiles.get();
    // The report depends on the difficulty; without a profile service it is made for the normal
    // preset.
    const balance::Preset& difficulty = profiles ? profiles->preset() : balance::preset_of("normal");
    campfire::Scouting report = campfire::scouting_report(*selected_, *levels, difficulty);
    show_pages(std::move(report.pages), "SCOUT", false, std::move(report.roster));
}

void CampfireConversation::recall(int stage) {
    // Briefings come only through the hook. Without it, or when it gives no pages, the topic list
    // stays on screen.
    if (!selected_ || !hooks_.briefing_pages) return;
    std::vector<DialoguePage> pages = hooks_.briefing_pages(stage);
    if (pages.empty()) return;
    show_pages(std::move(pages), "MEMORY", true);
}

void CampfireConversation::tell_tale(const std::string& id) {
    const campfire_data::Tale* tale = campfire_data::tale_by_id(id);
    if (!tale) return;
    // Must be set before show_pages(): the first page of a one-page tale is also its last, so
    // show_page() calls tale_heard() straight away and needs the id.
    reading_tale_ = tale->id;
    show_pages({tale->pages.begin(), tale->pages.end()}, "TALE", true);
}

void CampfireConversation::tale_heard() {
    LevelManager* levels = screen_.context().levels.get();
    // A tale already heard stops here, so reading it again does not raise the count.
    if (!levels || levels->has_heard_tale(reading_tale_)) return;
    const campfire_data::Tale* tale = campfire_data::tale_by_id(reading_tale_);
    // Tales unlocked by the tide are marked as heard like the others but add nothing to the
    // achievement count.
    if (tale && tale->unlock != campfire_data::TaleUnlock::Tide)
        if (AchievementManager* achievements = screen_.context().achievements.get())
            achievements->add_stat("tales_heard");
    // Marked even when there is no achievement service, and only after the count, since the mark
    // is what blocks a second count.
    levels->mark_tale_heard(reading_tale_);
}

}  // namespace game
