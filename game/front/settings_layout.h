// The settings screen's layout: its backdrop, the main column "VBoxContainer" and, under
// it, the nodes the screen finds by path (the volume rows with their sliders and value
// labels, the language picker, the glow and motion toggles, the Display column, the
// links row with FeedbackButton, and BackButton). Fixed captions are the English sources
// of the settings translation table.
#pragma once

namespace engine {
class Control;
}

namespace game {

void build_settings_layout(engine::Control& screen);

}  // namespace game
