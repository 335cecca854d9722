/*
 * Maps relative names to paths below one root folder and does the file work there. Names pass one
 * of two gates: absolute() follows links throughout and serves reading, listing and making
 * folders, while entry() leaves the last component unfollowed and serves writing, renaming and
 * removing, which act on the directory entry itself. Writes go to a temporary file beside the
 * target, are flushed, and are then renamed over it, so a reader sees the old or the new content.
 * The temporary-name counter, the record of cleaned targets, the links already warned about and
 * the failed writes are shared by the whole process.
 */
#include "engine/io/user_dir.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Atomic, so threads writing the same file at once still get different temporary names.
std::atomic<unsigned> temp_counter{0};

// Temporary files of writes cut short by a crash ("<name>.tmp<pid>_<n>") are removed the first
// time this process writes that file again, once their process is gone.
void remove_stale_temps(const fs::path& target) {
    static std::mutex mutex;
    static std::set<std::string> cleaned;
    {
        std::lock_guard lock(mutex);
        // The target is marked before the scan and the lock is released first, so the folder is
        // read at most once per target and other writers don't wait for it.
        if (!cleaned.insert(target.string()).second) return;
    }
    const std::string prefix = target.filename().string() + ".tmp";
    std::error_code ec;
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        // For target "save.dat" and the entry "save.dat.tmp4123_7", rest is "4123_7", the
        // underscore is at 4 and the process id is 4123.
        const std::string rest = name.substr(prefix.size());
        const auto underscore = rest.find('_');
        if (underscore == std::string::npos || underscore == 0) continue;
        const std::string pid_text = rest.substr(0, underscore);
        // At most nine digits keeps the number within a 32-bit pid_t; anything that is not purely
        // digits is not one of these names and is left alone.
        if (pid_text.find_first_not_of("0123456789") != std::string::npos || pid_text.size() > 9) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(pid_text));
        // Signal 0 sends nothing and only asks whether the process exists; EPERM means it exists
        // but belongs to another user. Files of this process are kept too, because another thread
        // may be writing one now.
        if (pid == ::getpid() || (::kill(pid, 0) == 0 || errno == EPERM)) continue;
        std::error_code rm;
        fs::remove(it->path(), rm);
    }
}

// Whether p, with every link followed, lies inside real_root (itself resolved).
bool resolves_inside(const fs::path& real_root, const fs::path& p) {
    std::error_code ec;
    // weakly_canonical resolves the part that exists and tidies the rest, so a link to a target
    // not yet created can be judged as well.
    const fs::path real = fs::weakly_canonical(p, ec);
    if (ec) return false;
    const fs::path rel = real.lexically_relative(real_root);
    // With the root /u, /u/saves gives "saves" and is inside, while /u2 gives "../u2" and is
    // outside, which a plain comparison of text prefixes would get wrong.
    return !rel.empty() && *rel.begin() != "..";
}

// Each link leading out is named once a run, however often it is met.
void warn_link_once(const fs::path& link) {
    static std::mutex mutex;
    static std::set<std::string> warned;
    {
        std::lock_guard lock(mutex);
        if (!warned.insert(link.string()).second) return;
    }
    spdlog::warn("UserDir: {} is a link out of the user folder; it is not followed", link.string());
}

// A new file at the temporary name, made here: never an existing file, never through a link.
int create_temp(const fs::path& target, fs::path& tmp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmp = target;
        // Appended to the full target path, so the temporary file lands in the target's own
        // folder, as the final rename needs: rename() can't cross file systems.
        tmp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(temp_counter++);
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST && ::unlink(tmp.c_str()) == 0)
            // Something planted at a name only this process hands out (the counter never
            // repeats): the entry itself goes, never what a link in its place points at.
            fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a name that is already taken is worth another number. Any other error returns at
        // once with errno intact for the caller to log.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Each file's failed writes: the first is logged, then one line a minute (a full or read-only
// disk fails every save of a battle), until a write of it gets through again.
class FailedWrites {
public:
    static FailedWrites& instance() {
        static FailedWrites writes;
        return writes;
    }
    void warn(const fs::path& target, int error) {
        log::Repeating* repeats = nullptr;
        {
            std::lock_guard lock(mutex_);
            auto& slot = failing_[target.string()];
            if (!slot) slot = std::make_unique<log::Repeating>();
            repeats = slot.get();
        }
        std::size_t held = 0;
        if (!repeats->due(held)) return;
        spdlog::warn(
            "UserDir: could not write {} — {}{}", target.string(), std::strerror(error),
            held > 0 ? fmt::format(" ({} more failed writes of it since the last line)", held) : std::string());
    }
    // Forgetting the file makes its next failure count as a first one, logged straight away.
    void succeeded(const fs::path& target) {
        std::lock_guard lock(mutex_);
        if (!failing_.empty()) failing_.erase(target.string());
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::unique_ptr<log::Repeating>> failing_;
};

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

// The first variable that is set and not empty wins. The override is used exactly as given, while
// the others get the folder name appended: XDG_DATA_HOME=/data gives /data/<folder_name>. With
// none of them set, the folder goes under the system's temporary directory.
UserDir UserDir::from_environment(const UserDirPlace& place) {
    if (!place.override_env.empty())
        if (const char* over = std::getenv(place.override_env.c_str()); over && *over) return UserDir(fs::path(over));
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return UserDir(fs::path(xdg) / place.folder_name);
    if (const char* home = std::getenv("HOME"); home && *home)
        return UserDir(fs::path(home) / ".local" / "share" / place.folder_name);
    return UserDir(fs::temp_directory_path() / place.folder_name);
}

namespace {
// The name as a path below the root; nullopt when it is absolute or climbs out by "..".
std::optional<fs::path> plain_relative(std::string_view rel) {
    fs::path p(rel);
    if (p.is_absolute() || p.has_root_name()) return std::nullopt;
    // Any ".." is refused, even in "a/../b", which would stay inside: if "a" is a link, the system
    // resolves ".." from the link's target, not from the name.
    for (const auto& part : p)
        if (part == "..") return std::nullopt;
    return p;
}
}  // namespace

// Walks rel one component at a time and refuses it at the first link that resolves outside the
// root. Links that stay inside are allowed. With follow_last false the last component is not
// examined, because the caller acts on that entry and not on what it points to.
bool UserDir::stays_inside(const fs::path& rel, bool follow_last) const {
    std::error_code ec;
    // The root is resolved as well, since it may itself be reached through a link; comparing
    // against the unresolved path would make everything in it look outside.
    const fs::path real_root = fs::weakly_canonical(root_, ec);
    if (ec) return false;
    fs::path at = root_;
    for (auto it = rel.begin(); it != rel.end(); ++it) {
        if (it->empty() || *it == ".") continue;
        at /= *it;
        if (!follow_last && std::next(it) == rel.end()) break;
        // symlink_status describes the link itself; plain status would follow it and hide that it
        // is one.
        const fs::file_status st = fs::symlink_status(at, ec);
        if (ec || !fs::exists(st)) break;  // nothing further down can be a link yet
        if (!fs::is_symlink(st)) continue;
        if (!resolves_inside(real_root, at)) {
            warn_link_once(at);
            return false;
        }
    }
    return true;
}

std::optional<fs::path> UserDir::absolute(std::string_view rel) const {
    const auto p = plain_relative(rel);
    if (!p || !stays_inside(*p, true)) return std::nullopt;
    // The empty name stands for the root itself, so list("") lists the top folder.
    return rel.empty() ? root_ : root_ / *p;
}

std::optional<fs::path> UserDir::entry(std::string_view rel) const {
    const auto p = plain_relative(rel);
    // The empty name is refused here, unlike in absolute().
    if (!p || rel.empty() || !stays_inside(*p, false)) return std::nullopt;
    return root_ / *p;
}

// A refused name counts as absent, the same answer as for a missing file.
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

// Replaces the file in one step or leaves the old one in place. A false return means the name was
// refused or a step up to the rename failed; both are logged, the latter at a limited rate.
bool UserDir::write_atomic(std::string_view rel, std::string_view data) const {
    auto target = entry(rel);
    if (!target) {
        spdlog::warn("UserDir: refused to write outside the user folder: {}", rel);
        return false;
    }
    std::error_code ec;
    // The error is not checked here: if the folder is missing, opening the temporary file fails
    // next and that error is reported.
    fs::create_directories(target->parent_path(), ec);
    remove_stale_temps(*target);
    fs::path tmp;
    const int fd = create_temp(*target, tmp);
    if (fd < 0) {
        FailedWrites::instance().warn(*target, errno);
        return false;
    }
    const char* p = data.data();
    std::size_t left = data.size();
    bool ok = true;
    while (left > 0) {
        // write() may take fewer bytes than asked, so the loop advances by what was accepted; a
        // call interrupted by a signal is simply repeated.
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename; otherwise a power loss could leave the new
    // name on a file with missing content.
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    // rename() swaps the entry atomically. If the target is a link, the link is replaced and the
    // file it points to stays untouched.
    if (ok && std::rename(tmp.c_str(), target->c_str()) != 0) ok = false;
    if (!ok) {
        // Saved before unlink(), which may overwrite errno.
        const int error = errno;
        ::unlink(tmp.c_str());
        FailedWrites::instance().warn(*target, error);
        return false;
    }
    // Flushes the folder so that the rename itself survives a power loss. The result is ignored
    // because the new content is already in place.
    sync_dir(target->parent_path());
    FailedWrites::instance().succeeded(*target);
    return true;
}

bool UserDir::rename(std::string_view from_rel, std::string_view to_rel) const {
    auto from = entry(from_rel);
    auto to = entry(to_rel);
    if (!from || !to) return false;
    return std::rename(from->c_str(), to->c_str()) == 0;
}

// The whole file passes through memory, and the target gets the same atomic replacement as any
// other write. The source may be a link inside the root; the copy is a regular file.
bool UserDir::copy(std::string_view from_rel, std::string_view to_rel) const {
    auto from = absolute(from_rel);
    if (!from) return false;
    auto data = read(from_rel);
    if (!data) return false;
    return write_atomic(to_rel, *data);
}

bool UserDir::remove(std::string_view rel) const {
    auto p = entry(rel);
    if (!p) return false;
    std::error_code ec;
    // False also when there was nothing to remove. A link is removed itself, not its target, and a
    // folder only when it is empty.
    return fs::remove(*p, ec) && !ec;
}

bool UserDir::make_dir(std::string_view rel) const {
    auto p = absolute(rel);
    if (!p) return false;
    std::error_code ec;
    fs::create_directories(*p, ec);
    // Judged by the error code, because create_directories() returns false for a folder that
    // already exists, which is a success here.
    return !ec;
}

std::vector<std::string> UserDir::list(std::string_view rel) const {
    std::vector<std::string> out;
    auto p = absolute(rel);
    if (!p) return out;
    std::error_code ec;
    for (fs::directory_iterator it(*p, ec), end; !ec && it != end; it.increment(ec))
        out.push_back(it->path().filename().string());
    // Directory order is unspecified, so sorting gives callers a stable result. A refused or
    // unreadable folder yields an empty list.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
