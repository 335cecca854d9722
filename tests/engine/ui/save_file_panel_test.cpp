#include "engine/ui/save_file_panel.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/popup.h"
#include "support/gui_fixture.h"
#include "support/temp_dir.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

void touch(const fs::path& p) { std::ofstream(p) << "{}"; }

struct SaveFilePanelTest : test_support::GuiFixture {
    test_support::TempDir dir;
    SaveFileDialog dialog{std::nullopt};  // no desktop tool: the in-game panel answers
    SaveFilePanel& panel = install_save_file_panel(dialog, screen);
    std::vector<std::string> chosen;
    int cancels = 0;

    SaveFilePanelTest() : GuiFixture({1280, 720}) {
        dialog.file_selected.connect([this](const std::string& p) { chosen.push_back(p); });
        dialog.cancelled.connect([this] { ++cancels; });
    }
    bool show(fs::path start, std::string default_name = "camp") {
        SaveDialogOptions o;
        o.title = "Save game";
        o.filter_name = "Saved games";
        o.filter_pattern = "*.json";
        o.start_dir = std::move(start);
        o.default_name = std::move(default_name);
        const bool shown = dialog.show(o);
        tree.step(0.0);
        return shown;
    }
    bool click(Vec2 p) {
        const bool down = GuiFixture::click(p);
        tree.step(0.0);
        return down;
    }
    void click(const Control& c) { click(c.global_rect().center()); }
    bool key(SDL_Keycode k) {
        const bool taken = GuiFixture::key(k);
        tree.step(0.0);
        return taken;
    }
    // Replaces the name field's text the way the player does: select all, type.
    void type_name(const std::string& text) {
        panel.name_edit().grab_focus();
        panel.name_edit().select_all();
        if (text.empty())
            key(SDLK_BACKSPACE);
        else
            gui.handle(GuiEvent::text_event(text));
    }
    std::vector<std::string> listed() const {
        std::vector<std::string> out;
        for (const auto& e : panel.entries()) out.push_back(e.name + (e.folder ? "/" : ""));
        return out;
    }
    Button& entry(const std::string& name) {
        for (std::size_t i = 0; i < panel.entries().size(); ++i)
            if (panel.entries()[i].name == name) return *panel.entry_button(i);
        ADD_FAILURE() << "no entry " << name;
        return *panel.entry_button(0);
    }
};

TEST_F(SaveFilePanelTest, ListsFoldersFirstThenMatchingFilesAndBrowsesByClicks) {
    for (const char* d : {"beta", "Alpha", "saves.json"}) fs::create_directory(dir.path() / d);
    for (const char* f : {"notes.txt", "Camp.json", "b.JSON", "a.json", "A.json", "json"}) touch(dir.path() / f);
    touch(dir.path() / "beta" / "deep.json");

    ASSERT_TRUE(show(dir.path()));
    EXPECT_TRUE(dialog.showing());
    EXPECT_EQ(gui.top_modal(), &panel);
    EXPECT_EQ(panel.title_label().text(), "Save game");
    EXPECT_EQ(panel.path_label().text(), dir.str());
    EXPECT_EQ(listed(),
              (std::vector<std::string>{"Alpha/", "beta/", "saves.json/", "A.json", "a.json", "b.JSON", "Camp.json"}))
        << "folders always, files only when they match; names without regard to case";
    EXPECT_EQ(panel.entry_button(0)->text(), "Alpha/");
    EXPECT_EQ(panel.name_edit().text(), "camp.json") << "the filter's extension is added to the default name";

    click(entry("beta"));
    EXPECT_EQ(panel.folder(), dir.path() / "beta");
    EXPECT_EQ(listed(), (std::vector<std::string>{"deep.json"}));
    click(entry("deep.json"));
    EXPECT_EQ(panel.name_edit().text(), "deep.json") << "a file's name goes to the field";
    EXPECT_TRUE(panel.name_edit().has_focus());

    click(panel.up_button());
    EXPECT_EQ(panel.folder(), dir.path());
    EXPECT_EQ(listed().size(), 7u);
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(cancels, 0);

    // Up stops at the root.
    EXPECT_TRUE(panel.change_folder("/"));
    EXPECT_TRUE(panel.up_button().disabled());
}

TEST_F(SaveFilePanelTest, EnterSavesUnderTheTypedNameWithTheExtension) {
    struct Case {
        std::string typed;
        std::string file;
    } cases[] = {
        {"ridge", "ridge.json"},
        {"Ridge.JSON", "Ridge.JSON"},  // has the extension already, in other letters
        {"two words", "two words.json"},
        {"-dash", "-dash.json"},  // read as a name, never as an option
    };
    for (const auto& c : cases) {
        chosen.clear();
        ASSERT_TRUE(show(dir.path() / "." / "", "run"));
        EXPECT_TRUE(panel.name_edit().has_focus()) << "typing goes to the name at once";
        gui.handle(GuiEvent::text_event(c.typed));  // replaces the selected default name
        EXPECT_TRUE(key(SDLK_RETURN));
        EXPECT_EQ(chosen, (std::vector<std::string>{(dir.path() / c.file).string()})) << c.typed;
        EXPECT_TRUE(fs::path(chosen.front()).is_absolute());
        EXPECT_FALSE(dialog.showing());
        EXPECT_FALSE(panel.visible());
        EXPECT_EQ(gui.top_modal(), nullptr);
    }
    EXPECT_EQ(cancels, 0);

    // The Save button does the same; Enter on another focused button leaves it to that button.
    fs::create_directory(dir.path() / "maps");
    ASSERT_TRUE(show(dir.path()));
    entry("maps").grab_focus();
    key(SDLK_RETURN);
    EXPECT_EQ(panel.folder(), dir.path() / "maps");
    EXPECT_TRUE(dialog.showing());
    click(panel.save_button());
    EXPECT_EQ(chosen.back(), (dir.path() / "maps" / "camp.json").string());
}

TEST_F(SaveFilePanelTest, BadNamesAreRefusedWithAStatusLine) {
    touch(dir.path() / "bad\nname.json");  // such a name exists; it must not be saved under
    ASSERT_TRUE(show(dir.path()));
    EXPECT_FALSE(panel.status_label().visible());
    const std::string too_long(300, 'x');
    for (const std::string& name :
         std::vector<std::string>{"", "../escape", "sub/file", "back\\slash", "..", too_long}) {
        type_name(name);
        key(SDLK_RETURN);
        EXPECT_TRUE(panel.status_label().visible()) << name;
        EXPECT_FALSE(panel.status_label().text().empty()) << name;
        EXPECT_TRUE(dialog.showing()) << name;
    }
    // A control character can only come in through a listed name.
    click(entry("bad\nname.json"));
    EXPECT_EQ(entry("bad\nname.json").text(), "bad?name.json") << "shown without the line break";
    key(SDLK_RETURN);
    EXPECT_FALSE(panel.overwrite_dialog().is_open());
    EXPECT_NE(panel.status_label().text().find("control characters"), std::string::npos);

    // A folder of that name is no file to write.
    fs::create_directory(dir.path() / "keep.json");
    type_name("keep");
    key(SDLK_RETURN);
    EXPECT_EQ(panel.status_label().text(), "A folder has that name.");
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(cancels, 0);

    type_name("fine");
    key(SDLK_RETURN);
    EXPECT_EQ(chosen.size(), 1u);

    const struct {
        const char* name;
        bool ok;
    } names[] = {{"a.json", true}, {"a b", true}, {"...", true}, {"x\x7fy", false}, {"\t", false}, {".", false}};
    for (const auto& n : names) EXPECT_EQ(file_name_problem(n.name).empty(), n.ok) << n.name;
}

TEST_F(SaveFilePanelTest, EscapeOrCancelAnswersWithACancelAndCloseWithNothing) {
    ASSERT_TRUE(show(dir.path()));
    EXPECT_TRUE(key(SDLK_ESCAPE));
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(dialog.showing());
    EXPECT_EQ(gui.top_modal(), nullptr);

    ASSERT_TRUE(show(dir.path()));
    click(panel.cancel_button());
    EXPECT_EQ(cancels, 2);
    EXPECT_FALSE(panel.is_open());

    // Closed by the game: no answer at all, and the panel is ready for the next time.
    ASSERT_TRUE(show(dir.path()));
    dialog.close();
    EXPECT_FALSE(panel.visible());
    EXPECT_EQ(gui.top_modal(), nullptr);
    ASSERT_TRUE(show(dir.path()));
    key(SDLK_RETURN);
    EXPECT_EQ(cancels, 2);
    EXPECT_EQ(chosen, (std::vector<std::string>{(dir.path() / "camp.json").string()}));

    // Presses outside the panel are eaten and do not close it.
    ASSERT_TRUE(show(dir.path()));
    EXPECT_TRUE(click({3, 3}));
    EXPECT_TRUE(dialog.showing());
}

TEST_F(SaveFilePanelTest, AnExistingFileIsReplacedOnlyAfterTheAnswerIsYes) {
    touch(dir.path() / "camp.json");
    ASSERT_TRUE(show(dir.path()));
    key(SDLK_RETURN);
    ConfirmationDialog& ask = panel.overwrite_dialog();
    ASSERT_TRUE(ask.is_open());
    EXPECT_EQ(gui.top_modal(), &ask);
    EXPECT_NE(ask.text_label().text().find("\"camp.json\""), std::string::npos);
    EXPECT_TRUE(chosen.empty());

    key(SDLK_ESCAPE);  // "no": back to the panel, the name kept
    EXPECT_FALSE(ask.is_open());
    EXPECT_TRUE(dialog.showing());
    EXPECT_EQ(gui.top_modal(), &panel);
    EXPECT_EQ(cancels, 0);
    EXPECT_TRUE(chosen.empty());

    click(panel.save_button());
    ASSERT_TRUE(ask.is_open());
    click(ask.cancel_button());
    EXPECT_TRUE(chosen.empty());

    key(SDLK_RETURN);  // focus went back to the Save button
    ASSERT_TRUE(ask.is_open());
    key(SDLK_RETURN);  // "Replace" has focus
    EXPECT_EQ(chosen, (std::vector<std::string>{(dir.path() / "camp.json").string()}));
    EXPECT_FALSE(dialog.showing());
    EXPECT_EQ(gui.top_modal(), nullptr);

    // Closing the dialog while it asks closes both, with no answer. A link to nowhere
    // asks too: saving through it would create whatever it points at.
    fs::create_symlink(dir.path() / "elsewhere.json", dir.path() / "link.json");
    ASSERT_TRUE(show(dir.path()));
    type_name("link");
    key(SDLK_RETURN);
    ASSERT_TRUE(ask.is_open());
    dialog.close();
    EXPECT_FALSE(ask.is_open());
    EXPECT_EQ(gui.top_modal(), nullptr);
    EXPECT_EQ(chosen.size(), 1u);
    EXPECT_EQ(cancels, 0);
}

TEST_F(SaveFilePanelTest, AFolderThatIsGoneOrUnreadableShowsAStatusLine) {
    // Started in a folder that does not exist: an empty list, the reason, and Up leads out.
    ASSERT_TRUE(show(dir.path() / "nowhere"));
    EXPECT_TRUE(panel.entries().empty());
    EXPECT_TRUE(panel.status_label().visible());
    EXPECT_NE(panel.status_label().text().find("no longer there"), std::string::npos);
    key(SDLK_RETURN);
    EXPECT_TRUE(chosen.empty()) << "nothing is saved into a folder that is not there";
    click(panel.up_button());
    EXPECT_EQ(panel.folder(), dir.path());
    EXPECT_FALSE(panel.status_label().visible());

    // A listed folder removed before it is opened: the list stays as it was.
    fs::create_directory(dir.path() / "gone");
    fs::create_directory(dir.path() / "locked");
    touch(dir.path() / "locked" / "inside.json");
    panel.change_folder(dir.path());
    fs::remove(dir.path() / "gone");
    click(entry("gone"));
    EXPECT_EQ(panel.folder(), dir.path());
    EXPECT_EQ(listed(), (std::vector<std::string>{"gone/", "locked/"}));
    EXPECT_TRUE(panel.status_label().visible());

    // The current folder removed under the panel: saving is refused with the reason.
    panel.change_folder(dir.path() / "locked");
    fs::remove_all(dir.path() / "locked");
    type_name("late");
    key(SDLK_RETURN);
    EXPECT_TRUE(chosen.empty());
    EXPECT_NE(panel.status_label().text().find("no longer there"), std::string::npos);
    click(panel.up_button());

    // A folder without read permission (root reads it all the same, so only checked for others).
    fs::create_directory(dir.path() / "private");
    panel.change_folder(dir.path());
    fs::permissions(dir.path() / "private", fs::perms::none);
    std::error_code probe;
    fs::directory_iterator(dir.path() / "private", probe);
    if (probe) {
        click(entry("private"));
        EXPECT_EQ(panel.folder(), dir.path());
        EXPECT_NE(panel.status_label().text().find("cannot be opened"), std::string::npos);
    }
    fs::permissions(dir.path() / "private", fs::perms::owner_all);
    EXPECT_TRUE(dialog.showing());
    EXPECT_EQ(cancels, 0);
}

TEST_F(SaveFilePanelTest, FiltersMatchByPatternAndGiveTheirExtension) {
    const struct {
        const char* name;
        const char* filter;
        bool match;
    } cases[] = {
        {"a.json", "*.json", true},         {"A.JSON", "*.json", true},
        {"a.json.bak", "*.json", false},    {"json", "*.json", false},
        {".json", "*.json", true},          {"shot.jpg", "*.png *.jpg", true},
        {"shot.gif", "*.png *.jpg", false}, {"save1.dat", "save?.dat", true},
        {"save12.dat", "save?.dat", false}, {"anything", "", true},
        {"a.b.c", "*.*.c", true},
    };
    for (const auto& c : cases) EXPECT_EQ(matches_file_filter(c.name, c.filter), c.match) << c.name << " " << c.filter;
    EXPECT_EQ(filter_extension("*.json"), ".json");
    EXPECT_EQ(filter_extension("*.png *.jpg"), ".png");
    EXPECT_EQ(filter_extension("*"), "");
    EXPECT_EQ(filter_extension("save?.dat"), "");
    EXPECT_EQ(filter_extension("*.t?t"), "");
}

}  // namespace
}  // namespace engine
