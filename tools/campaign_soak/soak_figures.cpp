#include "tools/campaign_soak/soak_figures.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace campaign_soak {

double percentile(std::vector<double> values, double q) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const double at = std::clamp(q, 0.0, 1.0) * static_cast<double>(values.size() - 1);
    const auto lo = static_cast<std::size_t>(std::floor(at));
    const std::size_t hi = std::min(lo + 1, values.size() - 1);
    return values[lo] + (values[hi] - values[lo]) * (at - static_cast<double>(lo));
}

std::string map_return_line(const MapReturn& r) {
    return fmt::format(
        "battle {:2}  stage {:2}  {:8}  {:6} frames  median {:5.1f} ms  p99 {:5.1f} ms  "
        "resident {:6.1f} MB (heap {:.1f})  nodes {} (map {})",
        r.battle, r.stage, r.outcome, r.frames_ms.size(), percentile(r.frames_ms, 0.5), percentile(r.frames_ms, 0.99),
        r.resident_mb, r.heap_mb, r.nodes, r.scene_nodes);
}

namespace {

std::map<std::string, int> counted(const std::vector<std::string>& paths) {
    std::map<std::string, int> n;
    for (const std::string& p : paths) ++n[p];
    return n;
}

}  // namespace

Verdict judge(const std::vector<MapReturn>& returns, double max_growth_mb,
              std::optional<std::size_t> reopened_map_nodes) {
    Verdict v;
    if (returns.empty()) {
        v.sound = false;
        v.text = "no battle was played";
        return v;
    }
    std::vector<std::string> faults, notes;
    for (std::size_t i = 1; i < returns.size(); ++i) {
        const std::map<std::string, int> before = counted(returns[i - 1].outside_paths);
        for (const auto& [path, n] : counted(returns[i].outside_paths)) {
            const auto was = before.find(path);
            if (was == before.end())
                notes.push_back(fmt::format("first made in battle {}: {}", returns[i].battle, path));
            else if (n > was->second)
                faults.push_back(
                    fmt::format("after battle {} the tree outside the map holds {} of {}, after battle {} {}",
                                returns[i].battle, n, path, returns[i - 1].battle, was->second));
        }
    }
    if (reopened_map_nodes && *reopened_map_nodes != returns.back().scene_nodes)
        faults.push_back(fmt::format("the map opened afresh holds {} nodes, on the last return {}", *reopened_map_nodes,
                                     returns.back().scene_nodes));
    std::vector<double> all_frames;
    for (const MapReturn& r : returns) all_frames.insert(all_frames.end(), r.frames_ms.begin(), r.frames_ms.end());
    double growth = 0.0;
    if (returns.size() >= 2) {
        const double base = returns[1].resident_mb;
        for (std::size_t i = 2; i < returns.size(); ++i) growth = std::max(growth, returns[i].resident_mb - base);
        if (growth > max_growth_mb)
            faults.push_back(
                fmt::format("resident memory grew {:.1f} MB after battle 2 (allowed {:.1f})", growth, max_growth_mb));
    }
    v.sound = faults.empty();
    v.text = fmt::format(
        "{} battles, {} frames: median {:.1f} ms, p99 {:.1f} ms; resident {:.1f} MB after battle 1, "
        "{:.1f} MB after the last, growth after battle 2 at most {:.1f} MB; {}",
        returns.size(), all_frames.size(), percentile(all_frames, 0.5), percentile(all_frames, 0.99),
        returns.front().resident_mb, returns.back().resident_mb, growth, v.sound ? "sound" : "NOT SOUND");
    for (const std::string& n : notes) v.text += "\n  " + n;
    for (const std::string& f : faults) v.text += "\n  " + f;
    return v;
}

}  // namespace campaign_soak
