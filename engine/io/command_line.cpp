#include "engine/io/command_line.h"

namespace engine {

CommandLine CommandLine::parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    return from(std::move(args));
}

CommandLine CommandLine::from(std::vector<std::string> args) {
    CommandLine cl;
    if (args.empty()) return cl;
    cl.program = args.front();
    bool after = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (!after && args[i] == "--") {
            after = true;
            continue;
        }
        (after ? cl.game_args : cl.runtime_args).push_back(args[i]);
    }
    return cl;
}

bool CommandLine::has(std::string_view flag) const {
    for (const auto* list : {&runtime_args, &game_args})
        for (const auto& a : *list)
            if (a == flag || (a.size() > flag.size() && a.compare(0, flag.size(), flag) == 0 && a[flag.size()] == '='))
                return true;
    return false;
}

std::optional<std::string> CommandLine::value(std::string_view flag) const {
    for (const auto* list : {&runtime_args, &game_args}) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string& a = (*list)[i];
            if (a == flag && i + 1 < list->size()) return (*list)[i + 1];
            if (a.size() > flag.size() && a.compare(0, flag.size(), flag) == 0 && a[flag.size()] == '=')
                return a.substr(flag.size() + 1);
        }
    }
    return std::nullopt;
}

std::vector<std::string> CommandLine::all() const {
    std::vector<std::string> out = runtime_args;
    if (!game_args.empty()) {
        out.emplace_back("--");
        out.insert(out.end(), game_args.begin(), game_args.end());
    }
    return out;
}

}  // namespace engine
