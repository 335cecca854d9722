/*
 * Plays short cue sounds on request and when interface nodes are used, by listening to the whole
 * scene tree. On entering the tree it hooks the nodes already there and then those added later; a
 * hooked node's signal resolves a cue through cue_for and hands it to play. The cue comes from the
 * node itself if it names one, otherwise from the family of the current screen, which is forgotten
 * when the screen changes. play drops quick repeats and creates a cue's player on first use, so a
 * sound is not loaded before it is wanted.
 */
#include "game/services/ui_sound_manager.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/popup.h"
#include "engine/ui/range.h"
#include "engine/ui/tab_container.h"
#include "engine/ui/text_field.h"
#include "game/services/music_manager.h"

namespace game {

// Columns are key, folder, number of takes, volume in dB and pitch spread. For example, hit_arrow
// has the takes assets/audio/combat/hit_arrow_1 to hit_arrow_3, at -10 dB with no pitch change.
// The array size must match the rows: with too few, the remainder would be entries with an empty
// key, which find_cue would match for an empty name.
const std::array<UISoundManager::Cue, 49> UISoundManager::CUES = {{
    // Interface materials.
    {"parchment", "ui", 1, -4, 1.05},
    {"stone_light", "ui", 1, -4, 1.05},
    {"stone_heavy", "ui", 1, -5, 1.04},
    {"iron", "ui", 1, -5, 1.04},
    {"wood", "ui", 1, -4, 1.05},
    {"crystal", "ui", 1, -5, 1.06},
    {"cloth", "ui", 1, -6, 1.05},
    {"coin", "ui", 1, -5, 1.06},
    {"earth", "ui", 1, -5, 1.05},
    // Shop goods.
    {"shop_potion", "ui", 1, -4, 1.05},
    {"shop_crystal", "ui", 1, -5, 1.05},
    {"shop_bomb", "ui", 1, -5, 1.04},
    {"shop_nuke", "ui", 1, -5, 1.03},
    {"shop_coins", "ui", 1, -5, 1.05},
    {"shop_globe", "ui", 1, -5, 1.04},
    // Hits.
    {"hit_arrow", "combat", 3, -10, 0},
    {"hit_cannon", "combat", 3, -8, 0},
    {"hit_frost", "combat", 3, -10, 0},
    {"hit_sniper", "combat", 3, -9, 0},
    // Deaths.
    {"death_fall", "combat", 3, -9, 0},
    {"death_heavy", "combat", 3, -8, 0},
    {"death_bone", "combat", 3, -9, 0},
    {"death_beast", "combat", 3, -9, 0},
    {"death_slime", "combat", 3, -9, 0},
    {"death_spore", "combat", 3, -9, 0},
    {"death_spirit", "combat", 3, -9, 0},
    {"death_stone", "combat", 3, -8, 0},
    {"death_ice", "combat", 3, -9, 0},
    {"death_ember", "combat", 3, -9, 0},
    // Events.
    {"wave_start", "events", 2, -6, 0},
    {"wave_cleared", "events", 2, -6, 0},
    {"boss_spawn", "events", 1, -4, 0},
    {"boss_death", "events", 1, -4, 0},
    {"life_lost", "events", 2, -5, 0},
    {"base_destroyed", "events", 1, -4, 0},
    {"tower_built", "events", 2, -5, 0},
    {"tower_upgraded", "events", 2, -5, 0},
    {"tower_sold", "events", 2, -5, 0},
    {"gold_gain", "events", 3, -12, 0},
    {"purchase_ok", "events", 2, -5, 0},
    {"purchase_fail", "events", 1, -5, 0},
    {"denied", "events", 2, -7, 0},
    {"achievement_unlock", "events", 1, -4, 0},
    {"milestone_claim", "events", 1, -4, 0},
    {"stage_unlock", "events", 1, -4, 0},
    {"level_won", "events", 1, -4, 0},
    {"level_lost", "events", 1, -4, 0},
    {"boon_applied", "events", 2, -5, 0},
    {"mutation", "events", 1, -4, 0},
}};

// A complete content path without a take number, so it is loaded as it stands and not through
// take_path.
const std::string UISoundManager::FALLBACK_SOUND = "assets/audio/ui/ui_open";

// Matches the exact key by a linear scan. The pointer leads into the static table, so callers may
// keep it and must not free it.
const UISoundManager::Cue* UISoundManager::find_cue(std::string_view key) {
    for (const Cue& c : CUES)
        if (c.key == key) return &c;
    return nullptr;
}

std::string UISoundManager::take_path(const Cue& cue, int take) {
    return fmt::format("assets/audio/{}/{}_{}", cue.folder, cue.key, take);
}

// A tag that is not a string or names no cue does not end the search; the groups are tried next.
// The group "sfx_wood" gives "wood", while a group whose remainder is not in the table is passed
// over. A null node has no cue, which cue_for relies on when it is called without one.
std::optional<std::string> UISoundManager::own_cue(const engine::Node* node) {
    if (!node) return std::nullopt;
    const nlohmann::json tag = node->get_meta(std::string(META_KEY));
    if (tag.is_string() && find_cue(tag.get<std::string>())) return tag.get<std::string>();
    for (const std::string& group : node->groups()) {
        if (!group.starts_with(FAMILY_GROUP_PREFIX)) continue;
        const std::string_view rest = std::string_view(group).substr(FAMILY_GROUP_PREFIX.size());
        if (find_cue(rest)) return std::string(rest);
    }
    return std::nullopt;
}

UISoundManager::UISoundManager(const engine::Content& content, engine::AudioServer* server, Clock clock)
    : engine::Node("UISoundManager"), content_(content), server_(server), clock_(std::move(clock)) {
    set_process_mode(engine::ProcessMode::Always);
    // The built-in clock counts from construction and uses steady_clock, so a change of the system
    // time cannot stretch or shorten the repeat guard.
    if (!clock_) {
        const auto start = std::chrono::steady_clock::now();
        clock_ = [start] {
            return static_cast<std::int64_t>(
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                    .count());
        };
    }
}

// The guard is kept per cue, so different cues may start together. A refused call leaves the
// stored time alone: with calls at 0, 20 and 40 ms, the one at 20 is dropped and the one at 40
// plays, because it is measured from 0. A cue never played counts as started at -35, which lets it
// through even when the clock reads 0.
bool UISoundManager::play(std::string_view cue) {
    const std::int64_t now = clock_();
    auto it = last_start_ms_.find(cue);
    const std::int64_t last = it == last_start_ms_.end() ? -REPEAT_GUARD_MS : it->second;
    if (now - last < REPEAT_GUARD_MS) return false;
    if (it == last_start_ms_.end()) it = last_start_ms_.emplace(std::string(cue), now).first;
    it->second = now;
    player_for(it->first).play();
    return true;
}

// Players are child nodes, and the map keeps plain pointers to them, so a player must not be
// removed from this node while its entry remains. The entry is stored even when nothing could be
// loaded, so the loading and the warning happen once per key.
engine::AudioPlayer& UISoundManager::player_for(const std::string& key) {
    if (auto it = players_.find(key); it != players_.end()) return *it->second;
    auto& p = add_child<engine::AudioPlayer>("Cue_" + key);
    if (server_) p.set_server(server_);
    p.set_bus("SFX");
    p.set_max_polyphony(VOICE_POLYPHONY);
    double db = 0.0;
    bool has_takes = false;
    if (const Cue* cue = find_cue(key)) {
        engine::AudioStreamRandomizer takes(engine::AudioStreamRandomizer::Order::InTurn);
        // A ratio of 1.0 means no variation, so the table's 0 is raised to it.
        takes.set_random_pitch(std::max(1.0, cue->pitch));
        // A take that cannot be loaded is skipped, and the cue plays with those that remain.
        for (int n = 1; n <= cue->takes; ++n)
            if (auto stream = load_packaged_audio(content_, take_path(*cue, n))) takes.add_take(std::move(*stream));
        if (takes.take_count() > 0) {
            p.set_stream(std::move(takes));
            db = cue->db;
            has_takes = true;
        }
    }
    // Reached for a key outside the table as well as for a cue with no loadable take. The volume
    // then stays at 0 dB, since the table's level belongs to the cue's own takes.
    if (!has_takes) {
        if (auto fallback = load_packaged_audio(content_, FALLBACK_SOUND))
            p.set_stream(std::move(*fallback));
        else
            spdlog::warn("UISoundManager: no sound for cue {} and no fallback {}", key, FALLBACK_SOUND);
    }
    p.set_volume_db(db);
    players_.emplace(key, &p);
    return p;
}

engine::AudioPlayer* UISoundManager::cue_player(std::string_view cue) const {
    const auto it = players_.find(cue);
    return it == players_.end() ? nullptr : it->second;
}

// Call this once the new screen is the current scene. Without the cue_for call, the next lookup
// would notice the changed screen and put the family back to the default, losing the choice made
// here.
void UISoundManager::set_screen_family(std::string_view cue) {
    (void)cue_for(nullptr);  // adopt the current screen first
    family_ = find_cue(cue) ? std::string(cue) : std::string(DEFAULT_CUE);
}

std::string UISoundManager::cue_for(const engine::Node* node) {
    if (auto own = own_cue(node)) return *own;
    engine::Node* screen = tree() ? tree()->current_scene() : nullptr;
    // A family lasts as long as its screen: another screen (or none, once it is gone) starts anew.
    if (screen != family_screen_.get() || (had_screen_ && !family_screen_)) {
        // A freed screen and no current screen both compare as null, so had_screen_ is what tells
        // "the screen has gone" from "there never was one".
        family_screen_ = screen ? engine::NodeRef<engine::Node>(*screen) : engine::NodeRef<engine::Node>();
        had_screen_ = screen != nullptr;
        family_ = std::string(DEFAULT_CUE);
    }
    return family_;
}

// ---- watching the tree ------------------------------------------------------

void UISoundManager::on_enter_tree() {
    // Listening starts before the walk over the existing nodes; a node met by both is hooked once,
    // thanks to mark_hooked.
    engine::Node::on_enter_tree();
    node_added_connection_ = tree()->node_added.connect([this](engine::Node& n) { watch(n); }, this);
    watch_subtree(tree()->root());
}

void UISoundManager::on_exit_tree() {
    if (tree()) tree()->node_added.disconnect(node_added_connection_);
    engine::Node::on_exit_tree();
}

void UISoundManager::watch_subtree(engine::Node& node) {
    watch(node);
    for (const auto& child : node.children()) watch_subtree(*child);
}

// Returns true when the node still needs its connections. Entries are keyed by address, and a new
// node can get the address of a freed one, so the stored reference decides whether it is the same
// node.
bool UISoundManager::mark_hooked(engine::Node& node) {
    if (hooked_.size() >= prune_at_) {
        std::erase_if(hooked_, [](const auto& entry) { return !entry.second; });
        // Doubling the threshold keeps sweeps rare: if 700 entries survive, the next sweep comes
        // at 1400; if 300 survive, at 1024.
        prune_at_ = std::max<std::size_t>(1024, hooked_.size() * 2);
    }
    auto [it, inserted] = hooked_.try_emplace(&node, node);
    if (inserted) return true;
    if (it->second.get() == &node) return false;       // this very node, hooked before
    it->second = engine::NodeRef<engine::Node>(node);  // a new node where a freed one was
    return true;
}

// The first matching widget type wins, so a node gets at most one widget hook. The cue is looked
// up when the signal fires, not here, so tags, groups and the screen family may be set after the
// node was added.
void UISoundManager::watch(engine::Node& node) {
    if (!mark_hooked(node)) return;
    engine::Node* self = &node;
    if (auto* button = dynamic_cast<engine::BaseButton*>(&node)) {
        button->pressed.connect([this, self] { play(cue_for(self)); }, this);
    } else if (auto* menu = dynamic_cast<engine::PopupMenu*>(&node)) {
        menu->index_pressed.connect([this, self](int) { play(cue_for(self)); }, this);
    } else if (auto* bar = dynamic_cast<engine::TabBar*>(&node)) {
        // A click on a usable tab, whether or not it changes the page; keys stay quiet.
        bar->tab_clicked.connect([this, self](int) { play(cue_for(self)); }, this);
    } else if (auto* slider = dynamic_cast<engine::Slider*>(&node)) {
        slider->gui_event_received.connect(
            [this, slider](const engine::GuiEvent& ev) {
                // Whether the slider is editable is read at the press, so a slider locked later
                // goes quiet without being hooked again.
                if (ev.is_left_press() && slider->editable()) play(cue_for(slider));
            },
            this);
    } else if (auto* field = dynamic_cast<engine::TextField*>(&node)) {
        field->gui_event_received.connect(
            [this, field](const engine::GuiEvent& ev) {
                if (ev.is_left_press()) play(cue_for(field));
            },
            this);
    }
    // Tested apart from the widget types, since a node may be both. The subject's own cue comes
    // before that of the node declaring the event, and a null subject falls back to the latter.
    if (auto* events = dynamic_cast<SubjectEvents*>(&node)) {
        for (std::string_view name : WATCHED_SIGNALS) {
            engine::Signal<engine::Node*>* signal = events->subject_event(name);
            if (!signal) continue;
            signal->connect(
                [this, self](engine::Node* subject) {
                    const std::optional<std::string> own = own_cue(subject);
                    play(own ? *own : cue_for(self));
                },
                this);
        }
    }
}

}  // namespace game
