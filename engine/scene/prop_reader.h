// How a scene type's factory reads its node's props: each reader takes one key. An absent
// key leaves the value as it is and says nothing; a key that fits sets it; a key that does
// not fit leaves the value, and the report names the prop ("<where>.<key>") and why.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/io/json_store.h"
#include "engine/scene/scene_loader.h"

namespace engine {

class PropReader {
public:
    // props, report and where are the factory's own arguments; they outlive the reader.
    PropReader(const nlohmann::json& props, SceneLoadReport& report, const std::string& where)
        : props_(props), report_(report), where_(where) {}

    bool has(std::string_view key) const { return props_.is_object() && props_.contains(key); }
    const nlohmann::json& props() const { return props_; }

    // Each returns whether the key was there and fitted.
    bool number(std::string_view key, double& out, double lo, double hi);
    bool flag(std::string_view key, bool& out);
    bool text(std::string_view key, std::string& out);
    bool vec2(std::string_view key, Vec2& out);
    template <StoredWhole T>
    bool whole(std::string_view key, T& out, std::type_identity_t<T> lo, std::type_identity_t<T> hi) {
        if (!has(key)) return false;
        if (take_int(props_, key, out, lo, hi)) return true;
        skip(key, "not a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
        return false;
    }

    // Notes a problem with the key that the factory found itself (a picture that is not there).
    void skip(std::string_view key, std::string_view why);

private:
    const nlohmann::json& props_;
    SceneLoadReport& report_;
    const std::string& where_;
};

}  // namespace engine
