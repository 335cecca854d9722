// The settings saved in the background, as the game wires them: a slider dragged through a
// frame is written once at its end, a failed write still warns, and the exit loses nothing.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/background_writer.h"
#include "engine/io/json_store.h"
#include "game/services/settings_manager.h"
#include "support/temp_dir.h"

using namespace game;
using nlohmann::json;

namespace {

constexpr double FRAME_SEC = 1.0 / 60.0;

class SettingsManagerSavesTest : public ::testing::Test {
protected:
    // The settings object is built, and has loaded its file, before the writer is attached here.
    void SetUp() override { settings.set_writer(&writer); }
    // A missing file and one that does not parse both give a null value.
    json saved() const {
        auto text = dir.read(SettingsManager::SAVE_PATH);
        return text ? engine::parse_json(*text).value_or(json()) : json();
    }
    // Both steps are needed before the file is read: the frame hands the change to the writer, and
    // the flush waits until it is on disk.
    void frame_and_disk() {
        tree.step(FRAME_SEC);
        writer.flush();
    }

    // Members are destroyed in reverse order, so the tree and its settings go before the writer,
    // folder and directory they use.
    test_support::TempDir tmp;
    engine::UserDir dir{tmp.path()};
    engine::BackgroundWriter writer{dir};
    engine::SceneTree tree;
    SettingsManager& settings = tree.root().add_child<SettingsManager>(dir);
};

TEST_F(SettingsManagerSavesTest, ADragThroughAFrameIsWrittenOnceAtItsEnd) {
    const auto before = dir.read(SettingsManager::SAVE_PATH);
    // The loop makes 31 calls, from 100 down to 40 in steps of 2.
    for (int v = 100; v >= 40; v -= 2) settings.set_music_volume(v);
    EXPECT_EQ(dir.read(SettingsManager::SAVE_PATH), before) << "the drag does not touch the disk mid-frame";
    EXPECT_TRUE(settings.has_unsaved_changes());
    frame_and_disk();
    EXPECT_DOUBLE_EQ(saved()["music_volume"].get<double>(), 40.0);
    EXPECT_FALSE(settings.has_unsaved_changes());
}

TEST_F(SettingsManagerSavesTest, AFailedWriteWarnsKeepsTheValuesAndTheExitWritesThem) {
    ASSERT_TRUE(dir.remove(std::string(SettingsManager::SAVE_PATH)) || !dir.exists(SettingsManager::SAVE_PATH));
    ASSERT_TRUE(dir.make_dir(std::string(SettingsManager::SAVE_PATH)));  // a folder in the file's place
    engine::log::Capture log;
    settings.set_sfx_volume(20);
    frame_and_disk();
    EXPECT_EQ(log.count("SettingsManager: could not write settings_data.json; the settings stay in memory"), 1u);
    // The unsaved mark outlives the failed write; it tells the exit that there is still something
    // to store.
    EXPECT_TRUE(settings.has_unsaved_changes());
    EXPECT_DOUBLE_EQ(settings.sfx_volume, 20.0);

    ASSERT_TRUE(dir.remove(std::string(SettingsManager::SAVE_PATH)));
    // No frame or flush follows, so the exit save must have reached the disk when it returns.
    settings.save_on_exit();
    EXPECT_FALSE(settings.has_unsaved_changes());
    EXPECT_DOUBLE_EQ(saved()["sfx_volume"].get<double>(), 20.0) << "written at the exit with no new change";
}

}  // namespace
