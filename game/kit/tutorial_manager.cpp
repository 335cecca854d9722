/*
 * Decides whether a tip may appear, puts its card on a layer under the current scene and records
 * what has been seen. tip is the one gate: tip_later only queues a request, which process hands to
 * tip when its count runs out, so the checks are made at the moment of showing. Ids with the
 * device prefix are kept by the UI settings, the others in seen, which is written out as JSON.
 * active_ refers to the latest card and is what busy, active_id and dismiss_active go by.
 */
#include "game/kit/tutorial_manager.h"

#include <spdlog/spdlog.h>

#include "engine/core/scene_tree.h"
#include "game/kit/ui_settings.h"
#include "game/services/profile_manager.h"

namespace game {

TutorialManager::TutorialManager(const ProfileManager& profiles, engine::UserDir dir, UiSettings& settings)
    : ProfileStore("TutorialManager", profiles, std::move(dir), std::string(SAVE_PATH)), settings_(settings) {
    set_process_mode(engine::ProcessMode::Always);
}

bool TutorialManager::tool_run(const engine::CommandLine& command_line, bool display_present) {
    return command_line.is_script_run() || !display_present;
}

// force_enabled overrides only the tool run; the player's choice to hide tips still holds.
bool TutorialManager::enabled() const { return (force_enabled || !tool_run_) && settings_.show_tips(); }

bool TutorialManager::has_seen(std::string_view id) const {
    // Device ids return before the wildcard is looked at, so ALL never hides them.
    if (is_device_tip(id)) return settings_.has_seen_device_tip(id);
    return seen.contains(std::string(ALL)) || seen.contains(std::string(id));
}

void TutorialManager::mark_seen(std::string_view id) {
    // Avoids a needless save. It also means that while ALL is set, no single profile ids are added
    // beside it.
    if (has_seen(id)) return;
    if (is_device_tip(id)) {
        settings_.mark_device_tip_seen(id);
        return;
    }
    seen[std::string(id)] = true;
    save();
}

void TutorialManager::reset() {
    seen.clear();
    settings_.forget_device_tips();
    // Saves the empty set so that a file exists: with progress but no file, reset_state would mark
    // every profile tip as seen again.
    save();
}

bool TutorialManager::busy() const {
    const TipCallout* card = active_.get();
    // A closing card no longer counts, so the next tip may go up while the last one is still on
    // its way out.
    return card && !card->is_queued_for_deletion() && !card->is_closing();
}

std::string TutorialManager::active_id() const { return busy() ? active_->id() : std::string(); }

TipCallout* TutorialManager::tip(const std::string& id, TipTarget target, const std::string& text, TipOptions options) {
    if (!enabled() || has_seen(id) || busy()) return nullptr;
    engine::Node* screen = tree() ? tree()->current_scene() : nullptr;
    if (!screen || !screen->is_inside_tree() || target.lost()) return nullptr;

    // Read now because options is moved into the card below.
    const bool mark = options.mark;
    auto layer = std::make_unique<engine::CanvasLayer>(options.layer, "TipLayer");
    layer->set_process_mode(engine::ProcessMode::Always);
    auto card = std::make_unique<TipCallout>();
    card->setup(id, std::move(target), text, std::move(options), &settings_, content_);
    // Taken before the card is moved into the layer; only the pointer changes hands, so the
    // reference stays good.
    TipCallout& shown = *card;
    engine::NodeRef<engine::CanvasLayer> layer_ref(*layer);
    // Listeners hear of the dismissal before the layer is queued for deletion, and the card goes
    // with the layer as its child. The reference is tested because the layer may already have gone
    // with its screen.
    shown.dismissed.connect(
        [this, layer_ref](const std::string& tip_id, const std::string& reason) {
            tip_dismissed.emit(tip_id, reason);
            if (layer_ref) layer_ref->queue_free();
        },
        this);
    layer->add_child_node(std::move(card));
    // On the screen, so that a change of screen takes the tip with it.
    screen->add_child_node(std::move(layer));

    active_ = shown;
    // A tip that was shown never comes back, even if the game ends while it is up.
    if (mark) mark_seen(id);
    // Emitted last, so a handler finds active_ set and, where mark is on, the tip already
    // recorded.
    tip_shown.emit(id);
    return &shown;
}

void TutorialManager::tip_later(const std::string& id, TipTarget target, const std::string& text, TipOptions options) {
    later_.push_back({2, id, std::move(target), text, std::move(options)});
}

bool TutorialManager::dismiss_active(const std::string& reason) {
    if (!busy()) return false;
    active_->dismiss(reason);
    return true;
}

// Due requests are moved out before any is shown, because a tip_shown handler may call tip_later
// and so change later_ during the walk. A count of 2 becomes 1 on the first call and 0 on the
// second, when the tip is tried. A refused request is dropped, not retried: of two due together,
// the second finds the first card busy.
void TutorialManager::process(double) {
    if (later_.empty()) return;
    std::vector<Later> due;
    for (auto it = later_.begin(); it != later_.end();) {
        if (--it->frames_left <= 0) {
            due.push_back(std::move(*it));
            it = later_.erase(it);
        } else {
            ++it;
        }
    }
    for (Later& l : due) tip(l.id, std::move(l.target), l.text, std::move(l.options));
}

void TutorialManager::reset_state() {
    seen.clear();
    // Players who began before the tips existed have progress but no tutorial file:
    // they count as having seen every profile tip.
    const int slot = profiles().active_profile();
    // Both tests are needed: a player without progress is new and should get the tips, while an
    // existing file already says what was seen.
    if (!user_dir().exists(file_path()) && profiles().has_progress(slot)) {
        seen[std::string(ALL)] = true;
        save();
    }
}

// Adds to seen without clearing it. A missing or malformed "seen" adds nothing, and entries other
// than true are skipped.
void TutorialManager::read_state(const nlohmann::json& file) {
    const auto it = file.find("seen");
    if (it == file.end() || !it->is_object()) return;
    for (const auto& [key, value] : it->items())
        if (value.is_boolean() && value.get<bool>()) seen[key] = true;
}

// An empty set still gives an object with an empty "seen", and false entries are left out,
// matching what read_state accepts.
std::string TutorialManager::write_state() const {
    nlohmann::json out = nlohmann::json::object();
    out["seen"] = nlohmann::json::object();
    for (const auto& [key, value] : seen)
        if (value) out["seen"][key] = true;
    return out.dump(1);
}

bool TutorialManager::save() {
    if (save_game()) return true;
    spdlog::warn("TutorialManager: Could not save tutorial data.");
    return false;
}

}  // namespace game
