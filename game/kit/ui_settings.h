// What the interface kit reads from and writes to the device settings: tips on or off,
// device tips seen, motion effects, the HUD factor and the movable panels' layouts.
// SettingsManager serves it in the game; MemoryUiSettings keeps it in memory.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/signal.h"

namespace game {

class SettingsManager;

class UiSettings {
public:
    static constexpr double PANEL_SCALE_MIN = 0.6;
    static constexpr double PANEL_SCALE_MAX = 1.4;

    virtual ~UiSettings() = default;

    // The settings screen's "Show tips".
    virtual bool show_tips() const = 0;
    virtual bool has_seen_device_tip(std::string_view id) const = 0;
    // Records the tip and saves the settings.
    virtual void mark_device_tip_seen(std::string_view id) = 0;
    // Forgets every device tip and saves the settings.
    virtual void forget_device_tips() = 0;
    virtual bool motion_effects_enabled() const = 0;
    // The HUD factor in force (1.0 where the video settings do not apply).
    virtual double effective_hud_scale() const = 0;
    // A copy of the panel's layout record; an empty object when none is kept.
    virtual nlohmann::json panel_layout(std::string_view panel_id) const = 0;
    // Replaces the panel's record; an empty record removes it.
    virtual void set_panel_layout(std::string_view panel_id, const nlohmann::json& record) = 0;

    engine::Signal<double> hud_scale_changed;
    engine::Signal<> panel_layouts_reset;
};

// The settings kept in memory: script runs, tests, and the game until the settings
// file's own service is wired in.
class MemoryUiSettings : public UiSettings {
public:
    bool show_tips() const override { return tips; }
    bool has_seen_device_tip(std::string_view id) const override { return device_tips.contains(std::string(id)); }
    void mark_device_tip_seen(std::string_view id) override { device_tips.insert(std::string(id)); }
    void forget_device_tips() override { device_tips.clear(); }
    bool motion_effects_enabled() const override { return motion; }
    double effective_hud_scale() const override { return hud_scale; }
    nlohmann::json panel_layout(std::string_view panel_id) const override;
    void set_panel_layout(std::string_view panel_id, const nlohmann::json& record) override;

    // Sets the factor and announces it.
    void set_hud_scale(double scale);
    // Forgets every layout and tells the live panels.
    void reset_panel_layouts();

    bool tips = true;
    bool motion = true;
    double hud_scale = 1.0;
    std::set<std::string> device_tips;
    std::map<std::string, nlohmann::json, std::less<>> layouts;
};

// The device settings' own service, as the interface kit sees it.
class SettingsUi : public UiSettings {
public:
    explicit SettingsUi(SettingsManager& settings);

    bool show_tips() const override;
    bool has_seen_device_tip(std::string_view id) const override;
    void mark_device_tip_seen(std::string_view id) override;
    void forget_device_tips() override;
    bool motion_effects_enabled() const override;
    double effective_hud_scale() const override;
    nlohmann::json panel_layout(std::string_view panel_id) const override;
    void set_panel_layout(std::string_view panel_id, const nlohmann::json& record) override;

private:
    SettingsManager& settings_;
};

}  // namespace game
