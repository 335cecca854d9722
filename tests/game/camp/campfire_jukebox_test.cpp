// The campfire jukebox on the music director's main deck (the null mixer, the generated music).
#include "game/camp/campfire_jukebox.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/core/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/app/runtime_setup.h"
#include "game/services/music_manager.h"

using game::CampfireJukebox;
using game::MusicManager;

namespace {

constexpr double FRAME = 1.0 / 60.0;

// The audio server and the content are declared before the tree, so they are there when the music
// manager is built over them and are destroyed only after the tree's nodes are gone.
class CampfireJukeboxTest : public ::testing::Test {
protected:
    CampfireJukeboxTest() : music(tree.root().add_child<MusicManager>(content, &server)) {}

    // Frames with the mixer pulled by hand, so clips play through and end.
    void run(double seconds) {
        // One frame at 48000 samples a second is 800 samples, with two floats each, so the buffer
        // holds 1600.
        std::vector<float> mix(static_cast<std::size_t>(48000 * FRAME) * 2);
        // The small allowance keeps rounding in the summed time from adding an extra frame at the
        // end.
        for (double t = 0; t < seconds - 1e-9; t += FRAME) {
            // The mixer moves on before the tree does, so a clip that runs out in this slice can
            // be noticed by nodes in the same frame.
            server.render(mix);
            server.update();
            tree.step(FRAME);
        }
    }
    // Steps one frame so that the box has settled before a test reads its labels. It plays on the
    // same music manager the test drives.
    CampfireJukebox& open() {
        auto& box = tree.root().add_child<CampfireJukebox>(&music);
        tree.step(FRAME);
        return box;
    }
    // Gives an empty text when the deck holds no stream, so comparisons need no null check.
    std::string deck_path() const { return music.player().stream() ? music.player().stream()->path() : ""; }

    engine::AudioServer server{game::bus_layout()};
    engine::Content content;
    engine::SceneTree tree;
    MusicManager& music;
};

TEST(CampfireJukeboxTable, SeventeenTracksFromTheMusicDirector) {
    const auto list = CampfireJukebox::make_playlist();
    ASSERT_EQ(list.size(), 17u);
    struct Row {
        // Counted from 1, as the counter on screen does, hence the subtraction at the lookup. A
        // zone's track stands two places after its number: zone 3 is at 5 and zone 10 at 12.
        std::size_t place;
        const char* title;
        const char* note;
        std::string path;
    } rows[] = {
        {1, "Virivov Azod", "Title theme", MusicManager::MENU_TRACK},
        {2, "Fortune's Grit", "The shopkeeper's tent", CampfireJukebox::SHOP_TRACK},
        {3, "Grimwood Frontier", "Zone 1  ·  stages 1-5", MusicManager::ZONE_TRACKS[0]},
        {5, "Ironspine", "Zone 3  ·  stages 11-15", MusicManager::ZONE_TRACKS[2]},
        {12, "End of the World", "Zone 10  ·  stages 46-50", MusicManager::ZONE_TRACKS[9]},
        {13, "Maelstrom: Descent", "The endless road, waves 1-20", MusicManager::RIFT_TRACK_DESCENT},
        {14, "Maelstrom: Deep", "The endless road, waves 21-40", MusicManager::RIFT_TRACK_DEEP},
        {15, "Maelstrom: The Eye", "The endless road, wave 41 on", MusicManager::RIFT_TRACK_EYE},
        {16, "Boss Battle, Part I", "The beast arrives", MusicManager::BOSS_TRACKS[0]},
        {17, "Boss Battle, Part II", "The beast will not fall", MusicManager::BOSS_TRACKS[1]},
    };
    for (const Row& r : rows) {
        const auto& track = list[r.place - 1];
        EXPECT_EQ(track.title, r.title) << r.place;
        EXPECT_EQ(track.note, r.note) << r.place;
        EXPECT_EQ(track.path, r.path) << r.place;
    }
    EXPECT_EQ(CampfireJukebox::zone_title(8), "Hellscar");
    // Zones run from 1 to 10, and a number just outside either end gets an empty title.
    EXPECT_EQ(CampfireJukebox::zone_title(0), "");
    EXPECT_EQ(CampfireJukebox::zone_title(11), "");
}

TEST_F(CampfireJukeboxTest, OpensOnWhatPlaysAndWrapsAtBothEnds) {
    music.play_zone(3);
    // The zone's music plays for three seconds first, so the box opens on a track already under
    // way and has to find its place from the deck.
    run(3.0);
    CampfireJukebox& box = open();
    EXPECT_EQ(box.title_label().text(), "Ironspine");
    EXPECT_EQ(box.note_label().text(), "Zone 3  ·  stages 11-15");
    EXPECT_EQ(box.counter_label().text(), "5 / 17");
    EXPECT_EQ(box.pause_button().text(), "Pause");
    EXPECT_EQ(deck_path(), MusicManager::ZONE_TRACKS[2]) << "opening plays nothing of its own";

    box.queue_free();
    tree.step(FRAME);
    // A sound effect is put on the deck because it has a path that no row of the playlist holds.
    music.play_jukebox("assets/audio/ui/coin_1.mp3");
    tree.step(FRAME);
    CampfireJukebox& other = open();
    EXPECT_EQ(other.index(), 0) << "a stream that is none of the 17 shows the first track";
    EXPECT_EQ(other.title_label().text(), "Virivov Azod");

    // The signal is emitted directly, so no pointer or interface is needed. Back from index 0
    // wraps to 16, and next from there returns to 0. The deck is read with no frame between, so
    // the new track must be set at once.
    other.previous_button().pressed.emit();
    EXPECT_EQ(other.index(), 16);
    EXPECT_EQ(other.title_label().text(), "Boss Battle, Part II");
    EXPECT_EQ(deck_path(), MusicManager::BOSS_TRACKS[1]);
    other.next_button().pressed.emit();
    EXPECT_EQ(other.index(), 0);
    EXPECT_EQ(deck_path(), MusicManager::MENU_TRACK);
}

TEST_F(CampfireJukeboxTest, PausingHoldsTheMusicUntilTheCampfireCloses) {
    CampfireJukebox& box = open();
    // The pause is held by the music manager's own player and not by the box, so it would outlast
    // the box unless closing undid it.
    box.pause_button().pressed.emit();
    tree.step(FRAME);
    EXPECT_TRUE(music.player().stream_paused());
    EXPECT_EQ(box.pause_button().text(), "Play");
    EXPECT_EQ(box.pause_button().tooltip_text(), "Resume the music");
    EXPECT_FALSE(box.chose()) << "pausing is not a pick";
    // The box is removed when the frame runs, which is why the step comes before the last check.
    box.queue_free();
    tree.step(FRAME);
    EXPECT_FALSE(music.player().stream_paused()) << "leaving the campfire lets the music go on";
}

TEST_F(CampfireJukeboxTest, TracksEndingStepOnOnlyAfterThePlayerPicked) {
    music.play_jukebox("assets/audio/ui/coin_1.mp3");
    tree.step(FRAME);
    CampfireJukebox& box = open();
    // Long enough for the clip to play out on the hand-driven mixer, which gives a real ending
    // with no pick made.
    run(3.0);
    EXPECT_FALSE(music.player().playing()) << "the short clip ended";
    EXPECT_EQ(box.index(), 0) << "nothing was picked, so nothing follows";
    EXPECT_EQ(box.pause_button().text(), "Play");

    // With the clip over there is nothing to resume, so the button starts the track on show, and
    // unlike a pause this counts as a pick.
    box.pause_button().pressed.emit();
    EXPECT_TRUE(box.chose());
    EXPECT_EQ(deck_path(), MusicManager::MENU_TRACK) << "Play plays the shown track";
    // The ending is signalled by hand, which spares playing the whole track. After a pick it moves
    // the box from index 0 to 1.
    music.player().finished.emit();
    EXPECT_EQ(box.index(), 1);
    EXPECT_EQ(deck_path(), CampfireJukebox::SHOP_TRACK);
}

}  // namespace
