// The bot's command line: which stages, which difficulties, and how much it logs.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace battle_bot {

struct BotOptions {
    std::vector<int> stages;
    std::vector<std::string> difficulties;
    bool verbose = false;
    bool help = false;
};

// The options of argv, or nothing with the reason in why. Without flags: stages 1 to 50 on
// every difficulty.
std::optional<BotOptions> parse_options(const std::vector<std::string>& args, std::string& why);

// "1-10", "3", "1,5,7-9": stages 1..50 in the order given, each once; nothing on a bad list.
std::optional<std::vector<int>> parse_stage_list(const std::string& text);

extern const char* const USAGE;

}  // namespace battle_bot
