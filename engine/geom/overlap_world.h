// The overlap world of a 2D field: keeps its areas in a uniform grid, answers
// point and circle queries, reports areas entering and leaving each other once per
// frame, and offers pointer presses to pickable areas.
//
// Areas join the world that is their ancestor or a direct child of one. Placements
// are read once per frame: at the first query of the frame and again after all
// processing, when the enter/exit signals go out.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/node.h"
#include "engine/geom/shape_2d.h"

namespace engine {

class Area2D;
class InputEvent;

// What a query looks for.
struct OverlapQuery {
    // Only areas whose layer shares a bit with this mask.
    std::uint32_t mask = 0xffffffffu;
    std::vector<const Area2D*> exclude;
    std::size_t max_results = 32;
};

class OverlapWorld : public Node {
public:
    using Query = OverlapQuery;

    explicit OverlapWorld(double cell_px = 128.0, std::string name = "OverlapWorld");
    ~OverlapWorld() override;

    // Monitorable areas containing p, oldest first.
    std::vector<Area2D*> intersect_point(Vec2 p, const Query& q = {});
    // Monitorable areas that touch the circle (c, r), oldest first.
    std::vector<Area2D*> intersect_circle(Vec2 c, double radius_px, const Query& q = {});
    // Pickable areas under p, top-most (highest z, then drawn last) first.
    std::vector<Area2D*> pickable_at(Vec2 p);
    // Offers ev to each pickable area under p, top-most first, until one handles it.
    bool pick(InputEvent& ev, Vec2 p);

    // Re-reads every area's placement now (normally done lazily).
    void sync();
    // Syncs, then updates who overlaps whom and sends the enter/exit signals.
    // Runs by itself at the end of every frame the world processes.
    void update_overlaps();

    std::size_t area_count() const { return order_.size(); }
    double cell_px() const { return cell_px_; }

    // The world an area under node would join, or nullptr.
    static OverlapWorld* find_for(const Node& node);

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;
    void process(double dt_sec) override;

private:
    friend class Area2D;

    struct Proxy {
        PlacedShape shape;
        int cx0 = 0, cy0 = 0, cx1 = -1, cy1 = -1;  // cells covered, empty when cx1 < cx0
        bool oversized = false;
        bool placed = false;
    };
    struct Entry {
        Area2D* area = nullptr;
        std::uint64_t serial = 0;
        std::vector<Proxy> proxies;
        std::uint64_t stamp = 0;
        // Equal to the stamp of the monitor being updated when this area was inside it before.
        std::uint64_t held = 0;
        // The area's filters, copied at each sync so queries need not touch the node.
        std::uint32_t layer = 0;
        std::uint32_t mask = 0;
        bool monitoring = false;
        bool monitorable = false;
        bool pickable = false;
        // The area may hold others as overlapping: cleared only when its list is known empty.
        bool holds = false;
    };
    // (slot, proxy index)
    using ProxyRef = std::pair<int, int>;

    void register_area(Area2D& area);
    void unregister_area(Area2D& area);
    void mark_dirty() { fresh_ = false; }
    void ensure_fresh();
    void place(int slot);
    void unplace(int slot, int proxy);
    void link(int slot, int proxy);
    template <class Visit>
    void visit_candidates(const Rect2& bounds, Visit&& visit);
    template <class Accept>
    std::vector<Area2D*> collect(const Rect2& bounds, std::size_t cap, Accept&& accept);
    void detach_all();

    double cell_px_ = 128.0;
    std::vector<Entry> entries_;
    std::vector<int> free_slots_;
    std::vector<int> order_;  // live slots by serial
    std::unordered_map<std::uint64_t, std::vector<ProxyRef>> cells_;
    std::vector<ProxyRef> oversized_;
    // Scratch lists of the overlap update, kept between frames to spare allocations.
    std::vector<std::pair<std::uint64_t, Area2D*>> scratch_now_;
    std::vector<std::pair<std::uint64_t, Area2D*>> scratch_merged_;
    std::uint64_t next_serial_ = 1;
    std::uint64_t stamp_ = 0;
    bool fresh_ = false;
    bool update_queued_ = false;
};

}  // namespace engine
