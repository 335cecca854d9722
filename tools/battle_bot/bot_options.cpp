/*
 * Turns the words after the program name into a BotOptions. parse_options walks them once, cuts
 * list values at commas with split and hands stage lists to parse_stage_list, which checks each
 * number through stage_number. A bad value comes back as an empty optional, and parse_options
 * alone adds the reason in why. Lists still empty after the walk are filled with the defaults.
 */
#include "tools/battle_bot/bot_options.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <string_view>

#include "game/data/balance.h"
#include "game/services/level_manager.h"

namespace battle_bot {

const char* const USAGE =
    "usage: battle_bot [--stages LIST] [--difficulties LIST] [--verbose]\n"
    "  --stages LIST        stages to play, e.g. 1-10 or 1,5,7-9 (default 1-50)\n"
    "  --difficulties LIST  easy, normal, hard, insanity, comma-separated (default all four)\n"
    "  --verbose            keep the game's information lines on stderr (default: warnings only)\n"
    "Prints one line per battle; exits 1 when a battle fails its checks, 2 on a bad flag.\n";

namespace {

// Accepts a piece only when the whole of it is a number in range: "12" gives 12, while "7x" stops
// at the x, "" has no digits and "0" is below 1, so all three give nothing.
std::optional<int> stage_number(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < 1 || value > game::LevelManager::FINAL_LEVEL) return std::nullopt;
    return value;
}

// Keeps empty pieces, so "1,,3" gives "1", "" and "3", and an empty text gives one empty piece;
// callers then reject the gap instead of missing it. The views point into the caller's text, which
// must outlive them.
std::vector<std::string_view> split(std::string_view text) {
    std::vector<std::string_view> out;
    for (std::size_t from = 0;;) {
        const std::size_t comma = text.find(',', from);
        out.push_back(text.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
        if (comma == std::string_view::npos) return out;
        from = comma + 1;
    }
}

}  // namespace

std::optional<std::vector<int>> parse_stage_list(const std::string& text) {
    std::vector<int> out;
    for (std::string_view part : split(text)) {
        const std::size_t dash = part.find('-');
        // Without a dash, substr takes the whole piece and last copies first. "-3" fails on its
        // empty first half, "1-2-3" on its second half "2-3".
        const auto first = stage_number(part.substr(0, dash));
        const auto last = dash == std::string_view::npos ? first : stage_number(part.substr(dash + 1));
        if (!first || !last || *last < *first) return std::nullopt;
        // "3,1-4" yields 3, 1, 2, 4: the first mention fixes a stage's place.
        for (int s = *first; s <= *last; ++s)
            if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    }
    return out;
}

std::optional<BotOptions> parse_options(const std::vector<std::string>& args, std::string& why) {
    BotOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Moves i on to the value, so the loop does not read it again as a flag; call it once per
        // flag. Null means the flag was the last word.
        const auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
        if (flag == "--help" || flag == "-h") {
            // Parsing goes on after this, so a bad flag later on still fails the call.
            options.help = true;
        } else if (flag == "--verbose") {
            options.verbose = true;
        } else if (flag == "--stages") {
            const std::string* text = value();
            const auto stages = text ? parse_stage_list(*text) : std::nullopt;
            if (!stages) {
                why = fmt::format("--stages '{}' is not a list of stages from 1 to {}", text ? *text : "",
                                  game::LevelManager::FINAL_LEVEL);
                return std::nullopt;
            }
            // A repeated --stages replaces the earlier list, whereas repeated --difficulties add
            // to theirs.
            options.stages = *stages;
        } else if (flag == "--difficulties" || flag == "--difficulty") {
            const std::string* text = value();
            if (!text) {
                why = fmt::format("{} needs a list of difficulties", flag);
                return std::nullopt;
            }
            for (std::string_view id : split(*text)) {
                if (!game::balance::is_difficulty(id)) {
                    why = fmt::format("'{}' is not a difficulty (easy, normal, hard, insanity)", id);
                    return std::nullopt;
                }
                if (std::find(options.difficulties.begin(), options.difficulties.end(), id) ==
                    options.difficulties.end())
                    options.difficulties.emplace_back(id);
            }
        } else {
            why = fmt::format("unknown flag '{}'", flag);
            return std::nullopt;
        }
    }
    // A list that parsed holds at least one stage, so empty here means the flag was not given.
    if (options.stages.empty())
        for (int s = 1; s <= game::LevelManager::FINAL_LEVEL; ++s) options.stages.push_back(s);
    if (options.difficulties.empty())
        for (std::string_view id : game::balance::DIFFICULTY_ORDER) options.difficulties.emplace_back(id);
    return options;
}

}  // namespace battle_bot
