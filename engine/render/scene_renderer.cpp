#include "engine/render/scene_renderer.h"

#include <algorithm>

#include "engine/core/canvas_item.h"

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

void SceneRenderer::collect(Node& node, CanvasItem* item, const Transform2D& parent_xf, const Color& parent_mod,
                            std::optional<Rect2> clip, int layer, int parent_z, const Transform2D& layer_xf) {
    // Each child is looked at once for what it is (the casts are most of a walk's cost).
    struct Kid {
        Node* node;
        CanvasItem* item;
    };
    std::vector<Kid> kids;
    kids.reserve(node.child_count());
    for (const auto& c : node.children()) kids.push_back({c.get(), dynamic_cast<CanvasItem*>(c.get())});

    Transform2D xf = parent_xf;
    Color mod = parent_mod;
    int z = parent_z;
    std::optional<Rect2> child_clip = clip;
    if (item) {
        if (!item->visible()) return;
        xf = parent_xf * item->local_transform();
        mod = parent_mod * item->modulate();
        z = item->z_as_relative() ? parent_z + item->z_index() : item->z_index();
        if (item->clip_children())
            if (auto r = item->clip_rect()) {
                const Rect2 box = bounding_box(xf, *r);
                child_clip = clip ? clip->intersection(box) : box;
            }
        if (item->y_sort_enabled()) {
            std::vector<std::pair<double, Kid>> keyed;
            keyed.reserve(kids.size());
            for (const Kid& k : kids)
                keyed.push_back({k.item ? (xf * k.item->local_transform()).origin.y : xf.origin.y, k});
            std::stable_sort(keyed.begin(), keyed.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (std::size_t i = 0; i < kids.size(); ++i) kids[i] = keyed[i].second;
        }
    }
    const auto visit_child = [&](const Kid& k) {
        if (!k.item)
            if (auto* l = dynamic_cast<CanvasLayer*>(k.node)) {
                if (!l->visible()) return;
                const Transform2D lxf = l->follow_viewport() ? canvas_transform_ * l->transform() : l->transform();
                collect(*l, nullptr, lxf, Color::white(), std::nullopt, l->layer(), 0, lxf);
                return;
            }
        collect(*k.node, k.item, xf, mod, child_clip, layer, z, layer_xf);
    };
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

void SceneRenderer::draw(Node& root, Canvas& canvas) {
    ++frame_;
    entries_.clear();
    items_drawn_ = items_replayed_ = 0;
    if (auto* l = dynamic_cast<CanvasLayer*>(&root)) {
        if (l->visible())
            collect(root, nullptr, l->transform(), Color::white(), std::nullopt, l->layer(), 0, l->transform());
    } else {
        collect(root, dynamic_cast<CanvasItem*>(&root), canvas_transform_, Color::white(), std::nullopt, 0, 0,
                canvas_transform_);
    }
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        return a.z < b.z;
    });
    for (const Entry& e : entries_) {
        canvas.reset_state();
        if (e.clip) canvas.push_clip(*e.clip);
        canvas.set_transform(e.transform);
        canvas.set_modulate(e.modulate * e.item->self_modulate());
        canvas.set_item(e.item, e.layer, e.z);
        Cached& c = cache_[e.item];
        const bool same = c.token == e.item->life() && c.serial == e.item->redraw_serial() &&
                          c.transform == e.transform && c.modulate == e.modulate * e.item->self_modulate() &&
                          c.clip == e.clip && c.frame + 1 == frame_;
        if (same) {
            for (const DrawCommand& cmd : c.commands) canvas.replay(cmd);
            ++items_replayed_;
        } else {
            c.token = e.item->life();
            c.serial = e.item->redraw_serial();
            c.transform = e.transform;
            c.modulate = e.modulate * e.item->self_modulate();
            c.clip = e.clip;
            c.commands.clear();
            canvas.set_capture(&c.commands);
            e.item->draw(canvas);
            canvas.set_capture(nullptr);
            ++items_drawn_;
        }
        c.frame = frame_;
    }
    canvas.reset_state();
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
