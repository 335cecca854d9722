/*
 * Turns the stored best waves and the running tide's number into the positions and texts of the
 * gauge. lay_out() filters and sorts the records, fixes the wave scale, and only then places
 * marks, since their heights depend on that scale; two last passes spread the labels. Nothing is
 * kept between calls.
 */
#include "game/maelstrom/rift_tidemarks_layout.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace game::rift_tidemarks {

namespace {

void remove_all(std::string& text, std::string_view part) {
    // Each search starts again from the front, so a match formed by an erasure is removed too. The
    // part must not be empty, or the loop would never end.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part)) text.erase(at, part.size());
}

// "tide_of_ash" -> "Tide Of Ash".
std::string words_of(std::string_view id) {
    std::string out;
    bool start = true;
    for (const char c : id) {
        if (c == '_' || c == ' ') {
            out.push_back(' ');
            start = true;
            continue;
        }
        // toupper() is undefined for negative values, hence the cast to unsigned char.
        out.push_back(start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c);
        start = false;
    }
    return out;
}

std::optional<int> tide_number(const std::string& key) {
    int number = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
    // The whole key must be a number that fits an int: "7" gives 7, while "", "7a" and an
    // overflowing number give nothing.
    if (key.empty() || error != std::errc() || end != key.data() + key.size()) return std::nullopt;
    return number;
}

}  // namespace

double Layout::wave_y(int wave) const {
    // Waves beyond the scale stick to its ends. On a scale of 40, wave 10 is a quarter of the way
    // up: 466 - 370 * 0.25 = 373.5.
    const double share = top_wave > 0 ? std::clamp(static_cast<double>(wave) / top_wave, 0.0, 1.0) : 0.0;
    return WAVE_ZERO_Y + (TOP_WAVE_Y - WAVE_ZERO_Y) * share;
}

double half_width(double y) {
    const double share = std::clamp((y - SHAFT_TOP_Y) / (SHAFT_FOOT_Y - SHAFT_TOP_Y), 0.0, 1.0);
    return SHAFT_TOP_HALF + (SHAFT_FOOT_HALF - SHAFT_TOP_HALF) * share;
}

std::string short_name(const rift_tide::TideRow& row) {
    std::string name = row.name;
    // The longest phrase goes first: removing "The " beforehand would leave "Tide of Ash", which
    // no later step shortens.
    remove_all(name, "The Tide of ");
    remove_all(name, "The ");
    remove_all(name, " Tide");
    return name.empty() ? words_of(row.id) : name;
}

std::string mark_text(int number, int wave) {
    return fmt::format("{}  {}  \u00b7  {}", rift_tide::roman(number), short_name(rift_tide::tide(number)),
                       wave > 0 ? fmt::format("wave {}", wave) : std::string("not carved yet"));
}

Layout lay_out(const std::map<std::string, int>& tide_bests, int current) {
    Layout out;
    std::vector<std::pair<int, int>> recorded;
    for (const auto& [key, wave] : tide_bests)
        if (const std::optional<int> number = tide_number(key); number && *number > 0 && wave > 0)
            recorded.emplace_back(*number, wave);
    // The map orders its keys as text, with "10" before "2". Sorting by number makes the trim
    // below drop the lowest tide numbers.
    std::sort(recorded.begin(), recorded.end());
    if (recorded.size() > static_cast<std::size_t>(MAX_MARKS))
        recorded.erase(recorded.begin(), recorded.end() - MAX_MARKS);
    out.visible = current > 0 || !recorded.empty();
    int deepest = 0;
    for (const auto& [number, wave] : recorded) deepest = std::max(deepest, wave);
    // 15% headroom, rounded up to a full ten: a best of 40 gives 46 and so a top of 50. The small
    // subtraction keeps a rounding error from pushing an exact ten, such as 230 for a best of 200,
    // up to the next.
    out.top_wave = std::max(MIN_TOP_WAVE, static_cast<int>(std::ceil(deepest * TOP_HEADROOM / 10.0 - 1e-9)) * 10);
    for (int wave = 10; wave < out.top_wave; wave += 10) out.notches.push_back(wave);

    const auto mark_of = [&](int number, int wave) {
        Mark mark;
        mark.number = number;
        mark.wave = wave;
        mark.y = out.wave_y(wave);
        const rift_tide::TideRow& row = rift_tide::tide(number);
        mark.accent = row.accent.empty() ? std::string(NO_ACCENT) : row.accent;
        mark.current = number == current;
        mark.text = mark_text(number, wave);
        return mark;
    };
    for (const auto& [number, wave] : recorded) out.marks.push_back(mark_of(number, wave));
    const bool current_recorded =
        std::any_of(recorded.begin(), recorded.end(), [current](const auto& line) { return line.first == current; });
    if (current > 0 && !current_recorded) out.marks.push_back(mark_of(current, 0));
    // Lowest on the gauge first; of equal heights, the lower tide number first.
    std::stable_sort(out.marks.begin(), out.marks.end(),
                     [](const Mark& a, const Mark& b) { return a.y != b.y ? a.y > b.y : a.number < b.number; });
    // Up from the foot: each label at its mark or a gap above the one below, whichever is higher.
    for (std::size_t i = 0; i < out.marks.size(); ++i) {
        Mark& mark = out.marks[i];
        mark.label_y = i == 0 ? mark.y : std::min(mark.y, out.marks[i - 1].label_y - LABEL_GAP);
    }
    // Down from the top: none above the top line, each a gap below the one above.
    for (std::size_t i = out.marks.size(); i-- > 0;) {
        // Six marks all at y 160 leave the first pass with labels at 160, 130, 100, 70, 40 and 10.
        // This pass lifts the 10 to 40 and pushes the others down to 70, 100, 130, 160 and 190.
        Mark& mark = out.marks[i];
        if (i + 1 == out.marks.size())
            mark.label_y = std::max(mark.label_y, LABEL_TOP);
        else
            mark.label_y = std::max(mark.label_y, out.marks[i + 1].label_y + LABEL_GAP);
    }
    return out;
}

}  // namespace game::rift_tidemarks
