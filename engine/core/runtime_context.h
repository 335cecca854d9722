// What the nodes of one tree load from and play on: the packaged content, the mixer and the
// shared picture and shader caches. Whoever builds the tree fills it (the game at start, a test
// with its own); the tree owns none of it, and each part must outlive the nodes that use it.
// A part left empty loads nothing or plays silently.
#pragma once

namespace engine {

class AudioServer;
class Content;
class Node;
class ShaderCache;
class TextureCache;

struct RuntimeContext {
    const Content* content = nullptr;
    AudioServer* audio = nullptr;
    TextureCache* textures = nullptr;
    ShaderCache* shaders = nullptr;
};

// The context of the tree `node` is in; an empty one outside a tree.
const RuntimeContext& context_of(const Node& node);

}  // namespace engine
