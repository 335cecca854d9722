/*
 * Makes the save dialog for a screen: on the desktop's program when one is set, else with the
 * in-game panel installed under the host.
 */
#include "game/services/front_platform.h"

#include "engine/io/os_services.h"
#include "engine/ui/save_file_panel.h"

namespace game {

FrontPlatform::FrontPlatform(engine::OsServices& os, std::optional<engine::SaveFileDialog::DesktopTool> desktop_dialog)
    : engine::Node("FrontPlatform"), os_(os), desktop_dialog_(std::move(desktop_dialog)) {}

std::unique_ptr<engine::SaveFileDialog> FrontPlatform::make_save_dialog(engine::Control& host) const {
    auto dialog = std::make_unique<engine::SaveFileDialog>(desktop_dialog_);
    if (!desktop_dialog_) engine::install_save_file_panel(*dialog, host);
    return dialog;
}

// Takes the result of a service lookup as it is: a null platform still gives a working dialog,
// built without a desktop tool.
std::unique_ptr<engine::SaveFileDialog> make_save_dialog(const FrontPlatform* platform, engine::Control& host) {
    if (platform) return platform->make_save_dialog(host);
    auto dialog = std::make_unique<engine::SaveFileDialog>(std::nullopt);
    engine::install_save_file_panel(*dialog, host);
    return dialog;
}

}  // namespace game
