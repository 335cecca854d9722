/*
 * Builds a film frame with a title, a looping silent clip and a caption, and switches it between
 * playing and idle. The constructor makes every part once and leaves the clip hidden; show then
 * changes texts and visibility and opens the clip for the id it is given. show_idle is the shared
 * way back, used both for an empty id and for a clip that cannot be opened, so the clip and the
 * idle text are not visible together.
 */
#include "game/progression/ability_reel.h"

#include <spdlog/spdlog.h>

#include "engine/core/runtime_context.h"
#include "engine/io/content.h"
#include "engine/render/canvas.h"
#include "engine/render/video_player.h"
#include "engine/ui/label.h"
#include "engine/ui/slot_containers.h"
#include "game/progression/skills_label.h"
#include "game/progression/skills_look.h"

namespace game {

namespace {

using engine::Color;
using engine::Vec2;
namespace look = skills_look;

constexpr Vec2 FRAME_SIZE{492, 300};
constexpr Color FRAME_FILL = Color::hex(0x0a0806);
constexpr Color FRAME_RIM = Color::hex(0x3a332e);
constexpr Color BAND = Color::hex(0x15110e);

// The film's edges over the frame: a band down each side, punched with holes.
class Sprockets : public engine::Control {
public:
    Sprockets() : engine::Control("Sprockets") {
        set_mouse_filter(engine::MouseFilter::Ignore);
        set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    }
    // Punches 10 by 14 holes every 24 px, centred in a 22 px band. In the 300 px frame they start
    // at 8, 32 and so on to 272, twelve to a side; the next start, 296, is past h - 8.
    void draw(engine::Canvas& canvas) override {
        const double h = size().y;
        for (const double x : {0.0, size().x - 22}) {
            canvas.draw_rect({{x, 0}, {22, h}}, BAND);
            for (double y = 8; y < h - 8; y += 24) canvas.draw_rect({{x + 6, y}, {10, 14}}, Color::black());
        }
    }
};

// Holds the clip stretched over its whole rectangle.
class ClipArea : public engine::Control {
public:
    ClipArea() : engine::Control("ClipArea") {
        set_mouse_filter(engine::MouseFilter::Ignore);
        set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    }
    // Makes the player on first use and returns the same one after that. It is a child of this
    // control, and player_ only points to it; on_resized has nothing to stretch until it exists.
    engine::VideoPlayer& player() {
        if (!player_) {
            player_ = &add_child<engine::VideoPlayer>();
            player_->set_name("Clip");
        }
        return *player_;
    }

protected:
    void on_resized() override {
        if (player_) player_->set_rect({{}, size()});
    }

private:
    engine::VideoPlayer* player_ = nullptr;
};

}  // namespace

AbilityReel::AbilityReel(Color accent) : engine::VBoxContainer("Film"), accent_(accent) {
    set_custom_minimum_size({MIN_WIDTH, 0});
    add_theme_constant_override("separation", 12);
    set_mouse_filter(engine::MouseFilter::Pass);

    title_ = &add_child<SkillsLabel>(std::string(IDLE_TITLE), "Title");
    look::text_look(*title_, 20, accent_);
    title_->set_horizontal_alignment(engine::HAlign::Center);
    title_->set_auto_translate(engine::AutoTranslate::Disabled);

    auto& centre = add_child<engine::CenterContainer>("FrameHolder");
    auto& frame = centre.add_child<engine::Panel>("Frame");
    frame.set_custom_minimum_size(FRAME_SIZE);
    frame.add_theme_stylebox_override("panel", look::flat(FRAME_FILL, FRAME_RIM, 2, 4));
    frame.set_mouse_filter(engine::MouseFilter::Ignore);

    // The picture sits 24 px in from the sides and 12 from top and bottom; the sprockets run
    // down the frame's own edges, over it.
    auto& inside = frame.add_child<engine::Control>("Inside");
    // This gives 492 - 48 = 444 by 300 - 24 = 276, from x = 24 to 468. The sprocket bands cover 0
    // to 22 and 470 to 492, so 2 px stay free on either side.
    inside.set_rect({{24, 12}, {FRAME_SIZE.x - 48, FRAME_SIZE.y - 24}});
    inside.set_mouse_filter(engine::MouseFilter::Ignore);
    auto& area = inside.add_child<ClipArea>();
    clip_ = &area.player();
    clip_->set_loop(true);
    clip_->set_bus("Master");
    clip_->set_silent(true);
    clip_->set_visible(false);

    auto& idle = inside.add_child<SkillsLabel>(std::string(IDLE_TEXT), "Idle");
    idle.wrap();
    idle_ = &idle;
    look::text_look(*idle_, 17, look::MUTED);
    idle_->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    idle_->set_horizontal_alignment(engine::HAlign::Center);
    idle_->set_vertical_alignment(engine::VAlign::Center);
    idle_->set_offset(engine::Side::Left, 8);
    idle_->set_offset(engine::Side::Right, -8);
    frame.add_child<Sprockets>();

    auto& caption = add_child<SkillsLabel>("", "Caption");
    caption.wrap();
    caption_ = &caption;
    look::text_look(*caption_, 16, look::MUTED);
    caption_->set_horizontal_alignment(engine::HAlign::Center);
}

void AbilityReel::show_idle(std::string_view caption) {
    clip_->stop();
    clip_->set_visible(false);
    idle_->set_visible(true);
    caption_->set_text(std::string(caption));
}

void AbilityReel::show(std::string_view id, std::string_view name) {
    // Set before the clip is looked for, so shown() also names an ability that has no footage.
    shown_ = std::string(id);
    // This branch needs no content, so the loadout panel can take it while it is still being built
    // and has not joined the screen.
    if (id.empty()) {
        title_->set_text(std::string(IDLE_TITLE));
        show_idle("");
        return;
    }
    title_->set_text(look::capitals(name));
    const std::string path = std::string(CLIP_DIR) + std::string(id) + ".ogv";
    const engine::Content* content = engine::context_of(*this).content;
    // The tests run from left to right, so open is reached only with a content that has the file.
    // insert reports true only for an id not yet in the set, which limits the log to one line per
    // ability.
    if (!content || !content->exists(path) || !clip_->open(*content, path)) {
        if (warned_clips_.insert(std::string(id)).second) spdlog::warn("Ability clip missing: {}", path);
        show_idle(NO_FOOTAGE);
        return;
    }
    idle_->set_visible(false);
    clip_->set_visible(true);
    clip_->play();
    caption_->set_text(std::string(PLAYING_CAPTION));
}

}  // namespace game
