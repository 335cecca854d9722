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

void SceneRenderer::collect(Node& node, CanvasItem* item, const Transform2D& xf, const Color& parent_mod,
                            std::optional<Rect2> clip, int layer, int parent_z, std::size_t depth) {
    // Each child is looked at once for what it is (by the kind it keeps), and
    // an item's transform is worked out once, for its y as for its drawing. The lists live
    // on between frames, one per depth, so a walk allocates nothing once it has run.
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
    std::optional<Rect2> child_clip = clip;
    if (item) {
        mod = parent_mod * item->modulate();
        z = item->z_as_relative() ? parent_z + item->z_index() : item->z_index();
        if (item->clip_children())
            if (auto r = item->clip_rect()) {
                const Rect2 box = bounding_box(xf, *r);
                child_clip = clip ? clip->intersection(box) : box;
            }
        if (item->y_sort_enabled() && kids.size() > 1) sort_by_y(node, kids);
    }
    const auto visit_child = [&](const Kid& k) {
        // A leaf item (most of a busy scene) is an entry and nothing more.
        if (k.item && k.node->children().empty()) {
            const int kz = k.item->z_as_relative() ? z + k.item->z_index() : k.item->z_index();
            entries_.push_back({k.item, k.xf, mod * k.item->modulate(), child_clip, layer, kz, entries_.size()});
            return;
        }
        if (!k.item)
            if (CanvasLayer* l = as_canvas_layer(k.node)) {
                if (!l->visible()) return;
                const Transform2D lxf = l->follow_viewport() ? canvas_transform_ * l->transform() : l->transform();
                collect(*l, nullptr, lxf, Color::white(), std::nullopt, l->layer(), 0, depth + 1);
                return;
            }
        collect(*k.node, k.item, k.xf, mod, child_clip, layer, z, depth + 1);
    };
    // The deeper walks reuse the lists after this one, never this one, and the deque keeps
    // this one where it is while they add theirs.
    if (item) {
        for (const Kid& k : kids)
            if (k.item && k.item->show_behind_parent()) visit_child(k);
        entries_.push_back({item, xf, mod, clip, layer, z, entries_.size()});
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
    items_drawn_ = items_replayed_ = 0;
    if (CanvasLayer* l = as_canvas_layer(&root)) {
        if (l->visible()) collect(root, nullptr, l->transform(), Color::white(), std::nullopt, l->layer(), 0, 0);
    } else if (CanvasItem* item = as_canvas_item(&root)) {
        if (item->visible())
            collect(root, item, canvas_transform_ * item->local_transform(), Color::white(), std::nullopt, 0, 0, 0);
    } else {
        collect(root, nullptr, canvas_transform_, Color::white(), std::nullopt, 0, 0, 0);
    }
    const auto by_layer_then_z = [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        return a.z < b.z;
    };
    // Most frames come in order already (one layer, one z): a look is cheaper than a sort.
    if (!std::is_sorted(entries_.begin(), entries_.end(), by_layer_then_z))
        std::stable_sort(entries_.begin(), entries_.end(), by_layer_then_z);
    drawn_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        canvas.reset_state();
        if (e.clip) canvas.push_clip(*e.clip);
        canvas.set_transform(e.transform);
        const Color modulate = e.modulate * e.item->self_modulate();
        canvas.set_modulate(modulate);
        canvas.set_item(e.item, e.layer, e.z);
        // Drawn in last frame's order, the item's kept drawing is where it was then.
        Cached& c = i < last_drawn_.size() && last_drawn_[i].first == e.item ? *last_drawn_[i].second : cache_[e.item];
        drawn_.push_back({e.item, &c});
        const bool same = c.token == e.item->life() && c.serial == e.item->redraw_serial() &&
                          c.transform == e.transform && c.modulate == modulate && c.clip == e.clip &&
                          c.frame + 1 == frame_ && c.text_generation == text_generation;
        if (same) {
            for (const DrawCommand& cmd : c.commands) canvas.replay(cmd);
            ++items_replayed_;
        } else {
            c.token = e.item->life();
            c.serial = e.item->redraw_serial();
            c.transform = e.transform;
            c.modulate = modulate;
            c.clip = e.clip;
            c.text_generation = text_generation;
            c.commands.clear();
            canvas.set_capture(&c.commands);
            e.item->draw(canvas);
            canvas.set_capture(nullptr);
            ++items_drawn_;
        }
        c.frame = frame_;
    }
    canvas.reset_state();
    for (auto it = y_orders_.begin(); it != y_orders_.end();) {
        if (it->second.frame != frame_)
            it = y_orders_.erase(it);
        else
            ++it;
    }
    // Every item drawn is in drawn_, so the erasing below leaves each of these in place.
    last_drawn_.swap(drawn_);
    // Forget items that were not drawn this frame (gone, hidden or freed); when every kept
    // item was drawn there is nothing to look for.
    if (cache_.size() == entries_.size()) return;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second.frame != frame_)
            it = cache_.erase(it);
        else
            ++it;
    }
}

}  // namespace engine
