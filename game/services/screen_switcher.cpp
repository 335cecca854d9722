/*
 * Turns a request for a screen into one change that the scene tree carries out later, and keeps
 * the name and options of the named screen opened last and where named screens lead back. An
 * opening first passes refuse_if_busy(); then a screen is made at once, or a scene is read and
 * checked, and both paths end in accept_pending(). Name, options and way back are written when the
 * opening is accepted, not when the screen shows, so make_pending() has to put name and options
 * back when a scene fails at that last step. Refusals travel as a ScreenChange, returned or
 * written through a refusal parameter.
 */
#include "game/services/screen_switcher.h"

#include <spdlog/spdlog.h>

#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/io/content.h"
#include "engine/io/json_store.h"

namespace game {

using nlohmann::json;

namespace {

// A scene path names a JSON scene file; nothing else is taken for one.
const std::vector<std::string>& scene_extensions() {
    static const std::vector<std::string> EXTENSIONS = {".json"};
    return EXTENSIONS;
}

// The type the scene's root asks for, as the loader reads it (a root without one is a Node);
// nullopt when the document has no usable root, which the loader reports itself.
std::optional<std::string> root_type(const json& doc) {
    // The contains() test has to come before the lookup, since operator[] on a const json must not
    // be given a missing key. A document {"root": {}} passes and yields "Node".
    if (!doc.is_object() || !doc.contains("root") || !doc["root"].is_object()) return std::nullopt;
    const json& root = doc["root"];
    std::string type = "Node";
    if (root.contains("type") && !engine::take_string(root, "type", type)) return std::nullopt;
    return type;
}

}  // namespace

ScreenSwitcher::ScreenSwitcher(engine::Content& content) : engine::Node("ScreenSwitcher"), content_(content) {}

// Outside a tree this is false, so false alone does not mean that a change would be accepted.
bool ScreenSwitcher::change_pending() const { return tree() && tree()->scene_change_pending(); }

// Joins the two parts into the detail, so an unknown name "cellar" gives "screen 'cellar': no
// screen has that name". It touches no state of the switcher; callers return the result or store
// it in their refusal parameter.
ScreenChange ScreenSwitcher::refuse(ScreenRefusal refusal, std::string_view what, std::string_view why) const {
    ScreenChange change{refusal, std::string(what) + ": " + std::string(why)};
    spdlog::warn("ScreenSwitcher: refused to open {}", change.detail);
    return change;
}

// The openers ask this before they make or note anything. The tree test comes first because
// accept_pending() uses tree() without checking it.
std::optional<ScreenChange> ScreenSwitcher::refuse_if_busy(std::string_view what) const {
    if (!tree()) return refuse(ScreenRefusal::OutsideTree, what, "the switcher is not in a tree");
    // Two changes in one frame would leave the first one's screen made for nothing, or worse
    // half-used: the first asked wins and the caller hears of the refusal.
    if (change_pending()) return refuse(ScreenRefusal::ChangePending, what, "another change waits for the frame's end");
    return std::nullopt;
}

// Pending holds a unique_ptr, so the shared_ptr is what keeps the lambda copyable. The NodeRef
// covers a switcher that is gone before the change runs: the lambda then yields no screen. The
// default ScreenChange returned here carries None, which is what accepted() tests.
ScreenChange ScreenSwitcher::accept_pending(std::shared_ptr<Pending> pending) {
    tree()->change_scene([self = engine::NodeRef<ScreenSwitcher>(this),
                          pending = std::move(pending)]() -> std::unique_ptr<engine::Node> {
        if (!self) return nullptr;
        return self.get()->make_pending(*pending);
    });
    return {};
}

ScreenChange ScreenSwitcher::accept(std::unique_ptr<engine::Node> screen) {
    return accept_pending(std::make_shared<Pending>(Pending{std::move(screen), std::nullopt}));
}

ScreenChange ScreenSwitcher::accept_scene(PendingScene scene) {
    // Taken while both members still describe the screen being left; callers overwrite them only
    // after this returns. Opening a scene from "home_base" thus stores "home_base" and its options
    // as the place to go back to.
    scene.back_to = current_name_;
    scene.back_options = opened_with_;
    return accept_pending(std::make_shared<Pending>(Pending{nullptr, std::move(scene)}));
}

std::unique_ptr<engine::Node> ScreenSwitcher::make_pending(Pending& pending) {
    // A screen that was made beforehand is simply handed over; the rest applies to a scene whose
    // nodes are still to be made.
    if (!pending.scene) return std::move(pending.screen);
    PendingScene scene = std::move(*pending.scene);
    pending.scene.reset();
    engine::SceneLoadReport report;
    if (auto screen = loader_.load_json(scene.doc, scene.source, &report)) return screen;
    // It passed the checks, but its root's type would not make it: the old screen has gone
    // already, so the player is taken back to the one they came from, made afresh.
    const std::string back = scene.back_to.empty() ? std::string(FALLBACK_SCREEN) : scene.back_to;
    spdlog::warn("ScreenSwitcher: {} could not be made ({}); opening '{}' instead", scene.what,
                 report.problems.empty() ? std::string("not a scene") : report.problems.front(), back);
    ScreenChange refusal;
    auto screen = make_named(back, scene.back_options, refusal);
    if (!screen) {
        spdlog::error("ScreenSwitcher: '{}' could not be made either; the screen stays empty", back);
        return nullptr;
    }
    // Acceptance had already noted the scene's own name, or cleared it, so both members are set to
    // the screen that really shows. make_named() has restored opened_with_ by now and does not do
    // this itself.
    current_name_ = back;
    opened_with_ = std::move(scene.back_options);
    return screen;
}

ScreenChange ScreenSwitcher::change_to_node(std::unique_ptr<engine::Node> screen) {
    const std::string what = screen ? "screen '" + screen->name() + "'" : std::string("a screen");
    if (auto busy = refuse_if_busy(what)) return *busy;
    if (!screen) return refuse(ScreenRefusal::NoScreen, what, "none was made");
    // With the name cleared, go_back() looks up an empty name, and a scene that fails later has no
    // named screen to return to and uses FALLBACK_SCREEN.
    current_name_.clear();
    opened_with_ = {};
    return accept(std::move(screen));
}

std::optional<ScreenSwitcher::PendingScene> ScreenSwitcher::read_scene(std::string_view path,
                                                                       ScreenChange& refusal) const {
    const std::string what = "scene '" + std::string(path) + "'";
    const auto found = content_.resolve(path, scene_extensions());
    if (!found) {
        refusal = refuse(ScreenRefusal::UnknownPath, what, "no packaged scene there");
        return std::nullopt;
    }
    const auto text = content_.read(*found);
    if (!text) {
        refusal = refuse(ScreenRefusal::UnreadableScene, what, "the file cannot be read");
        return std::nullopt;
    }
    auto doc = engine::parse_json(*text);
    if (!doc) {
        refusal = refuse(ScreenRefusal::UnreadableScene, what, "not valid JSON");
        return std::nullopt;
    }
    // Unknown types further down load as placeholders; a root nobody can drive is no screen.
    if (const auto type = root_type(*doc); type && !types_.has_type(*type)) {
        refusal = refuse(ScreenRefusal::UnregisteredRoot, what, "its root type '" + *type + "' is not registered");
        return std::nullopt;
    }
    engine::SceneLoadReport report;
    if (!loader_.check_json(*doc, found->name, &report)) {
        refusal = refuse(ScreenRefusal::UnreadableScene, what,
                         report.problems.empty() ? std::string("not a scene") : report.problems.front());
        return std::nullopt;
    }
    // The parsed document moves along, so making the nodes later needs no second read of the file.
    // The two empty fields are the way back, which accept_scene() fills in.
    return PendingScene{std::move(*doc), found->name, what, {}, {}};
}

// Serves make_named(), and so make_ahead() and the fallback in make_pending(). open() handles
// scene names itself and defers their nodes instead.
std::unique_ptr<engine::Node> ScreenSwitcher::load_scene(std::string_view path, ScreenChange& refusal) const {
    auto scene = read_scene(path, refusal);
    if (!scene) return nullptr;
    engine::SceneLoadReport report;
    auto screen = loader_.load_json(scene->doc, scene->source, &report);
    if (!screen)
        refusal = refuse(ScreenRefusal::UnreadableScene, scene->what,
                         report.problems.empty() ? std::string("not a scene") : report.problems.front());
    return screen;
}

ScreenChange ScreenSwitcher::change_to_scene(std::string_view path) {
    if (auto busy = refuse_if_busy("scene '" + std::string(path) + "'")) return *busy;
    ScreenChange refusal;
    auto scene = read_scene(path, refusal);
    if (!scene) return refusal;
    // Must come before the two lines below: accept_scene() copies the name and options that they
    // clear.
    ScreenChange change = accept_scene(std::move(*scene));
    current_name_.clear();
    opened_with_ = {};
    return change;
}

void ScreenSwitcher::add_screen(std::string name, ScreenMaker make) {
    named_[std::move(name)] = NamedScreen{{}, std::move(make)};
}

void ScreenSwitcher::add_scene_screen(std::string name, std::string scene_path) {
    // The empty maker is what marks an entry as a scene; open() and make_named() test for it.
    // Assigning a whole NamedScreen leaves nothing of a replaced entry behind.
    named_[std::move(name)] = NamedScreen{std::move(scene_path), {}};
}

bool ScreenSwitcher::has_screen(std::string_view name) const { return named_.find(name) != named_.end(); }

std::unique_ptr<engine::Node> ScreenSwitcher::make_named(std::string_view name, const OpenOptions& options,
                                                         ScreenChange& refusal) {
    const std::string what = "screen '" + std::string(name) + "'";
    const auto it = named_.find(name);
    if (it == named_.end()) {
        refusal = refuse(ScreenRefusal::UnknownScreen, what, "no screen has that name");
        return nullptr;
    }
    if (!it->second.make) return load_scene(it->second.scene_path, refusal);
    // The maker may ask the switcher what it is opened with.
    const OpenOptions before = opened_with_;
    opened_with_ = options;
    auto screen = it->second.make();
    opened_with_ = before;
    if (!screen) refusal = refuse(ScreenRefusal::NoScreen, what, "its maker made nothing");
    return screen;
}

ScreenChange ScreenSwitcher::open_as(std::string_view name, std::unique_ptr<engine::Node> screen, OpenOptions options) {
    ScreenChange change = accept(std::move(screen));
    opened_as(name, std::move(options));
    return change;
}

void ScreenSwitcher::opened_as(std::string_view name, OpenOptions options) {
    // Only an accepted opening moves the way back.
    if (!options.return_to.empty()) set_return(name, options.return_to);
    current_name_ = std::string(name);
    opened_with_ = std::move(options);
}

ScreenChange ScreenSwitcher::open(std::string_view name, OpenOptions options) {
    if (auto busy = refuse_if_busy("screen '" + std::string(name) + "'")) return *busy;
    ScreenChange refusal;
    // A scene entry leaves here with its nodes unmade; a maker's screen is built below, while the
    // old one still exists.
    if (const auto it = named_.find(name); it != named_.end() && !it->second.make) {
        auto scene = read_scene(it->second.scene_path, refusal);
        if (!scene) return refusal;
        ScreenChange change = accept_scene(std::move(*scene));
        opened_as(name, std::move(options));
        return change;
    }
    auto screen = make_named(name, options, refusal);
    if (!screen) return refusal;
    return open_as(name, std::move(screen), std::move(options));
}

// Leaves the current name and the way back alone; open_made() notes them. A scene entry gets its
// nodes now too, so it later opens as a finished screen, without the fallback of make_pending().
ScreenSwitcher::MadeScreen ScreenSwitcher::make_ahead(std::string_view name, OpenOptions options) {
    MadeScreen made{std::string(name), nullptr, options, {}};
    made.screen = make_named(name, made.options, made.refusal);
    return made;
}

ScreenChange ScreenSwitcher::open_made(MadeScreen made) {
    if (auto busy = refuse_if_busy("screen '" + made.name + "'")) return *busy;
    if (!made.screen) {
        // The stored refusal was logged when the making failed, so it is returned without a second
        // warning. The line below covers a MadeScreen that has neither a screen nor a refusal.
        if (!made.refusal.accepted()) return made.refusal;
        return refuse(ScreenRefusal::NoScreen, "screen '" + made.name + "'", "none was made");
    }
    return open_as(made.name, std::move(made.screen), std::move(made.options));
}

std::string ScreenSwitcher::return_of(std::string_view name) const {
    const auto it = returns_.find(name);
    return it == returns_.end() ? std::string(FALLBACK_SCREEN) : it->second;
}

ScreenChange ScreenSwitcher::return_to(std::string_view stored_name) {
    if (has_screen(stored_name)) return change_to_screen(stored_name);
    spdlog::warn("ScreenSwitcher: no screen is named '{}'; going back to '{}' instead", stored_name, FALLBACK_SCREEN);
    // If FALLBACK_SCREEN is not in the table either, open() refuses it as an unknown screen, so
    // this cannot loop.
    return change_to_screen(FALLBACK_SCREEN);
}

ScreenChange ScreenSwitcher::go_back() { return go_back_from(current_name_); }

// return_of() gives a copy that lives until the opening is done, so the name stays valid while
// opened_as() rewrites current_name_, which go_back() passed in as a view.
ScreenChange ScreenSwitcher::go_back_from(std::string_view name) { return return_to(return_of(name)); }

ScreenContext ScreenSwitcher::context() {
    ScreenContext context = context_source_ ? context_source_() : ScreenContext{};
    // Set after the source has run, so the handle is this switcher whatever the source put there.
    context.screens = engine::NodeRef<ScreenSwitcher>(this);
    return context;
}

void ScreenSwitcher::set_return(std::string_view name, std::string return_to) {
    returns_[std::string(name)] = std::move(return_to);
}

}  // namespace game
