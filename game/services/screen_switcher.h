// Changes the screen: to a packaged scene by path, to a screen class, or to a screen of
// the game's table of named screens (the return screens). A change waits for the end of
// the frame; a refused one changes nothing, logs one warning and says why.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_type_registry.h"
#include "game/services/screen_names.h"

namespace engine {
class Content;
}

namespace game {

class SettingsManager;

enum class ScreenRefusal {
    None,
    // No packaged scene at the path (or a path that may not be used).
    UnknownPath,
    // The file is not a scene the loader can read.
    UnreadableScene,
    // The scene's root names a node type nobody registered.
    UnregisteredRoot,
    // A name that is not in the table of named screens.
    UnknownScreen,
    // The screen to change to was missing.
    NoScreen,
    // Another change already waits for the end of the frame.
    ChangePending,
    // The switcher is not in a tree.
    OutsideTree,
};

// The answer to a change request.
struct ScreenChange {
    ScreenRefusal refusal = ScreenRefusal::None;
    // What was refused and why, as logged; empty when accepted.
    std::string detail;
    bool accepted() const { return refusal == ScreenRefusal::None; }
};

class ScreenSwitcher : public engine::Node {
public:
    using ScreenMaker = std::function<std::unique_ptr<engine::Node>()>;

    // The title screen's name, the return screen until a screen stores another.
    static constexpr std::string_view MAIN_MENU = screen_names::MAIN_MENU;
    // Where a stored return name that names no screen leads instead.
    static constexpr std::string_view FALLBACK_SCREEN = MAIN_MENU;

    // Starts with an empty registry and table, which the game fills (game/app/scene_types.h).
    // Scenes come from content; the return screen from settings' return_scene_path.
    ScreenSwitcher(engine::Content& content, const SettingsManager& settings);

    // The node types scene files may name; what a later type registers goes here.
    engine::SceneTypeRegistry& scene_types() { return types_; }
    const engine::SceneLoader& loader() const { return loader_; }

    // Opens the packaged scene at path ("scenes/levels/stage_3"). The scene is read now, so
    // a missing or broken one is refused at once; it becomes the screen at the end of the frame.
    ScreenChange change_to_scene(std::string_view path);
    // Opens a screen of class T, made now from args.
    template <class T, class... A>
    ScreenChange change_to(A&&... args) {
        if (auto busy = refuse_if_busy("a new screen")) return *busy;
        return change_to_node(std::make_unique<T>(std::forward<A>(args)...));
    }
    // Opens a screen made by the caller.
    ScreenChange change_to_node(std::unique_ptr<engine::Node> screen);

    // Names a screen made by a maker or read from a packaged scene; a name given again is replaced.
    void add_screen(std::string name, ScreenMaker make);
    void add_scene_screen(std::string name, std::string scene_path);
    bool has_screen(std::string_view name) const;
    // Opens a named screen; an unknown name is refused.
    ScreenChange change_to_screen(std::string_view name);
    // Opens the screen a stored return name names; a name that names no screen leads to
    // FALLBACK_SCREEN instead, with a warning.
    ScreenChange return_to(std::string_view stored_name);
    // Goes back to the return screen stored in SettingsManager.return_scene_path.
    ScreenChange go_back();

    // Whether a change (by anyone) waits for the end of the frame.
    bool change_pending() const;

protected:
    void on_enter_tree() override;

private:
    struct NamedScreen {
        std::string scene_path;
        ScreenMaker make;
    };

    std::optional<ScreenChange> refuse_if_busy(std::string_view what) const;
    ScreenChange refuse(ScreenRefusal refusal, std::string_view what, std::string_view why) const;
    ScreenChange accept(std::unique_ptr<engine::Node> screen);

    engine::Content& content_;
    const SettingsManager& settings_;
    engine::SceneTypeRegistry types_;
    engine::SceneLoader loader_{types_};
    std::map<std::string, NamedScreen, std::less<>> named_;
    // The screen made for the change that waits; the tree takes it at the end of the frame.
    std::unique_ptr<engine::Node> pending_;
};

}  // namespace game
