/*
 * Opens the Steam binding library at run time and forwards each client call through a table of
 * function pointers. init() loads the table once and then starts Steam; only a successful start
 * sets running_, and the forwarding methods test that flag before touching the table, so without
 * Steam they return false, zero, an empty value or nothing. Requests such as uploads and ticket
 * requests return at once, and their results come back later: run_callbacks() has the library hand
 * its events to dispatch(), which copies them into C++ values and emits the matching signal on the
 * calling thread.
 */
#include "engine/io/steam_library_client.h"

#include <dlfcn.h>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <system_error>

#include "engine/io/steam_library_abi.h"

#ifndef GLOAMRIDE_STEAM_LIBRARY
#define GLOAMRIDE_STEAM_LIBRARY "libsteam_api.so"
#endif

namespace engine {

// Every entry point the client needs, in one table: each is looked up as
// "gloamride_steam_<name>", and a library without one of them is not used at all.
#define GLOAMRIDE_STEAM_ENTRY_POINTS(X) \
    X(init)                             \
    X(shutdown)                         \
    X(run_callbacks)                    \
    X(logged_on)                        \
    X(account_id)                       \
    X(account_name)                     \
    X(server_time)                      \
    X(overlay_enabled)                  \
    X(open_overlay_web_page)            \
    X(open_overlay_user)                \
    X(achievement)                      \
    X(set_achievement)                  \
    X(clear_achievement)                \
    X(store_stats)                      \
    X(find_leaderboard)                 \
    X(download_entries)                 \
    X(download_entries_for_users)       \
    X(upload_score)                     \
    X(persona_name)                     \
    X(request_user_information)         \
    X(request_web_api_ticket)           \
    X(cancel_auth_ticket)

// One function pointer per entry point, its type taken from the ABI header. decltype does not
// evaluate its operand, so naming the functions here creates no link-time need for the library.
// Adding a name to the list above extends both this table and the lookup in load().
struct SteamLibraryClient::Api {
#define GLOAMRIDE_STEAM_SLOT(name) decltype(&gloamride_steam_##name) name = nullptr;
    GLOAMRIDE_STEAM_ENTRY_POINTS(GLOAMRIDE_STEAM_SLOT)
#undef GLOAMRIDE_STEAM_SLOT
};

namespace {

// Copies the text at once, because the library keeps a returned text valid only until the next
// call into it. Null becomes an empty string, since building a std::string from null is undefined.
std::string text_or_empty(const char* text) { return text ? std::string(text) : std::string(); }

}  // namespace

std::string SteamLibraryClient::default_library() { return GLOAMRIDE_STEAM_LIBRARY; }

// Reads the link Linux keeps to the running executable, so the result does not depend on the
// working directory. If the link can't be read the path is empty, and load() skips empty folders.
std::filesystem::path SteamLibraryClient::program_dir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

SteamLibraryClient::SteamLibraryClient(std::string library, std::vector<std::filesystem::path> search_dirs)
    : library_(std::move(library)), search_dirs_(std::move(search_dirs)) {}

// The order matters: shutdown() is code inside the library, so it must run before dlclose() may
// unmap it. The handle is closed even when Steam never started, which also covers a library that
// was opened but lacked an entry point.
SteamLibraryClient::~SteamLibraryClient() {
    if (running_) api_->shutdown();
    if (handle_) dlclose(handle_);
}

// Returns nullopt on success, otherwise the reason as text for the log and the init() result. api_
// is set only after every lookup has succeeded, so a non-null api_ means a complete table. A name
// containing a slash skips the folder search and goes to dlopen() as given.
std::optional<std::string> SteamLibraryClient::load() {
    const std::string off = "; Steam features are off.";
    // A bare name is looked for beside the program first, then wherever the loader looks.
    if (library_.find('/') == std::string::npos) {
        for (const auto& dir : search_dirs_) {
            std::error_code ec;
            const auto path = dir / library_;
            // An empty folder must be skipped, because joining it with the name would give a bare
            // relative path and test the working directory instead.
            if (dir.empty() || !std::filesystem::is_regular_file(path, ec)) continue;
            // RTLD_NOW makes a library with unresolvable symbols fail here rather than in the
            // middle of a later call, and RTLD_LOCAL keeps its symbols from serving other
            // libraries. A file that fails to open does not end the search; the next folder is
            // tried.
            handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (handle_) break;
        }
    }
    if (!handle_) handle_ = dlopen(library_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) return fmt::format("Steam: the Steam library ({}) was not found{}", library_, off);
    auto api = std::make_unique<Api>();
#define GLOAMRIDE_STEAM_RESOLVE(name)                                                                                \
    if (void* fn = dlsym(handle_, "gloamride_steam_" #name))                                                         \
        api->name = reinterpret_cast<decltype(api->name)>(fn);                                                       \
    else                                                                                                             \
        return fmt::format("Steam: the Steam library ({}) has no entry point gloamride_steam_" #name "{}", library_, \
                           off);
    // Expands to one lookup per listed name. The first miss returns from load() and drops the
    // local table, leaving api_ null; handle_ stays set for the destructor to close.
    GLOAMRIDE_STEAM_ENTRY_POINTS(GLOAMRIDE_STEAM_RESOLVE)
#undef GLOAMRIDE_STEAM_RESOLVE
    api_ = std::move(api);
    return std::nullopt;
}

SteamClient::InitResult SteamLibraryClient::init(std::uint32_t app_id) {
    // A kept answer ends the call here, so neither a second start of a running Steam nor a second
    // load of an unusable library is attempted.
    if (answer_) return *answer_;
    // After a failed Steam start api_ is already filled, so the next attempt skips load() and goes
    // straight to the library's own init.
    if (auto why = api_ ? std::optional<std::string>() : load()) {
        spdlog::warn("{}", *why);
        answer_ = InitResult{false, *why};
        return *answer_;
    }
    char error[256] = {};
    if (api_->init(app_id, error, sizeof error) != 0) {
        // Not kept: the Steam client may be running by the next attempt.
        error[sizeof error - 1] = '\0';
        return InitResult{false, error[0] ? std::string(error) : std::string("the Steam client did not start")};
    }
    running_ = true;
    answer_ = InitResult{true, {}};
    return *answer_;
}

bool SteamLibraryClient::logged_on() const { return running_ && api_->logged_on() != 0; }
SteamId SteamLibraryClient::account_id() const { return running_ ? api_->account_id() : 0; }
std::string SteamLibraryClient::account_name() const {
    return running_ ? text_or_empty(api_->account_name()) : std::string();
}

void SteamLibraryClient::run_callbacks() {
    if (!running_) return;
    // The library takes a plain C function pointer, which a lambda without captures converts to;
    // the object itself travels as the context argument and comes back as self.
    api_->run_callbacks([](void* self, const GloamrideSteamEvent* ev) { dispatch(self, ev); }, this);
}

// Turns one C event into a signal. Texts, entries and ticket bytes are copied into owned values
// before emitting, so a handler may call back into the library without losing the data it was
// given. The void pointers keep the ABI types out of the class header.
void SteamLibraryClient::dispatch(void* self, const void* event) {
    auto& client = *static_cast<SteamLibraryClient*>(self);
    const auto& ev = *static_cast<const GloamrideSteamEvent*>(event);
    switch (ev.kind) {
        case GLOAMRIDE_STEAM_STATS_STORED:
            client.stats_stored.emit(ev.id2, ev.result);
            break;
        case GLOAMRIDE_STEAM_LEADERBOARD_FOUND:
            // A board counts as found only with both a nonzero result and a nonzero handle, so a
            // handler told "found" has a usable handle.
            client.leaderboard_found.emit(text_or_empty(ev.text), ev.id, ev.result != 0 && ev.id != 0);
            break;
        case GLOAMRIDE_STEAM_ENTRIES_DOWNLOADED: {
            std::vector<LeaderboardEntry> entries;
            // A null entries pointer gives an empty list whatever entry_count says.
            for (std::uint32_t i = 0; ev.entries && i < ev.entry_count; ++i) {
                const auto& e = ev.entries[i];
                entries.push_back({e.steam_id, e.global_rank, e.score, text_or_empty(e.name)});
            }
            client.entries_downloaded.emit(ev.id, ev.result != 0, entries);
            break;
        }
        case GLOAMRIDE_STEAM_SCORE_UPLOADED:
            client.score_uploaded.emit(ev.id, ev.result != 0, ev.score, ev.changed != 0, ev.rank);
            break;
        case GLOAMRIDE_STEAM_PERSONA_CHANGED:
            client.persona_changed.emit(ev.id, ev.result);
            break;
        case GLOAMRIDE_STEAM_WEB_API_TICKET: {
            std::vector<std::uint8_t> bytes;
            if (ev.bytes) bytes.assign(ev.bytes, ev.bytes + ev.size);
            client.web_api_ticket_received.emit(static_cast<AuthTicketHandle>(ev.id), ev.result, bytes);
            break;
        }
        case GLOAMRIDE_STEAM_MICROTXN_AUTH:
            client.microtransaction_authorized.emit(static_cast<std::uint32_t>(ev.id2), ev.id, ev.result != 0);
            break;
        default:
            break;  // a kind this build does not know
    }
}

// nullopt covers both a client that is not running and a Steam that does not know its time yet, so
// zero is never passed off as a time.
std::optional<std::int64_t> SteamLibraryClient::server_time() const {
    std::int64_t t = 0;
    if (!running_ || api_->server_time(&t) == 0) return std::nullopt;
    return t;
}

bool SteamLibraryClient::overlay_enabled() const { return running_ && api_->overlay_enabled() != 0; }
bool SteamLibraryClient::open_overlay_web_page(std::string_view url) {
    // A string_view need not end in a null byte, so it is copied into a std::string for the C
    // call; the temporary lives until the call returns. The other text arguments below are passed
    // the same way.
    return running_ && api_->open_overlay_web_page(std::string(url).c_str()) != 0;
}
bool SteamLibraryClient::open_overlay_user(SteamId user) { return running_ && api_->open_overlay_user(user) != 0; }

SteamAchievementState SteamLibraryClient::achievement(std::string_view id) const {
    if (!running_) return {};
    int achieved = 0;
    const bool known = api_->achievement(std::string(id).c_str(), &achieved) != 0;
    // The first value says whether Steam could answer at all; the second is true only if it could
    // and the achievement is unlocked. An unknown id is thus distinguishable from a locked one.
    return {known, known && achieved != 0};
}
bool SteamLibraryClient::set_achievement(std::string_view id) {
    return running_ && api_->set_achievement(std::string(id).c_str()) != 0;
}
bool SteamLibraryClient::clear_achievement(std::string_view id) {
    return running_ && api_->clear_achievement(std::string(id).c_str()) != 0;
}
bool SteamLibraryClient::store_stats() { return running_ && api_->store_stats() != 0; }

bool SteamLibraryClient::find_leaderboard(std::string_view name, bool create, LeaderboardSort sort) {
    return running_ && api_->find_leaderboard(std::string(name).c_str(), create ? 1 : 0,
                                              sort == LeaderboardSort::Descending ? 1 : 0) != 0;
}
bool SteamLibraryClient::download_entries(LeaderboardHandle board, LeaderboardRange range, int start, int end) {
    // These numbers are the range codes of the C interface: 0 global, 1 around the user, 2
    // friends. They are spelled out so that the enum's own values don't matter.
    const int kind = range == LeaderboardRange::Global ? 0 : range == LeaderboardRange::AroundUser ? 1 : 2;
    return running_ && api_->download_entries(board, kind, start, end) != 0;
}
bool SteamLibraryClient::download_entries_for_users(LeaderboardHandle board, const std::vector<SteamId>& users) {
    return running_ &&
           api_->download_entries_for_users(board, users.data(), static_cast<std::uint32_t>(users.size())) != 0;
}
bool SteamLibraryClient::upload_score(LeaderboardHandle board, std::int32_t score, bool keep_best) {
    return running_ && api_->upload_score(board, score, keep_best ? 1 : 0) != 0;
}

std::string SteamLibraryClient::persona_name(SteamId user) const {
    return running_ ? text_or_empty(api_->persona_name(user)) : std::string();
}
bool SteamLibraryClient::request_user_information(SteamId user) {
    return running_ && api_->request_user_information(user) != 0;
}

// A nonzero handle only means the request was accepted; the ticket itself arrives through
// web_api_ticket_received, carrying the handle to match it with. Zero means failure or a client
// that is not running.
AuthTicketHandle SteamLibraryClient::request_web_api_ticket(std::string_view identity) {
    return running_ ? api_->request_web_api_ticket(std::string(identity).c_str()) : 0;
}
void SteamLibraryClient::cancel_auth_ticket(AuthTicketHandle ticket) {
    if (running_) api_->cancel_auth_ticket(ticket);
}

}  // namespace engine
