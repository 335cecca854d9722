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
// The bronze rim of the guide, and of the battle's supply buttons and confirmation card.
inline constexpr Color GUIDE_RIM = Color::hex(0xb98b50);

// ---- the battle's HUD ----------------------------------------------------------------------
// Captions on the HUD's own iron buttons (START WAVE, the AUTO toggle's tick) and their outline.
inline constexpr Color HUD_CREAM = Color::hex(0xfff0ce);
inline constexpr Color HUD_CAPTION_OUTLINE = Color::hex(0x25130e);
// The smaller line under a HUD caption (the wave count under START WAVE).
inline constexpr Color HUD_SUBCAPTION = Color::hex(0xd8b18a);
// The thin divider between the status row's readouts.
inline constexpr Color HUD_DIVIDER = Color::hex(0x725738);
// The focus ring of the supply buttons and of the confirmation's buttons.
inline constexpr Color HUD_FOCUS = Color::hex(0xf3e2c0);
// The AUTO toggle's check box: its face and rim, ticked and empty.
inline constexpr Color CHECK_FACE_ON = Color::hex(0x7d5722);
inline constexpr Color CHECK_FACE_OFF = LEATHER_DARK;
inline constexpr Color CHECK_RIM_ON = Color::hex(0xf4c67c);
inline constexpr Color CHECK_RIM_OFF = Color::hex(0x8a663f);
// A cast button of the ability bar while it cannot be used: its rim and text.
inline constexpr Color ABILITY_DISABLED_RIM = Color::hex(0x5a4c3a);
inline constexpr Color ABILITY_DISABLED_TEXT = Color::hex(0x7d7262);
// The supply buttons: their red-brown face, disabled face and rim, and text under the
// pointer, pressed and disabled (at rest they use CREAM).
inline constexpr Color SUPPLY_FACE = Color::hex(0x5a2418);
inline constexpr Color SUPPLY_FACE_DISABLED = Color::hex(0x1f1b18);
inline constexpr Color SUPPLY_RIM_DISABLED = Color::hex(0x55504a);
inline constexpr Color SUPPLY_TEXT_HOVER = Color::hex(0xfff4dc);
inline constexpr Color SUPPLY_TEXT_PRESSED = Color::hex(0xe0cfa8);
inline constexpr Color SUPPLY_TEXT_DISABLED = Color::hex(0x7a7268);

// ---- the build ring and the tower card -----------------------------------------------------
// The build ring's gold (a card's rim under the pointer) and its muted lines.
inline constexpr Color BUILD_GOLD = Color::hex(0xdcb778);
inline constexpr Color BUILD_MUTED = Color::hex(0xb4a48d);
// A build card's face and rim at rest, under the pointer, pressed and disabled.
inline constexpr Color BUILD_CARD = Color::hex(0x30231f);
inline constexpr Color BUILD_CARD_RIM = Color::hex(0x997348);
inline constexpr Color BUILD_CARD_HOVER = Color::hex(0x58312a);
inline constexpr Color BUILD_CARD_PRESSED = Color::hex(0x741f2b);
inline constexpr Color BUILD_CARD_DISABLED = Color::hex(0x24211d);
inline constexpr Color BUILD_CARD_DISABLED_RIM = Color::hex(0x5d5140);
// A build card's price plaque, its rim, and the shadow under the card's name.
inline constexpr Color PRICE_PLAQUE = Color::hex(0x521f26);
inline constexpr Color PRICE_PLAQUE_RIM = Color::hex(0x87623f);
inline constexpr Color BUILD_LABEL_SHADOW = Color::hex(0x100d0b);
// The tower card's overcharge button: its face, under the pointer, rim and text; the face and
// rim while the overcharge runs; and the lit pip of the auto toggle.
inline constexpr Color OVERCHARGE_FACE = Color::hex(0x1f4a5a);
inline constexpr Color OVERCHARGE_FACE_HOT = Color::hex(0x2b6578);
inline constexpr Color OVERCHARGE_RIM = Color::hex(0x8fc6d6);
inline constexpr Color OVERCHARGE_TEXT = Color::hex(0xe6f6fb);
inline constexpr Color OVERCHARGE_ACTIVE = Color::hex(0xc8842a);
inline constexpr Color OVERCHARGE_ACTIVE_RIM = Color::hex(0xffd27a);
inline constexpr Color PIP_ON = Color::hex(0x7fe3ff);

// ---- the battle's cards and panels ---------------------------------------------------------
// The gold of earned stars and of the victory card's headings; its text, and its quiet lines.
inline constexpr Color STAR_GOLD = Color::hex(0xf5ce76);
inline constexpr Color VICTORY_CREAM = Color::hex(0xfff0d4);
inline constexpr Color VICTORY_MUTED = Color::hex(0xb9ad9c);
// The victory card's plate and rim.
inline constexpr Color VICTORY_PLATE = Color::hex(0x241e19);
inline constexpr Color VICTORY_PLATE_RIM = Color::hex(0xad8244);
// The victory card's action buttons: face and rim at rest, faces under the pointer and
// pressed, face and rim disabled.
inline constexpr Color CARD_ACTION = Color::hex(0x684321);
inline constexpr Color CARD_ACTION_RIM = Color::hex(0xd6a655);
inline constexpr Color CARD_ACTION_HOVER = Color::hex(0x86572b);
inline constexpr Color CARD_ACTION_PRESSED = Color::hex(0x4e331e);
inline constexpr Color CARD_ACTION_DISABLED = Color::hex(0x302b26);
inline constexpr Color CARD_ACTION_DISABLED_RIM = Color::hex(0x6d6253);
// The defeat card: its face and rim, its heading, its title, its notes, and its return
// button's face and rim. The progress lines use GOLD_RIM.
inline constexpr Color DEFEAT_FACE = Color::hex(0x241c1e);
inline constexpr Color DEFEAT_RIM = Color::hex(0xa78250);
inline constexpr Color DEFEAT_HEADING = Color::hex(0xc49d68);
inline constexpr Color DEFEAT_TITLE = Color::hex(0xefc3b0);
inline constexpr Color DEFEAT_NOTE = Color::hex(0xd7c9b8);
inline constexpr Color DEFEAT_BUTTON = Color::hex(0x60232c);
inline constexpr Color DEFEAT_BUTTON_RIM = Color::hex(0xb58b53);
// A supply's confirmation card: its face; the amber of its last-resort kicker (and of the
// bomb's emblem); its title, its restriction line, its note and its text; the faces of
// its keep and use buttons. The rim is GUIDE_RIM.
inline constexpr Color CONFIRM_CARD = Color::hex(0x17191d);
inline constexpr Color LAST_RESORT_AMBER = Color::hex(0xf0a640);
inline constexpr Color CONFIRM_TITLE = Color::hex(0xf3dfa6);
inline constexpr Color CONFIRM_RESTRICTION = Color::hex(0xe0b95a);
inline constexpr Color CONFIRM_NOTE = Color::hex(0x9d9384);
inline constexpr Color CONFIRM_TEXT = Color::hex(0xeee4d2);
inline constexpr Color CONFIRM_KEEP = Color::hex(0x2a2c31);
inline constexpr Color CONFIRM_USE = Color::hex(0x6b2a1c);
// The pause menu's section headings.
inline constexpr Color PAUSE_SECTION = Color::hex(0xb8aa94);
// The boss's bar: its see-through panel and rim, the bar's ground, the fill of a boss
// without a colour of its own, and the detail line.
inline constexpr Color BOSS_PANEL = Color::hex(0x171318ee, true);
inline constexpr Color BOSS_PANEL_RIM = Color::hex(0xaa8050);
inline constexpr Color BOSS_BAR_GROUND = Color::hex(0x2a2024);
inline constexpr Color BOSS_BAR_FILL = Color::hex(0xad354b);
inline constexpr Color BOSS_DETAIL = Color::hex(0xd9c6aa);
// A stage's dialogue panel: its face, its rim, and the speaker's role and page count. The
// text is CREAM, the tip HUD_GOLD.
inline constexpr Color DIALOGUE_FACE = Color::hex(0x1f1712);
inline constexpr Color DIALOGUE_RIM = Color::hex(0x9a7748);
inline constexpr Color DIALOGUE_ROLE = Color::hex(0xc9a870);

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

// ---- the Maelstrom's rift steel -------------------------------------------------------------
// The face, rim and text of the Maelstrom's chips and banner (the HUD chip's default look).
inline constexpr Color RIFT_FACE = Color::hex(0x161a26);
inline constexpr Color RIFT_RIM = Color::hex(0x6f9fb0);
inline constexpr Color RIFT_TEXT = Color::hex(0xe8f6ff);
// The banner's blurb lines, a shade softer than its title.
inline constexpr Color RIFT_BLURB = Color::hex(0xd7e6ec);
// The descent's results: the shade over the stopped battle, the card's slate face, its pale teal
// rim and eyebrow, the teal face of the way back down, the record's gold, the shards' amber and
// the grey-blue of the quieter lines.
inline constexpr Color RIFT_SHADE = Color::hex(0x05080d);
inline constexpr Color RIFT_SLATE = Color::hex(0x1a212c);
inline constexpr Color RIFT_TEAL = Color::hex(0x8fc6d6);
inline constexpr Color RIFT_TEAL_FACE = Color::hex(0x1f4a5a);
inline constexpr Color RIFT_GOLD = Color::hex(0xf5ce76);
inline constexpr Color RIFT_SHARDS = Color::hex(0xd4b47a);
inline constexpr Color RIFT_GREY_BLUE = Color::hex(0x9fb3bb);
// The boon ledger: a total that helps the player, one that hurts, and the rim of a common boon.
inline constexpr Color RIFT_GAIN = Color::hex(0x8fd694);
inline constexpr Color RIFT_COST = Color::hex(0xe8798a);
inline constexpr Color RIFT_COMMON = Color::hex(0xbbb5ab);
// The boon offer: the purse's rose, the cards' fills (plain, cursed, bought), the rarity accents
// (common is the ledger's RIFT_COMMON, rare the rim's steel, epic the record's gold), the cursed crimson, the card's
// name, description, key hint and stack line, and the buy buttons' disabled face.
inline constexpr Color RIFT_PURSE = Color::hex(0xf594cd);
inline constexpr Color RIFT_CARD = Color::hex(0x171719);
inline constexpr Color RIFT_CARD_CURSED = Color::hex(0x2a0f18);
inline constexpr Color RIFT_CARD_TAKEN = Color::hex(0x1a2230);
inline constexpr Color RIFT_CURSED = Color::hex(0xc8354f);
inline constexpr Color RIFT_CARD_NAME = Color::hex(0xf5ead7);
inline constexpr Color RIFT_KEY_HINT = Color::hex(0x6f7a86);
inline constexpr Color RIFT_STACKS = Color::hex(0x8a95a0);
inline constexpr Color RIFT_BUY_OFF = Color::hex(0x242222);
inline constexpr Color RIFT_BUY_OFF_RIM = Color::hex(0x51493e);
inline constexpr Color RIFT_BUY_OFF_TEXT = Color::hex(0xaaa091);
inline constexpr Color RIFT_BUY_FOCUS = Color::hex(0xfff0c8);

// ---- spacing and sizes ---------------------------------------------------------------------
// The width of a caption's ink outline on art buttons.
inline constexpr int CAPTION_OUTLINE = 6;
// The width of a focus ring.
inline constexpr int FOCUS_RING = 2;

}  // namespace game::palette
