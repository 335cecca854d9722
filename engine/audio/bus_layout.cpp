/*
 * Builds bus layouts, either the single default bus or a list read from JSON text. parse refuses
 * the whole text only when it is not acceptable JSON or has no "buses" array; after that, faults
 * cost one entry or one field, with a warning. Names and sends are not checked against each other
 * here.
 */
#include "engine/audio/bus_layout.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/io/json_store.h"

namespace engine {

BusLayout BusLayout::master_only() {
    BusLayout l;
    l.buses = {{"Master", 0.0, false, ""}};
    return l;
}

std::optional<BusLayout> BusLayout::parse(std::string_view json_text) {
    const auto parsed = parse_json_within(json_text, DOCUMENT_JSON_LIMITS);
    if (!parsed.value) {
        spdlog::warn("BusLayout: the layout {}", refusal_text(parsed.refusal, DOCUMENT_JSON_LIMITS));
        return std::nullopt;
    }
    const nlohmann::json& doc = *parsed.value;
    if (!doc.is_object() || !doc.contains("buses") || !doc["buses"].is_array()) {
        spdlog::warn("BusLayout: the layout has no \"buses\" list");
        return std::nullopt;
    }
    BusLayout l;
    std::size_t index = 0;
    // An empty array passes and yields a layout with no buses.
    for (const auto& entry : doc["buses"]) {
        // Counted before the checks, so warnings number entries from 1 and skipped ones keep their
        // place.
        ++index;
        // The order matters: doc is const, and operator[] on a missing key of a const object is
        // undefined, so contains comes first.
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
            entry["name"].get<std::string>().empty()) {
            spdlog::warn("BusLayout: skipped bus entry {} without a name", index);
            continue;
        }
        BusSpec b;
        b.name = entry["name"].get<std::string>();
        if (entry.contains("volume_db")) {
            if (entry["volume_db"].is_number() && std::isfinite(entry["volume_db"].get<double>()))
                b.volume_db = entry["volume_db"].get<double>();
            else
                spdlog::warn("BusLayout: bus {} has a bad volume_db, using 0 dB", b.name);
        }
        if (entry.contains("mute")) {
            if (entry["mute"].is_boolean())
                b.mute = entry["mute"].get<bool>();
            else
                spdlog::warn("BusLayout: bus {} has a bad mute flag", b.name);
        }
        if (entry.contains("send")) {
            if (entry["send"].is_string())
                b.send = entry["send"].get<std::string>();
            else
                spdlog::warn("BusLayout: bus {} has a bad send, feeding Master", b.name);
        }
        l.buses.push_back(std::move(b));
    }
    return l;
}

}  // namespace engine
