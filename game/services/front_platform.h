// What the front-end screens reach of the platform: the operating system's services
// (browser and mail, clipboard, device facts, the downloads folder) and the desktop's
// save-file dialog, if it has one. A service under the root; screens find it with
// find_service<FrontPlatform>() and work without it (every outside action then fails
// and says so).
#pragma once

#include <memory>
#include <optional>

#include "engine/core/node.h"
#include "engine/io/save_file_dialog.h"

namespace engine {
class Control;
class OsServices;
}  // namespace engine

namespace game {

class FrontPlatform : public engine::Node {
public:
    // desktop_dialog: the desktop's save dialog program; none makes the screens use the
    // in-game save panel.
    explicit FrontPlatform(engine::OsServices& os, std::optional<engine::SaveFileDialog::DesktopTool> desktop_dialog =
                                                       engine::SaveFileDialog::find_desktop_tool());

    engine::OsServices& os() const { return os_; }
    // Replaces the desktop's dialog program (none: the in-game panel).
    void set_desktop_dialog(std::optional<engine::SaveFileDialog::DesktopTool> tool) {
        desktop_dialog_ = std::move(tool);
    }

    // A save dialog for a screen: the desktop's, else the in-game panel placed under host.
    std::unique_ptr<engine::SaveFileDialog> make_save_dialog(engine::Control& host) const;

private:
    engine::OsServices& os_;
    std::optional<engine::SaveFileDialog::DesktopTool> desktop_dialog_;
};

// A save dialog for a screen without the platform: the in-game panel under host.
std::unique_ptr<engine::SaveFileDialog> make_save_dialog(const FrontPlatform* platform, engine::Control& host);

}  // namespace game
