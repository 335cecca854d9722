// The campaign soak's figures at each return to the camp map, and its verdict on them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace campaign_soak {

struct MapReturn {
    int battle = 0;
    int stage = 0;
    std::string outcome;
    double resident_mb = 0.0;
    // What the allocator hands out now, of the resident memory (0 where it cannot say).
    double heap_mb = 0.0;
    // The highest resident memory of any frame of the battle (from the map's click to the
    // return), and of the map visit before it (from the return before, or the arrival).
    double battle_peak_mb = 0.0;
    double map_peak_mb = 0.0;
    // Nodes in the whole tree, and of them the map screen's own.
    std::size_t nodes = 0;
    std::size_t scene_nodes = 0;
    // The path of every node outside the map screen, so a leak can be named.
    std::vector<std::string> outside_paths;
    // Every frame's wall time since the last return.
    std::vector<double> frames_ms;
};

// What holds the memory at one moment: the pictures alive by the size of their pixels (how
// much of that is held in memory, and how much the GL driver has a copy of), the fonts open,
// the sounds, the heap.
struct Holdings {
    struct Pictures {
        std::size_t count = 0;
        double mb = 0.0;
    };
    Pictures big;     // 4 MB of pixels or more each: full-screen backgrounds and sheets
    Pictures middle;  // 1 to 4 MB
    Pictures small;   // under 1 MB
    double in_memory_mb = 0.0;
    double on_gpu_mb = 0.0;
    // The largest pictures, by name, largest first (at most LARGEST).
    std::vector<std::pair<std::string, double>> largest;
    std::size_t font_faces = 0;
    double font_files_mb = 0.0;
    double sounds_decoded_mb = 0.0;
    double sounds_encoded_mb = 0.0;
    // What the allocator hands out, and what it keeps that nobody uses.
    double heap_used_mb = 0.0;
    double heap_free_mb = 0.0;

    // The resident memory by kind of mapping: files' pages (the program and its libraries,
    // the largest named), anonymous memory (the heap, threads' arenas, large blocks, the GL
    // driver's buffers) and shared memory (the window's image handed to the X server).
    struct Resident {
        double files_mb = 0.0;
        double anonymous_mb = 0.0;
        double shared_mb = 0.0;
        std::string largest_file;
        double largest_file_mb = 0.0;
    };
    std::optional<Resident> resident;

    static constexpr std::size_t LARGEST = 5;
    void add_picture(const std::string& name, std::uint64_t bytes, bool in_memory, bool on_gpu);
};

// Reads the text of /proc/self/smaps. Nothing when it holds no mapping.
std::optional<Holdings::Resident> resident_by_kind(std::string_view smaps);

// "  holds at the map: resident 301.2 MB | pictures 4 MB+ 12 = 99.5 MB, 1-4 MB 30 = 60.1 MB, ..."
std::string holdings_line(const std::string& when, double resident_mb, const Holdings& h);

// The slope of the least-squares line through the points; 0 for fewer than two.
double least_squares_slope(const std::vector<double>& xs, const std::vector<double>& ys);

// The value below which the share q (0..1) of the values lie; 0 for none.
double percentile(std::vector<double> values, double q);

// "battle  3  stage  3  won 3*   4210 frames  median 7.9 ms  p99 14.2 ms  resident 412.3 MB (heap 120.5)  peak
// battle 480.1 map 330.2  nodes 2345 (map 1210)"
std::string map_return_line(const MapReturn& r);

struct Verdict {
    bool sound = true;
    std::string text;
};

// Sound when, back at the map, no node outside the map screen stands there more times than at
// the return before (a node made the first time it is needed, such as a sound's player, is
// named but is no fault); when the map opened afresh after the last battle holds as many nodes
// as it did on the return (reopened_map_nodes, when it was reopened); and when resident memory
// from the second return on climbs at most max_trend_mb a battle, by its least-squares trend
// (the first battle fills the caches later ones share).
Verdict judge(const std::vector<MapReturn>& returns, double max_trend_mb,
              std::optional<std::size_t> reopened_map_nodes = std::nullopt);

}  // namespace campaign_soak
