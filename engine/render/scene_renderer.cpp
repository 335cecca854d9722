#include "engine/render/scene_renderer.h"

#include <algorithm>

#include "engine/core/canvas_item.h"
#include "engine/core/scene_tree.h"

namespace engine {

namespace {

Rect2 bounding_box(const Transform2D& t, const Rect2& r) {
    const Vec2 pts[4] = {t.xform(r.position), t.xform(r.position + Vec2{r.size.x, 0}), t.xform(r.end()),
                         t.xform(r.position + Vec2{0, r.size.y})};
    Rect2 out{pts[0], {}};
    for (const Vec2& p : pts) out = out.expand_to(p);
    return out;
}

}  // namespace

void SceneRenderer::collect(Node& node, CanvasItem* item, const Transform2D& xf, const Color& parent_mod, int clip,
                            int layer, int parent_z, std::size_t depth) {
    // Each child is looked at once for what it is (by the kind it keeps), and an item's
    // transform is worked out once, for its y as for its drawing. The lists live on between
    // frames, one per depth, so a walk allocates nothing once it has run.
    if (kids_by_depth_.size() <= depth) kids_by_depth_.resize(depth + 1);
    std::vector<Kid>& kids = kids_by_depth_[depth];
    kids.clear();
    for (const auto& c : node.children()) {
        CanvasItem* child_item = as_canvas_item(c.get());
        if (child_item && !child_item->visible()) continue;
        kids.push_back({c.get(), child_item, child_item ? xf * child_item->local_transform() : xf});
    }

    Color mod = parent_mod;
    int z = parent_z;
    int child_clip = clip;
    if (item) {
        mod = parent_mod * item->modulate();
        z = item->z_as_relative() ? parent_z + item->z_index() : item->z_index();
        if (item->clip_children())
            if (auto r = item->clip_rect()) {
                const Rect2 box = bounding_box(xf, *r);
                child_clip = static_cast<int>(clips_.size());
                clips_.push_back(clip >= 0 ? clips_[static_cast<std::size_t>(clip)].intersection(box) : box);
            }
        if (item->y_sort_enabled() && kids.size() > 1) sort_by_y(node, kids);
    }
    // An entry takes what the drawing needs of its item now, while the walk has it at hand.
    const auto add_entry = [&](CanvasItem& it, const Transform2D& t, const Color& inherited, int c, int iz) {
        entries_.push_back({&it, it.life().get(), it.redraw_serial(), t, inherited * it.self_modulate(), c, layer, iz});
    };
    const auto visit_child = [&](const Kid& k) {
        // A leaf item (most of a busy scene) is an entry and nothing more.
        if (k.item && k.node->children().empty()) {
            const int kz = k.item->z_as_relative() ? z + k.item->z_index() : k.item->z_index();
            add_entry(*k.item, k.xf, mod * k.item->modulate(), child_clip, kz);
            return;
        }
        if (!k.item)
            if (CanvasLayer* l = as_canvas_layer(k.node)) {
                if (!l->visible()) return;
                const Transform2D lxf = l->follow_viewport() ? canvas_transform_ * l->transform() : l->transform();
                collect(*l, nullptr, lxf, Color::white(), -1, l->layer(), 0, depth + 1);
                return;
            }
        collect(*k.node, k.item, k.xf, mod, child_clip, layer, z, depth + 1);
    };
    // The deeper walks reuse the lists after this one, never this one, and the deque keeps
    // this one where it is while they add theirs.
    if (item) {
        for (const Kid& k : kids)
            if (k.item && k.item->show_behind_parent()) visit_child(k);
        add_entry(*item, xf, mod, clip, z);
        for (const Kid& k : kids)
            if (!k.item || !k.item->show_behind_parent()) visit_child(k);
    } else {
        for (const Kid& k : kids) visit_child(k);
    }
}

void SceneRenderer::sort_by_y(const Node& parent, std::vector<Kid>& kids) {
    // By y, and in tree order where two are level. Last frame's order is the first guess:
    // from one frame to the next few change places, and a nearly sorted list is put right
    // in a pass or two; one that is far out is sorted from scratch.
    const std::size_t n = kids.size();
    YOrder& last = y_orders_[&parent];
    last.frame = frame_;
    sort_keys_.clear();
    if (last.order.size() == n) {
        for (const std::size_t i : last.order) sort_keys_.push_back({kids[i].xf.origin.y, i});
    } else {
        for (std::size_t i = 0; i < n; ++i) sort_keys_.push_back({kids[i].xf.origin.y, i});
    }
    std::size_t moves = 0;
    bool sorted = true;
    for (std::size_t j = 1; j < n && sorted; ++j) {
        const std::pair<double, std::size_t> key = sort_keys_[j];
        std::size_t at = j;
        while (at > 0 && key < sort_keys_[at - 1]) {
            sort_keys_[at] = sort_keys_[at - 1];
            --at;
            if (++moves > 4 * n) sorted = false;
        }
        sort_keys_[at] = key;
    }
    // A merge, which stays within the list even when a y is not a number.
    if (!sorted) std::stable_sort(sort_keys_.begin(), sort_keys_.end());
    last.order.clear();
    sorted_kids_.clear();
    for (const auto& [y, i] : sort_keys_) {
        last.order.push_back(i);
        sorted_kids_.push_back(kids[i]);
    }
    kids.swap(sorted_kids_);
}

void SceneRenderer::put_in_layer_and_z_order() {
    constexpr std::size_t MAX_Z_GROUPS = 64;
    // A scene has a handful of layers and z indices among thousands of items: the entries are
    // counted out by their (layer, z), each group in the walk's order, with no sort of the
    // entries themselves. The groups are found from the last one used, as runs of one are long.
    z_groups_.clear();
    group_of_.clear();
    std::size_t last = 0;
    for (const Entry& e : entries_) {
        if (last >= z_groups_.size() || z_groups_[last].layer != e.layer || z_groups_[last].z != e.z) {
            last = 0;
            while (last < z_groups_.size() && (z_groups_[last].layer != e.layer || z_groups_[last].z != e.z)) ++last;
            if (last == z_groups_.size()) {
                // Many z indices (one an item, say): a sort of the indices instead.
                if (z_groups_.size() == MAX_Z_GROUPS) {
                    by_z_.resize(entries_.size());
                    for (std::size_t i = 0; i < by_z_.size(); ++i) by_z_[i] = i;
                    std::stable_sort(by_z_.begin(), by_z_.end(), [&](std::size_t a, std::size_t b) {
                        const Entry &x = entries_[a], &y = entries_[b];
                        return x.layer != y.layer ? x.layer < y.layer : x.z < y.z;
                    });
                    return;
                }
                z_groups_.push_back({e.layer, e.z, 0, 0});
            }
        }
        ++z_groups_[last].count;
        group_of_.push_back(static_cast<std::uint32_t>(last));
    }
    // The groups in (layer, z) order give each its first place.
    group_order_.resize(z_groups_.size());
    for (std::size_t g = 0; g < z_groups_.size(); ++g) group_order_[g] = static_cast<std::uint32_t>(g);
    std::sort(group_order_.begin(), group_order_.end(), [&](std::uint32_t a, std::uint32_t b) {
        const ZGroup &x = z_groups_[a], &y = z_groups_[b];
        return x.layer != y.layer ? x.layer < y.layer : x.z < y.z;
    });
    std::size_t next = 0;
    for (const std::uint32_t g : group_order_) {
        z_groups_[g].next = next;
        next += z_groups_[g].count;
    }
    by_z_.resize(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) by_z_[z_groups_[group_of_[i]].next++] = i;
}

std::size_t SceneRenderer::kept_for(std::size_t i, const CanvasItem* item) {
    // Most frames draw what the last one drew in the same order, give or take an item come or
    // gone or a few changing places: last frame's list is followed, and where it has another
    // item here the item's own place is looked up and the list followed from there on.
    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(i) + follow_;
    if (at >= 0 && static_cast<std::size_t>(at) < last_order_.size()) {
        const std::size_t place = last_order_[static_cast<std::size_t>(at)];
        if (kept_[place].item == item) return place;
    }
    if (const auto it = place_of_.find(item); it != place_of_.end()) {
        follow_ = static_cast<std::ptrdiff_t>(kept_[it->second].place) - static_cast<std::ptrdiff_t>(i);
        return it->second;
    }
    std::size_t place = kept_.size();
    if (free_places_.empty()) {
        kept_.emplace_back();
    } else {
        place = free_places_.back();
        free_places_.pop_back();
    }
    kept_[place].item = item;
    place_of_.emplace(item, place);
    return place;
}

void SceneRenderer::draw_entry(std::size_t i, const Entry& e, Canvas& canvas, std::uint64_t text_generation) {
    const std::size_t place = kept_for(i, e.item);
    order_.push_back(place);
    Kept& c = kept_[place];
    const std::optional<Rect2> clip =
        e.clip >= 0 ? std::optional<Rect2>(clips_[static_cast<std::size_t>(e.clip)]) : std::nullopt;
    const bool same = c.token.get() == e.life && c.serial == e.serial && c.transform == e.transform &&
                      c.modulate == e.modulate && c.clip == clip && c.frame + 1 == frame_ &&
                      c.text_generation == text_generation;
    c.frame = frame_;
    c.place = i;
    if (same) {
        // A kept drawing is sent as it is: the canvas's state is not read for it.
        for (const DrawCommand& cmd : c.commands) canvas.replay(cmd);
        ++items_replayed_;
        return;
    }
    canvas.reset_state();
    if (clip) canvas.push_clip(*clip);
    canvas.set_transform(e.transform);
    canvas.set_modulate(e.modulate);
    canvas.set_item(e.item, e.layer, e.z);
    c.token = e.item->life();
    c.serial = e.serial;
    c.transform = e.transform;
    c.modulate = e.modulate;
    c.clip = clip;
    c.text_generation = text_generation;
    // The new drawing is made in the old one's place, its vertex lists filled again.
    canvas.begin_capture(c.commands);
    e.item->draw(canvas);
    canvas.end_capture();
    ++items_drawn_;
}

void SceneRenderer::draw(Node& root, Canvas& canvas) {
    ++frame_;
    // A new screen starts the canvas's text pages afresh, so that the pages of the screen
    // left are freed with it (the kept drawings made before are drawn again, below).
    const Node* scene = root.tree() ? root.tree()->current_scene() : nullptr;
    const std::shared_ptr<LifeToken> scene_life = scene ? scene->life() : nullptr;
    if (scene_life != shown_scene_.lock()) {
        canvas.text_runs().start_afresh();
        shown_scene_ = scene_life;
    }
    const std::uint64_t text_generation = canvas.text_runs().generation();
    entries_.clear();
    clips_.clear();
    items_drawn_ = items_replayed_ = 0;
    if (CanvasLayer* l = as_canvas_layer(&root)) {
        if (l->visible()) collect(root, nullptr, l->transform(), Color::white(), -1, l->layer(), 0, 0);
    } else if (CanvasItem* item = as_canvas_item(&root)) {
        if (item->visible())
            collect(root, item, canvas_transform_ * item->local_transform(), Color::white(), -1, 0, 0, 0);
    } else {
        collect(root, nullptr, canvas_transform_, Color::white(), -1, 0, 0, 0);
    }
    const auto by_layer_then_z = [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        return a.z < b.z;
    };
    order_.clear();
    follow_ = 0;
    // Most frames come in order already (one layer, one z): a look is cheaper than a sort.
    if (std::is_sorted(entries_.begin(), entries_.end(), by_layer_then_z)) {
        for (std::size_t i = 0; i < entries_.size(); ++i) draw_entry(i, entries_[i], canvas, text_generation);
    } else {
        put_in_layer_and_z_order();
        for (std::size_t i = 0; i < by_z_.size(); ++i) draw_entry(i, entries_[by_z_[i]], canvas, text_generation);
    }
    canvas.reset_state();
    for (auto it = y_orders_.begin(); it != y_orders_.end();) {
        if (it->second.frame != frame_)
            it = y_orders_.erase(it);
        else
            ++it;
    }
    last_order_.swap(order_);
    // Forget items that were not drawn this frame (gone, hidden or freed); when every kept
    // item was drawn there is nothing to look for.
    if (kept_.size() - free_places_.size() == entries_.size()) return;
    for (std::size_t place = 0; place < kept_.size(); ++place) {
        Kept& k = kept_[place];
        if (!k.item || k.frame == frame_) continue;
        place_of_.erase(k.item);
        k = Kept{};
        free_places_.push_back(place);
    }
}

}  // namespace engine
