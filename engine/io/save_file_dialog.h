// A save-file dialog: the desktop's own (zenity or kdialog, started with an
// argument vector, never through a shell) or, where there is none, an in-game
// dialog supplied through a hook. The answer comes by signal from poll().
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/signal.h"

namespace engine {

struct SaveDialogOptions {
    std::string title;
    std::string filter_name;     // "Saved games"
    std::string filter_pattern;  // "*.json"
    std::filesystem::path start_dir;
    std::string default_name;
};

class SaveFileDialog : public Tracked {
public:
    enum class ToolKind { Zenity, KDialog };
    struct DesktopTool {
        ToolKind kind = ToolKind::Zenity;
        std::filesystem::path program;
    };
    // zenity, else kdialog, from PATH; nullopt when neither is installed.
    static std::optional<DesktopTool> find_desktop_tool();
    // The tool's arguments after its program name.
    static std::vector<std::string> arguments(ToolKind kind, const SaveDialogOptions& options);

    // The in-game dialog: shows itself and calls `done` with the chosen path or nullopt.
    using Answer = std::function<void(std::optional<std::string>)>;
    struct InGameDialog {
        std::function<void(const SaveDialogOptions&, Answer done)> show;
        std::function<void()> close;
    };

    explicit SaveFileDialog(std::optional<DesktopTool> tool = find_desktop_tool());
    ~SaveFileDialog() override;

    void set_in_game_dialog(InGameDialog dialog) { in_game_ = std::move(dialog); }

    // False when one is showing already or there is no way to show one.
    bool show(const SaveDialogOptions& options);
    bool showing() const { return child_ > 0 || in_game_showing_; }
    // Closes it without an answer.
    void close();
    // Picks up the desktop dialog's answer; call once per frame.
    void poll();

    Signal<const std::string&> file_selected;
    Signal<> cancelled;

private:
    void answer(std::optional<std::string> path);
    void reap(bool wait);
    void stop_child();

    std::optional<DesktopTool> tool_;
    InGameDialog in_game_;
    bool in_game_showing_ = false;
    std::uint64_t in_game_serial_ = 0;
    pid_t child_ = -1;
    int out_fd_ = -1;
    std::string output_;
};

}  // namespace engine
