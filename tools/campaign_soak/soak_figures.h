// The campaign soak's figures at each return to the camp map, and its verdict on them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace campaign_soak {

struct MapReturn {
    int battle = 0;
    int stage = 0;
    std::string outcome;
    double resident_mb = 0.0;
    // What the allocator hands out now, of the resident memory (0 where it cannot say).
    double heap_mb = 0.0;
    // Nodes in the whole tree, and of them the map screen's own.
    std::size_t nodes = 0;
    std::size_t scene_nodes = 0;
    // The path of every node outside the map screen, so a leak can be named.
    std::vector<std::string> outside_paths;
    // Every frame's wall time since the last return.
    std::vector<double> frames_ms;
};

// The slope of the least-squares line through the points; 0 for fewer than two.
double least_squares_slope(const std::vector<double>& xs, const std::vector<double>& ys);

// The value below which the share q (0..1) of the values lie; 0 for none.
double percentile(std::vector<double> values, double q);

// "battle  3  stage  3  won 3*   4210 frames  median 7.9 ms  p99 14.2 ms  resident 412.3 MB (heap 120.5)  nodes 2345
// (map 1210)"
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
