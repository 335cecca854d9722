/*
 * Finds which areas touch a point, a circle or each other by sorting their shapes into grid cells
 * and testing exactly only those in nearby cells. An area gets a slot in entries_ and an
 * ever-growing serial; sync() copies its filters and placed shapes there, and queries read the
 * copies through visit_candidates() and collect(). fresh_ tells whether those copies still hold.
 * Once per processed frame a deferred update_overlaps() compares the monitors' old and new
 * contents, stores the new lists and only then emits signals, as handlers may remove areas.
 */
#include "engine/geom/overlap_world.h"

#include <algorithm>
#include <limits>

#include "engine/core/scene_tree.h"
#include "engine/geom/area_2d.h"

namespace engine {

namespace {

// A shape covering more cells than this is kept in a short list that every query
// looks at, instead of being written into hundreds of cells.
constexpr long long MAX_CELLS_PER_SHAPE = 256;

// Both halves go through uint32_t so that a negative cy does not spread its sign bits over cx:
// cell (-1, 2) becomes 0xffffffff00000002. visit_candidates() unpacks the key by casting back to
// int32_t.
std::uint64_t cell_key(int cx, int cy) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx)) << 32) | static_cast<std::uint32_t>(cy);
}

int to_cell(double v, double cell) {
    // floor keeps cells equally wide across zero: with 128 px cells, -1 falls in cell -1, not 0.
    // The clamp keeps the cast to int in range, and the product of two cell spans within long
    // long.
    const double c = std::floor(v / cell);
    constexpr double LIMIT = 1e9;
    return static_cast<int>(clamp(c, -LIMIT, LIMIT));
}

bool finite_rect(const Rect2& r) { return r.position.is_finite() && r.size.is_finite(); }

// Index path from the root; a later path is drawn later, so it is on top.
std::vector<int> tree_path(const Node& n) {
    std::vector<int> path;
    // The root has no parent and adds no index. The indices are gathered from the node upwards,
    // hence the reversal.
    for (const Node* p = &n; p->parent(); p = p->parent()) path.push_back(p->index_in_parent());
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

OverlapWorld::OverlapWorld(double cell_px, std::string name) : Node(std::move(name)) {
    cell_px_ = (std::isfinite(cell_px) && cell_px >= 1.0) ? cell_px : 128.0;
}

OverlapWorld::~OverlapWorld() { detach_all(); }

OverlapWorld* OverlapWorld::find_for(const Node& node) {
    // The nearest level wins, and an ancestor that is a world itself comes before worlds among its
    // children.
    for (Node* n = node.parent(); n; n = n->parent()) {
        if (auto* w = dynamic_cast<OverlapWorld*>(n)) return w;
        for (const auto& c : n->children())
            if (auto* w = dynamic_cast<OverlapWorld*>(c.get())) return w;
    }
    return nullptr;
}

// ---- membership -------------------------------------------------------------

void OverlapWorld::register_area(Area2D& area) {
    if (area.world_ == this) return;
    // Leaving the old world comes first, as it clears the area's links and lets that world's
    // monitors report the exit.
    if (area.world_) area.world_->unregister_area(area);
    int slot;
    if (!free_slots_.empty()) {
        slot = free_slots_.back();
        free_slots_.pop_back();
    } else {
        slot = static_cast<int>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[static_cast<std::size_t>(slot)];
    e.area = &area;
    // A reused slot still gets a new serial, so a list naming the slot's former area cannot match
    // the new one. Stamps count from 1, so 0 means not seen by a query yet.
    e.serial = next_serial_++;
    e.proxies.clear();
    e.stamp = 0;
    e.held = 0;
    e.holds = false;
    area.world_ = this;
    area.slot_ = slot;
    area.serial_ = e.serial;
    area.overlapping_.clear();
    order_.push_back(slot);  // serials only grow, so order_ stays sorted
    fresh_ = false;
}

void OverlapWorld::unregister_area(Area2D& area) {
    if (area.world_ != this) return;
    const int slot = area.slot_;
    Entry& e = entries_[static_cast<std::size_t>(slot)];
    // The grid entries go first, while the proxies still know which cells they were written to.
    for (int i = 0; i < static_cast<int>(e.proxies.size()); ++i) unplace(slot, i);
    e.proxies.clear();
    e.area = nullptr;
    const std::uint64_t serial = e.serial;
    // The search compares serials through the entries, so this entry must keep its serial until
    // the slot is out of order_.
    auto pos = std::lower_bound(order_.begin(), order_.end(), serial, [&](int s, std::uint64_t v) {
        return entries_[static_cast<std::size_t>(s)].serial < v;
    });
    if (pos != order_.end() && *pos == slot) order_.erase(pos);
    free_slots_.push_back(slot);
    area.world_ = nullptr;
    area.slot_ = -1;
    area.overlapping_.clear();
    fresh_ = false;

    // Monitors that held the area hear it leave at once, while it can still be read.
    std::vector<NodeRef<Area2D>> monitors;
    // Monitors are gathered before the first signal, because a handler may add or remove areas and
    // so change order_ during the walk. The references show later whether a monitor or the leaving
    // area is gone.
    for (int s : order_) {
        // Most areas watch nothing; only those that may hold others are looked at.
        if (!entries_[static_cast<std::size_t>(s)].holds) continue;
        Area2D* m = entries_[static_cast<std::size_t>(s)].area;
        auto& list = m->overlapping_;
        auto it = std::lower_bound(list.begin(), list.end(), serial,
                                   [](const auto& p, std::uint64_t v) { return p.first < v; });
        if (it != list.end() && it->first == serial) {
            list.erase(it);
            monitors.emplace_back(m);
        }
    }
    const NodeRef<Area2D> gone(&area);
    for (auto& ref : monitors) {
        Area2D* m = ref.get();
        if (m && gone.get() && m->world_ == this) m->area_exited.emit(area);
    }
}

// Lets go of the areas without emitting signals, so that none keeps a pointer to this world. A
// second call, as when the destructor follows on_exit_tree(), finds the lists empty.
void OverlapWorld::detach_all() {
    for (int s : order_) {
        Area2D* a = entries_[static_cast<std::size_t>(s)].area;
        a->world_ = nullptr;
        a->slot_ = -1;
        a->overlapping_.clear();
    }
    entries_.clear();
    free_slots_.clear();
    order_.clear();
    cells_.clear();
    oversized_.clear();
}

void OverlapWorld::on_enter_tree() {
    // Marks the copies stale each frame, so that the first query of the frame reads the placements
    // anew.
    tree()->process_frame.connect([this](double) { fresh_ = false; }, this);
    // Areas that entered before this world did (a world added beside a built field).
    Node& scope = parent() ? *parent() : *this;
    std::vector<Node*> stack{&scope};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        // Searching from the parent covers the areas that could join this world as a sibling's
        // descendants. find_for() is asked again because a nearer world may lie in between.
        if (auto* a = dynamic_cast<Area2D*>(n); a && !a->world_ && a->is_inside_tree() && find_for(*a) == this)
            register_area(*a);
        for (const auto& c : n->children()) stack.push_back(c.get());
    }
}

void OverlapWorld::on_exit_tree() {
    // The process_frame connection dies with this node; until then it only clears a flag.
    detach_all();
}

void OverlapWorld::process(double) {
    // The flag keeps to one update however often this runs before the deferred call;
    // update_overlaps() clears it.
    if (update_queued_ || !tree()) return;
    update_queued_ = true;
    // After every node has moved this frame.
    tree()->call_deferred([ref = NodeRef<OverlapWorld>(this)] {
        if (OverlapWorld* w = ref.get()) w->update_overlaps();
    });
}

// ---- the grid ---------------------------------------------------------------

void OverlapWorld::link(int slot, int proxy) {
    Proxy& p = entries_[static_cast<std::size_t>(slot)].proxies[static_cast<std::size_t>(proxy)];
    p.placed = true;
    if (p.oversized) {
        oversized_.emplace_back(slot, proxy);
        return;
    }
    for (int cx = p.cx0; cx <= p.cx1; ++cx)
        for (int cy = p.cy0; cy <= p.cy1; ++cy) cells_[cell_key(cx, cy)].emplace_back(slot, proxy);
}

void OverlapWorld::unplace(int slot, int proxy) {
    // Reads the range and flag that link() used, so it must run before place() overwrites them.
    // Moving the last element into the gap makes removal cheap but shuffles the cell, which is why
    // results are sorted by serial later.
    Proxy& p = entries_[static_cast<std::size_t>(slot)].proxies[static_cast<std::size_t>(proxy)];
    if (!p.placed) return;
    p.placed = false;
    const ProxyRef ref{slot, proxy};
    auto drop = [&](std::vector<ProxyRef>& v) {
        auto it = std::find(v.begin(), v.end(), ref);
        if (it == v.end()) return;
        *it = v.back();
        v.pop_back();
    };
    if (p.oversized) {
        drop(oversized_);
        return;
    }
    for (int cx = p.cx0; cx <= p.cx1; ++cx)
        for (int cy = p.cy0; cy <= p.cy1; ++cy) {
            auto it = cells_.find(cell_key(cx, cy));
            if (it != cells_.end()) drop(it->second);
        }
}

void OverlapWorld::place(int slot) {
    Entry& e = entries_[static_cast<std::size_t>(slot)];
    const Area2D& area = *e.area;
    e.layer = area.layer_;
    e.mask = area.mask_;
    e.monitoring = area.monitoring_;
    e.monitorable = area.monitorable_;
    e.pickable = area.pickable_;
    const auto& shapes = area.shapes_;
    // Proxies match shapes by index. When the count changes, the old ones are taken off the grid
    // before being replaced, or their references would stay behind in the cells.
    if (e.proxies.size() != shapes.size()) {
        for (int i = 0; i < static_cast<int>(e.proxies.size()); ++i) unplace(slot, i);
        e.proxies.assign(shapes.size(), Proxy{});
    }
    const Transform2D xf = area.global_transform();
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        Proxy& p = e.proxies[i];
        const int pi = static_cast<int>(i);
        const PlacedShape placed = PlacedShape::place(shapes[i], xf);
        // A disabled or non-finite shape leaves the grid but keeps its proxy, so the indices still
        // match.
        if (shapes[i].disabled || !finite_rect(placed.bounds)) {
            unplace(slot, pi);
            p.shape = placed;
            continue;
        }
        const Rect2& b = placed.bounds;
        // Both ends are inclusive. With 128 px cells, a shape from x = 100 to 300 covers columns 0
        // to 2, and one ending exactly at 128 also covers column 1, where a point at 128 is looked
        // up.
        const int cx0 = to_cell(b.position.x, cell_px_), cy0 = to_cell(b.position.y, cell_px_);
        const int cx1 = to_cell(b.end().x, cell_px_), cy1 = to_cell(b.end().y, cell_px_);
        p.shape = placed;
        // A shape that moved within the same cells needs only its new placement, stored just
        // above; the grid stays untouched.
        if (p.placed && cx0 == p.cx0 && cy0 == p.cy0 && cx1 == p.cx1 && cy1 == p.cy1) continue;
        unplace(slot, pi);
        p.cx0 = cx0;
        p.cy0 = cy0;
        p.cx1 = cx1;
        p.cy1 = cy1;
        const long long cells = (static_cast<long long>(cx1) - cx0 + 1) * (static_cast<long long>(cy1) - cy0 + 1);
        // 16 by 16 cells make 256 and still go into the grid; 17 by 16 make 272 and go to the
        // oversized list.
        p.oversized = cells > MAX_CELLS_PER_SHAPE;
        link(slot, pi);
    }
}

void OverlapWorld::sync() {
    for (int s : order_) place(s);
    fresh_ = true;
}

void OverlapWorld::ensure_fresh() {
    if (!fresh_) sync();
}

// Offers candidates, not hits: the visitor must do the exact test and cope with repeats, since a
// proxy turns up once per shared cell and an area once per proxy. It must not add or remove grid
// entries, as the lists are being walked.
template <class Visit>
void OverlapWorld::visit_candidates(const Rect2& bounds, Visit&& visit) {
    if (!finite_rect(bounds)) return;
    const int cx0 = to_cell(bounds.position.x, cell_px_), cy0 = to_cell(bounds.position.y, cell_px_);
    const int cx1 = to_cell(bounds.end().x, cell_px_), cy1 = to_cell(bounds.end().y, cell_px_);
    const long long cells = (static_cast<long long>(cx1) - cx0 + 1) * (static_cast<long long>(cy1) - cy0 + 1);
    // A circle of radius 10000 px at the origin spans 158 by 158 cells of 128 px, 24964 lookups,
    // while the map may hold a few dozen.
    if (cells > static_cast<long long>(cells_.size())) {
        // A query wider than the occupied grid: walking the occupied cells is cheaper.
        for (const auto& [key, list] : cells_) {
            const int cx = static_cast<int>(static_cast<std::int32_t>(key >> 32));
            const int cy = static_cast<int>(static_cast<std::int32_t>(key & 0xffffffffu));
            if (cx < cx0 || cx > cx1 || cy < cy0 || cy > cy1) continue;
            for (const ProxyRef& r : list) visit(r.first, r.second);
        }
    } else {
        for (int cx = cx0; cx <= cx1; ++cx)
            for (int cy = cy0; cy <= cy1; ++cy) {
                auto it = cells_.find(cell_key(cx, cy));
                if (it == cells_.end()) continue;
                for (const ProxyRef& r : it->second) visit(r.first, r.second);
            }
    }
    for (const ProxyRef& r : oversized_) visit(r.first, r.second);
}

template <class Accept>
std::vector<Area2D*> OverlapWorld::collect(const Rect2& bounds, std::size_t cap, Accept&& accept) {
    ensure_fresh();
    // A new number per query marks the areas already taken, so no flags need resetting afterwards.
    const std::uint64_t stamp = ++stamp_;
    std::vector<std::pair<std::uint64_t, Area2D*>> found;
    visit_candidates(bounds, [&](int slot, int proxy) {
        Entry& e = entries_[static_cast<std::size_t>(slot)];
        if (e.stamp == stamp) return;
        if (!accept(e, e.proxies[static_cast<std::size_t>(proxy)].shape)) return;
        // Stamped only once accepted: an area whose first shape misses may still be hit through
        // another.
        e.stamp = stamp;
        found.emplace_back(e.serial, e.area);
    });
    // Sorting before the cut makes the cap keep the oldest areas: of 40 hits with a cap of 32, the
    // 8 newest are dropped. Serials are unique, so the pointers never decide the order.
    std::sort(found.begin(), found.end());
    if (found.size() > cap) found.resize(cap);
    std::vector<Area2D*> out;
    out.reserve(found.size());
    for (const auto& f : found) out.push_back(f.second);
    return out;
}

// ---- queries ----------------------------------------------------------------

std::vector<Area2D*> OverlapWorld::intersect_point(Vec2 p, const Query& q) {
    if (!p.is_finite()) return {};
    // The rectangle has no size, so it selects a single cell. The exclude list is searched last,
    // for areas that passed the other tests.
    return collect(Rect2{p, {}}, q.max_results, [&](const Entry& e, const PlacedShape& s) {
        return e.monitorable && (e.layer & q.mask) != 0 && s.contains_point(p) &&
               std::find(q.exclude.begin(), q.exclude.end(), e.area) == q.exclude.end();
    });
}

std::vector<Area2D*> OverlapWorld::intersect_circle(Vec2 c, double radius_px, const Query& q) {
    // The negated comparison turns away NaN as well as negative radii. Radius 0 is allowed.
    if (!c.is_finite() || !(radius_px >= 0.0) || !std::isfinite(radius_px)) return {};
    const Rect2 bounds{c - Vec2{radius_px, radius_px}, Vec2{radius_px, radius_px} * 2.0};
    return collect(bounds, q.max_results, [&](const Entry& e, const PlacedShape& s) {
        return e.monitorable && (e.layer & q.mask) != 0 && s.touches_circle(c, radius_px) &&
               std::find(q.exclude.begin(), q.exclude.end(), e.area) == q.exclude.end();
    });
}

// Looks at the pickable flag alone, without mask, monitorable or a result cap.
std::vector<Area2D*> OverlapWorld::pickable_at(Vec2 p) {
    if (!p.is_finite()) return {};
    auto found = collect(Rect2{p, {}}, std::numeric_limits<std::size_t>::max(),
                         [&](const Entry& e, const PlacedShape& s) { return e.pickable && s.contains_point(p); });
    struct Ranked {
        Area2D* area;
        int z;
        std::vector<int> path;
    };
    std::vector<Ranked> ranked;
    ranked.reserve(found.size());
    for (Area2D* a : found) ranked.push_back({a, a->z_in_tree(), tree_path(*a)});
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& l, const Ranked& r) {
        if (l.z != r.z) return l.z > r.z;
        // Paths compare index by index, and a longer path beats its own prefix: {0, 2, 1} comes
        // before {0, 2}, so a child is offered the press before its parent.
        return l.path > r.path;
    });
    std::vector<Area2D*> out;
    out.reserve(ranked.size());
    for (const auto& r : ranked) out.push_back(r.area);
    return out;
}

bool OverlapWorld::pick(InputEvent& ev, Vec2 p) {
    // The order is settled before the first handler runs; references are held because a handler
    // may destroy areas further down.
    std::vector<NodeRef<Area2D>> order;
    for (Area2D* a : pickable_at(p)) order.emplace_back(a);
    for (auto& ref : order) {
        Area2D* a = ref.get();
        // A handler earlier in the line may have switched this one off or removed it.
        if (!a || !a->pickable_ || a->world_ != this) continue;
        a->input_event.emit(ev);
        if (ev.handled()) return true;
    }
    return false;
}

// ---- enter / exit -------------------------------------------------------------

void OverlapWorld::update_overlaps() {
    update_queued_ = false;
    sync();
    struct Change {
        NodeRef<Area2D> monitor;
        NodeRef<Area2D> other;
        bool entered;
    };
    std::vector<Change> changes;
    std::vector<Change> entered;
    // Areas found inside a monitor this frame that were not inside before (or all found, when
    // its old list could not be marked), then its new list; both sorted by serial.
    auto& found = scratch_now_;
    auto& merged = scratch_merged_;
    for (int slot : order_) {
        Entry& e = entries_[static_cast<std::size_t>(slot)];
        Area2D& m = *e.area;
        const auto& before = m.overlapping_;
        // A monitor switched off while it still holds areas goes on below: it finds nothing, so
        // its whole list is recorded as leaving.
        if (!e.monitoring && before.empty()) {
            e.holds = false;
            continue;
        }
        const std::uint64_t stamp = ++stamp_;
        // Who was inside before is marked on the entries, so that a frame where nobody came or
        // left costs one walk of the candidates and no sort. Every area held is registered here
        // under its serial (leaving the world takes it off every list); should that ever not
        // hold, the list is rebuilt from what is found.
        bool marked = true;
        for (const auto& [serial, area] : before) {
            const int s = area->world_ == this ? area->slot_ : -1;
            if (s < 0 || entries_[static_cast<std::size_t>(s)].serial != serial) {
                marked = false;
                break;
            }
            entries_[static_cast<std::size_t>(s)].held = stamp;
        }
        found.clear();
        std::size_t stayed = 0;
        if (e.monitoring) {
            for (const Proxy& mine : e.proxies) {
                if (!mine.placed) continue;
                visit_candidates(mine.shape.bounds, [&](int s, int pi) {
                    if (s == slot) return;
                    Entry& o = entries_[static_cast<std::size_t>(s)];
                    // Counting an area once matters beyond avoiding duplicates, because stayed is
                    // compared with the size of the old list.
                    if (o.stamp == stamp) return;
                    if (!o.monitorable || (e.mask & o.layer) == 0) return;
                    if (!mine.shape.overlaps(o.proxies[static_cast<std::size_t>(pi)].shape)) return;
                    o.stamp = stamp;
                    if (marked && o.held == stamp)
                        ++stayed;
                    else
                        found.emplace_back(o.serial, o.area);
                });
            }
        }
        if (marked && found.empty() && stayed == before.size()) continue;  // nobody came or left
        std::sort(found.begin(), found.end());
        // One merge walk of two lists sorted by serial finds who left and who came. Marked, the
        // old list stays where it was found again and `found` holds only newcomers; unmarked,
        // `found` is the whole new list.
        merged.clear();
        entered.clear();
        std::size_t i = 0, j = 0;
        // If serials 3 and 7 were inside and now 3 and 9 are, found holds just 9: the walk keeps
        // 3, records 7 as leaving and 9 as entering, and merged becomes 3, 9.
        while (i < before.size() || j < found.size()) {
            if (j == found.size() || (i < before.size() && before[i].first < found[j].first)) {
                // slot_ may be used as an index here only because marked confirmed that the old
                // areas are registered in this world.
                const bool stays = marked && entries_[static_cast<std::size_t>(before[i].second->slot_)].stamp == stamp;
                if (stays)
                    merged.push_back(before[i]);
                else
                    changes.push_back({&m, before[i].second, false});
                ++i;
            } else if (i == before.size() || found[j].first < before[i].first) {
                entered.push_back({&m, found[j].second, true});
                merged.push_back(found[j]);
                ++j;
            } else {
                // Unmarked only: inside before and now.
                merged.push_back(found[j]);
                ++i;
                ++j;
            }
        }
        // Newcomers are appended after the walk, so a monitor's exits are reported before its
        // entries.
        changes.insert(changes.end(), entered.begin(), entered.end());
        // From here on, before refers to the new list. The swap hands the old storage to the
        // scratch list for reuse.
        m.overlapping_.swap(merged);
        e.holds = !m.overlapping_.empty();
    }
    fresh_ = false;  // whatever moves after this is read again by the next query

    for (auto& c : changes) {
        Area2D* m = c.monitor.get();
        Area2D* o = c.other.get();
        // An earlier handler may have destroyed or removed either area. One that left this world
        // was already reported by unregister_area(), so skipping it avoids a second exit.
        if (!m || !o || m->world_ != this || o->world_ != this) continue;
        if (c.entered) {
            // The monitor is asked again, so that a change undone by an earlier handler is not
            // announced.
            if (m->overlaps_area(*o)) m->area_entered.emit(*o);
        } else if (!m->overlaps_area(*o)) {
            m->area_exited.emit(*o);
        }
    }
}

}  // namespace engine
