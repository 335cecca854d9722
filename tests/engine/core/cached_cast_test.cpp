#include "engine/core/cached_cast.h"

#include <gtest/gtest.h>

#include "engine/core/canvas_item.h"

using namespace engine;

namespace {
struct Mixin {
    virtual ~Mixin() = default;
    int tag = 7;
};
// A second base ahead of the node, so the answer sits at an offset from the node.
class Mixed : public Mixin, public Node2D {
public:
    Mixed() : Node2D("mixed") {}
};
class MixedMore : public Mixed {};
}  // namespace

TEST(CachedCastTest, AnswersAsDynamicCastDoesForEachTypeAgainAndAgain) {
    Node plain("plain");
    Node2D item("item");
    CanvasLayer layer;
    Mixed mixed;
    MixedMore more;
    Node* nodes[] = {&plain, &item, &layer, &mixed, &more};
    for (int round = 0; round < 3; ++round)  // the first asks, the others remember
        for (Node* n : nodes) {
            EXPECT_EQ(cached_cast<Node2D>(n), dynamic_cast<Node2D*>(n)) << n->name();
            EXPECT_EQ(cached_cast<const CanvasLayer>(static_cast<const Node*>(n)), dynamic_cast<const CanvasLayer*>(n))
                << n->name();
            Mixin* mixin = cached_cast<Mixin>(n);
            EXPECT_EQ(mixin, dynamic_cast<Mixin*>(n)) << n->name();
            if (mixin) {
                EXPECT_EQ(mixin->tag, 7);
            }
        }
    EXPECT_EQ(cached_cast<Node2D>(static_cast<Node*>(nullptr)), nullptr);
}
