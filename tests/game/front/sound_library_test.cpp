/*
 * Presses the sound library's buttons as a player would and checks the rows, the previews, the
 * saved files and the music around them. Before the services start, the fixture writes playable
 * takes to assets/audio and an archive of the same names with plain text inside, so a test can
 * tell which of the two a result came from. The rows and the saved bytes come from the archive,
 * the previews from the takes. A preview pauses the game's music and has to give back the state it
 * found, however the preview ends.
 */
#include "game/front/sound_library.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/audio_player.h"
#include "engine/io/save_file_dialog.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/save_file_panel.h"
#include "game/front/front_fixture.h"
#include "game/services/music_manager.h"
#include "support/zip_writer.h"

using namespace game;

namespace {

class SoundLibraryTest : public test_support::FrontFixture {
public:
    void SetUp() override {
        // The name ends in .ogg but the bytes are WAV, and the tests expect its preview to play
        // all the same. The 2.0 takes have to keep playing across several clicks, while the 0.05
        // one is there to run out.
        write_content("assets/audio/Virivov Azod.ogg", test_support::wav_bytes(2.0));
        write_content("assets/audio/nuclear_finale.wav", test_support::wav_bytes(2.0));
        write_content("assets/audio/crow_caw-2.wav", test_support::wav_bytes(0.05));
        std::filesystem::create_directories(content_dir() / "resources");
        // silent_take.mp3 is in the archive but has no file under assets/audio, so it gets a row
        // that can be saved and not previewed. The last two entries must not become rows. If the
        // archive cannot be written, the ASSERT leaves SetUp before the services start.
        ASSERT_TRUE(test_support::write_zip(content_dir() / "resources/sound_library.zip",
                                            {{"Virivov Azod.ogg", "MUSIC-ORIGINAL"},
                                             {"nuclear_finale.wav", "BOOM-ORIGINAL"},
                                             {"crow_caw-2.wav", "CAW-ORIGINAL"},
                                             {"silent_take.mp3", "NOT-PACKAGED"},
                                             {"../escape.wav", "x"},
                                             {"folder/inner.wav", "x"}}));
        start_services();
    }
    // Each call builds a new screen in place of the one before, so a reference from an earlier
    // call must not be used after it.
    SoundLibrary& open() { return show(std::make_unique<SoundLibrary>(screen_context())); }
    engine::AudioPlayer& music() { return services->music().player(); }
};

TEST_F(SoundLibraryTest, RowsNameKnownSoundsAndKeepHyphensInOtherNames) {
    SoundLibrary& library = open();
    EXPECT_EQ(library.row_files(),
              (std::vector<std::string>{"Virivov Azod.ogg", "nuclear_finale.wav", "crow_caw-2.wav", "silent_take.mp3"}))
        << "a flat archive: names with folders or that climb out are left out";
    EXPECT_EQ(library.row_name("nuclear_finale.wav"), "Nuclear Finale");
    // The extension goes, the underscore becomes a space and the words get capitals, but the
    // hyphen stays with its number.
    EXPECT_EQ(library.row_name("crow_caw-2.wav"), "Crow Caw-2");
    EXPECT_EQ(library.row_name("silent_take.mp3"), "Silent Take");
    EXPECT_EQ(library.status_text(), "Original OGG, WAV and MP3 files • No account or internet needed")
        << "every row shows and the filter has not run yet";
    EXPECT_EQ(library.shown_files().size(), 4u);

    // The queries reach the rows by different ways. "caw-2.w" runs on into the extension, which
    // the row's name "Crow Caw-2" lacks, so only the file name can match it. "game audio" is in
    // neither name of the two rows it finds. Spaces alone count as no query and show all four
    // rows.
    struct Case {
        const char* query;
        std::vector<std::string> shown;
    } cases[] = {
        {"soundtrack", {"Virivov Azod.ogg"}},  // the description
        {"FINALE", {"nuclear_finale.wav"}},    // the name
        {"caw-2.w", {"crow_caw-2.wav"}},       // the file name
        {"game audio", {"crow_caw-2.wav", "silent_take.mp3"}},
        {"   ", {"Virivov Azod.ogg", "nuclear_finale.wav", "crow_caw-2.wav", "silent_take.mp3"}},
    };
    // The cases share one screen, so each query must replace the one before: "soundtrackFINALE"
    // would find nothing. The blank query reads "4 sound(s) found" and does not bring back the
    // opening status line.
    for (const Case& c : cases) {
        type_into(*library.frame().search, c.query);
        EXPECT_EQ(library.shown_files(), c.shown) << c.query;
        EXPECT_EQ(library.status_text(), std::to_string(c.shown.size()) + " sound(s) found") << c.query;
    }
}

TEST_F(SoundLibraryTest, OnePreviewAtATimeWithTheMusicPausedOnlyWhileItPlays) {
    // Both states are needed: with false alone, a library that simply started the music again
    // would pass as one that restores it.
    for (const bool paused_before : {false, true}) {
        // Set before open(), since the new screen already reports this state before its first
        // preview.
        music().set_stream_paused(paused_before);
        SoundLibrary& library = open();
        EXPECT_EQ(library.music_was_paused(), paused_before);

        click(*library.preview_button("Virivov Azod.ogg"));
        EXPECT_EQ(library.playing_file(), "Virivov Azod.ogg");
        EXPECT_EQ(library.preview_button("Virivov Azod.ogg")->text(), "STOP");
        EXPECT_EQ(library.player().bus(), "Music") << "a soundtrack follows the music volume";
        EXPECT_FALSE(library.player().stream()->loop()) << "a preview plays once";
        EXPECT_TRUE(music().stream_paused());

        // Pressed with the first preview still playing. A library that noted the music's state
        // again here would note its own pause, and in the false pass the music would stay paused
        // after STOP.
        click(*library.preview_button("nuclear_finale.wav"));
        EXPECT_EQ(library.playing_file(), "nuclear_finale.wav");
        EXPECT_EQ(library.preview_button("Virivov Azod.ogg")->text(), "PREVIEW");
        EXPECT_EQ(library.preview_button("nuclear_finale.wav")->text(), "STOP");
        EXPECT_EQ(library.player().bus(), "SFX");
        EXPECT_TRUE(music().stream_paused()) << "the music stays paused from one preview to the next";

        click(*library.preview_button("nuclear_finale.wav"));
        EXPECT_EQ(library.playing_file(), "") << "the playing row's button acts as STOP";
        EXPECT_EQ(library.preview_button("nuclear_finale.wav")->text(), "PREVIEW");
        EXPECT_EQ(music().stream_paused(), paused_before) << "the music gets back the state it had";

        // A preview that cannot start must leave nothing behind: no playing row, and the music as
        // it was.
        click(*library.preview_button("silent_take.mp3"));
        EXPECT_EQ(library.status_text(), "This preview is unavailable. You can still save the original file.");
        EXPECT_EQ(library.playing_file(), "");
        EXPECT_EQ(music().stream_paused(), paused_before);
    }
}

TEST_F(SoundLibraryTest, APreviewThatEndsByItselfOrIsLeftByBackRestoresTheMusic) {
    SoundLibrary& library = open();
    click(*library.preview_button("crow_caw-2.wav"));
    ASSERT_EQ(library.playing_file(), "crow_caw-2.wav");
    // The mixer is moved on by hand and step() lets the library notice the end. The limit of 30
    // turns makes a take that never ends fail on the next check.
    for (int i = 0; i < 30 && !library.playing_file().empty(); ++i) {
        mixer.render_frames(4800);
        step();
    }
    EXPECT_EQ(library.playing_file(), "") << "a short take ends by itself";
    EXPECT_EQ(library.preview_button("crow_caw-2.wav")->text(), "PREVIEW");
    EXPECT_FALSE(music().stream_paused());

    // Shown over the battle, its back is heard on back_requested.
    library.present_as(Presentation::OverBattle);
    int backs = 0;
    library.back_requested.connect([&] { ++backs; });
    click(*library.preview_button("Virivov Azod.ogg"));
    ASSERT_TRUE(music().stream_paused());
    // The longer take is still playing at this point, so it is the back that stops it and not its
    // own end.
    key(SDLK_ESCAPE);
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(library.playing_file(), "") << "the preview stops before the library closes";
    EXPECT_FALSE(music().stream_paused());
}

TEST_F(SoundLibraryTest, SavesTheArchivedBytesUnderTheEntrysName) {
    SoundLibrary& library = open();
    click(*library.save_button("nuclear_finale.wav"));
    auto* panel = library.find<engine::SaveFilePanel>("SaveFilePanel");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->is_open());
    EXPECT_EQ(panel->title_label().text(), "Save audio");
    EXPECT_EQ(panel->name_edit().text(), "nuclear_finale.wav");
    EXPECT_EQ(library.selected_file(), "nuclear_finale.wav");
    panel->submit();
    step();
    // A file that was not written reads as an empty string and fails the comparison. The take of
    // the same name in assets/audio holds WAV bytes, so this text can only have come from the
    // archive.
    std::ifstream in(os->downloads / "nuclear_finale.wav", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "BOOM-ORIGINAL");
    EXPECT_EQ(library.status_text(), "Saved to " + (os->downloads / "nuclear_finale.wav").string());
}

TEST_F(SoundLibraryTest, ABuildWithoutTheArchiveOffersTheMusicPack) {
    // Removed after the services have started but before open(), so the test relies on the archive
    // being looked for when the screen is built.
    std::filesystem::remove(content_dir() / "resources/sound_library.zip");
    SoundLibrary& library = open();
    EXPECT_TRUE(library.row_files().empty());
    EXPECT_EQ(library.status_text(),
              "The sound library is not packaged in this build.\nThe button below opens the free music pack on "
              "tarnwick.games in your browser.");
    ASSERT_NE(library.extras_button(), nullptr);
    EXPECT_EQ(library.extras_button()->text(), "GET THE MUSIC PACK");
    click(*library.extras_button());
    // Comparing the whole list also checks that one press opens the page once.
    EXPECT_EQ(os->opened, std::vector<std::string>{std::string(EXTRAS_PAGE_URL)});
}

}  // namespace
