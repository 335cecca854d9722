// What the game asks of the operating system, behind one interface that tests
// replace: browser and mail, folders, clipboard, command line, restart, device facts,
// secure randomness and clocks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/build_features.h"
#include "engine/io/command_line.h"

namespace engine {

// Fills `out` from the kernel's cryptographic generator (getrandom), going on through
// interrupted and short reads; false when it fails, the bytes then being no secret.
bool fill_secure_random(std::span<std::uint8_t> out);

class OsServices {
public:
    virtual ~OsServices() = default;

    // Opens an http, https or mailto address in the default program. Any other
    // scheme (file:, javascript:, ...) is refused with a warning; false when refused or not opened.
    bool open_url(std::string_view url);
    // Opens a mail draft; every part is percent-encoded, line breaks as CR LF.
    bool open_mail_draft(std::string_view to, std::string_view subject, std::string_view body);
    static bool is_allowed_url(std::string_view url);
    static std::string mail_draft_url(std::string_view to, std::string_view subject, std::string_view body);

    // Shows an existing folder in the system's file manager, as a file:// address handed to
    // the same launcher as web addresses. A path that is not absolute or is no folder is
    // refused with a warning; false when refused or not opened.
    bool open_folder(const std::filesystem::path& folder);
    // The file:// address of an absolute path, every byte outside the unreserved set and "/"
    // percent-encoded: "/tmp/a b" -> "file:///tmp/a%20b".
    static std::string file_url(const std::filesystem::path& absolute);

    // The user's downloads folder (see engine/io/xdg_user_dirs.h); it may not exist.
    virtual std::filesystem::path downloads_dir() const = 0;

    virtual std::string clipboard() const = 0;
    virtual bool set_clipboard(std::string_view text) = 0;

    virtual const CommandLine& command_line() const = 0;
    virtual const BuildFeatures& features() const = 0;

    // Asks for the game to be started again with these arguments once it has quit.
    void request_restart(std::vector<std::string> args) { restart_args_ = std::move(args); }
    void cancel_restart() { restart_args_.reset(); }
    const std::optional<std::vector<std::string>>& restart_request() const { return restart_args_; }

    virtual std::string os_name() const = 0;
    virtual std::string device_model() const = 0;
    virtual std::string engine_version() const = 0;

    // Bytes from a cryptographic generator; empty when it fails (never weak bytes).
    virtual std::vector<std::uint8_t> secure_random_bytes(std::size_t count) = 0;
    // Seconds since 1970 with fraction; milliseconds of a clock that never goes back.
    virtual double unix_time_sec() const = 0;
    virtual std::int64_t monotonic_msec() const = 0;

protected:
    // Hands an already checked address (web, mail or a folder's file:// one) to the system.
    virtual bool launch_url(const std::string& url) = 0;

private:
    std::optional<std::vector<std::string>> restart_args_;
};

// The real system: SDL for the browser and clipboard, the kernel for randomness.
class SystemOsServices : public OsServices {
public:
    SystemOsServices(CommandLine command_line, BuildFeatures features = BuildFeatures::from_build());

    std::string clipboard() const override;
    bool set_clipboard(std::string_view text) override;
    const CommandLine& command_line() const override { return command_line_; }
    const BuildFeatures& features() const override { return features_; }
    std::string os_name() const override;
    std::string device_model() const override;
    std::string engine_version() const override;
    std::filesystem::path downloads_dir() const override;
    std::vector<std::uint8_t> secure_random_bytes(std::size_t count) override;
    double unix_time_sec() const override;
    std::int64_t monotonic_msec() const override;

    // The name a restarted program is given as its first argument when the command line
    // carried none (the game hands its own in at start).
    void set_program_name(std::string name) { program_name_ = std::move(name); }
    // The argument vector a restart starts with: the program, then the requested
    // arguments; empty when no restart was asked for.
    std::vector<std::string> restart_command() const;
    // Replaces this process with the same program and the requested arguments, if a
    // restart was asked for; returns only when there was none or exec failed.
    bool exec_restart_if_requested() const;

protected:
    bool launch_url(const std::string& url) override;

private:
    CommandLine command_line_;
    BuildFeatures features_;
    std::string program_name_ = "/proc/self/exe";
};

}  // namespace engine
