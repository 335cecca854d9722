// Loads the system's OpenGL driver on a worker thread while the start does other work.
//
// The first OpenGL window of a process loads the GL library and the driver behind it (with a
// software renderer, a compiler too): some 20 ms of the main thread before anything can be
// drawn. A warm-up asks the display server for a GL configuration on a connection of its own,
// which makes the GL library load the same driver the window will use; when the window's
// context is made, the driver is already in memory. On X11 only; elsewhere it does nothing.
#pragma once

#include <memory>

namespace engine {

class GlDriverWarmup {
public:
    // Starts the worker; nullptr when there is nothing to warm (no X11 display named).
    static std::unique_ptr<GlDriverWarmup> start();
    // Waits for the worker and closes its connection: call once the window has its context,
    // which then holds the driver itself.
    ~GlDriverWarmup();
    GlDriverWarmup(const GlDriverWarmup&) = delete;
    GlDriverWarmup& operator=(const GlDriverWarmup&) = delete;

    // Waits for the worker; whether it found a GL configuration (the driver is loaded).
    bool wait();

    struct State;

private:
    GlDriverWarmup();
    std::unique_ptr<State> state_;
};

// Whether a warm-up would run in this environment: an X11 display is named and SDL is not
// told to use another video driver.
bool gl_warmup_applies(const char* display, const char* video_driver);

}  // namespace engine
