#include "game/battle/briefing_pages.h"

#include <array>

#include "game/battle/briefing_speakers.h"
#include "game/battle/grimwood_dialogue.h"

namespace game {

namespace {

struct Warning {
    int stage;
    const char* text;
    const char* tip;
};

// Each companion names themself, then warns of what their zone sends down the road.
constexpr std::array<Warning, 9> WARNINGS{{
    {6,
     "Silas Reed, last ferryman of Blackfen. The marsh swallows roads and men alike, and what crawls out of it does "
     "not tire. Bog trolls shrug off blows that would fell a wolf, and the slimes come thick behind them. Hit them "
     "hard, and hit them early.",
     "THE DROWNED CROSSING"},
    {11,
     "Eira Frostward, keeper of the pass. Ironspine's wind cuts deeper than any blade, and the wolves up here run "
     "fast across the snow. Imps of living ice race beside them. Reach for them early on the road, or they will be "
     "past you before your towers turn.",
     "THE FROZEN PASS"},
    {16,
     "Garran Cinderwatch, the last firewarden. The Marches burned long ago and have never stopped smouldering. Ember "
     "imps dart out of the ash with raiders at their heels, quick and many. Build deep along the road; one line "
     "will not hold here.",
     "THE EMBER ROAD"},
    {21,
     "Merrik Sporeveil, apothecary of the blight. Breathe shallow out there: the fields are poisoned, and what grows "
     "in them walks. Mushroom creeps and slimes come slow but thick, wave upon wave. A cannon clears a crowd faster "
     "than any cure of mine.",
     "THE ROTTING FIELDS"},
    {26,
     "Aldren Bellgrave, keeper of the last bell. The Dead Kingdom does not bury its dead; it marches them. "
     "Skeletons in old armour and zombies that will not fall keep coming long after a living army would break. "
     "Build towers that can outlast them.",
     "THE BONE GATE"},
    {31,
     "Rovan Saltgrave, captain of the coast watch. The Blood Coast eats ships, and now it sends raiders ashore with "
     "armoured scarabs at their side. Those shells turn aside weak blows. Bring weight: strong, upgraded towers "
     "crack them where many small ones only scratch.",
     "THE RED CLIFFS"},
    {36,
     "Dorian Ashseal, warden of the sealed gate. Hellscar is a wound in the world, and the seal over it is failing. "
     "Stone golems climb out of the fire, slow and hard as the mountain, with ember imps swarming about their knees. "
     "Slow the golems and burn the swarm down first.",
     "THE SEALED GATE"},
    {41,
     "Vael Duskwatch, keeper of the threshold. Below here there is no light but what you bring. Bat fiends drop out "
     "of the dark faster than anything you have faced, and wraiths drift behind them. Spread your reach along the "
     "whole road, or the quick ones will slip through.",
     "THE THRESHOLD"},
    {46,
     "Caelan Dawnscar, the last standard-bearer. This is the End of the World, and everything left in it comes "
     "against us now: wolves, brutes and fire together. There is no ground behind us to fall back to. Use all you "
     "have learned, here, at the last.",
     "THE LAST STAND"},
}};

}  // namespace

std::string briefing_voice_path(const std::string& speaker_id, int stage, int page) {
    return "assets/audio/voices/briefing/" + speaker_id + "_" + std::to_string(stage) + "_" + std::to_string(page);
}

std::vector<DialoguePage> briefing_pages(int stage) {
    if (stage >= 1 && stage <= grimwood_dialogue::LESSON_STAGES) return grimwood_dialogue::pages_for(stage);
    const briefing_speakers::Speaker* companion = briefing_speakers::companion_for_stage(stage);
    if (!companion) return {};
    for (const Warning& w : WARNINGS)
        if (w.stage == stage) return {{w.text, w.tip, briefing_voice_path(std::string(companion->id), stage, 1)}};
    return {};
}

}  // namespace game
