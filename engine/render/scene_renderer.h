// Draws a scene tree through a Canvas: canvas layers by number, then z-index, then
// tree order (children of y-sorted items by their y), with inherited modulate and
// clipping. An item's drawing is kept and replayed until it asks for a redraw or its
// place, colour or clip change.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/canvas.h"

namespace engine {

class CanvasItem;
class Node;
struct LifeToken;

class SceneRenderer {
public:
    // Everything under root, in draw order.
    void draw(Node& root, Canvas& canvas);
    // Applied to layer 0 and to layers that follow the viewport (the battle camera).
    void set_canvas_transform(const Transform2D& t) { canvas_transform_ = t; }
    const Transform2D& canvas_transform() const { return canvas_transform_; }

    // How many items ran their draw() in the last frame (the rest were replayed).
    std::size_t items_drawn() const { return items_drawn_; }
    std::size_t items_replayed() const { return items_replayed_; }

private:
    struct Entry {
        CanvasItem* item;
        Transform2D transform;  // to layer space, including the layer's own
        Color modulate;         // inherited, without self_modulate
        std::optional<Rect2> clip;
        int layer;
        int z;
        std::size_t order;
    };
    struct Cached {
        std::shared_ptr<LifeToken> token;
        std::uint64_t serial = 0;
        Transform2D transform;
        Color modulate;
        std::optional<Rect2> clip;
        std::vector<DrawCommand> commands;
        std::uint64_t frame = 0;
        std::uint64_t text_generation = 0;  // of the canvas's text pages it drew from
    };
    struct Kid {
        Node* node;
        CanvasItem* item;  // null for a node that is not an item (a layer, a plain node)
        Transform2D xf;    // an item's own, to layer space; the parent's for other nodes
    };
    // Adds node's items under it to entries_; xf is node's transform to layer space.
    void collect(Node& node, CanvasItem* item, const Transform2D& xf, const Color& parent_mod,
                 std::optional<Rect2> clip, int layer, int parent_z, std::size_t depth);

    // Puts a y-sorted item's children in their drawing order.
    void sort_by_y(const Node& parent, std::vector<Kid>& kids);

    std::vector<Entry> entries_;
    std::unordered_map<const CanvasItem*, Cached> cache_;
    // The items drawn last frame in their order, with their kept drawings (the map's
    // entries stay where they are until erased), and this frame's as it is drawn.
    std::vector<std::pair<const CanvasItem*, Cached*>> last_drawn_, drawn_;
    // The walk's lists: one per depth of the tree, and the y-sort's keys and result.
    std::deque<std::vector<Kid>> kids_by_depth_;
    std::vector<std::pair<double, std::size_t>> sort_keys_;
    std::vector<Kid> sorted_kids_;
    // Each y-sorted item's children as last drawn, by their place among its children.
    struct YOrder {
        std::vector<std::size_t> order;
        std::uint64_t frame = 0;
    };
    std::unordered_map<const Node*, YOrder> y_orders_;
    Transform2D canvas_transform_;
    // The screen drawn last (the tree's current scene), to know when a new one is shown.
    std::weak_ptr<LifeToken> shown_scene_;
    std::uint64_t frame_ = 0;
    std::size_t items_drawn_ = 0;
    std::size_t items_replayed_ = 0;
};

}  // namespace engine
