// Creature frame sets from the packaged content: a JSON description naming one atlas
// picture and the frames of each animation, with the `mob_id` mark that names the kind.
// Sets are cached weakly, so a set is shared while enemies wear it and released after.
// The descriptions are read from the content given; the atlas pictures come through the
// picture cache of the tree `owner` is in.
//
// Format: {"version": 1, "mob_id": "goblin_scout", "texture": "<picture path>",
//          "animations": {"walk": {"fps": 10, "loop": true, "frames": [[x, y, w, h], ...]}}}
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/sprite_frames.h"

namespace engine {
class Content;
class Node;
}  // namespace engine

namespace game {

using FramesPtr = std::shared_ptr<const engine::SpriteFrames>;

class FrameSets {
public:
    // Both must outlive the sets' cache.
    FrameSets(const engine::Content& content, const engine::Node& owner) : content_(content), owner_(owner) {}
    FrameSets(const FrameSets&) = delete;
    FrameSets& operator=(const FrameSets&) = delete;

    // The set at a content path ("assets/characters/mob_pack/wraith"), or nullptr with a
    // warning when it is missing or damaged. Quiet (no warning) when `optional` is set and the
    // path does not exist.
    FramesPtr load(std::string_view path, bool optional = false);

    // Whether a frame set exists at the path; loads nothing.
    bool exists(std::string_view path) const;

    // Records where a set made in code came from and the kind it marks (empty: no mark).
    void tag(const FramesPtr& frames, std::string path, std::string mob_id);

    // The kind a frame set shows: "" for none; its `mob_id` mark when it carries one; else
    // the file name of its path without extension.
    std::string kind_of(const FramesPtr& frames) const;

    // The content path a set was loaded from, "" when unknown.
    std::string path_of(const FramesPtr& frames) const;

private:
    struct Mark {
        std::weak_ptr<const engine::SpriteFrames> frames;
        std::string path;
        std::string mob_id;
    };

    const Mark* mark_of(const FramesPtr& frames) const;
    FramesPtr parse(const std::string& text, std::string_view path, std::string& mob_id) const;

    const engine::Content& content_;
    const engine::Node& owner_;
    // By frame set: where it came from. Entries whose set is gone are dropped as new ones come.
    std::map<const engine::SpriteFrames*, Mark> marks_;
    std::map<std::string, std::weak_ptr<const engine::SpriteFrames>, std::less<>> loaded_;
};

}  // namespace game
