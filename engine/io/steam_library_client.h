// The Steam client over the Steam binding library, opened with dlopen at the first init()
// and never linked: looked for beside the executable, then on the loader's path. Without
// the library, or with one that lacks an entry point, it acts as the offline client.
// Answers arrive only from run_callbacks() (the library dispatches nothing by itself).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/steam_client.h"

namespace engine {

class SteamLibraryClient : public SteamClient {
public:
    // The build's library name (the build setting GLOAMRIDE_STEAM_LIBRARY).
    static std::string default_library();
    // The folder of the running program, where the library is looked for first.
    static std::filesystem::path program_dir();

    explicit SteamLibraryClient(std::string library = default_library(),
                                std::vector<std::filesystem::path> search_dirs = {program_dir()});
    ~SteamLibraryClient() override;
    SteamLibraryClient(const SteamLibraryClient&) = delete;
    SteamLibraryClient& operator=(const SteamLibraryClient&) = delete;

    // Loads the library and starts Steam. A start that succeeded, or a library that could not
    // be loaded, answers every later call the same; a Steam that did not start is asked again.
    InitResult init(std::uint32_t app_id) override;
    bool running() const override { return running_; }
    bool logged_on() const override;
    SteamId account_id() const override;
    std::string account_name() const override;
    void run_callbacks() override;
    std::optional<std::int64_t> server_time() const override;
    bool overlay_enabled() const override;
    bool open_overlay_web_page(std::string_view url) override;
    bool open_overlay_user(SteamId user) override;
    SteamAchievementState achievement(std::string_view id) const override;
    bool set_achievement(std::string_view id) override;
    bool clear_achievement(std::string_view id) override;
    bool store_stats() override;
    bool find_leaderboard(std::string_view name, bool create, LeaderboardSort sort) override;
    bool download_entries(LeaderboardHandle board, LeaderboardRange range, int start, int end) override;
    bool download_entries_for_users(LeaderboardHandle board, const std::vector<SteamId>& users) override;
    bool upload_score(LeaderboardHandle board, std::int32_t score, bool keep_best) override;
    std::string persona_name(SteamId user) const override;
    bool request_user_information(SteamId user) override;
    AuthTicketHandle request_web_api_ticket(std::string_view identity) override;
    void cancel_auth_ticket(AuthTicketHandle ticket) override;

    struct Api;  // the library's entry points, resolved

private:
    // The library's handle and entry points, or why there are none.
    std::optional<std::string> load();
    static void dispatch(void* self, const void* event);

    std::string library_;
    std::vector<std::filesystem::path> search_dirs_;
    void* handle_ = nullptr;
    std::unique_ptr<Api> api_;
    std::optional<InitResult> answer_;
    bool running_ = false;
};

}  // namespace engine
