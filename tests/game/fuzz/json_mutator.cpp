#include "game/fuzz/json_mutator.h"

#include <array>
#include <nlohmann/json.hpp>
#include <vector>

namespace fuzz {

using Json = nlohmann::ordered_json;

namespace {

// Values that sit on the edges the readers check: the ends of int and int64, fractions,
// huge and tiny floats, empty and odd strings, and the other container.
Json edge_value(std::size_t pick) {
    switch (pick % 22) {
        case 0:
            return nullptr;
        case 1:
            return true;
        case 2:
            return false;
        case 3:
            return 0;
        case 4:
            return -1;
        case 5:
            return 2147483647;
        case 6:
            return Json::parse("2147483648");
        case 7:
            return Json::parse("-2147483649");
        case 8:
            return Json::parse("9223372036854775807");
        case 9:
            return Json::parse("-9223372036854775808");
        case 10:
            return Json::parse("18446744073709551615");
        case 11:
            return 1e308;
        case 12:
            return -1e308;
        case 13:
            return 0.5;
        case 14:
            return -0.0;
        case 15:
            return "";
        case 16:
            return "x";
        case 17:
            return "1";
        case 18:
            return std::string(300, 'w');
        case 19:
            return "\u00e9\u4e2d/../\\";
        case 20:
            return Json::array();
        default:
            return Json::object();
    }
}

// Every node of a shallow document, found without recursion.
std::vector<Json*> nodes_of(Json& root) {
    std::vector<Json*> out{&root};
    for (std::size_t i = 0; i < out.size(); ++i) {
        Json& n = *out[i];
        if (n.is_structured())
            for (auto& child : n) out.push_back(&child);
    }
    return out;
}

constexpr std::string_view DEEP_MARK = "@@deepen@@";

}  // namespace

std::size_t JsonMutator::repeats() {
    static constexpr std::array<std::size_t, 8> AMOUNTS{2, 3, 8, 33, 65, 129, 1000, 4000};
    return AMOUNTS[below(AMOUNTS.size())];
}

std::size_t JsonMutator::levels() {
    static constexpr std::array<std::size_t, 10> AMOUNTS{2, 8, 31, 63, 64, 65, 127, 129, 5000, 70000};
    return AMOUNTS[below(AMOUNTS.size())];
}

bool JsonMutator::mutate_structure(std::string& text) {
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) return false;
    struct Deepening {
        std::string inner;
        std::size_t levels;
        bool objects;
    };
    std::vector<Deepening> deepenings;
    const std::size_t steps = 1 + below(3);
    for (std::size_t step = 0; step < steps; ++step) {
        const std::vector<Json*> nodes = nodes_of(doc);
        Json& node = *nodes[below(nodes.size())];
        switch (below(4)) {
            case 0:  // swap the value's type
                node = edge_value(below(64));
                break;
            case 1: {  // repeat: many more elements or members like one already there
                const std::size_t n = repeats();
                const Json copy = node.is_structured() && !node.empty() ? *node.begin() : node;
                if (copy.dump().size() * n > MAX_INPUT_BYTES / 2) break;
                if (node.is_array()) {
                    for (std::size_t i = 0; i < n; ++i) node.push_back(copy);
                } else if (node.is_object()) {
                    Json wide = Json::object();
                    // Appended without the ordered object's search, which would make this slow.
                    auto& members = static_cast<Json::object_t::Container&>(wide.get_ref<Json::object_t&>());
                    for (auto it = node.begin(); it != node.end(); ++it) members.emplace_back(it.key(), it.value());
                    for (std::size_t i = 0; i < n; ++i) members.emplace_back("k" + std::to_string(i), copy);
                    node = std::move(wide);
                } else {
                    node = Json::array();
                    for (std::size_t i = 0; i < n; ++i) node.push_back(copy);
                }
                break;
            }
            case 2: {  // deepen: wrapped in many arrays or objects, put in after the text is made
                if (!deepenings.empty()) break;
                deepenings.push_back({node.dump(), levels(), chance(50)});
                node = std::string(DEEP_MARK);
                break;
            }
            default:  // a key renamed to a near miss, or a member dropped
                if (node.is_object() && !node.empty()) {
                    const std::size_t at = below(node.size());
                    auto it = std::next(node.begin(), static_cast<std::ptrdiff_t>(at));
                    const std::string key = it.key();
                    Json value = it.value();
                    node.erase(key);
                    if (chance(70)) node[chance(50) ? key + "x" : key.substr(0, key.size() / 2)] = std::move(value);
                }
                break;
        }
    }
    text = doc.dump(chance(50) ? -1 : 1);
    for (const Deepening& d : deepenings) {
        const std::string mark = Json(std::string(DEEP_MARK)).dump();
        const auto at = text.find(mark);
        if (at == std::string::npos) continue;
        const std::string open = d.objects ? "{\"d\":" : "[";
        const std::string close = d.objects ? "}" : "]";
        if ((open.size() + close.size()) * d.levels + text.size() > MAX_INPUT_BYTES) {
            text.replace(at, mark.size(), d.inner);
            continue;
        }
        std::string deep;
        deep.reserve((open.size() + close.size()) * d.levels + d.inner.size());
        for (std::size_t i = 0; i < d.levels; ++i) deep += open;
        deep += d.inner;
        for (std::size_t i = 0; i < d.levels; ++i) deep += close;
        text.replace(at, mark.size(), deep);
    }
    return true;
}

void JsonMutator::mutate_bytes(std::string& text, std::span<const std::string> corpus) {
    static constexpr char TOKEN_BYTES[] = "{}[],:\"\\0123456789-+.eE tfnul\0\xff\xc3";
    static constexpr std::string_view TOKENS(TOKEN_BYTES, sizeof TOKEN_BYTES - 1);
    const std::size_t steps = 1 + below(3);
    for (std::size_t step = 0; step < steps; ++step) {
        switch (below(5)) {
            case 0:  // flip a bit, or put a token's byte in a byte's place
                if (text.empty()) break;
                if (chance(50))
                    text[below(text.size())] ^= static_cast<char>(1u << below(8));
                else
                    text[below(text.size())] = TOKENS[below(TOKENS.size())];
                break;
            case 1:  // cut: the tail, or a piece from the middle
                if (text.empty()) break;
                if (chance(50)) {
                    text.resize(below(text.size()));
                } else {
                    const std::size_t at = below(text.size());
                    text.erase(at, 1 + below(std::min<std::size_t>(text.size() - at, 64)));
                }
                break;
            case 2: {  // splice in a piece of another input
                const std::string& other = corpus[below(corpus.size())];
                if (other.empty()) break;
                const std::size_t from = below(other.size());
                const std::size_t len = 1 + below(other.size() - from);
                text.insert(below(text.size() + 1), other, from, len);
                break;
            }
            case 3: {  // repeat a piece many times
                if (text.empty()) break;
                const std::size_t at = below(text.size());
                const std::size_t len = 1 + below(std::min<std::size_t>(text.size() - at, 16));
                const std::size_t n = repeats();
                if (len * n + text.size() > MAX_INPUT_BYTES) break;
                const std::string piece = text.substr(at, len);
                std::string many;
                many.reserve(len * n);
                for (std::size_t i = 0; i < n; ++i) many += piece;
                text.insert(at, many);
                break;
            }
            default:  // a token dropped in anywhere
                text.insert(below(text.size() + 1), 1, TOKENS[below(TOKENS.size())]);
                break;
        }
    }
}

std::string JsonMutator::next(std::span<const std::string> corpus) {
    std::string text = corpus[below(corpus.size())];
    // Mostly structural changes, which the readers see past the parser; some of those
    // broken further byte by byte; some broken only byte by byte. A seed that is not JSON
    // (mark-up, an archive, a sound) is always changed byte by byte.
    const std::size_t kind = below(10);
    const bool structured = kind < 7 && mutate_structure(text);
    if (kind >= 5 || !structured) mutate_bytes(text, corpus);
    return text;
}

}  // namespace fuzz
