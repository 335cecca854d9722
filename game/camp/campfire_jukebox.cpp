/*
 * Plays a fixed list of tracks on the music director's main deck and mirrors that deck's state in
 * its labels and pause button. The constructor builds the panel, finds the track already playing
 * and starts listening for a track's end. The step buttons, and the pause button on a silent deck,
 * go through play(), which records that the player has chosen; from then on a finished track leads
 * to the next. The deck may be absent, so whoever asks for it tests for null first.
 */
#include "game/camp/campfire_jukebox.h"

#include <cstdio>

#include "engine/audio/audio_player.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/slot_containers.h"
#include "game/camp/campfire_looks.h"
#include "game/kit/field_guide_style.h"
#include "game/services/music_manager.h"

namespace game {

const std::array<std::string_view, 10> CampfireJukebox::ZONE_TITLES = {
    "Grimwood Frontier", "Blackfen",    "Ironspine", "Ashen Marches", "Blightlands",
    "Dead Kingdom",      "Blood Coast", "Hellscar",  "The Abyss",     "End of the World"};
const std::string CampfireJukebox::SHOP_TRACK = "assets/audio/Fortunes Grit.ogg";

namespace {

// Patterns may use fewer than three numbers; printf ignores the arguments left over. Text beyond
// 127 bytes is cut.
std::string format(const char* pattern, int a, int b = 0, int c = 0) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

}  // namespace

std::string_view CampfireJukebox::zone_title(int zone) {
    if (zone < 1 || zone > static_cast<int>(ZONE_TITLES.size())) return "";
    return ZONE_TITLES[static_cast<std::size_t>(zone - 1)];
}

// Two tracks come before the zones and five after them. The total must equal TRACK_COUNT, 17 with
// ten zones, because stepping wraps by that constant and then indexes this list.
std::vector<CampfireJukebox::Track> CampfireJukebox::make_playlist() {
    using M = MusicManager;
    std::vector<Track> list;
    list.push_back({"Virivov Azod", "Title theme", M::MENU_TRACK});
    list.push_back({"Fortune's Grit", "The shopkeeper's tent", SHOP_TRACK});
    // The minus 4 fits zones of five stages: zone 3 then reads "stages 11-15". A different
    // STAGES_PER_ZONE would need another first stage.
    for (int zone = 1; zone <= M::ZONE_COUNT; ++zone)
        list.push_back(
            {std::string(zone_title(zone)),
             format("Zone %d  ·  stages %d-%d", zone, M::STAGES_PER_ZONE * zone - 4, M::STAGES_PER_ZONE * zone),
             M::ZONE_TRACKS[static_cast<std::size_t>(zone - 1)]});
    // The wave ranges are derived from the director's own thresholds and meet without a gap:
    // Descent ends one wave before Deep starts, and Deep one before The Eye.
    list.push_back(
        {"Maelstrom: Descent", format("The endless road, waves 1-%d", M::RIFT_DEEP_FROM - 1), M::RIFT_TRACK_DESCENT});
    list.push_back({"Maelstrom: Deep", format("The endless road, waves %d-%d", M::RIFT_DEEP_FROM, M::RIFT_EYE_FROM - 1),
                    M::RIFT_TRACK_DEEP});
    list.push_back({"Maelstrom: The Eye", format("The endless road, wave %d on", M::RIFT_EYE_FROM), M::RIFT_TRACK_EYE});
    list.push_back({"Boss Battle, Part I", "The beast arrives", M::BOSS_TRACKS[0]});
    list.push_back({"Boss Battle, Part II", "The beast will not fall", M::BOSS_TRACKS[1]});
    return list;
}

CampfireJukebox::CampfireJukebox(MusicManager* music)
    : engine::Control("Jukebox"), music_(music), playlist_(make_playlist()) {
    set_size(SIZE);
    set_custom_minimum_size(SIZE);
    set_mouse_filter(engine::MouseFilter::Pass);

    auto& panel = add_child<engine::Panel>("Face");
    panel.set_anchors_preset(engine::LayoutPreset::FullRect);
    panel.set_mouse_filter(engine::MouseFilter::Ignore);
    auto face = field_guide_style::box(campfire::JUKEBOX_GLASS, campfire::JUKEBOX_RIM, 1, 18);
    panel.add_theme_stylebox_override("panel", face);

    auto text = [this](const char* name, engine::Rect2 rect, int size, engine::Color color) -> engine::Label& {
        auto& label = add_child<engine::Label>("", name);
        label.set_rect(rect);
        label.set_clip_contents(true);
        label.set_overrun(engine::Overrun::Ellipsis);
        campfire::label_look(label, size, color);
        return label;
    };
    title_ = &text("Title", {{18, 8}, {300, 32}}, 24, campfire::JUKEBOX_TITLE);
    counter_ = &text("Counter", {{318, 12}, {84, 26}}, 18, campfire::JUKEBOX_COUNTER);
    counter_->set_horizontal_alignment(engine::HAlign::Right);
    note_ = &text("Note", {{18, 38}, {384, 24}}, 17, campfire::JUKEBOX_NOTE);

    auto button = [this](const char* name, const char* caption, double x, double width, const char* hint,
                         bool glyph) -> engine::Button& {
        auto& b = add_child<engine::Button>(caption, name);
        campfire::button_look(b, 22);
        // The arrow buttons are just 62 wide, so their side margins shrink to 6 to leave room for
        // the glyph. The margins are set on a clone, because the box read from the theme may be
        // shared with other buttons. This has to follow button_look, whose boxes are the ones
        // being copied.
        if (glyph)
            for (const char* state : {"normal", "hover", "pressed", "focus", "disabled"})
                if (auto box = b.theme_stylebox(state)) {
                    std::shared_ptr<engine::StyleBox> copy = box->clone();
                    copy->set_content_margin(engine::Side::Left, 6);
                    copy->set_content_margin(engine::Side::Right, 6);
                    b.add_theme_stylebox_override(state, std::move(copy));
                }
        b.set_rect({{x, BUTTON_ROW_Y}, {width, 44}});
        b.set_tooltip_text(hint);
        return b;
    };
    previous_ = &button("PreviousButton", "◀", 74, 62, "Previous track", true);
    pause_ = &button("PauseButton", "Pause", 144, 132, "Pause the music", false);
    next_ = &button("NextButton", "▶", 284, 62, "Next track", true);
    previous_->pressed.connect([this] { previous(); }, this);
    pause_->pressed.connect([this] { toggle_pause(); }, this);
    next_->pressed.connect([this] { next(); }, this);

    // Takes over whatever the deck is playing: the first entry with the same path becomes the
    // current one. If no path matches, the index stays 0 and the panel names the first track until
    // the player steps. Nothing is started here, and chose_ stays false.
    if (engine::AudioPlayer* main = deck()) {
        if (const engine::AudioStream* now = main->stream())
            for (std::size_t i = 0; i < playlist_.size(); ++i)
                if (playlist_[i].path == now->path()) {
                    index_ = static_cast<int>(i);
                    break;
                }
        main->finished.connect([this] { on_track_finished(); }, this);
    }
    show_track();
}

// Null when there was no director to begin with or when it has already been destroyed, which the
// node reference notices.
engine::AudioPlayer* CampfireJukebox::deck() const { return music_ ? &music_.get()->player() : nullptr; }

void CampfireJukebox::set_keyboard_reachable(bool on) {
    for (engine::Button* b : {previous_, pause_, next_})
        b->set_focus_mode(on ? engine::FocusMode::All : engine::FocusMode::None);
}

void CampfireJukebox::previous() {
    // TRACK_COUNT is added before the remainder because C++ gives a negative remainder for a
    // negative number: from index 0 this goes to 16, not to -1.
    index_ = (index_ + TRACK_COUNT - 1) % TRACK_COUNT;
    play();
}

void CampfireJukebox::next() {
    index_ = (index_ + 1) % TRACK_COUNT;
    play();
}

void CampfireJukebox::play() {
    // Set even without a director, so chose() reports the press itself and not whether a sound
    // came of it.
    chose_ = true;
    if (music_) music_->play_jukebox(playlist_[static_cast<std::size_t>(index_)].path);
    show_track();
}

void CampfireJukebox::toggle_pause() {
    engine::AudioPlayer* main = deck();
    if (!main) return;
    // The pause is tested first, so a held track goes on from where it stopped instead of starting
    // over through play(). A deck that is silent without being paused starts the listed track, and
    // that counts as a choice.
    if (main->stream_paused())
        main->set_stream_paused(false);
    else if (!main->playing())
        play();
    else
        main->set_stream_paused(true);
    show_track();
}

void CampfireJukebox::on_track_finished() {
    // Until the player has picked something, the end of a track is left to the director; stepping
    // on here would take the music over unasked.
    if (chose_) next();
}

void CampfireJukebox::show_track() {
    const Track& track = playlist_[static_cast<std::size_t>(index_)];
    title_->set_text(track.title);
    note_->set_text(track.note);
    counter_->set_text(format("%d / %d", index_ + 1, TRACK_COUNT));
    refresh_pause_state();
}

// Runs on each frame as well as after a button press, so the caption is written only when it
// changes. A missing, paused or silent deck shows "Play".
void CampfireJukebox::refresh_pause_state() {
    const engine::AudioPlayer* main = deck();
    const bool resting = !main || main->stream_paused() || !main->playing();
    const char* caption = resting ? "Play" : "Pause";
    const char* hint = resting ? "Resume the music" : "Pause the music";
    if (pause_->text() != caption) pause_->set_text(caption);
    pause_->set_tooltip_text(hint);
}

// Polls the deck, since its state can change without a press on this panel, for example when a
// track ends.
void CampfireJukebox::process(double) { refresh_pause_state(); }

// A pause made here must not outlast the panel, or the deck would stay held on the next screen
// with no button there to release it. When the director has gone first, deck() is null and the
// step is skipped.
void CampfireJukebox::on_exit_tree() {
    if (engine::AudioPlayer* main = deck()) main->set_stream_paused(false);
    engine::Control::on_exit_tree();
}

}  // namespace game
