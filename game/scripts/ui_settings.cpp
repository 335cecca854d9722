/*
 * Holds panel layouts and the HUD scale in memory; a scale change or full reset emits a signal,
 * storing one layout does not.
 */
#include "game/scripts/ui_settings.h"

namespace game {

nlohmann::json MemoryUiSettings::panel_layout(std::string_view panel_id) const {
    const auto it = layouts.find(panel_id);
    return it == layouts.end() ? nlohmann::json::object() : it->second;
}

void MemoryUiSettings::set_panel_layout(std::string_view panel_id, const nlohmann::json& record) {
    // Null, any other non-object or {} drops the entry, so panel_layout then returns an empty
    // object.
    if (!record.is_object() || record.empty())
        layouts.erase(std::string(panel_id));
    else
        layouts[std::string(panel_id)] = record;
}

void MemoryUiSettings::set_hud_scale(double scale) {
    // Stored before the signal, so a listener reading hud_scale sees the new value; an equal scale
    // still emits.
    hud_scale = scale;
    hud_scale_changed.emit(scale);
}

void MemoryUiSettings::reset_panel_layouts() {
    layouts.clear();
    panel_layouts_reset.emit();
}

}  // namespace game
