#include "game/battle/frame_sets.h"

#include <spdlog/spdlog.h>

#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/io/content.h"
#include "game/battle/battle_textures.h"

namespace game::frame_sets {

namespace {

using nlohmann::json;

struct Mark {
    std::weak_ptr<const engine::SpriteFrames> frames;
    std::string path;
    std::string mob_id;
};

// By frame set: where it came from. Entries whose set is gone are dropped as new ones come.
std::map<const engine::SpriteFrames*, Mark>& marks() {
    static std::map<const engine::SpriteFrames*, Mark> m;
    return m;
}

std::map<std::string, std::weak_ptr<const engine::SpriteFrames>, std::less<>>& loaded() {
    static std::map<std::string, std::weak_ptr<const engine::SpriteFrames>, std::less<>> m;
    return m;
}

const std::vector<std::string>& json_only() {
    static const std::vector<std::string> ext{".json"};
    return ext;
}

const Mark* mark_of(const FramesPtr& frames) {
    if (!frames) return nullptr;
    auto it = marks().find(frames.get());
    if (it == marks().end() || it->second.frames.lock() != frames) return nullptr;
    return &it->second;
}

FramesPtr parse(const std::string& text, std::string_view path, std::string& mob_id) {
    json doc = json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.value("texture", json()).is_string() || !doc.value("animations", json()).is_object()) {
        spdlog::warn("FrameSets: {} is not a frame set", path);
        return nullptr;
    }
    if (doc.contains("mob_id") && doc["mob_id"].is_string()) mob_id = doc["mob_id"].get<std::string>();
    const std::string texture_path = doc["texture"].get<std::string>();
    engine::TexturePtr texture = battle_textures().load(texture_path);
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

}  // namespace

bool exists(std::string_view path) { return engine::default_content().resolve(path, json_only()).has_value(); }

FramesPtr load(std::string_view path, bool optional) {
    auto& cache = loaded();
    if (auto it = cache.find(path); it != cache.end())
        if (FramesPtr hit = it->second.lock()) return hit;
    const auto where = engine::default_content().resolve(path, json_only());
    if (!where) {
        if (!optional) spdlog::warn("FrameSets: missing frame set {}", path);
        return nullptr;
    }
    const auto text = engine::default_content().read(*where);
    if (!text) return nullptr;
    std::string mob_id;
    FramesPtr frames = parse(*text, path, mob_id);
    if (!frames) return nullptr;
    cache[std::string(path)] = frames;
    tag(frames, std::string(path), std::move(mob_id));
    return frames;
}

void tag(const FramesPtr& frames, std::string path, std::string mob_id) {
    if (!frames) return;
    auto& m = marks();
    std::erase_if(m, [](const auto& entry) { return entry.second.frames.expired(); });
    m[frames.get()] = Mark{frames, std::move(path), std::move(mob_id)};
}

std::string for_frames(const FramesPtr& frames) {
    if (!frames) return {};
    const Mark* mark = mark_of(frames);
    if (!mark) return {};
    if (!mark->mob_id.empty()) return mark->mob_id;
    std::string_view name = mark->path;
    if (auto slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    if (auto dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    return std::string(name);
}

std::string path_of(const FramesPtr& frames) {
    const Mark* mark = mark_of(frames);
    return mark ? mark->path : std::string();
}

}  // namespace game::frame_sets
