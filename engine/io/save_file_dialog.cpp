/*
 * Runs a save dialog as a child process whose standard output carries the chosen path, or falls
 * back to the in-game hook. show() starts one of them; for a child, poll() gathers output and
 * reap() collects the exit status and turns both into an answer, while the hook answers through
 * its callback. Both routes end in answer(), which emits exactly one of the two signals. close()
 * and the destructor stop a child through stop_child(), which yields no answer.
 */
#include "engine/io/save_file_dialog.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <spdlog/spdlog.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace engine {
namespace {

std::filesystem::path start_path(const SaveDialogOptions& o) {
    // With start_dir "saves" and default_name "a.json" this gives "./saves/a.json"; with both
    // empty it gives ".".
    std::filesystem::path p = o.start_dir;
    if (!o.default_name.empty()) p /= o.default_name;
    if (p.empty()) p = ".";
    // A relative path that starts with '-' would read as an option.
    if (p.is_relative() && *p.begin() != ".") p = std::filesystem::path(".") / p;
    return p;
}

}  // namespace

std::optional<SaveFileDialog::DesktopTool> SaveFileDialog::find_desktop_tool() {
    const char* path_env = std::getenv("PATH");
    if (!path_env) return std::nullopt;
    const std::string path_list(path_env);
    // The tool is the outer loop, so zenity in the last PATH folder still wins over kdialog in the
    // first.
    for (const auto& [kind, name] : {std::pair{ToolKind::Zenity, "zenity"}, std::pair{ToolKind::KDialog, "kdialog"}}) {
        std::size_t start = 0;
        while (start <= path_list.size()) {
            // The last entry has no colon, so end is clamped to the length: "/usr/bin:/bin" gives
            // ends 8 and 13, and start then becomes 14, which ends the loop.
            const auto end = std::min(path_list.find(':', start), path_list.size());
            const std::string dir = path_list.substr(start, end - start);
            start = end + 1;
            if (dir.empty() || dir.front() != '/') continue;  // never a tool from the current folder
            const auto candidate = std::filesystem::path(dir) / name;
            if (::access(candidate.c_str(), X_OK) == 0) return DesktopTool{kind, candidate};
        }
    }
    return std::nullopt;
}

std::vector<std::string> SaveFileDialog::arguments(ToolKind kind, const SaveDialogOptions& o) {
    const std::string start = start_path(o).string();
    if (kind == ToolKind::Zenity) {
        // Each tool has its own filter form: for "Saved games" and "*.json", zenity gets "Saved
        // games | *.json" and kdialog "Saved games (*.json)". Without a name the pattern stands in
        // for it.
        std::vector<std::string> args{"--file-selection", "--save", "--title=" + o.title, "--filename=" + start};
        if (!o.filter_pattern.empty())
            args.push_back("--file-filter=" + (o.filter_name.empty() ? o.filter_pattern : o.filter_name) + " | " +
                           o.filter_pattern);
        return args;
    }
    std::vector<std::string> args{"--title", o.title, "--getsavefilename", start};
    if (!o.filter_pattern.empty())
        args.push_back(o.filter_name.empty() ? o.filter_pattern : o.filter_name + " (" + o.filter_pattern + ")");
    return args;
}

SaveFileDialog::SaveFileDialog(std::optional<DesktopTool> tool) : tool_(std::move(tool)) {}

SaveFileDialog::~SaveFileDialog() { stop_child(); }

void SaveFileDialog::stop_child() {
    if (child_ <= 0) return;
    ::kill(child_, SIGTERM);
    // A tool that ignores the request is killed after a second, so closing never hangs.
    for (int i = 0; i < 100; ++i) {
        // Non-zero means the child was collected here or can no longer be waited for; reap(true)
        // below copes with both.
        if (::waitpid(child_, nullptr, WNOHANG) != 0) break;
        ::usleep(10000);
        if (i == 99) ::kill(child_, SIGKILL);
    }
    reap(true);
}

bool SaveFileDialog::show(const SaveDialogOptions& options) {
    if (showing()) return false;
    if (tool_) {
        int fds[2];
        // Close-on-exec keeps the pipe's own descriptors out of the tool; the copy that dup2 makes
        // on standard output stays open there.
        if (::pipe2(fds, O_CLOEXEC) == 0) {
            std::vector<std::string> store{tool_->program.string()};
            for (auto& a : arguments(tool_->kind, options)) store.push_back(std::move(a));
            std::vector<char*> argv;
            // argv points into the strings of store, so it is filled only once store is complete:
            // a later push_back could move them.
            for (auto& a : store) argv.push_back(a.data());
            argv.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
            pid_t pid = -1;
            const int err = ::posix_spawn(&pid, tool_->program.c_str(), &actions, nullptr, argv.data(), environ);
            posix_spawn_file_actions_destroy(&actions);
            ::close(fds[1]);
            if (err == 0) {
                child_ = pid;
                out_fd_ = fds[0];
                ::fcntl(out_fd_, F_SETFL, ::fcntl(out_fd_, F_GETFL) | O_NONBLOCK);
                output_.clear();
                return true;
            }
            ::close(fds[0]);
        }
        spdlog::warn("SaveFileDialog: could not start '{}'", tool_->program.string());
    }
    if (in_game_.show) {
        in_game_showing_ = true;
        // Each in-game dialog gets its own number, so a late answer from dialog 1 cannot settle
        // dialog 2.
        const auto serial = ++in_game_serial_;
        in_game_.show(options, [this, serial, life = life()](std::optional<std::string> path) {
            // An answer after close() or to an earlier dialog is ignored.
            if (!life->object || !in_game_showing_ || serial != in_game_serial_) return;
            in_game_showing_ = false;
            answer(std::move(path));
        });
        return true;
    }
    spdlog::warn("SaveFileDialog: no dialog can be shown");
    return false;
}

void SaveFileDialog::close() {
    stop_child();
    if (in_game_showing_) {
        // Cleared before the hook runs, so an answer the hook gives while closing is ignored.
        in_game_showing_ = false;
        if (in_game_.close) in_game_.close();
    }
}

void SaveFileDialog::reap(bool wait) {
    if (child_ <= 0) return;
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(child_, &status, wait ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r < 0 && wait) r = child_;  // already collected by stop_child()
    if (r == 0) return;             // still showing
    // Cleared before the answer goes out, so showing() is already false and a signal handler may
    // call show() again.
    child_ = -1;
    if (out_fd_ >= 0) {
        // The tool may have written its path after poll() last read and then exited, so the pipe
        // is drained once more before it closes.
        char buf[4096];
        ssize_t n;
        while ((n = ::read(out_fd_, buf, sizeof buf)) > 0) output_.append(buf, static_cast<std::size_t>(n));
        ::close(out_fd_);
        out_fd_ = -1;
    }
    if (wait) return;  // closed by us: no answer
    // Only a normal exit with status 0 and some output counts as a choice; a crash, another status
    // or empty output is reported as cancelled.
    const bool chosen = r > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    while (!output_.empty() && (output_.back() == '\n' || output_.back() == '\r')) output_.pop_back();
    answer(chosen && !output_.empty() ? std::optional<std::string>(output_) : std::nullopt);
}

void SaveFileDialog::poll() {
    if (child_ <= 0) return;
    // Reading each frame keeps the pipe from filling up and blocking the tool. The descriptor is
    // non-blocking, so the loop ends when nothing is waiting.
    char buf[4096];
    ssize_t n;
    while ((n = ::read(out_fd_, buf, sizeof buf)) > 0) output_.append(buf, static_cast<std::size_t>(n));
    reap(false);
}

void SaveFileDialog::answer(std::optional<std::string> path) {
    if (path)
        file_selected.emit(*path);
    else
        cancelled.emit();
}

}  // namespace engine
