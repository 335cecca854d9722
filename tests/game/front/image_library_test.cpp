/*
 * Drives the image library screen over a small archive written for each test, using clicks and
 * typing as well as direct calls. The set-up puts packaged pictures and a zip on disk and starts
 * the services; a test then opens the screen, which reads the archive and builds its rows. From
 * there the tests follow the listing, the search with its selection, the save dialog down to the
 * bytes on disk, and the browser button offered when there is no archive. Previews come from the
 * packaged pictures, while saved files come from the archive.
 */
#include "game/front/image_library.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/io/save_file_dialog.h"
#include "engine/render/recording_canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/save_file_panel.h"
#include "game/front/front_fixture.h"
#include "support/zip_writer.h"

using namespace game;

namespace {

// A file that cannot be opened reads as an empty string, so a save that wrote nothing shows up as
// a text mismatch.
std::string file_text(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ImageLibraryTest : public test_support::FrontFixture {
public:
    // Three pictures in two folders (one with no packaged picture beside it) and hostile names.
    void SetUp() override {
        // These are the previews, and their sizes matter: 40 by 30 appears in the information
        // text. The ghost map gets no picture here, which makes it the entry without a preview.
        write_png("assets/towers/frost_tower.png", 40, 30);
        write_png("assets/backgrounds/stage-one_Dusk.png", 64, 36);
        std::filesystem::create_directories(content_dir() / "resources");
        // Nine entries: one folder, three pictures and five names that must be refused. The
        // picture entries hold plain text rather than PNG data, so a saved file reveals that it
        // came from the archive and not from the packaged preview.
        ASSERT_TRUE(test_support::write_zip(content_dir() / "resources/image_library.zip",
                                            {{"assets/towers/", ""},
                                             {"assets/towers/frost_tower.png", "FROST-ORIGINAL"},
                                             {"assets/backgrounds/stage-one_Dusk.png", "DUSK-ORIGINAL"},
                                             {"assets/lost/ghost_map.png", "GHOST-ORIGINAL"},
                                             {"../outside.png", "x"},
                                             {"/etc/evil.png", "x"},
                                             {"assets\\windows.png", "x"},
                                             {"C:/drive.png", "x"},
                                             {"assets/../../up.png", "x"}}));
        start_services();
    }
    // Makes a new screen on each call. Whatever a test changes in the content must be changed
    // before this, as the archive is read when the screen opens.
    ImageLibrary& open() { return show(std::make_unique<ImageLibrary>(screen_context())); }
};

TEST_F(ImageLibraryTest, ListsOnlyPlainEntriesAndOpensOnTheFirstImage) {
    // The capture must exist before the screen opens, or the message about refused entries would
    // be missed.
    engine::log::Capture log;
    ImageLibrary& library = open();
    EXPECT_EQ(library.row_paths(),
              (std::vector<std::string>{"assets/towers/frost_tower.png", "assets/backgrounds/stage-one_Dusk.png",
                                        "assets/lost/ghost_map.png"}))
        << "folder entries and names that climb out, start at the root, use backslashes or drives are left out";
    // Only the five refused names are counted. The folder entry is dropped too but is not part of
    // the number: 9 entries less 3 rows less 1 folder leaves 5.
    EXPECT_TRUE(log.contains("left out 5 archive entries"));
    EXPECT_EQ(library.selected_file(), "assets/towers/frost_tower.png");
    EXPECT_TRUE(library.row_button("assets/towers/frost_tower.png")->is_pressed());
    EXPECT_FALSE(library.row_button("assets/lost/ghost_map.png")->is_pressed());
    EXPECT_TRUE(library.previewing());
    EXPECT_EQ(library.info_text(), "assets/towers/frost_tower.png\n40 × 30 • PNG");
    EXPECT_FALSE(library.save_button()->disabled());
    EXPECT_EQ(library.status_text(), "3 image(s) found • Save the original file");
    EXPECT_EQ(library.row_button("assets/backgrounds/stage-one_Dusk.png")->text(), "Stage One Dusk")
        << "hyphens and underscores become spaces, words are split at capitals";
    EXPECT_EQ(gui->focus_owner(), library.frame().back);
}

TEST_F(ImageLibraryTest, ARowWhoseNameOverrunsIsCutWithAnEllipsisAndStartsAtTheLeft) {
    ImageLibrary& library = open();
    engine::Button* row = library.row_button("assets/backgrounds/stage-one_Dusk.png");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->drawn_text(), "Stage One Dusk") << "whole in the list's width";
    // The minimum is cleared first so that it cannot hold the row wider than the 120 set next.
    // "Stage One Dusk" no longer fits at that width.
    row->set_custom_minimum_size({});
    row->set_size({120, 64});
    EXPECT_TRUE(row->drawn_text().ends_with("…")) << row->drawn_text();
    // The tooltip keeps the full path, so a shortened row can still be identified.
    EXPECT_EQ(row->tooltip_text(), "assets/backgrounds/stage-one_Dusk.png");
    row->set_custom_minimum_size({650, 64});
    row->set_size({650, 64});
    // The recording canvas keeps the draw commands, so the position of the text can be checked
    // without a window.
    engine::RecordingCanvas canvas;
    row->draw(canvas);
    // Measured from the row's own origin, the same space its text is drawn in. The content
    // rectangle leaves out the style's margins, so its left edge is where the text should begin.
    const engine::Rect2 inner = row->current_stylebox()->content_rect({{}, row->size()});
    // Guards the loop: if the row drew no text, the position check would never run and the test
    // would pass without proving anything.
    bool drawn = false;
    for (const auto& r : canvas.records()) {
        if (r.command.kind != engine::DrawKind::Text) continue;
        drawn = true;
        EXPECT_NEAR(r.command.bounds.position.x, inner.position.x, 3.0) << "left-aligned";
    }
    EXPECT_TRUE(drawn);
}

TEST_F(ImageLibraryTest, TheSearchKeepsAVisibleSelectionAndOtherwiseMovesToTheFirstShownImage) {
    ImageLibrary& library = open();
    // The cases share one screen and depend on their order, since each starts from the selection
    // the last one left. "backgrounds/" hides the frost tower and moves the selection to the dusk
    // picture; "png" then shows all three, yet the dusk picture stays selected because it is still
    // visible. The queries also show that outer spaces and capitals are ignored, and that both the
    // path and the displayed name are searched: "stage one" with a space occurs only in the name.
    struct Case {
        const char* query;
        std::vector<std::string> shown;
        const char* selected;
        const char* status;
    } cases[] = {
        {"  FROST ", {"assets/towers/frost_tower.png"}, "assets/towers/frost_tower.png", "1 image(s) found"},
        {"assets",
         {"assets/towers/frost_tower.png", "assets/backgrounds/stage-one_Dusk.png", "assets/lost/ghost_map.png"},
         "assets/towers/frost_tower.png",
         "3 image(s) found"},
        {"backgrounds/",
         {"assets/backgrounds/stage-one_Dusk.png"},
         "assets/backgrounds/stage-one_Dusk.png",
         "1 image(s) found"},
        {"png",
         {"assets/towers/frost_tower.png", "assets/backgrounds/stage-one_Dusk.png", "assets/lost/ghost_map.png"},
         "assets/backgrounds/stage-one_Dusk.png",
         "3 image(s) found"},
        {"stage one",
         {"assets/backgrounds/stage-one_Dusk.png"},
         "assets/backgrounds/stage-one_Dusk.png",
         "1 image(s) found"},
    };
    for (const Case& c : cases) {
        type_into(*library.frame().search, c.query);
        EXPECT_EQ(library.shown_paths(), c.shown) << c.query;
        EXPECT_EQ(library.selected_file(), c.selected) << c.query;
        // Only the start is compared, as the count is the part that changes with the query.
        EXPECT_TRUE(library.status_text().starts_with(c.status)) << c.query << ": " << library.status_text();
    }

    type_into(*library.frame().search, "no such picture");
    EXPECT_TRUE(library.shown_paths().empty());
    EXPECT_EQ(library.selected_file(), "");
    EXPECT_TRUE(library.save_button()->disabled());
    EXPECT_FALSE(library.previewing());
    EXPECT_EQ(library.info_text(), "No matching images. Try another search.");
    EXPECT_EQ(library.status_text(), "0 image(s) found • Save the original file");
    // The search hides rows without removing them: row_paths still lists all three, and none may
    // stay pressed once the selection is empty.
    for (const auto& path : library.row_paths()) EXPECT_FALSE(library.row_button(path)->is_pressed()) << path;
}

TEST_F(ImageLibraryTest, AnImageWithoutItsPictureCanStillBeSavedByteForByte) {
    ImageLibrary& library = open();
    click(*library.row_button("assets/lost/ghost_map.png"));
    EXPECT_EQ(library.selected_file(), "assets/lost/ghost_map.png");
    EXPECT_FALSE(library.previewing());
    EXPECT_EQ(library.info_text(), "assets/lost/ghost_map.png\nPreview unavailable. You can still save the original.");

    // SAVE IMAGE offers the downloads folder and only the entry's own file name.
    click(*library.save_button());
    // The in-game panel appears because start_services turned the desktop dialog off.
    auto* panel = library.find<engine::SaveFilePanel>("SaveFilePanel");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->is_open());
    EXPECT_EQ(panel->title_label().text(), "Save image");
    EXPECT_EQ(panel->folder(), os->downloads);
    EXPECT_EQ(panel->name_edit().text(), "ghost_map.png");
    // Accepts the offered folder and name unchanged; a frame is run before the file and status are
    // read.
    panel->submit();
    step();
    EXPECT_EQ(file_text(os->downloads / "ghost_map.png"), "GHOST-ORIGINAL");
    EXPECT_EQ(library.status_text(), "Saved to " + (os->downloads / "ghost_map.png").string());
}

TEST_F(ImageLibraryTest, EverySavingFailureIsReportedOnTheStatusLine) {
    ImageLibrary& library = open();
    const auto blocked = tmp.path() / "blocked";
    // The target name is taken by a folder that is not empty, so no file can be written in its
    // place. This fails whatever rights the test runs with, unlike a read-only folder.
    std::filesystem::create_directories(blocked / "taken.png" / "inside");
    library.save_image((blocked / "taken.png").string());
    EXPECT_EQ(library.status_text(), "Could not save here. Please choose another folder.");
    // The parent folder does not exist, and saving reports that instead of creating it.
    library.save_image((tmp.path() / "missing_folder" / "x.png").string());
    EXPECT_EQ(library.status_text(), "Could not save here. Please choose another folder.");

    // A search without matches empties the selection, so there is no entry to read. That gives a
    // different message from a bad destination, and no file may be left behind.
    type_into(*library.frame().search, "nothing matches this");
    library.save_image((os->downloads / "none.png").string());
    EXPECT_EQ(library.status_text(), "Could not find the original image.");
    EXPECT_FALSE(std::filesystem::exists(os->downloads / "none.png"));
}

TEST_F(ImageLibraryTest, BackWhileTheSaveDialogShowsClosesOnlyTheDialog) {
    ImageLibrary& library = open();
    // Shown over the battle, its back is heard on back_requested.
    library.present_as(Presentation::OverBattle);
    int backs = 0;
    library.back_requested.connect([&] { ++backs; });
    click(*library.save_button());
    ASSERT_TRUE(library.save_dialog()->showing());
    // The open dialog takes the first back, so the count stays at 0. With the dialog closed, the
    // second back reaches back_requested and the count becomes 1.
    library.request_back();
    EXPECT_FALSE(library.save_dialog()->showing());
    EXPECT_EQ(backs, 0);
    library.request_back();
    EXPECT_EQ(backs, 1);
}

TEST_F(ImageLibraryTest, ABuildWithoutTheArchiveOffersTheArtPackInTheBrowser) {
    // The set-up has already written the archive and started the services, but the screen is not
    // open yet, so it finds no archive when it looks.
    std::filesystem::remove(content_dir() / "resources/image_library.zip");
    ImageLibrary& library = open();
    EXPECT_TRUE(library.row_paths().empty());
    EXPECT_EQ(library.status_text(),
              "The image library is not packaged in this build.\nThe button below opens the free art pack on "
              "tarnwick.games in your browser.");
    ASSERT_NE(library.extras_button(), nullptr);
    EXPECT_EQ(library.extras_button()->text(), "GET THE ART PACK");
    EXPECT_EQ(gui->focus_owner(), nullptr);
    click(*library.extras_button());
    // Comparing the whole list also proves that one click opened one page only.
    EXPECT_EQ(os->opened, std::vector<std::string>{std::string(EXTRAS_PAGE_URL)});

    // The fake reads this flag on each launch, so the same button now fails without restarting the
    // services.
    os->browser_works = false;
    click(*library.extras_button());
    EXPECT_EQ(library.status_text(),
              "Could not open a browser. The address is tarnwick.games/works/gloamride.html#extras");
}

}  // namespace
