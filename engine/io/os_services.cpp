/*
 * Checks what the game wants opened, then hands it to SDL, and answers questions about the
 * machine, its clocks and its randomness. Web and mail addresses pass the scheme check in
 * open_url, while folders get their own check in open_folder; both paths end in the virtual
 * launch_url. A restart takes two steps: the request is stored in the base class, and
 * exec_restart_if_requested later builds the argument vector from it and replaces the process.
 */
#include "engine/io/os_services.h"

#include <SDL.h>
#include <spdlog/spdlog.h>
#include <sys/random.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <fstream>

#include "engine/io/uri.h"
#include "engine/io/xdg_user_dirs.h"

namespace engine {
namespace {

std::string lower_scheme(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos) return {};
    std::string scheme(url.substr(0, colon));
    for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

std::string trimmed(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    return s.substr(i);
}

}  // namespace

bool OsServices::is_allowed_url(std::string_view url) {
    // Control characters and spaces could smuggle a second argument to the handler.
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    const std::string scheme = lower_scheme(url);
    if (scheme == "http" || scheme == "https")
        return url.substr(scheme.size()).starts_with("://") && url.size() > scheme.size() + 3;
    return scheme == "mailto";
}

bool OsServices::open_url(std::string_view url) {
    if (!is_allowed_url(url)) {
        // The query and fragment are left out of the log. With neither present find_first_of gives
        // npos, and substr then keeps the whole address.
        spdlog::warn("OsServices: refused to open '{}' — only http, https and mailto addresses are opened",
                     url.substr(0, url.find_first_of("?#")));
        return false;
    }
    return launch_url(std::string(url));
}

std::string OsServices::file_url(const std::filesystem::path& absolute) {
    return "file://" + uri_encode(absolute.string(), "/");
}

bool OsServices::open_folder(const std::filesystem::path& folder) {
    if (!folder.is_absolute()) {
        spdlog::warn("OsServices: refused to open folder '{}' — the path is not absolute", folder.string());
        return false;
    }
    std::error_code ec;
    // The real place, links and ".." resolved, so the address names what was checked.
    const std::filesystem::path real = std::filesystem::canonical(folder, ec);
    // canonical also fails for a path that does not exist, so ec covers a missing folder and
    // is_directory an existing file.
    if (ec || !std::filesystem::is_directory(real, ec)) {
        spdlog::warn("OsServices: refused to open folder '{}' — no such folder", folder.string());
        return false;
    }
    // Goes straight to launch_url because open_url would refuse the file scheme; the checks above
    // take its place.
    return launch_url(file_url(real));
}

std::string OsServices::mail_draft_url(std::string_view to, std::string_view subject, std::string_view body) {
    // Line breaks in a mail body travel as CR LF.
    std::string crlf;
    for (std::size_t i = 0; i < body.size(); ++i) {
        // Dropping each CR and expanding each LF gives the same text for "a\nb" and "a\r\nb", with
        // no doubled CR.
        if (body[i] == '\r') continue;
        if (body[i] == '\n')
            crlf += "\r\n";
        else
            crlf.push_back(body[i]);
    }
    std::string url = "mailto:" + uri_encode(to, "@");
    // The first parameter written takes "?" and a later one "&", so a body without a subject still
    // starts the query correctly.
    std::string sep = "?";
    if (!subject.empty()) {
        url += sep + "subject=" + uri_encode(subject);
        sep = "&";
    }
    if (!crlf.empty()) url += sep + "body=" + uri_encode(crlf);
    return url;
}

bool OsServices::open_mail_draft(std::string_view to, std::string_view subject, std::string_view body) {
    return open_url(mail_draft_url(to, subject, body));
}

SystemOsServices::SystemOsServices(CommandLine command_line, BuildFeatures features)
    : command_line_(std::move(command_line)), features_(features) {}

bool SystemOsServices::launch_url(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        // The query may carry an order code or a mail's text: only the address before it is logged.
        spdlog::warn("OsServices: could not open '{}' — {}", std::string_view(url).substr(0, url.find_first_of("?#")),
                     SDL_GetError());
        return false;
    }
    return true;
}

std::string SystemOsServices::clipboard() const {
    // SDL allocates this text and the caller must release it with SDL_free, hence the copy before
    // the return.
    char* text = SDL_GetClipboardText();
    if (!text) return {};
    std::string out(text);
    SDL_free(text);
    return out;
}

bool SystemOsServices::set_clipboard(std::string_view text) {
    // The copy supplies the terminating null that SDL needs and a string_view does not promise.
    return SDL_SetClipboardText(std::string(text).c_str()) == 0;
}

std::string SystemOsServices::os_name() const {
#if defined(__linux__)
    return "Linux";
#else
    return SDL_GetPlatform();
#endif
}

// Prefers the product name the firmware reports through sysfs. When that file is absent,
// unreadable or blank, the machine's architecture, such as "x86_64", stands in for it.
std::string SystemOsServices::device_model() const {
    std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
    std::string model;
    if (in && std::getline(in, model)) {
        model = trimmed(model);
        if (!model.empty()) return model;
    }
    utsname u{};
    if (uname(&u) == 0) return u.machine;
    return "unknown";
}

std::string SystemOsServices::engine_version() const { return GLOAMRIDE_VERSION; }

std::filesystem::path SystemOsServices::downloads_dir() const { return engine::downloads_dir(); }

bool fill_secure_random(std::span<std::uint8_t> out) {
    std::size_t filled = 0;
    while (filled < out.size()) {
        // A large request comes back short when a signal arrives; an early one, as EINTR.
        const ssize_t got = ::getrandom(out.data() + filled, out.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // The next call continues behind the bytes already written: if 300 are wanted and 256
        // arrive, it asks for 44 at offset 256.
        filled += static_cast<std::size_t>(got);
    }
    return true;
}

// A count of 0 also returns an empty vector, so emptiness signals failure only when bytes were
// asked for.
std::vector<std::uint8_t> SystemOsServices::secure_random_bytes(std::size_t count) {
    std::vector<std::uint8_t> out(count);
    if (!fill_secure_random(out)) {
        spdlog::warn("OsServices: the secure random generator failed");
        return {};
    }
    return out;
}

// Follows the system's wall clock, which can be set back or forward; measure elapsed time with
// monotonic_msec instead.
double SystemOsServices::unix_time_sec() const {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

// The starting point of this clock is unspecified, so only differences between two readings mean
// anything.
std::int64_t SystemOsServices::monotonic_msec() const {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

std::vector<std::string> SystemOsServices::restart_command() const {
    const auto& args = restart_request();
    // Tests whether a request exists, not whether it has arguments: a request with an empty list
    // still gives a command of one element, the program name.
    if (!args) return {};
    std::vector<std::string> command;
    command.push_back(command_line_.program.empty() ? program_name_ : command_line_.program);
    command.insert(command.end(), args->begin(), args->end());
    return command;
}

// On success execv does not return and no destructors or exit handlers run, so whatever must be
// saved or shut down has to be finished before this call. The image started is the running
// executable itself; the first argument is only the name it sees.
bool SystemOsServices::exec_restart_if_requested() const {
    // The same program, with an argument vector: nothing goes through a shell.
    std::vector<std::string> argv_store = restart_command();
    if (argv_store.empty()) return false;
    std::vector<char*> argv;
    // These pointers refer into argv_store, which must stay alive and unchanged until execv has
    // been called.
    for (auto& a : argv_store) argv.push_back(a.data());
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    ::execv("/proc/self/exe", argv.data());
    spdlog::warn("OsServices: restart failed — the game could not start itself again");
    return false;
}

}  // namespace engine
