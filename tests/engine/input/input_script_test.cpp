/*
 * Plays a scripted list of keys and clicks into a SceneTree and checks, through a recording node,
 * the frame and order in which each one arrives.
 */
#include "engine/input/input_script.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_tree.h"

using namespace engine;

namespace {

class Recorder : public Node {
public:
    std::vector<std::string> heard;

protected:
    void input(InputEvent& ev) override {
        // Tagging with the tree's own frame count lets one list of strings check both order and
        // timing.
        const std::string at = "@" + std::to_string(tree()->frame_count());
        if (auto* k = ev.as<KeyEvent>()) heard.push_back(k->key_text() + (k->pressed ? " down" : " up") + at);
        if (auto* m = ev.as<MouseButtonEvent>())
            heard.push_back(std::string(m->pressed ? "press " : "release ") + std::to_string(int(m->position.x)) + at);
    }
};

}  // namespace

TEST(InputScriptTest, PlaysKeysAndClicksAtTheirFrames) {
    SceneTree tree;
    tree.step(0.016);  // frames count from when the script joins
    auto& rec = tree.root().add_child<Recorder>();
    auto& script = tree.root().add_child<InputScript>();
    // One step has already run, so offset 0 plays in frame 2, offset 1 in frame 3 and offset 2 in
    // frame 4. The click is written before the Tab release, so both its halves come first within
    // frame 4.
    script.click(2, {40, 0}).key(0, SDLK_ESCAPE).key_down(1, SDLK_TAB, {true}).key_up(2, SDLK_TAB);
    for (int i = 0; i < 4; ++i) tree.step(0.016);
    EXPECT_EQ(rec.heard, (std::vector<std::string>{"Escape down@2", "Escape up@2", "Shift+Tab down@3", "press 40@4",
                                                   "release 40@4", "Tab up@4"}))
        << "same-frame steps keep the order they were written in";
    EXPECT_TRUE(script.finished());
}
