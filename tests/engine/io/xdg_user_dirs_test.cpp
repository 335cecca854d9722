/*
 * Checks how the downloads folder is found from the environment and from the text of a
 * user-dirs.dirs file. parse_user_dir handles the text alone, and downloads_dir adds the order of
 * sources: the variable, then the file in the config folder, then Downloads under the home. A
 * source that is missing or unusable passes the question on to the next. The environment comes in
 * through a lookup function, so the tests never change the real one.
 */
#include "engine/io/xdg_user_dirs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/core/log.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(XdgUserDirsTest, ReadsTheDownloadLineWithoutExpandingAnythingButHome) {
    const fs::path home = "/home/ayla";
    struct Case {
        const char* text;
        std::optional<fs::path> expected;
    };
    // The rest after $HOME is joined as a relative path: "$HOME//etc" must give home/etc, whereas
    // joining "/etc" to a path directly would drop the home and give /etc. Dots are resolved, so
    // "a/../b" becomes "b", and a closing slash is dropped. Among several good lines the last one
    // wins.
    const Case cases[] = {
        {"XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n", home / "Downloads"},
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_DOWNLOAD_DIR = \"/srv/in\"\n",
         fs::path("/srv/in")},
        {"XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"", home / "Téléchargements"},
        {"XDG_DOWNLOAD_DIR=\"$HOME/My \\\"Files\\\"\"", home / "My \"Files\""},
        {"XDG_DOWNLOAD_DIR=\"$HOME/\"", home},
        {"XDG_DOWNLOAD_DIR=\"$HOME\"", home},
        {"XDG_DOWNLOAD_DIR=\"$HOME//etc\"", home / "etc"},
        {"XDG_DOWNLOAD_DIR=\"$HOME/a/../b\"", home / "b"},
        {"XDG_DOWNLOAD_DIR=\"/first\"\nXDG_DOWNLOAD_DIR=\"/second\"\n", fs::path("/second")},
        {"XDG_DOWNLOAD_DIRS=\"/other\"\n", std::nullopt},
        {"", std::nullopt},
        // Refused: a shell would run or expand these; we never do.
        {"XDG_DOWNLOAD_DIR=\"$(rm -rf ~)\"", std::nullopt},
        {"XDG_DOWNLOAD_DIR=\"${HOME}/x\"", std::nullopt},
        {"XDG_DOWNLOAD_DIR=\"$HOMEx\"", std::nullopt},
        {"XDG_DOWNLOAD_DIR=\"Downloads\"", std::nullopt},
        {"XDG_DOWNLOAD_DIR=$HOME/Downloads", std::nullopt},
        {"XDG_DOWNLOAD_DIR=\"/unclosed", std::nullopt},
        {"XDG_DOWNLOAD_DIR=\"/a\tb\"", std::nullopt},
        // A bad line later does not undo a good one.
        {"XDG_DOWNLOAD_DIR=\"/good\"\nXDG_DOWNLOAD_DIR=`id`\n", fs::path("/good")},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_user_dir(c.text, "DOWNLOAD", home), c.expected) << c.text;

    log::Capture capture;
    EXPECT_EQ(parse_user_dir("XDG_DOWNLOAD_DIR=\"$(id)\"", "DOWNLOAD", home), std::nullopt);
    EXPECT_TRUE(capture.contains("XdgUserDirs: ignored XDG_DOWNLOAD_DIR"));
}

TEST(XdgUserDirsTest, DownloadsFolderComesFromTheEnvironmentThenTheFileThenTheHome) {
    test_support::TempDir dir;
    const fs::path home = dir.path() / "home";
    fs::create_directories(home / ".config");
    fs::create_directories(dir.path() / "config");
    std::map<std::string, std::string> vars{{"HOME", home.string()}};
    // Looks into vars by reference, so each change to the map below is seen by the next call. A
    // name not in the map is unset, which is not the same as set to "".
    const EnvLookup env = [&](const char* name) -> std::optional<std::string> {
        const auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };

    EXPECT_EQ(downloads_dir(env), home / "Downloads") << "no file: the usual place";
    std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n";
    EXPECT_EQ(downloads_dir(env), home / "Fetched");

    vars["XDG_CONFIG_HOME"] = (dir.path() / "config").string();
    EXPECT_EQ(downloads_dir(env), home / "Downloads") << "the config folder the environment names, holding none";
    std::ofstream(dir.path() / "config" / "user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"/mnt/in\"\n";
    EXPECT_EQ(downloads_dir(env), fs::path("/mnt/in"));
    vars["XDG_CONFIG_HOME"] = "relative";
    EXPECT_EQ(downloads_dir(env), home / "Fetched") << "a relative config folder is not used";

    vars["XDG_DOWNLOAD_DIR"] = "not/absolute";
    // A relative value is passed over and the file is asked, as if the variable were unset.
    EXPECT_EQ(downloads_dir(env), home / "Fetched");
    vars["XDG_DOWNLOAD_DIR"] = "/data/downloads/";
    // The closing slash is kept from the variable, and path comparison counts it:
    // "/data/downloads" would not be equal.
    EXPECT_EQ(downloads_dir(env), fs::path("/data/downloads/"));

    // A file far larger than any user-dirs file is not read.
    vars.erase("XDG_DOWNLOAD_DIR");
    {
        // XDG_CONFIG_HOME is still relative, so this is the file that will be looked up. The block
        // closes the stream, so the whole text is on disk before the call.
        std::ofstream big(home / ".config" / "user-dirs.dirs");
        big << "XDG_DOWNLOAD_DIR=\"/huge\"\n" << std::string(100 * 1024, '#');
    }
    log::Capture capture;
    // The first line is valid by itself, so getting the default shows that the file was refused as
    // a whole and not read up to a limit.
    EXPECT_EQ(downloads_dir(env), home / "Downloads");
    EXPECT_TRUE(capture.contains("more than a user-dirs file holds"));

    // Set but empty counts as no home. The account's real home differs between machines, so only
    // its being absolute is checked.
    vars["HOME"] = "";
    EXPECT_TRUE(downloads_dir(env).is_absolute()) << "without HOME, the account's home";
}

}  // namespace
}  // namespace engine
