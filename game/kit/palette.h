// The interface's colours by role, one table for every screen and widget: a screen names the
// role it means (ink for outlines, gold for rims, cream for text on leather), never a number.
// Colours that belong to one picture (a boss's flame, the Maelstrom's void, a button's
// painted gradient) stay beside their drawing and say so.
#pragma once

#include "engine/core/math.h"

namespace game::palette {

using engine::Color;

// ---- ink and text --------------------------------------------------------------------------
// The near-black brown of outlines, of text on gold and of the window's clear colour.
inline constexpr Color INK = Color::hex(0x1e1008);
// The deeper ink under captions on the camp's wooden medallions.
inline constexpr Color INK_DEEP = Color::hex(0x160d09);
// Text on leather and dark panels.
inline constexpr Color CREAM = Color::hex(0xf4e8d2);
// Captions on wood and parchment plaques.
inline constexpr Color PARCHMENT = Color::hex(0xf2dfb9);
// Body text on cards (profiles, the arrival).
inline constexpr Color PAGE_TEXT = Color::hex(0xe6d8bd);
// Secondary lines: notes, empty slots.
inline constexpr Color FAINT_TEXT = Color::hex(0xa8957a);
// Descriptions beside a value (the video and sound settings).
inline constexpr Color MUTED_TEXT = Color::hex(0xb8a88c);
// A control's text while it cannot be used.
inline constexpr Color DISABLED_TEXT = Color::hex(0x8c7d68);
// The warm white of a lit stage number.
inline constexpr Color WARM_WHITE = Color::hex(0xfff0cc);
// Text of a menu button under the pointer or pressed.
inline constexpr Color CREAM_LIT = Color::hex(0xfff1cf);
// A notice's text on a dark panel (the stand-in screens).
inline constexpr Color NOTICE_TEXT = Color::hex(0xd9cbb0);
// A hint under a choice (the language welcome).
inline constexpr Color HINT_TEXT = Color::hex(0xcdbb9a);
// A setting's note beside its control (the settings screen).
inline constexpr Color NOTE_TEXT = Color::hex(0xc8b89a);
// Text on the dark brass of signs and their close button.
inline constexpr Color SIGN_TEXT = Color::hex(0xd6c8af);
// The ink of the field guide's own drawings (tab icons, difficulty marks).
inline constexpr Color GUIDE_INK = Color::hex(0x37291f);
// The ink-black outline of hints over pictures.
inline constexpr Color HINT_OUTLINE = Color::hex(0x0d0806);

// ---- gold and rims -------------------------------------------------------------------------
// The gold rim of panels, cards and the chosen profile.
inline constexpr Color GOLD_RIM = Color::hex(0xd4b47a);
// The brighter gold of headings and the kit's titles.
inline constexpr Color GOLD = Color::hex(0xedcc8b);
// Text lit under the pointer.
inline constexpr Color GOLD_LIT = Color::hex(0xffd98a);
// Captions under the pointer.
inline constexpr Color GOLD_HOVER = Color::hex(0xffe3a6);
// The ring of the focused control.
inline constexpr Color FOCUS_RIM = Color::hex(0xf3d498);
// The trimmed outline of a focused camp button.
inline constexpr Color FOCUS_GLOW = Color::hex(0xefc991);
// The iron HUD buttons' caption gold, and pressed.
inline constexpr Color HUD_GOLD = Color::hex(0xe9c47c);
inline constexpr Color HUD_GOLD_PRESSED = Color::hex(0xc49a54);
// The near-black outline of the HUD's captions.
inline constexpr Color HUD_OUTLINE = Color::hex(0x14090a);
// The soft shadow under headings.
inline constexpr Color HEADING_SHADOW = Color::hex(0x100a08cc, true);

// ---- leather, bronze, iron -----------------------------------------------------------------
// The rim of leather panels (the welcome, profile cards, stand-in screens).
inline constexpr Color LEATHER_RIM = Color::hex(0x8a6a3f);
// The bronze frame of text pages.
inline constexpr Color BRONZE = Color::hex(0x9a7444);
// A dark face pressed or under the pointer.
inline constexpr Color SHADOW = Color::hex(0x30271e);
// The grey iron of locks.
inline constexpr Color IRON = Color::hex(0xb8b0a4);
// The dark, nearly opaque paper under a text page's body (the privacy policy, the terms).
inline constexpr Color PAGE_FILL = Color::hex(0x1c140fe6, true);
// The dark panel under a library's rows and preview.
inline constexpr Color PANEL_DARK = Color::hex(0x140e0ae0, true);
// Brown leather of panels and cards (the stand-in screens; a profile card, a little see-through).
inline constexpr Color LEATHER = Color::hex(0x2a1f18);
// The darker leather of the language welcome's panel.
inline constexpr Color LEATHER_DARK = Color::hex(0x241a14);
// The brass of signs (the more-levels sign's rim and studs).
inline constexpr Color BRASS = Color::hex(0x786549);
// The dark face of a sign's close button.
inline constexpr Color SIGN_FACE = Color::hex(0x121114);

// ---- the kit's menu button (field_guide_style::button) -------------------------------------
inline constexpr Color MENU_FACE = Color::hex(0x2b2420);
inline constexpr Color MENU_RIM = Color::hex(0x806341);
inline constexpr Color MENU_FACE_HOVER = Color::hex(0x51352a);
inline constexpr Color MENU_FACE_PRESSED = Color::hex(0x681f29);

// ---- the keyboard guide --------------------------------------------------------------------
inline constexpr Color GUIDE_FACE = Color::hex(0x211c18);
inline constexpr Color GUIDE_RIM = Color::hex(0xb98b50);

// ---- grounds behind whole screens ----------------------------------------------------------
// Behind a text page (the privacy policy).
inline constexpr Color PAGE_GROUND = Color::hex(0x15100c);
// Behind the stand-in screens.
inline constexpr Color STAND_IN_GROUND = Color::hex(0x17110d);
// Behind the language welcome.
inline constexpr Color WELCOME_GROUND = Color::hex(0x120c0a);

// ---- counts and warnings -------------------------------------------------------------------
// The red pill of a count badge (rewards waiting, points to spend), its rim, its number and
// the number's outline.
inline constexpr Color WARNING = Color::hex(0xb3261e);
inline constexpr Color WARNING_RIM = Color::hex(0x3a0a06);
inline constexpr Color WARNING_TEXT = Color::hex(0xfff2dc);
inline constexpr Color WARNING_OUTLINE = Color::hex(0x2a0806);

// ---- spacing and sizes ---------------------------------------------------------------------
// The width of a caption's ink outline on art buttons.
inline constexpr int CAPTION_OUTLINE = 6;
// The width of a focus ring.
inline constexpr int FOCUS_RING = 2;

}  // namespace game::palette
