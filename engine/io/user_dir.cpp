#include "engine/io/user_dir.h"

#include <fcntl.h>
#include <signal.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>

namespace engine {

namespace fs = std::filesystem;

namespace {
std::atomic<unsigned> temp_counter{0};

// Temporary files of writes cut short by a crash ("<name>.tmp<pid>_<n>") are removed the first
// time this process writes that file again, once their process is gone.
void remove_stale_temps(const fs::path& target) {
    static std::mutex mutex;
    static std::set<std::string> cleaned;
    {
        std::lock_guard lock(mutex);
        if (!cleaned.insert(target.string()).second) return;
    }
    const std::string prefix = target.filename().string() + ".tmp";
    std::error_code ec;
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string rest = name.substr(prefix.size());
        const auto underscore = rest.find('_');
        if (underscore == std::string::npos || underscore == 0) continue;
        const std::string pid_text = rest.substr(0, underscore);
        if (pid_text.find_first_not_of("0123456789") != std::string::npos || pid_text.size() > 9) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(pid_text));
        if (pid == ::getpid() || (::kill(pid, 0) == 0 || errno == EPERM)) continue;
        std::error_code rm;
        fs::remove(it->path(), rm);
    }
}

bool sync_dir(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    ::fsync(fd);
    ::close(fd);
    return true;
}
}  // namespace

UserDir::UserDir(fs::path root) : root_(std::move(root)) {
    std::error_code ec;
    fs::create_directories(root_, ec);
    if (ec) spdlog::warn("UserDir: could not create {} — {}", root_.string(), ec.message());
}

UserDir UserDir::from_environment(const UserDirPlace& place) {
    if (!place.override_env.empty())
        if (const char* over = std::getenv(place.override_env.c_str()); over && *over) return UserDir(fs::path(over));
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return UserDir(fs::path(xdg) / place.folder_name);
    if (const char* home = std::getenv("HOME"); home && *home)
        return UserDir(fs::path(home) / ".local" / "share" / place.folder_name);
    return UserDir(fs::temp_directory_path() / place.folder_name);
}

std::optional<fs::path> UserDir::absolute(std::string_view rel) const {
    const fs::path p(rel);
    if (p.is_absolute() || p.has_root_name()) return std::nullopt;
    for (const auto& part : p)
        if (part == "..") return std::nullopt;
    return rel.empty() ? root_ : root_ / p;
}

bool UserDir::exists(std::string_view rel) const {
    auto p = absolute(rel);
    std::error_code ec;
    return p && fs::exists(*p, ec);
}

std::optional<std::string> UserDir::read(std::string_view rel) const {
    auto p = absolute(rel);
    if (!p) return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(*p, ec)) return std::nullopt;  // a folder in a file's place reads as nothing
    std::ifstream in(*p, std::ios::binary);
    if (!in) return std::nullopt;
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return data;
}

bool UserDir::write_atomic(std::string_view rel, std::string_view data) const {
    auto target = absolute(rel);
    if (!target) {
        spdlog::warn("UserDir: refused to write outside the user folder: {}", rel);
        return false;
    }
    std::error_code ec;
    fs::create_directories(target->parent_path(), ec);
    remove_stale_temps(*target);
    fs::path tmp = *target;
    tmp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(temp_counter++);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        spdlog::warn("UserDir: could not write {} — {}", target->string(), std::strerror(errno));
        return false;
    }
    const char* p = data.data();
    std::size_t left = data.size();
    bool ok = true;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && std::rename(tmp.c_str(), target->c_str()) != 0) ok = false;
    if (!ok) {
        spdlog::warn("UserDir: could not write {} — {}", target->string(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    sync_dir(target->parent_path());
    return true;
}

bool UserDir::rename(std::string_view from_rel, std::string_view to_rel) const {
    auto from = absolute(from_rel);
    auto to = absolute(to_rel);
    if (!from || !to) return false;
    return std::rename(from->c_str(), to->c_str()) == 0;
}

bool UserDir::copy(std::string_view from_rel, std::string_view to_rel) const {
    auto from = absolute(from_rel);
    if (!from) return false;
    auto data = read(from_rel);
    if (!data) return false;
    return write_atomic(to_rel, *data);
}

bool UserDir::remove(std::string_view rel) const {
    auto p = absolute(rel);
    if (!p || rel.empty()) return false;
    std::error_code ec;
    return fs::remove(*p, ec) && !ec;
}

bool UserDir::make_dir(std::string_view rel) const {
    auto p = absolute(rel);
    if (!p) return false;
    std::error_code ec;
    fs::create_directories(*p, ec);
    return !ec;
}

std::vector<std::string> UserDir::list(std::string_view rel) const {
    std::vector<std::string> out;
    auto p = absolute(rel);
    if (!p) return out;
    std::error_code ec;
    for (fs::directory_iterator it(*p, ec), end; !ec && it != end; it.increment(ec))
        out.push_back(it->path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
