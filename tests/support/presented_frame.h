// What a frame about to be presented shows, read back from the window's back buffer: for the
// programs that watch the game's own start (tests/start, bench/first_frame_bench).
#pragma once

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace test_support {

// Whether the frame about to be presented is more than one colour along its middle row: the
// clear colour alone is a frame drawn before any screen was there.
inline bool frame_shows_a_screen(SDL_Window* window) {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    if (w <= 0 || h <= 0) return false;
    std::vector<std::array<unsigned char, 4>> row(static_cast<std::size_t>(w));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glReadPixels(0, h / 2, w, 1, GL_RGBA, GL_UNSIGNED_BYTE, row.data());
    const auto differs = [&](const std::array<unsigned char, 4>& px) {
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(px[c]) - int(row[0][c])) > 3) return true;
        return false;
    };
    return std::any_of(row.begin(), row.end(), differs);
}

}  // namespace test_support
