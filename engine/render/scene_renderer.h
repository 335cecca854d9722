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
    // One item to draw this frame, with what the drawing loop needs of it read while the walk
    // had the item at hand, so that a replayed item is not looked at again.
    struct Entry {
        CanvasItem* item;
        const LifeToken* life;
        std::uint64_t serial;   // the item's redraw serial
        Transform2D transform;  // to layer space, including the layer's own
        Color modulate;         // inherited, with the item's self_modulate
        int clip;               // into clips_, or -1 for none
        int layer;
        int z;
    };
    // An item's drawing as last made, and what it was made for.
    struct Kept {
        const CanvasItem* item = nullptr;  // null: a free place
        std::shared_ptr<LifeToken> token;
        std::uint64_t serial = 0;
        Transform2D transform;
        Color modulate;
        std::optional<Rect2> clip;
        std::vector<DrawCommand> commands;
        std::uint64_t frame = 0;
        std::uint64_t text_generation = 0;  // of the canvas's text pages it drew from
        std::size_t place = 0;              // in the frame's drawing order
    };
    // Fills by_z_ with the entries' indices by layer, then z, then the walk's order.
    void put_in_layer_and_z_order();
    // Draws entries_[i] from its kept drawing, or has it draw afresh.
    void draw_entry(std::size_t i, const Entry& e, Canvas& canvas, std::uint64_t text_generation);
    // The kept drawing of this frame's i-th item: last frame's at the place the list is being
    // followed from, else found by item, else a new one.
    std::size_t kept_for(std::size_t i, const CanvasItem* item);
    struct Kid {
        Node* node;
        CanvasItem* item;  // null for a node that is not an item (a layer, a plain node)
        Transform2D xf;    // an item's own, to layer space; the parent's for other nodes
    };
    // Adds node's items under it to entries_; xf is node's transform to layer space.
    void collect(Node& node, CanvasItem* item, const Transform2D& xf, const Color& parent_mod, int clip, int layer,
                 int parent_z, std::size_t depth);

    // Puts a y-sorted item's children in their drawing order.
    void sort_by_y(const Node& parent, std::vector<Kid>& kids);

    std::vector<Entry> entries_;
    // The clip rectangles of this frame's entries, in layer space.
    std::vector<Rect2> clips_;
    // Entries out of layer and z order are drawn in the order by_z_ gives: their groups of
    // one (layer, z) each, the group of each entry, and the groups in order.
    struct ZGroup {
        int layer;
        int z;
        std::size_t count;
        std::size_t next;  // the place in by_z_ of the group's next entry
    };
    std::vector<ZGroup> z_groups_;
    std::vector<std::uint32_t> group_of_, group_order_;
    std::vector<std::size_t> by_z_;
    // The kept drawings, in places that stay put from frame to frame (a place freed is taken
    // by the next new item), the place of each item, and each frame's drawing order as places.
    std::vector<Kept> kept_;
    std::vector<std::size_t> free_places_;
    std::unordered_map<const CanvasItem*, std::size_t> place_of_;
    std::vector<std::size_t> last_order_, order_;
    // Last frame's order is followed at this offset from this frame's (items come and go).
    std::ptrdiff_t follow_ = 0;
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
