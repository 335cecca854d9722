/*
 * Each reader checks for the key, tries to convert it, and on a misfit passes the prop's full path
 * and a reason to the report, so a false result alone does not tell absent from unfit.
 */
#include "engine/scene/prop_reader.h"

namespace engine {

bool PropReader::number(std::string_view key, double& out, double lo, double hi) {
    if (!has(key)) return false;
    if (take_double(props_, key, out, lo, hi)) return true;
    skip(key, "not a number in range");
    return false;
}

bool PropReader::flag(std::string_view key, bool& out) {
    if (!has(key)) return false;
    if (take_bool(props_, key, out)) return true;
    skip(key, "not a bool");
    return false;
}

bool PropReader::text(std::string_view key, std::string& out) {
    if (!has(key)) return false;
    if (take_string(props_, key, out)) return true;
    skip(key, "not a text");
    return false;
}

bool PropReader::vec2(std::string_view key, Vec2& out) {
    if (!has(key)) return false;
    // Indexing a const json with a missing key is undefined, so the has() check above must come
    // first.
    if (auto v = SceneLoader::parse_vec2(props_[std::string(key)])) {
        out = *v;
        return true;
    }
    skip(key, "not [x, y]");
    return false;
}

void PropReader::skip(std::string_view key, std::string_view why) {
    report_.skip(where_ + "." + std::string(key), why);
}

}  // namespace engine
