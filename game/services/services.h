// The global services: created once, in start-up order, as nodes under the tree's root,
// where they outlive every screen change. Scenes get a Services& or use find_service<T>().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/scene_tree.h"
#include "engine/io/content.h"
#include "engine/io/os_services.h"
#include "engine/io/user_dir.h"
#include "game/data/rift_tide_calendar.h"
#include "game/services/build_details.h"
#include "game/services/find_service.h"
#include "game/services/mobile_display.h"
#include "game/services/payment_provider.h"
#include "game/services/profile_manager.h"
#include "game/services/screen_context.h"

namespace engine {
class AudioServer;
class BackgroundWriter;
class HttpClient;
class SteamClient;
}  // namespace engine

namespace game {

class AchievementManager;
class FrontPlatform;
class LeaderboardManager;
class SystemBack;
class CreatureLibrary;
class LevelManager;
class PatchLoader;
class ScreenSwitcher;
class SettingsManager;
class ShopManager;
class SkillManager;
class TutorialManager;
class UiSettings;
class UpdateManager;

// What the services take from the platform besides the user folder; it outlives them.
struct Platform {
    engine::OsServices& os;
    engine::Content& content;
    BuildDetails build = BuildDetails::from_build();
    // The mixer the volumes drive; none in tests that do not care.
    engine::AudioServer* audio = nullptr;
    // Whether the run has a real display (windowed, not headless).
    bool has_display = false;
    // Whether a touch screen is attached (known once the video system runs).
    bool touch_screen = false;
    // How the display module sets the window on a touch device; none in headless runs.
    MobileDisplay::WindowSetter window_setter;
    // The seed of the creatures' variant bags; a saved run or a test hands in its own.
    std::uint64_t creature_seed = 0x6d6f625f76617273ULL;
    // The run's one Steam client; without one the services make their own (the library
    // client in Steam builds, else the offline one). Tests hand in a FakeSteamClient.
    engine::SteamClient* steam = nullptr;
    // The HTTP client of the payment service; without one the services make their own.
    engine::HttpClient* http = nullptr;
    // The payment service settings of the build; tests name their own local service.
    PaymentDetails payment = PaymentDetails::from_build();
};

// The title screen's root joins this group; there the system back request quits the game.
inline constexpr const char* TITLE_SCREEN_GROUP = "title_screen";
bool is_title_screen(const engine::Node& screen);
class MixerBusSink;
class MusicManager;
class UISoundManager;

class Services {
public:
    // Starts every service on the given user folder (tests pass a temp folder and a platform of their own).
    Services(engine::SceneTree& tree, engine::UserDir user_dir, Platform platform);
    // Frees the services, the last started first.
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    PatchLoader& patches() const { return *patches_; }
    UpdateManager& updates() const { return *updates_; }
    ProfileManager& profiles() const { return *profiles_; }
    LevelManager& levels() const { return *levels_; }
    MusicManager& music() const { return *music_; }
    UISoundManager& ui_sounds() const { return *ui_sounds_; }
    // The packaged content every service loads from (packs, content folder, generated content).
    engine::Content& content() { return content_; }
    AchievementManager& achievements() const { return *achievements_; }
    SkillManager& skills() const { return *skills_; }
    ShopManager& shop() const { return *shop_; }
    TutorialManager& tutorials() const { return *tutorials_; }
    // Whether this is a touch device, and the window's look on one.
    MobileDisplay& display() const { return *display_; }
    // Changes the screen (by scene path, screen class or name) and holds the scene types.
    ScreenSwitcher& screens() const { return *screens_; }
    // What the battle's creatures share across battles: frame sets, looks, death effects.
    CreatureLibrary& creatures() const { return *creatures_; }
    // Routes the system back request to the visible screen's back action.
    SystemBack& back_router() const { return *back_router_; }
    // The device settings as the interface kit reads them.
    UiSettings& ui_settings() const { return *ui_settings_; }
    // The Maelstrom's tide calendar: which tide runs, for the records and the Maelstrom.
    rift_tide::Calendar& tides() { return tides_; }
    const engine::UserDir& user_dir() const { return user_dir_; }
    // The run's one Steam client, pumped every frame by the "SteamCallbacks" node.
    engine::SteamClient& steam() const { return *steam_; }

    // Writes what the services hold unsaved (every service with a save_on_exit(), the
    // last started first) and waits for the disk. The game calls it once as it quits.
    void save_on_exit();
    // The thread the stores' frame-end saves are written on.
    engine::BackgroundWriter& writer() const { return *writer_; }
    // The services as a screen is handed them (the switcher's context), as they stand now:
    // one not started yet, or gone, reads null.
    ScreenContext screen_context() const;

private:
    // Creates a service under the root and remembers it for the exit and the teardown.
    template <class T, class... A>
    T& start(A&&... args) {
        T& node = tree_.root().add_child<T>(std::forward<A>(args)...);
        started_.emplace_back(node);
        if constexpr (requires(T & t) { t.save_on_exit(); }) {
            engine::NodeRef<T> ref(node);
            exit_saves_.emplace_back([ref] {
                if (ref) ref->save_on_exit();
            });
        }
        return node;
    }
    // A per-profile store: put at its place in the reload order, then loaded for the active slot.
    template <class T, class... A>
    T& start_store(ProfileManager::StoreSlot slot, A&&... args) {
        T& store = start<T>(*profiles_, user_dir_, std::forward<A>(args)...);
        profiles_->attach_store(slot, store);
        store.load_game();
        return store;
    }

    engine::SceneTree& tree_;
    engine::UserDir user_dir_;
    // Before every service: they outlive them all.
    std::unique_ptr<engine::SteamClient> own_steam_;
    std::unique_ptr<engine::HttpClient> own_http_;
    engine::SteamClient* steam_ = nullptr;
    // Before every service, so it outlives them all.
    std::unique_ptr<engine::BackgroundWriter> writer_;
    engine::ConnectionId writer_poll_ = 0;
    std::vector<engine::NodeRef<ProfileStore>> background_stores_;
    engine::NodeRef<SettingsManager> settings_;
    std::unique_ptr<UiSettings> ui_settings_;
    engine::Content& content_;
    rift_tide::Calendar tides_;
    std::unique_ptr<MixerBusSink> bus_sink_;
    std::vector<engine::NodeRef<engine::Node>> started_;
    std::vector<std::function<void()>> exit_saves_;
    engine::NodeRef<PatchLoader> patches_;
    engine::NodeRef<UpdateManager> updates_;
    engine::NodeRef<ProfileManager> profiles_;
    engine::NodeRef<LevelManager> levels_;
    engine::NodeRef<MusicManager> music_;
    engine::NodeRef<UISoundManager> ui_sounds_;
    engine::NodeRef<AchievementManager> achievements_;
    engine::NodeRef<LeaderboardManager> leaderboards_;
    engine::NodeRef<FrontPlatform> front_platform_;
    engine::NodeRef<SkillManager> skills_;
    engine::NodeRef<ShopManager> shop_;
    engine::NodeRef<TutorialManager> tutorials_;
    engine::NodeRef<MobileDisplay> display_;
    engine::NodeRef<CreatureLibrary> creatures_;
    engine::NodeRef<ScreenSwitcher> screens_;
    engine::NodeRef<SystemBack> back_router_;
};

}  // namespace game
