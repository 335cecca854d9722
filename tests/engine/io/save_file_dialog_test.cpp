/*
 * Checks the save dialog along both of its routes: a desktop tool run as a child process, and a
 * dialog drawn in the game. Small shell scripts play the tool, so its arguments, its exit code and
 * its way of dying can be chosen by each test. Tool answers are collected by poll(), which then
 * fires file_selected or cancelled; the in-game dialog answers through a callback that fires the
 * same signals. After close() neither signal may fire for that showing.
 */
#include "engine/io/save_file_dialog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using engine::SaveDialogOptions;
using engine::SaveFileDialog;

const SaveDialogOptions OPTIONS{"Export save", "Saved games", "*.json", "/home/p/saves", "slot 1.json"};

TEST(SaveFileDialogTest, ToolArgumentsCarryEveryOptionAsOneArgument) {
    EXPECT_EQ(SaveFileDialog::arguments(SaveFileDialog::ToolKind::Zenity, OPTIONS),
              (std::vector<std::string>{"--file-selection", "--save", "--title=Export save",
                                        "--filename=/home/p/saves/slot 1.json", "--file-filter=Saved games | *.json"}));
    EXPECT_EQ(SaveFileDialog::arguments(SaveFileDialog::ToolKind::KDialog, OPTIONS),
              (std::vector<std::string>{"--title", "Export save", "--getsavefilename", "/home/p/saves/slot 1.json",
                                        "Saved games (*.json)"}));
    // A name that looks like an option stays a path.
    SaveDialogOptions tricky{"t", "", "", "", "--help"};
    // Index 3 is the path, after --title, its text and --getsavefilename. With no folder given,
    // "./" keeps the tool from reading the name as an option.
    EXPECT_EQ(SaveFileDialog::arguments(SaveFileDialog::ToolKind::KDialog, tricky)[3], "./--help");
}

class SaveFileDialogProcessTest : public ::testing::Test {
protected:
    // A stand-in for zenity that runs the given shell body.
    SaveFileDialog::DesktopTool tool(const std::string& body) {
        // The counter gives each script a file of its own within one test.
        const auto p = dir_.path() / ("tool" + std::to_string(++count_));
        // The temporary stream closes at the end of this statement, so the script is complete and
        // no longer open for writing when it is run.
        std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(p, std::filesystem::perms::owner_all);
        return {SaveFileDialog::ToolKind::Zenity, p};
    }
    // Tests the condition before each poll, and gives up after 5 seconds so that a silent tool
    // fails the test instead of hanging it.
    bool poll_until(SaveFileDialog& d, const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            d.poll();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    test_support::TempDir dir_;
    int count_ = 0;
};

TEST_F(SaveFileDialogProcessTest, AnswerCancelAndClose) {
    {
        // The tool sees its arguments unchanged, spaces and all.
        SaveFileDialog d(
            tool("for a in \"$@\"; do case \"$a\" in --filename=*) echo \"${a#--filename=}\";; esac; done"));
        std::optional<std::string> chosen;
        d.file_selected.connect([&](const std::string& p) { chosen = p; });
        ASSERT_TRUE(d.show(OPTIONS));
        EXPECT_TRUE(d.showing());
        // Only one dialog at a time: a second show is refused while the first is open.
        EXPECT_FALSE(d.show(OPTIONS));
        ASSERT_TRUE(poll_until(d, [&] { return chosen.has_value(); }));
        EXPECT_EQ(*chosen, "/home/p/saves/slot 1.json");
        EXPECT_FALSE(d.showing());
    }
    {
        // An exit code of 1 with no output is how zenity reports a cancel.
        SaveFileDialog d(tool("exit 1"));
        bool cancelled = false;
        d.cancelled.connect([&] { cancelled = true; });
        ASSERT_TRUE(d.show(OPTIONS));
        ASSERT_TRUE(poll_until(d, [&] { return cancelled; }));
    }
    // Closing ends the tool, also one that ignores the polite request.
    const auto ready = dir_.path() / "ready";
    for (const std::string trap : {"", "trap '' TERM; "}) {
        SCOPED_TRACE(trap);
        std::filesystem::remove(ready);
        // The ready file is made after the trap is set, so close() cannot arrive too early to meet
        // it. exec turns the shell into sleep, leaving one process to end, and an ignored TERM
        // stays ignored across exec.
        SaveFileDialog d(tool(trap + "touch '" + ready.string() + "'; exec sleep 30"));
        int answers = 0;
        d.file_selected.connect([&](const std::string&) { ++answers; });
        d.cancelled.connect([&] { ++answers; });
        ASSERT_TRUE(d.show(OPTIONS));
        ASSERT_TRUE(poll_until(d, [&] { return std::filesystem::exists(ready); }));
        const auto start = std::chrono::steady_clock::now();
        d.close();
        // Well below the 30 seconds of the sleep, so the tool was ended and not waited for.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
        EXPECT_FALSE(d.showing());
        // One more poll gives a leftover answer the chance to show itself.
        d.poll();
        EXPECT_EQ(answers, 0);
    }
}

TEST(SaveFileDialogFallbackTest, InGameDialogAnswersThroughTheSameSignals) {
    // nullopt means no desktop tool, so show() fails until an in-game dialog is set.
    SaveFileDialog d(std::nullopt);
    EXPECT_FALSE(d.show(OPTIONS)) << "nothing to show it with";

    SaveFileDialog::Answer pending;
    std::string shown_title;
    bool closed = false;
    d.set_in_game_dialog({[&](const SaveDialogOptions& o, SaveFileDialog::Answer done) {
                              shown_title = o.title;
                              // Keeps the answer callback, so the test decides when the player
                              // answers, even after the dialog is closed.
                              pending = std::move(done);
                          },
                          [&] { closed = true; }});
    std::vector<std::string> chosen;
    d.file_selected.connect([&](const std::string& p) { chosen.push_back(p); });
    ASSERT_TRUE(d.show(OPTIONS));
    EXPECT_EQ(shown_title, "Export save");
    EXPECT_TRUE(d.showing());
    // Fires file_selected right away, with no poll() in between.
    pending(std::string("/tmp/a.json"));
    EXPECT_EQ(chosen, (std::vector<std::string>{"/tmp/a.json"}));
    EXPECT_FALSE(d.showing());

    ASSERT_TRUE(d.show(OPTIONS));
    d.close();
    EXPECT_TRUE(closed);
    pending(std::string("/tmp/late.json"));  // an answer after close is dropped
    EXPECT_EQ(chosen.size(), 1u);
}

}  // namespace
