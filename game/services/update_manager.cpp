/*
 * Runs the update as a chain of states driven by two HTTP clients. check fetches the manifest,
 * on_manifest decides whether a patch fits this build, download fetches it, and on_download
 * verifies it, moves it into place and writes the record, which ends in READY. restart works from
 * that state, while remove_update drops whatever is in flight and returns to IDLE. process has to
 * run regularly, because it polls both clients and updates the progress. State changes go through
 * set_state, so listeners of changed hear of them.
 */
#include "game/services/update_manager.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/io/json_store.h"
#include "engine/io/sha256.h"
#include "game/services/patch_loader.h"

namespace game {

namespace {

// A manifest's `current` may be written as a number.
std::string version_text(const nlohmann::json& v) {
    // The number 1.2 becomes "1.2". Other types give an empty string, which on_manifest treats as
    // nothing on offer.
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number()) return v.dump();
    return {};
}

// A member of the wrong type counts as missing, so a malformed manifest leads to the fallback
// instead of an exception from get.
std::string text_member(const nlohmann::json& obj, const char* key, std::string fallback = {}) {
    auto it = obj.find(key);
    return it != obj.end() && it->is_string() ? it->get<std::string>() : fallback;
}

bool is_web_url(std::string_view url) { return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0; }

}  // namespace

UpdateManager::UpdateManager(const BuildDetails& build, engine::OsServices& os, PatchLoader& loader,
                             engine::UserDir user_dir)
    : engine::Node("UpdateManager"),
      build_(build),
      os_(os),
      loader_(loader),
      user_dir_(std::move(user_dir)),
      enabled_(build.updates_enabled(os.features())) {
    // The banner's progress moves on while the game is paused too.
    set_process_mode(engine::ProcessMode::Always);
    // With updates off, both clients stay null and the state stays IDLE; the methods that use a
    // client test for this first.
    if (!enabled_) return;
    manifest_http_ = std::make_unique<engine::HttpClient>();
    pack_http_ = std::make_unique<engine::HttpClient>();
    if (!build_.update_ca_bundle.empty()) {
        manifest_http_->set_ca_bundle(build_.update_ca_bundle);
        pack_http_->set_ca_bundle(build_.update_ca_bundle);
    }
}

UpdateManager::~UpdateManager() = default;

std::string UpdateManager::in_dir(std::string_view name) const { return fmt::format("{}/{}", PatchLoader::DIR, name); }

// The name is worked out anew at each use, so offered_version_ must not change between the start
// of a download and its completion, or on_download would look for another file.
std::string UpdateManager::pack_name() const {
    return patch_pack_name(loader_ ? loader_->base_version() : std::string{}, offered_version_);
}

// The state is stored before the signal goes out, so a listener reading state() sees the new
// value.
void UpdateManager::set_state(State s) {
    state_ = s;
    changed.emit();
}

// FAILED is not a dead end: check accepts it as a starting state, so the player can try again.
void UpdateManager::fail(std::string_view why) {
    spdlog::warn("UpdateManager: {}", why);
    set_state(State::FAILED);
}

void UpdateManager::check() {
    if (!enabled_ || state_ == State::CHECKING || state_ == State::DOWNLOADING || state_ == State::READY) return;
    set_state(State::CHECKING);
    const auto now = static_cast<long long>(std::floor(os_.unix_time_sec()));
    // The time in whole seconds makes the address differ between checks, so a cache on the way
    // does not answer with an old manifest.
    auto req =
        engine::HttpRequest::get(fmt::format("{}?t={}", build_.update_manifest_url, now), {}, MANIFEST_TIMEOUT_SEC);
    req.https_only = true;  // the manifest's digests vouch for every pack
    req.max_body_bytes = MANIFEST_MAX_BYTES;
    manifest_request_ = manifest_http_->request(std::move(req), [this](const engine::HttpResponse& r) {
        manifest_request_ = 0;
        on_manifest(r);
    });
    // An id of 0 means no request is running. Left in CHECKING, the manager would ignore all later
    // calls to check.
    if (manifest_request_ == 0) fail("the update check could not be started");
}

// Ends in one of four ways: UP_TO_DATE when there is nothing newer, FULL_REINSTALL when a newer
// version exists but no patch fits or the schema is too new, FAILED when the manifest is unusable,
// or AVAILABLE followed at once by the download.
void UpdateManager::on_manifest(const engine::HttpResponse& r) {
    if (r.result == engine::HttpResult::TooLarge)
        return fail(fmt::format("the update check failed — the manifest is larger than {} bytes", MANIFEST_MAX_BYTES));
    if (r.result != engine::HttpResult::Success || r.status != 200)
        return fail(fmt::format("the update check failed (status {})", r.status));
    const auto manifest = r.json();
    if (!manifest || !manifest->is_object()) return fail("the update manifest could not be read");

    // A missing or non-numeric schema is read as the known one; a schema of 2 ends here before any
    // other field is interpreted.
    const auto schema = manifest->find("schema");
    if (schema != manifest->end() && schema->is_number() && schema->get<double>() > 1.0)
        return set_state(State::FULL_REINSTALL);

    const auto current_it = manifest->find("current");
    const std::string current = current_it == manifest->end() ? std::string{} : version_text(*current_it);
    if (current.empty()) return set_state(State::UP_TO_DATE);
    // The version names the pack's file: nothing but dotted whole numbers gets that far.
    if (!is_dotted_version(current)) return fail("the update manifest names no valid version");
    // The effective version decides whether the offer is new, while the base version below picks
    // the patch. With base 1.0 and effective 1.2, an offer of 1.3 is newer than 1.2, and its patch
    // is looked up under "1.0".
    if (!loader_ || compare_versions(current, loader_->effective_version()) <= 0) return set_state(State::UP_TO_DATE);
    offered_version_ = current;

    // Every patch leads from the installed build itself, never from a mounted pack.
    const std::string& base = loader_->base_version();
    const auto patches = manifest->find("patches");
    if (!is_dotted_version(base) || patches == manifest->end() || !patches->is_object())
        return set_state(State::FULL_REINSTALL);
    const auto found = patches->find(base);
    if (found == patches->end() || !found->is_object()) return set_state(State::FULL_REINSTALL);
    const nlohmann::json& entry = *found;

    // An entry without an engine version fits any engine, and one without a target is taken to
    // lead to the current version. A stated value has to match exactly.
    const std::string engine_version = text_member(entry, "engine");
    if (!engine_version.empty() && engine_version != os_.engine_version()) return set_state(State::FULL_REINSTALL);
    if (text_member(entry, "target", current) != current) return set_state(State::FULL_REINSTALL);

    PatchEntry chosen{text_member(entry, "url"), text_member(entry, "sha256")};
    if (!is_web_url(chosen.url)) return fail("the update manifest names no web address for the pack");
    entry_ = std::move(chosen);
    offered_bytes_ = 0;
    // Zero stands for an unknown size. The cap of 9.0e18 keeps the conversion inside the 64-bit
    // range, as converting a larger double would be undefined; download then refuses such a size.
    if (const auto size = entry.find("size"); size != entry.end() && size->is_number() && size->get<double>() > 0)
        offered_bytes_ = static_cast<std::int64_t>(std::min(size->get<double>(), 9.0e18));
    set_state(State::AVAILABLE);
    // download tests the state again, so it does nothing if a listener of changed has already
    // started the download or removed the update.
    download();
}

// A stated size of 1,000,000 bytes allows 1,065,536; without a size the limit is 1 GiB.
// on_download calls this again to quote the limits in its messages.
engine::DownloadLimits UpdateManager::download_limits() const {
    engine::DownloadLimits limits;
    limits.max_bytes = offered_bytes_ > 0 ? offered_bytes_ + PACK_SIZE_MARGIN_BYTES : PACK_MAX_BYTES;
    limits.timeout_sec = timeouts_.overall_sec;
    limits.min_bytes_per_sec = timeouts_.min_bytes_per_sec;
    limits.slow_sec = timeouts_.slow_sec;
    return limits;
}

// Refuses a size that is too large before anything is fetched, and creates the patch folder first,
// because the client writes straight into it.
void UpdateManager::download() {
    if (state_ != State::AVAILABLE || !pack_http_) return;
    if (offered_bytes_ > PACK_MAX_BYTES)
        return fail(
            fmt::format("the update is {} bytes, more than the {} a patch may be", offered_bytes_, PACK_MAX_BYTES));
    user_dir_.make_dir(PatchLoader::DIR);
    progress_ = 0.0;
    set_state(State::DOWNLOADING);
    // The client writes "<name>.part" and keeps it only when the answer is complete; the
    // digest is checked before it takes the pack's own name.
    const auto part = user_dir_.absolute(in_dir(pack_name() + ".part"));
    if (part)
        download_request_ = pack_http_->download(
            entry_.url, *part, {},
            [this](const engine::HttpResponse& r) {
                download_request_ = 0;
                on_download(r);
            },
            download_limits());
    // Covers both a path that could not be resolved and a request that did not start. Staying in
    // DOWNLOADING would block later checks.
    if (!part || download_request_ == 0) fail("the update download could not be started");
}

void UpdateManager::on_download(const engine::HttpResponse& r) {
    const std::string part = in_dir(pack_name() + ".part");
    const std::string pack = in_dir(pack_name());
    // Success of the transfer is not enough: a complete error page with status 404 must not pass
    // for a pack, so the status and the file are tested too.
    if (r.result != engine::HttpResult::Success || r.status != 200 || !user_dir_.exists(part)) {
        user_dir_.remove(part);
        const engine::DownloadLimits limits = download_limits();
        switch (r.result) {
            case engine::HttpResult::TooLarge:
                return fail(fmt::format("the update download was stopped — the pack is larger than {} bytes",
                                        limits.max_bytes));
            case engine::HttpResult::TooSlow:
                return fail(fmt::format("the update download stalled — under {} bytes a second for {} s",
                                        limits.min_bytes_per_sec, limits.slow_sec));
            case engine::HttpResult::Timeout:
                return fail(fmt::format("the update download took longer than {} s", limits.timeout_sec));
            default:
                return fail(fmt::format("the update download failed (status {})", r.status));
        }
    }
    // The digest is taken from the file on disk, so it covers what was actually written. A missing
    // path, an unreadable file and a manifest entry without a digest are all refused.
    const auto path = user_dir_.absolute(part);
    const auto digest = path ? engine::sha256_file(*path) : std::nullopt;
    if (!digest || entry_.sha256.empty() || *digest != entry_.sha256) {
        user_dir_.remove(part);
        return fail("the downloaded update is damaged");
    }
    if (!user_dir_.rename(part, pack)) {
        user_dir_.remove(part);
        return fail("the downloaded update could not be kept");
    }
    // The record comes last because the next start mounts from it: written earlier, it could name
    // a pack that is not yet in place.
    nlohmann::ordered_json record;
    record["base_version"] = loader_ ? loader_->base_version() : std::string{};
    record["version"] = offered_version_;
    record["file"] = pack_name();
    record["sha256"] = *digest;
    if (!user_dir_.write_atomic(in_dir(PatchLoader::RECORD), record.dump(1))) {
        // Without its record the pack would only take up room.
        user_dir_.remove(pack);
        return fail("the update record could not be written");
    }
    set_state(State::READY);
}

// The game's own arguments follow a "--" separator, so "--windowed" is passed on as "--",
// "--windowed". The restart has to be requested before the tree is told to quit.
void UpdateManager::restart() {
    if (state_ != State::READY || !tree()) return;
    std::vector<std::string> args{"--"};
    const auto& game_args = os_.command_line().game_args;
    args.insert(args.end(), game_args.begin(), game_args.end());
    os_.request_restart(std::move(args));
    tree()->quit(0);
}

bool UpdateManager::open_download_page() const {
    if (build_.download_page_url.empty()) return false;
    return os_.open_url(build_.download_page_url);
}

// May be called in any state. The file names depend on offered_version_, so the partial files are
// deleted before it is cleared. The state returns to IDLE even if something could not be deleted;
// the return value alone reports that.
bool UpdateManager::remove_update() {
    // A download still in flight is dropped first, so its completion can never record
    // a pack after the player removed it.
    if (download_request_ != 0 && pack_http_) pack_http_->cancel(download_request_);
    if (manifest_request_ != 0 && manifest_http_) manifest_http_->cancel(manifest_request_);
    download_request_ = 0;
    manifest_request_ = 0;
    if (!offered_version_.empty()) {
        user_dir_.remove(in_dir(pack_name() + ".part"));
        // download hands the client a name already ending in ".part", and the client adds its own
        // ".part" while writing.
        user_dir_.remove(in_dir(pack_name() + ".part.part"));
    }
    // Every entry goes, folders too where they are empty; whatever is left (a pack the
    // system holds on to, a folder in the way) means the next start may still find it.
    bool removed = true;
    if (user_dir_.exists(PatchLoader::DIR)) {
        const auto folder = user_dir_.absolute(PatchLoader::DIR);
        if (folder) {
            for (const auto& name : user_dir_.list(PatchLoader::DIR)) {
                // The error code overload does not throw, so one stubborn entry does not stop the
                // others from being deleted. Success is judged by listing the folder afterwards.
                std::error_code ec;
                std::filesystem::remove(*folder / name, ec);
            }
        }
        removed = folder && user_dir_.list(PatchLoader::DIR).empty();
        if (!removed) spdlog::warn("UpdateManager: the patch folder could not be emptied");
    }
    offered_version_.clear();
    offered_bytes_ = 0;
    entry_ = {};
    progress_ = 0.0;
    set_state(State::IDLE);
    return removed;
}

void UpdateManager::process(double /*dt_sec*/) {
    // Polling comes first, since an answer handled there may finish the download and set its id to
    // 0, which the next test then sees.
    if (manifest_http_) manifest_http_->poll();
    if (pack_http_) pack_http_->poll();
    if (state_ != State::DOWNLOADING || download_request_ == 0) return;
    const auto p = pack_http_->progress(download_request_);
    if (!p) return;
    // The size reported with the transfer is preferred, then the manifest's. With neither, no
    // share can be given and the progress stays where it was.
    const double total = p->total_bytes > 0 ? static_cast<double>(p->total_bytes) : static_cast<double>(offered_bytes_);
    if (total <= 0.0) return;
    const double share = std::clamp(static_cast<double>(p->received_bytes) / total, 0.0, 1.0);
    // Small steps are held back to spare listeners, so the progress may stop just short of 1.0, at
    // 0.995 for instance. Completion has to be read from the READY state.
    if (std::abs(share - progress_) > 0.01) {
        progress_ = share;
        changed.emit();
    }
}

}  // namespace game
