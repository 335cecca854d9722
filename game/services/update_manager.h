// Keeps a desktop build current: fetches the update host's manifest, downloads the patch
// pack for the installed build in the background, verifies its SHA-256, writes the record
// the next start mounts from, and restarts the game or removes the update on the player's word.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/io/http_client.h"
#include "engine/io/os_services.h"
#include "engine/io/user_dir.h"
#include "game/services/build_details.h"

namespace game {

class PatchLoader;

class UpdateManager : public engine::Node {
public:
    enum class State { IDLE, CHECKING, UP_TO_DATE, AVAILABLE, DOWNLOADING, READY, FULL_REINSTALL, FAILED };
    static constexpr double MANIFEST_TIMEOUT_SEC = 15.0;
    // The manifest is a few hundred bytes; anything near this is no manifest.
    static constexpr std::int64_t MANIFEST_MAX_BYTES = 256 * 1024;
    // A pack may run this far past the size its manifest gives (a rounded size, say);
    // further and the download stops. Without a size, PACK_MAX_BYTES bounds it.
    static constexpr std::int64_t PACK_SIZE_MARGIN_BYTES = 64 * 1024;
    static constexpr std::int64_t PACK_MAX_BYTES = std::int64_t{1} << 30;

    // How long a pack's download may take, and how slow it may be for how long.
    struct DownloadTimeouts {
        double overall_sec = 30.0 * 60.0;
        std::int64_t min_bytes_per_sec = 1024;
        int slow_sec = 30;
    };

    UpdateManager(const BuildDetails& build, engine::OsServices& os, PatchLoader& loader, engine::UserDir user_dir);
    ~UpdateManager() override;

    bool updates_enabled() const { return enabled_; }

    // Asks the update host what is new; ignored when updates are off and while
    // checking, downloading or ready to restart.
    void check();
    // Starts the pack's download; only in AVAILABLE (the check calls it itself).
    void download();
    // Only in READY: asks for the game to start again with its own arguments, then quits.
    void restart();
    // Stops a download or check in flight and empties the patch folder, so the next start
    // runs the installed build. False (with a warning) when something in the folder could
    // not be deleted: the update may then still be mounted at the next start.
    bool remove_update();
    // Opens the page that offers full installers in the browser; false when the build names
    // none or the system would not open it.
    bool open_download_page() const;

    State state() const { return state_; }
    const std::string& offered_version() const { return offered_version_; }
    std::int64_t offered_bytes() const { return offered_bytes_; }
    double progress() const { return progress_; }
    // Tests shorten the time-outs; the defaults suit a player's line.
    void set_download_timeouts(DownloadTimeouts t) { timeouts_ = t; }

    // On every change of state, and when the progress moves by more than a hundredth.
    engine::Signal<> changed;

    void process(double dt_sec) override;

private:
    struct PatchEntry {
        std::string url;
        std::string sha256;
    };

    void set_state(State s);
    void on_manifest(const engine::HttpResponse& r);
    void on_download(const engine::HttpResponse& r);
    void fail(std::string_view why);
    engine::DownloadLimits download_limits() const;
    std::string pack_name() const;
    std::string in_dir(std::string_view name) const;

    BuildDetails build_;
    engine::OsServices& os_;
    engine::NodeRef<PatchLoader> loader_;
    engine::UserDir user_dir_;
    bool enabled_ = false;
    std::unique_ptr<engine::HttpClient> manifest_http_;
    std::unique_ptr<engine::HttpClient> pack_http_;
    engine::HttpRequestId manifest_request_ = 0;
    engine::HttpRequestId download_request_ = 0;

    State state_ = State::IDLE;
    std::string offered_version_;
    std::int64_t offered_bytes_ = 0;
    double progress_ = 0.0;
    PatchEntry entry_;
    DownloadTimeouts timeouts_;
};

}  // namespace game
