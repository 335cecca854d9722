/*
 * Turns JSON descriptions into shared sprite frames and remembers where each set came from. load
 * tries the cache first, then resolves, reads and parses the content and tags the result; kind_of
 * and path_of later find that tag by the set's address. The cache and the tags hold weak
 * references, so neither keeps a set alive.
 */
#include "game/battle/frame_sets.h"

#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/runtime_context.h"
#include "engine/io/content.h"
#include "engine/io/json_store.h"
#include "engine/render/texture_cache.h"

namespace game {

namespace {

using nlohmann::json;

const std::vector<std::string>& json_only() {
    static const std::vector<std::string> ext{".json"};
    return ext;
}

}  // namespace

// The key is a bare address, which a new set can reuse after an old one is freed. Comparing the
// locked pointer rejects a mark left by the earlier owner.
const FrameSets::Mark* FrameSets::mark_of(const FramesPtr& frames) const {
    if (!frames) return nullptr;
    auto it = marks_.find(frames.get());
    if (it == marks_.end() || it->second.frames.lock() != frames) return nullptr;
    return &it->second;
}

// A bad root, a missing picture cache or a picture that does not load fails the whole set; a bad
// animation or frame is only skipped. mob_id is written only when the document holds a string for
// it, otherwise the caller's value stays.
FramesPtr FrameSets::parse(const std::string& text, std::string_view path, std::string& mob_id) const {
    // Unreadable JSON becomes a null value and fails the object test. That test must come first,
    // because value() throws on anything but an object.
    json doc = engine::parse_json(text).value_or(json());
    if (!doc.is_object() || !doc.value("texture", json()).is_string() || !doc.value("animations", json()).is_object()) {
        spdlog::warn("FrameSets: {} is not a frame set", path);
        return nullptr;
    }
    if (doc.contains("mob_id") && doc["mob_id"].is_string()) mob_id = doc["mob_id"].get<std::string>();
    const std::string texture_path = doc["texture"].get<std::string>();
    engine::TextureCache* pictures = engine::context_of(owner_).textures;
    if (!pictures) {
        spdlog::warn("FrameSets: no picture cache to load {} from", path);
        return nullptr;
    }
    engine::TexturePtr texture = pictures->load(texture_path);
    if (!texture) return nullptr;
    auto frames = std::make_shared<engine::SpriteFrames>();
    for (const auto& [name, anim] : doc["animations"].items()) {
        if (!anim.is_object() || !anim.value("frames", json()).is_array()) {
            spdlog::warn("FrameSets: {} animation \"{}\" has no frames", path, name);
            continue;
        }
        const double fps = anim.value("fps", json(5.0)).is_number() ? anim["fps"].get<double>() : 5.0;
        const bool loop = anim.value("loop", json(true)).is_boolean() ? anim["loop"].get<bool>() : true;
        frames->add_animation(name, fps, loop);
        for (const json& f : anim["frames"]) {
            if (!f.is_array() || f.size() != 4 || !f[0].is_number() || !f[1].is_number() || !f[2].is_number() ||
                !f[3].is_number()) {
                spdlog::warn("FrameSets: {} animation \"{}\" skips a frame that is not [x, y, w, h]", path, name);
                continue;
            }
            const engine::Rect2 r(f[0].get<double>(), f[1].get<double>(), f[2].get<double>(), f[3].get<double>());
            // Frames are clipped to the picture. In one 256 px wide, [240, 0, 32, 32] keeps only
            // its left 16 px of width; a frame with nothing left inside is dropped.
            const engine::Rect2 inside = r.intersection(engine::Rect2({}, texture->size()));
            if (inside.size.x <= 0 || inside.size.y <= 0) {
                spdlog::warn("FrameSets: {} animation \"{}\" skips a frame outside its picture", path, name);
                continue;
            }
            frames->add_frame(name, engine::TextureRegion{texture, inside});
        }
    }
    return frames;
}

bool FrameSets::exists(std::string_view path) const { return content_.resolve(path, json_only()).has_value(); }

// A live set is handed out again, while an expired entry falls through and is overwritten by a
// fresh load. Failures are not cached, so the next call for that path tries again.
FramesPtr FrameSets::load(std::string_view path, bool optional) {
    auto& cache = loaded_;
    if (auto it = cache.find(path); it != cache.end())
        if (FramesPtr hit = it->second.lock()) return hit;
    const auto where = content_.resolve(path, json_only());
    if (!where) {
        if (!optional) spdlog::warn("FrameSets: missing frame set {}", path);
        return nullptr;
    }
    const auto text = content_.read(*where);
    if (!text) return nullptr;
    std::string mob_id;
    FramesPtr frames = parse(*text, path, mob_id);
    if (!frames) return nullptr;
    cache[std::string(path)] = frames;
    // The tag is what lets kind_of and path_of answer for this set; when mob_id stayed empty, the
    // path supplies the kind.
    tag(frames, std::string(path), std::move(mob_id));
    return frames;
}

void FrameSets::tag(const FramesPtr& frames, std::string path, std::string mob_id) {
    if (!frames) return;
    auto& m = marks_;
    // Dead marks are cleared at each new tag, so the map does not grow with sets that are long
    // released. Tagging a live set again replaces its record.
    std::erase_if(m, [](const auto& entry) { return entry.second.frames.expired(); });
    m[frames.get()] = Mark{frames, std::move(path), std::move(mob_id)};
}

std::string FrameSets::kind_of(const FramesPtr& frames) const {
    if (!frames) return {};
    const Mark* mark = mark_of(frames);
    if (!mark) return {};
    if (!mark->mob_id.empty()) return mark->mob_id;
    std::string_view name = mark->path;
    // The folders go first, so a dot in a folder name cannot cut the result short:
    // "assets/characters/mob_pack/wraith" gives "wraith".
    if (auto slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    if (auto dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    return std::string(name);
}

std::string FrameSets::path_of(const FramesPtr& frames) const {
    const Mark* mark = mark_of(frames);
    return mark ? mark->path : std::string();
}

}  // namespace game
