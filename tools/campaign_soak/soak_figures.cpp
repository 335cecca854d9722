/*
 * Turns the soak's raw measurements into printed lines and a pass or fail verdict. The functions
 * work on values handed to them and touch neither the window nor the game, so the figures can be
 * computed from made-up data. During a run, a MapReturn is printed by map_return_line and kept,
 * while a Holdings is filled picture by picture, given its resident part by resident_by_kind and
 * printed by holdings_line. After the last battle, judge compares the kept returns in battle
 * order, using percentile and least_squares_slope.
 */
#include "tools/campaign_soak/soak_figures.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace campaign_soak {

// Sorts its own copy, so the caller's frame times keep their order. The wanted rank may fall
// between two values and is then interpolated: for 10, 20, 30, 40 and q 0.5, at is 1.5, lo is 1,
// hi is 2 and the result is 25.
double percentile(std::vector<double> values, double q) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const double at = std::clamp(q, 0.0, 1.0) * static_cast<double>(values.size() - 1);
    const auto lo = static_cast<std::size_t>(std::floor(at));
    // At q 1 the rank is already the last index, so hi is held there to stay inside the vector.
    const std::size_t hi = std::min(lo + 1, values.size() - 1);
    return values[lo] + (values[hi] - values[lo]) * (at - static_cast<double>(lo));
}

std::string map_return_line(const MapReturn& r) {
    return fmt::format(
        "battle {:2}  stage {:2}  {:8}  {:6} frames  median {:5.1f} ms  p99 {:5.1f} ms  "
        "resident {:6.1f} MB (heap {:.1f})  peak battle {:6.1f} map {:6.1f}  nodes {} (map {})",
        r.battle, r.stage, r.outcome, r.frames_ms.size(), percentile(r.frames_ms, 0.5), percentile(r.frames_ms, 0.99),
        r.resident_mb, r.heap_mb, r.battle_peak_mb, r.map_peak_mb, r.nodes, r.scene_nodes);
}

void Holdings::add_picture(const std::string& name, std::uint64_t bytes, bool in_memory, bool on_gpu) {
    const double mb = static_cast<double>(bytes) / (1024.0 * 1024.0);
    // The bounds are inclusive from below: exactly 4 MB is big and exactly 1 MB is middle. A 1920
    // by 1080 picture at four bytes a pixel is about 7.9 MB and counts as big.
    Pictures& size_class = mb >= 4.0 ? big : mb >= 1.0 ? middle : small;
    ++size_class.count;
    size_class.mb += mb;
    if (in_memory) in_memory_mb += mb;
    if (on_gpu) on_gpu_mb += mb;
    // Finds the first smaller entry, which keeps the list in falling order and puts a picture of
    // equal size behind the ones already there. When the list is full and nothing in it is
    // smaller, the picture is left out of the list but still counted in the sums above.
    const auto at = std::find_if(largest.begin(), largest.end(), [mb](const auto& e) { return e.second < mb; });
    if (at == largest.end() && largest.size() >= LARGEST) return;
    largest.insert(at, {name.empty() ? std::string("(made in code)") : name, mb});
    if (largest.size() > LARGEST) largest.pop_back();
}

std::string holdings_line(const std::string& when, double resident_mb, const Holdings& h) {
    std::string line = fmt::format(
        "  holds {}: resident {:.1f} MB | pictures 4 MB+ {} = {:.1f} MB, 1-4 MB {} = {:.1f} MB, smaller {} = {:.1f} "
        "MB (held in memory {:.1f} MB, with a GL copy {:.1f} MB) | fonts {} faces of {:.1f} MB of files | sounds "
        "{:.1f} MB decoded, {:.1f} MB "
        "encoded | heap {:.1f} MB used, {:.1f} MB free | largest:",
        when, resident_mb, h.big.count, h.big.mb, h.middle.count, h.middle.mb, h.small.count, h.small.mb,
        h.in_memory_mb, h.on_gpu_mb, h.font_faces, h.font_files_mb, h.sounds_decoded_mb, h.sounds_encoded_mb,
        h.heap_used_mb, h.heap_free_mb);
    for (const auto& [name, mb] : h.largest) line += fmt::format(" {} {:.1f} MB,", name, mb);
    // Each name was written with a comma after it, so the last one is taken off. With no pictures
    // the line must keep its colon, hence the check.
    if (!h.largest.empty()) line.pop_back();
    if (h.resident)
        line += fmt::format(
            " | resident by kind: files {:.1f} MB (largest {} {:.1f} MB), anonymous {:.1f} MB, "
            "shared memory {:.1f} MB",
            h.resident->files_mb, h.resident->largest_file, h.resident->largest_file_mb, h.resident->anonymous_mb,
            h.resident->shared_mb);
    return line;
}

// Walks the text once, remembering the mapping it is in. A header line sets name and shared, and
// the field lines after it are added to that mapping's kind. Rss comes before Anonymous within a
// mapping, which is why rss_kb can be kept from one line for use on a later one.
std::optional<Holdings::Resident> resident_by_kind(std::string_view smaps) {
    Holdings::Resident r;
    std::map<std::string, double> files;  // by file name, all its mappings
    std::string name;
    bool any = false, shared = false;
    double rss_kb = 0.0;
    const auto kb_of = [](std::string_view line) {
        const std::size_t colon = line.find(':');
        return colon == std::string_view::npos ? 0.0
                                               : std::strtod(std::string(line.substr(colon + 1)).c_str(), nullptr);
    };
    while (!smaps.empty()) {
        const std::size_t end = smaps.find('\n');
        const std::string_view line = smaps.substr(0, end);
        smaps = end == std::string_view::npos ? std::string_view{} : smaps.substr(end + 1);
        // A mapping's first line: "start-end perms offset dev inode [path]"; its fields follow as "Key: n kB".
        const std::size_t dash = line.find('-');
        // A header has a dash in its address range, and its first colon, the one in the device
        // number, comes after the first space. In a field line such as "Rss: 12 kB" the colon
        // comes before the first space.
        if (dash != std::string_view::npos && dash > 0 && line.find(':') > line.find(' ')) {
            std::size_t at = 0;
            // Steps over five spaces, one after each of the five fields before the path. The path
            // is padded with further spaces, which are stripped next; a mapping without a path
            // ends up with an empty name.
            for (int field = 0; field < 5 && at != std::string_view::npos; ++field) at = line.find(' ', at + 1);
            std::string_view path = at == std::string_view::npos ? std::string_view{} : line.substr(at);
            path.remove_prefix(std::min(path.find_first_not_of(' '), path.size()));
            name = std::string(path);
            shared = name.rfind("/SYSV", 0) == 0 || name.rfind("/memfd:", 0) == 0 || name.rfind("/dev/shm/", 0) == 0;
            any = true;
            continue;
        }
        if (line.rfind("Rss:", 0) == 0) {
            rss_kb = kb_of(line);
            if (shared) r.shared_mb += rss_kb / 1024.0;
        } else if (line.rfind("Anonymous:", 0) == 0) {
            const double anon_kb = kb_of(line);
            r.anonymous_mb += anon_kb / 1024.0;
            // Pages of a private file mapping that were written to are anonymous, so they are
            // taken off the file's share: with Rss 300 kB and Anonymous 100 kB, 200 kB count as
            // the file's. Names such as [heap] have no leading slash and add to the anonymous sum
            // alone.
            if (!shared && !name.empty() && name.front() == '/') {
                const double file_mb = (rss_kb - anon_kb) / 1024.0;
                r.files_mb += file_mb;
                // A library is usually mapped in several pieces, so they are summed under its name
                // before the largest file is picked.
                files[name.substr(name.rfind('/') + 1)] += file_mb;
            }
        }
    }
    if (!any) return std::nullopt;
    for (const auto& [file, mb] : files)
        if (mb > r.largest_file_mb) {
            r.largest_file = file;
            r.largest_file_mb = mb;
        }
    return r;
}

namespace {

// A path can occur more than once in the list when several nodes share it; the count per path is
// what judge compares.
std::map<std::string, int> counted(const std::vector<std::string>& paths) {
    std::map<std::string, int> n;
    for (const std::string& p : paths) ++n[p];
    return n;
}

}  // namespace

double least_squares_slope(const std::vector<double>& xs, const std::vector<double>& ys) {
    const std::size_t n = std::min(xs.size(), ys.size());
    if (n < 2) return 0.0;
    double mx = 0.0, my = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        mx += xs[i];
        my += ys[i];
    }
    mx /= static_cast<double>(n);
    my /= static_cast<double>(n);
    double sxy = 0.0, sxx = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        sxy += (xs[i] - mx) * (ys[i] - my);
        sxx += (xs[i] - mx) * (xs[i] - mx);
    }
    // When all x are equal the line has no defined slope, and 0 avoids a division by zero.
    return sxx > 0.0 ? sxy / sxx : 0.0;
}

Verdict judge(const std::vector<MapReturn>& returns, double max_trend_mb,
              std::optional<std::size_t> reopened_map_nodes) {
    Verdict v;
    if (returns.empty()) {
        v.sound = false;
        v.text = "no battle was played";
        return v;
    }
    std::vector<std::string> faults, notes;
    // Compares each return with the one just before it, not with the first. A path seen on both
    // sides is a fault when its count grew, while a path absent the time before becomes a note,
    // which does not affect the verdict.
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
    // Skipped when the map could not be reopened, so a failed reopening does not by itself make
    // the run unsound.
    if (reopened_map_nodes && *reopened_map_nodes != returns.back().scene_nodes)
        faults.push_back(fmt::format("the map opened afresh holds {} nodes, on the last return {}", *reopened_map_nodes,
                                     returns.back().scene_nodes));
    // The frames of all battles are pooled before the percentiles are taken, so a long battle
    // weighs more than a short one.
    std::vector<double> all_frames;
    for (const MapReturn& r : returns) all_frames.insert(all_frames.end(), r.frames_ms.begin(), r.frames_ms.end());
    // A leak adds the same each battle; the zone's creatures and the map's marks make the
    // figure wander either way. The trend of the returns after the first says which it is.
    double trend = 0.0;
    // The first return is left out of the fit and a slope needs two points, so three returns are
    // the least. With 250, 300, 303 and 306 MB the jump of 50 is ignored and the trend is 3,
    // within a limit of 4. With fewer returns the trend stays 0 and cannot fail the run.
    if (returns.size() >= 3) {
        std::vector<double> xs, ys;
        for (std::size_t i = 1; i < returns.size(); ++i) {
            xs.push_back(static_cast<double>(returns[i].battle));
            ys.push_back(returns[i].resident_mb);
        }
        trend = least_squares_slope(xs, ys);
        if (trend > max_trend_mb)
            faults.push_back(fmt::format("resident memory climbs {:.1f} MB a battle after battle 1 (allowed {:.1f})",
                                         trend, max_trend_mb));
    }
    v.sound = faults.empty();
    v.text = fmt::format(
        "{} battles, {} frames: median {:.1f} ms, p99 {:.1f} ms; resident {:.1f} MB after battle 1, "
        "{:.1f} MB after the last, a trend of {:+.1f} MB a battle after it; {}",
        returns.size(), all_frames.size(), percentile(all_frames, 0.5), percentile(all_frames, 0.99),
        returns.front().resident_mb, returns.back().resident_mb, trend, v.sound ? "sound" : "NOT SOUND");
    for (const std::string& n : notes) v.text += "\n  " + n;
    for (const std::string& f : faults) v.text += "\n  " + f;
    return v;
}

}  // namespace campaign_soak
