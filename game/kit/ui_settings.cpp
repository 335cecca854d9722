/*
 * Gives the interface kit two sources of settings behind one interface. The in-memory one answers
 * from its own fields, while SettingsUi forwards to SettingsManager and emits the service's two
 * signals again as its own, so a listener need not know which source it holds.
 */
#include "game/kit/ui_settings.h"

#include "game/services/settings_manager.h"

namespace game {

nlohmann::json MemoryUiSettings::panel_layout(std::string_view panel_id) const {
    const auto it = layouts.find(panel_id);
    return it == layouts.end() ? nlohmann::json::object() : it->second;
}

void MemoryUiSettings::set_panel_layout(std::string_view panel_id, const nlohmann::json& record) {
    // Anything that is not an object, such as null or an array, also removes the record, so
    // panel_layout only hands out objects stored through here.
    if (!record.is_object() || record.empty())
        layouts.erase(std::string(panel_id));
    else
        layouts[std::string(panel_id)] = record;
}

void MemoryUiSettings::set_hud_scale(double scale) {
    // Stored before the signal, so a handler that reads effective_hud_scale gets the new factor.
    hud_scale = scale;
    hud_scale_changed.emit(scale);
}

void MemoryUiSettings::reset_panel_layouts() {
    layouts.clear();
    panel_layouts_reset.emit();
}

SettingsUi::SettingsUi(SettingsManager& settings) : settings_(settings) {
    // The service outlives this view (both belong to the services); its signals are passed on.
    settings.hud_scale_changed.connect([this](double scale) { hud_scale_changed.emit(scale); });
    settings.panel_layouts_reset.connect([this] { panel_layouts_reset.emit(); });
}

bool SettingsUi::show_tips() const { return settings_.show_tips; }

bool SettingsUi::has_seen_device_tip(std::string_view id) const {
    const auto it = settings_.seen_device_tips.find(std::string(id));
    // An entry stored as false counts as not seen, just like a missing one.
    return it != settings_.seen_device_tips.end() && it->second;
}

void SettingsUi::mark_device_tip_seen(std::string_view id) { settings_.mark_device_tip_seen(std::string(id)); }

void SettingsUi::forget_device_tips() {
    // Clears the service's map directly, so the save has to be requested here as well.
    settings_.seen_device_tips.clear();
    settings_.save_settings();
}

bool SettingsUi::motion_effects_enabled() const { return settings_.motion_effects_enabled; }

double SettingsUi::effective_hud_scale() const { return settings_.effective_hud_scale(); }

nlohmann::json SettingsUi::panel_layout(std::string_view panel_id) const {
    return settings_.panel_layout(std::string(panel_id));
}

void SettingsUi::set_panel_layout(std::string_view panel_id, const nlohmann::json& record) {
    settings_.set_panel_layout(std::string(panel_id), record);
}

}  // namespace game
