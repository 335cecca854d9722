// CPU time of a drawing benchmark's threads, split by what they do: Mesa's llvmpipe
// rasterises on threads of its own ("llvmpipe-N"), and runs the vertex work on the thread
// that calls GL, or on its dispatch thread ("<program>:gl0", cut to 15 characters) when threaded dispatch is on.
// On a machine shared with other work the wall-clock time follows the load; these follow
// the work. Linux only (/proc/self/task/*/schedstat); zeros elsewhere.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace bench {

struct ThreadCpu {
    double main_ms = 0;    // the calling thread
    double driver_ms = 0;  // the GL dispatch thread
    double raster_ms = 0;  // the rasteriser's threads
    double other_ms = 0;   // the rest of the process
};

inline ThreadCpu thread_cpu() {
    ThreadCpu out;
    std::error_code ec;
    const std::string self = std::to_string(::getpid());
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream comm(task.path() / "comm"), stat(task.path() / "schedstat");
        std::string name;
        double ns = 0;
        if (!std::getline(comm, name) || !(stat >> ns)) continue;
        const double ms = ns * 1e-6;
        if (task.path().filename() == self)
            out.main_ms += ms;
        else if (name.rfind("llvmpipe-", 0) == 0)
            out.raster_ms += ms;
        else if (name.find(":gl") != std::string::npos)
            out.driver_ms += ms;
        else
            out.other_ms += ms;
    }
    return out;
}

}  // namespace bench
