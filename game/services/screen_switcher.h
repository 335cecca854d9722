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
#include "game/services/screen_context.h"
#include "game/services/screen_names.h"

namespace engine {
class Content;
}

namespace game {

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

// How a named screen is opened: where its way back leads and what it is asked to show.
// Nothing of it is saved.
struct OpenOptions {
    // The named screen the opened one's go_back() leads to; empty keeps the one it had.
    std::string return_to;
    // The achievements screen shows the catalogue only (opened from the title, no profile's honours).
    bool catalogue_only = false;
    // The title screen plays its cave intro again (the settings' replay button).
    bool replay_intro = false;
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

    // Where a stored return name that names no screen leads instead.
    static constexpr std::string_view FALLBACK_SCREEN = screen_names::MAIN_MENU;

    // Starts with an empty registry and table, which the game fills (game/app/scene_types.h).
    // Scenes come from content.
    explicit ScreenSwitcher(engine::Content& content);

    // The node types scene files may name; what a later type registers goes here.
    engine::SceneTypeRegistry& scene_types() { return types_; }
    const engine::SceneLoader& loader() const { return loader_; }

    // Opens the packaged scene at path ("scenes/levels/stage_3"). The scene is read and checked
    // now, so a missing or broken one is refused at once; its nodes are made at the end of the
    // frame, once the old screen has gone, so the two never take memory at once. Should its root
    // then fail to be made, the named screen opened before is opened again (FALLBACK_SCREEN when
    // there was none), with a warning.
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
    // Opens a named screen; an unknown name is refused. With options.return_to the screen's
    // way back leads there from now on; without, it keeps the one it had (FALLBACK_SCREEN at first).
    // A screen named for a scene is read now and made at the frame's end, as change_to_scene does.
    ScreenChange open(std::string_view name, OpenOptions options = {});
    ScreenChange change_to_screen(std::string_view name) { return open(name); }
    // A named screen made ahead, while another still shows (one that takes long to build is
    // made during the screen before it); open_made() opens it later, with its options.
    struct MadeScreen {
        std::string name;
        std::unique_ptr<engine::Node> screen;
        OpenOptions options;
        // Why nothing was made; accepted() when the screen is there.
        ScreenChange refusal;
    };
    // Makes the named screen now, refused as open() refuses an unknown name or a screen that
    // cannot be made; it waits for no change of screen.
    MadeScreen make_ahead(std::string_view name, OpenOptions options = {});
    // Opens a screen made ahead as open() opens its name; a refused making is refused again.
    ScreenChange open_made(MadeScreen made);
    // Opens the screen a stored return name names; a name that names no screen leads to
    // FALLBACK_SCREEN instead, with a warning.
    ScreenChange return_to(std::string_view stored_name);
    // Opens the way back of the named screen opened last: its return_to, else FALLBACK_SCREEN.
    ScreenChange go_back();
    // Opens the way back of the named screen, however it was shown.
    ScreenChange go_back_from(std::string_view name);
    // Where the named screen's way back leads now; set_return sets it without opening it.
    std::string return_of(std::string_view name) const;
    void set_return(std::string_view name, std::string return_to);
    // The options of the named screen opened last (none after a change that named no screen).
    const OpenOptions& opened_with() const { return opened_with_; }
    // The named screen opened last; empty after a change that named no screen.
    const std::string& current_name() const { return current_name_; }

    // Whether a change (by anyone) waits for the end of the frame.
    bool change_pending() const;

    // The services the screens it makes are handed (game::Screen): filled by the source the
    // composition root sets; without one, only the switcher itself.
    ScreenContext context();
    void set_context_source(std::function<ScreenContext()> source) { context_source_ = std::move(source); }

private:
    struct NamedScreen {
        std::string scene_path;
        ScreenMaker make;
    };

    // A scene read and checked, whose nodes wait for the end of the frame.
    struct PendingScene {
        nlohmann::json doc;
        std::string source;  // the file, as the loader names it
        std::string what;    // "scene '<path>'", as refusals name it
        // The named screen shown when it was asked for, opened again should its root fail to be made.
        std::string back_to;
        OpenOptions back_options;
    };

    std::optional<ScreenChange> refuse_if_busy(std::string_view what) const;
    ScreenChange refuse(ScreenRefusal refusal, std::string_view what, std::string_view why) const;
    // What an accepted change shows: a screen made, or a scene read whose nodes wait. The tree's
    // change owns it, so a change someone else asked for after it drops it with it.
    struct Pending {
        std::unique_ptr<engine::Node> screen;
        std::optional<PendingScene> scene;
    };

    ScreenChange accept(std::unique_ptr<engine::Node> screen);
    ScreenChange accept_scene(PendingScene scene);
    ScreenChange accept_pending(std::shared_ptr<Pending> pending);
    // Reads and checks the packaged scene at path, or says why it cannot be a screen.
    std::optional<PendingScene> read_scene(std::string_view path, ScreenChange& refusal) const;
    // Reads the packaged scene at path into a new screen now, or says why it cannot.
    std::unique_ptr<engine::Node> load_scene(std::string_view path, ScreenChange& refusal) const;
    // The screen of a change, made at the frame's end after the old one has gone.
    std::unique_ptr<engine::Node> make_pending(Pending& pending);
    // Makes the named screen by its maker or its scene, or says why it cannot.
    std::unique_ptr<engine::Node> make_named(std::string_view name, const OpenOptions& options, ScreenChange& refusal);
    // Takes the made screen as the named one: its way back and options.
    ScreenChange open_as(std::string_view name, std::unique_ptr<engine::Node> screen, OpenOptions options);
    // Notes an accepted opening of the named screen: its way back and options.
    void opened_as(std::string_view name, OpenOptions options);

    engine::Content& content_;
    engine::SceneTypeRegistry types_;
    engine::SceneLoader loader_{types_};
    std::map<std::string, NamedScreen, std::less<>> named_;
    // Each named screen's way back, as its openers set it.
    std::map<std::string, std::string, std::less<>> returns_;
    std::string current_name_;
    OpenOptions opened_with_;
    std::function<ScreenContext()> context_source_;
};

}  // namespace game
