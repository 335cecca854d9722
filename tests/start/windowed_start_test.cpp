// The game's own start in a window, run_app as main() runs it, on a new user folder each time:
// the first frame shows the first screen, the window opens where the video settings keep it
// (a player who never changed them sees no move and no resize), and the game quits cleanly
// having written to the player's folder. Each test runs in a process of its own (ctest), as the game
// does. Needs a display (run under xvfb-run).
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "game/app/app_runner.h"
#include "support/presented_frame.h"
#include "support/temp_dir.h"

namespace {

// What the interposed SDL calls saw of one start.
struct Start {
    int frames = 0;
    // The game quits by itself (a quit event, as a closed window sends) after this many frames.
    int quit_after = 5;
    bool first_frame_shows_a_screen = false;
    SDL_Point first_position{};
    SDL_Point first_size{};
    SDL_Point last_position{};
    SDL_Point last_size{};
    int moves = 0;
    int resizes = 0;
};
Start* watching = nullptr;

template <class Function>
Function next_definition(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// The game's calls come here first (this program's definitions win over SDL's), then go on to SDL.
extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    static const auto swap = next_definition<void (*)(SDL_Window*)>("SDL_GL_SwapWindow");
    if (Start* s = watching) {
        SDL_Point at{};
        SDL_Point size{};
        SDL_GetWindowPosition(window, &at.x, &at.y);
        SDL_GetWindowSize(window, &size.x, &size.y);
        if (s->frames == 0) {
            s->first_frame_shows_a_screen = test_support::frame_shows_a_screen(window);
            s->first_position = at;
            s->first_size = size;
        }
        s->last_position = at;
        s->last_size = size;
        if (++s->frames == s->quit_after) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }
    if (swap) swap(window);
}

extern "C" void SDL_SetWindowPosition(SDL_Window* window, int x, int y) {
    static const auto move = next_definition<void (*)(SDL_Window*, int, int)>("SDL_SetWindowPosition");
    if (watching) ++watching->moves;
    if (move) move(window, x, y);
}

extern "C" void SDL_SetWindowSize(SDL_Window* window, int w, int h) {
    static const auto resize = next_definition<void (*)(SDL_Window*, int, int)>("SDL_SetWindowSize");
    if (watching) ++watching->resizes;
    if (resize) resize(window, w, h);
}

namespace {

// One start of the game on `folder`, watched; run_app's status.
int start_game(const std::filesystem::path& folder, Start& start) {
    setenv("GLOAMRIDE_USER_DIR", folder.c_str(), 1);
    watching = &start;
    char program[] = "gloamride";
    char* argv[] = {program, nullptr};
    const int status = game::run_app(1, argv);
    watching = nullptr;
    return status;
}

void write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

struct Case {
    const char* name;
    // The settings file the folder starts with; none for a first start.
    const char* settings;
    SDL_Point size;
    // Whether the video settings must move or size the window the game opened.
    bool moved;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class WindowedStartTest : public ::testing::TestWithParam<Case> {};

TEST_P(WindowedStartTest, ShowsItsFirstScreenOnTheFirstFrameAndQuitsCleanly) {
    const Case& c = GetParam();
    test_support::TempDir dir;
    if (c.settings) write(dir.path() / "settings_data.json", c.settings);
    Start start;
    ASSERT_EQ(start_game(dir.path(), start), 0);
    // The frame under way when the quit event comes is finished; none comes after it.
    ASSERT_GE(start.frames, start.quit_after) << "quit only at the quit event";
    ASSERT_LE(start.frames, start.quit_after + 1);
    EXPECT_TRUE(start.first_frame_shows_a_screen) << "the first frame already shows the first screen";
    EXPECT_EQ(start.first_size.x, c.size.x);
    EXPECT_EQ(start.first_size.y, c.size.y);
    // The window stands where the first frame showed it.
    EXPECT_EQ(start.last_position.x, start.first_position.x);
    EXPECT_EQ(start.last_position.y, start.first_position.y);
    EXPECT_EQ(start.last_size.x, start.first_size.x);
    EXPECT_EQ(start.last_size.y, start.first_size.y);
    if (c.moved) {
        EXPECT_GE(start.moves + start.resizes, 1);
    } else {
        EXPECT_EQ(start.moves, 0) << "a window opened in its place is not moved there";
        EXPECT_EQ(start.resizes, 0);
    }
    // The services were built on the player's folder and wrote to it.
    EXPECT_FALSE(std::filesystem::is_empty(dir.path()));
}

INSTANTIATE_TEST_SUITE_P(
    Starts, WindowedStartTest,
    ::testing::Values(Case{"FirstStart", nullptr, {1280, 720}, false},
                      Case{"ReturningPlayer",
                           R"({"language": "en", "language_selected": true, "cave_intro_completed": true})",
                           {1280, 720},
                           false},
                      Case{"ReturningPlayerWithASmallerWindow",
                           R"({"language": "en", "language_selected": true, "cave_intro_completed": true,
                               "window_mode": "windowed", "window_size": [1024, 640]})",
                           {1024, 640},
                           true}),
    [](const ::testing::TestParamInfo<Case>& param_info) { return std::string(param_info.param.name); });

}  // namespace
