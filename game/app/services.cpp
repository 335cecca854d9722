#include "game/services/services.h"

#include "engine/input/input_router.h"
#include "engine/io/background_writer.h"
#include "engine/io/http_client.h"
#include "engine/io/steam_callback_pump.h"
#include "engine/io/steam_library_client.h"
#include "game/app/scene_types.h"
#include "game/data/balance.h"
#include "game/front/feedback_screen.h"
#include "game/front/settings_screen.h"
#include "game/kit/screen.h"
#include "game/kit/system_back.h"
#include "game/kit/tutorial_manager.h"
#include "game/kit/ui_settings.h"
#include "game/progression/chronicle_screens.h"
#include "game/progression/honors_screens.h"
#include "game/progression/legends_screens.h"
#include "game/services/achievement_manager.h"
#include "game/services/creature_library.h"
#include "game/services/front_platform.h"
#include "game/services/leaderboard_manager.h"
#include "game/services/level_manager.h"
#include "game/services/music_manager.h"
#include "game/services/patch_loader.h"
#include "game/services/screen_switcher.h"
#include "game/services/settings_manager.h"
#include "game/services/shop_manager.h"
#include "game/services/skill_manager.h"
#include "game/services/ui_sound_manager.h"
#include "game/services/update_manager.h"
#include "game/shop/payment_provider_factory.h"
#include "game/shop/shop_farewell_bubble.h"
#include "game/shop/steam_achievements.h"
#include "game/shop/steam_leaderboards.h"

namespace game {

// The title screen does not say so by its type or its name (either may change); it joins
// the group as it is built, and any screen that leaves the group is no longer the title.
bool is_title_screen(const engine::Node& screen) { return screen.is_in_group(TITLE_SCREEN_GROUP); }

namespace {

// Over the battle the pause menu's feedback, Bestiary, achievements and rankings entries open
// the real form, chronicle and halls.
BattleOverlayScreen battle_side_screen(std::string_view screen, const ScreenContext& context) {
    if (screen == "feedback") return overlay_screen(std::make_unique<FeedbackScreen>(context));
    if (screen == "encyclopedia") return make_chronicle_overlay(context);
    if (screen == "achievements") return make_honors_overlay(context);
    if (screen == "rankings") return make_legends_overlay(context);
    return make_stand_in_overlay(screen, context);
}

}  // namespace

Services::Services(engine::SceneTree& tree, engine::UserDir user_dir, Platform platform)
    : tree_(tree),
      user_dir_(std::move(user_dir)),
      writer_(std::make_unique<engine::BackgroundWriter>(user_dir_)),
      content_(platform.content) {
    // One Steam client for the whole run, whoever starts it; one node pumps its answers.
    steam_ = platform.steam;
    if (!steam_) {
        if (platform.os.features().steam)
            own_steam_ = std::make_unique<engine::SteamLibraryClient>();
        else
            own_steam_ = std::make_unique<engine::OfflineSteamClient>();
        steam_ = own_steam_.get();
    }
    // The payment service's client, only when the build has a service to reach.
    engine::HttpClient* http = platform.http;
    if (!http && platform.payment.has_server()) {
        own_http_ = std::make_unique<engine::HttpClient>();
        own_http_->attach(tree_);
        http = own_http_.get();
    }
    // Results of the background saves reach their stores at the start of each frame.
    writer_poll_ = tree_.process_frame.connect([w = writer_.get()](double) { w->poll(); });
    // Start-up order. PatchLoader comes first of all (a pack it mounts replaces packaged
    // content before anything else loads), then SettingsManager; ProfileManager is ready
    // before the per-profile stores, which ask it for their file names as they load.
    patches_ = start<PatchLoader>(platform.build, platform.os.features(), user_dir_, platform.content);
    // Early, so that everything after it knows whether keyboard features are on.
    display_ = start<MobileDisplay>(platform.os.features(), platform.touch_screen, std::move(platform.window_setter));
    SettingsWiring settings_wiring;
    if (platform.audio) {
        bus_sink_ = std::make_unique<MixerBusSink>(*platform.audio);
        settings_wiring.buses = bus_sink_.get();
    }
    settings_wiring.random_bytes = [&os = platform.os](std::size_t n) { return os.secure_random_bytes(n); };
    settings_wiring.features = platform.os.features();
    settings_wiring.command_line = platform.os.command_line();
    settings_wiring.has_display = platform.has_display;
    SettingsManager& settings = start<SettingsManager>(user_dir_, std::move(settings_wiring));
    // A slider drag changes the settings many times a frame: they too save at its end.
    settings.set_writer(writer_.get());
    settings_ = settings;
    ui_settings_ = std::make_unique<SettingsUi>(settings);
    profiles_ = start<ProfileManager>(user_dir_);
    levels_ = start_store<LevelManager>(ProfileManager::StoreSlot::Level);
    // The music starts with the title theme as it is created; the cues watch every node from here on.
    music_ = start<MusicManager>(content_, platform.audio);
    ui_sounds_ = start<UISoundManager>(content_, platform.audio);
    achievements_ = start_store<AchievementManager>(ProfileManager::StoreSlot::Achievements);
    // Its Steam publisher borrows the ranking link's client once that link has started Steam.
    achievements_->add_child<SteamAchievements>(*achievements_, platform.os.features().steam,
                                                platform.payment.steam_app_id);
    LeaderboardPlatform board_platform;
    board_platform.debug_build = platform.os.features().debug_build;
    board_platform.steam = platform.os.features().steam;
    board_platform.devmenu = platform.os.features().devmenu;
    board_platform.unix_time = [&os = platform.os] { return os.unix_time_sec(); };
    board_platform.secure_random = [&os = platform.os](std::span<unsigned char> out) {
        const auto bytes = os.secure_random_bytes(out.size());
        if (bytes.size() != out.size()) return false;
        std::copy(bytes.begin(), bytes.end(), out.begin());
        return true;
    };
    board_platform.open_url = [&os = platform.os](const std::string& url) { os.open_url(url); };
    board_platform.tides = &tides_;
    // The Steam edition's ranking link shares the run's one Steam client and HTTP client.
    if (platform.os.features().steam) {
        SteamLeaderboardSetup link;
        link.steam = steam_;
        link.http = http;
        link.details = platform.payment;
        link.debug_build = platform.os.features().debug_build;
        link.steam_feature = true;
        link.tides = &tides_;
        link.monotonic_msec = [&os = platform.os] { return os.monotonic_msec(); };
        board_platform.make_transport = [link](LeaderboardManager& m) {
            return std::make_unique<SteamLeaderboardTransport>(m, link);
        };
    }
    leaderboards_ = start<LeaderboardManager>(*profiles_, *levels_, user_dir_, std::move(board_platform));
    skills_ = start_store<SkillManager>(ProfileManager::StoreSlot::Skills, *levels_);
    // After settings and profiles: a resumed order is followed at once.
    start<engine::SteamCallbackPump>(*steam_);
    shop_ = start_store<ShopManager>(
        ProfileManager::StoreSlot::Shop, ShopFeatures::from(platform.os.features()), platform.payment,
        http ? payment_provider_factory(*http, platform.os, steam_) : ShopManager::ProviderFactory{});
    shop_->set_voice_source(ShopManager::content_voices(content_));
    shop_->set_voice_preparer([m = music_](engine::AudioPlayer& voice) {
        if (m) m->prepare_voice(voice);
    });
    shop_->set_voice_dresser([](engine::AudioPlayer& voice) { voice.add_child<ShopFarewellBubble>(); });
    // Milestone rewards follow the honours earned.
    shop_->set_unlocked_achievements([a = achievements_] { return a ? a->unlocked_count() : 0; });
    tutorials_ = start_store<TutorialManager>(ProfileManager::StoreSlot::Tutorial, *ui_settings_);
    tutorials_->set_tool_run(TutorialManager::tool_run(platform.os.command_line(), platform.has_display));
    tutorials_->set_content(&content_);
    updates_ = start<UpdateManager>(platform.build, platform.os, *patches_, user_dir_);
    creatures_ = start<CreatureLibrary>(content_, platform.creature_seed);
    screens_ = start<ScreenSwitcher>(content_);
    // The screens it makes are handed the services of the run as they are at the making (the
    // front end's platform starts below; the input router is the loop's, beside the services).
    screens_->set_context_source([this] { return screen_context(); });
    // The battle's widgets are built with the stores and screens of this run.
    register_game(*screens_, content_,
                  StageWidgets{.context = [switcher = screens_.get()] { return switcher->context(); },
                               .content = &content_,
                               .loader = &screens_->loader(),
                               .touch = display_->touch_device(),
                               .skills = skills_.get(),
                               .shop = shop_.get(),
                               .prepare_voice =
                                   [m = music_](engine::AudioPlayer& voice) {
                                       if (m) m->prepare_voice(voice);
                                   },
                               .play_cue =
                                   [cues = ui_sounds_](std::string_view cue) {
                                       if (cues) cues->play(cue);
                                   },
                               .os = &platform.os,
                               .steam = steam_,
                               .settings_screen =
                                   [](const ScreenContext& context) {
                                       return overlay_screen(std::make_unique<SettingsScreen>(context));
                                   },
                               .side_screen = battle_side_screen},
                  user_dir_, &tides_);
    // The browser, mail, clipboard and save dialog the front-end screens use.
    front_platform_ = start<FrontPlatform>(platform.os);
    back_router_ = start<SystemBack>(is_title_screen);

    // These stores change during battles (a kill, a wave) and only warn when a save fails:
    // they save at the frame's end on the writer's thread. The shop undoes a purchase whose
    // save failed and the tips warn as theirs fails, so those two still write at once.
    for (ProfileStore* store : {static_cast<ProfileStore*>(&*levels_), static_cast<ProfileStore*>(&*achievements_),
                                static_cast<ProfileStore*>(&*skills_)}) {
        store->set_writer(writer_.get());
        background_stores_.emplace_back(*store);
    }
}

Services::~Services() {
    // Nothing queued is lost: every change reaches the disk before its store goes.
    for (const auto& store : background_stores_)
        if (store) store->flush_save();
    if (settings_) settings_->save_on_exit();
    tree_.process_frame.disconnect(writer_poll_);
    for (auto it = started_.rbegin(); it != started_.rend(); ++it)
        if (engine::Node* node = it->get(); node && node->parent()) node->parent()->remove_child(*node);
}

ScreenContext Services::screen_context() const {
    ScreenContext c;
    c.screens = screens_;
    c.settings = settings_;
    c.profiles = profiles_;
    c.levels = levels_;
    c.achievements = achievements_;
    c.leaderboards = leaderboards_;
    c.shop = shop_;
    c.skills = skills_;
    c.music = music_;
    c.tutorials = tutorials_;
    c.patches = patches_;
    c.updates = updates_;
    c.platform = front_platform_;
    // The router is the loop's (add_input_stages), beside the services under the root.
    if (auto* router = find_service<engine::InputRouter>(tree_.root()))
        c.input = engine::NodeRef<engine::InputRouter>(*router);
    return c;
}

void Services::save_on_exit() {
    for (auto it = exit_saves_.rbegin(); it != exit_saves_.rend(); ++it) (*it)();
    writer_->flush();
}

}  // namespace game
