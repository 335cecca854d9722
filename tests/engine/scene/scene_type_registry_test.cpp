#include "engine/scene/scene_type_registry.h"

#include <gtest/gtest.h>

#include "engine/core/canvas_item.h"
#include "engine/scene/scene_loader.h"

using namespace engine;
using nlohmann::json;

namespace {

const char* SCENE = R"({"version": 1, "root": {"name": "Stage", "type": "stage_driver", "props": {"waves": 3}}})";

SceneTypeRegistry::Factory marked(const char* mark) {
    return [mark](const json& props, SceneLoadReport&, const std::string&) {
        auto n = std::make_unique<Node2D>();
        n->set_meta("made_by", mark);
        n->set_meta("props", props);
        return n;
    };
}

}  // namespace

TEST(SceneTypeRegistryTest, KnowsTheEngineTypesFromTheStart) {
    const SceneTypeRegistry types;
    const std::vector<std::string> want = {"Button", "CanvasLayer", "Control", "Label",
                                           "Node",   "Node2D",      "Path2D",  "Timer"};
    EXPECT_EQ(types.type_names(), want);
    EXPECT_EQ(types.find("test_level"), nullptr);
}

// The game fills one registry at start-up; every loader handed it reads the same types, and
// a type registered through such a loader lands in that registry.
TEST(SceneTypeRegistryTest, LoadersHandedOneRegistryShareItsTypes) {
    SceneTypeRegistry types;
    SceneLoader first(types);
    const SceneLoader second(types);
    SceneLoadReport before;
    auto placeholder = second.load_text(SCENE, "stage.json", &before);
    ASSERT_NE(placeholder, nullptr);
    ASSERT_EQ(before.problems.size(), 1u);
    EXPECT_NE(before.problems[0].find("unknown node type 'stage_driver'"), std::string::npos);

    first.register_type("stage_driver", marked("first"));
    EXPECT_TRUE(types.has_type("stage_driver"));
    SceneLoadReport after;
    auto root = second.load_text(SCENE, "stage.json", &after);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(after.ok());
    EXPECT_EQ(root->get_meta("made_by"), "first");
    EXPECT_EQ(root->get_meta("props"), json({{"waves", 3}}));

    types.register_type("stage_driver", marked("again"));  // a second registration replaces the first
    EXPECT_EQ(second.load_text(SCENE, "stage.json")->get_meta("made_by"), "again");

    SceneLoader own;  // a loader of its own keeps its types to itself
    own.register_type("private_type", marked("own"));
    EXPECT_FALSE(types.has_type("private_type"));
    EXPECT_TRUE(own.has_type("private_type"));
}
