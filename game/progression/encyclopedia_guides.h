// The chronicle's eleven guide pages, Fieldcraft and Maelstrom: our prose around the live
// numbers of the tuning model, the stage facts, the tower and battle constants, the boon and
// mutation catalogues, the honours and the shop. Composed afresh each time a page is shown;
// nothing here keeps state.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "game/data/balance.h"
#include "game/data/balance_rift.h"
#include "game/data/chronicle_stage_catalog.h"
#include "game/progression/encyclopedia_data.h"

namespace game::encyclopedia_guides {

// The depth the Maelstrom pages take as their worked example.
inline constexpr int SAMPLE_WAVE = 24;

// The page of the guide topic `name`, in bracket mark-up; empty (with a warning) for a name
// that is no topic. Only the Stage and its facts are read ("Campaign & stars" and "Waves &
// scaling" follow them); without facts the selected-stage section is left out.
std::string guide_page(std::string_view name, int stage, const std::optional<StageFacts>& stage_info,
                       const encyclopedia_data::ChronicleSources& from);

// ---- The pages' text builders --------------------------------------------------------------

// "rank 2 through stage 5, ..., all 5 from stage 36": one item per band, then the uncapped rest.
std::string rank_cap_text(std::span<const balance::RankBand> bands = balance::RANK_CAP_BANDS);

// What the frost bolt does in the campaign, which the attunement lines compare against.
struct FrostBaseline {
    double slow_percent = 0.0;    // how much a chilled enemy is slowed, in per cent
    double slow_seconds = 0.0;    // how long the chill lasts
    double chill_px = 0.0;        // the chill's radius
    double freeze_seconds = 0.0;  // the rank-5 freeze
};
// The frost bolt as the battle builds it.
FrostBaseline campaign_frost();

// The Maelstrom's rules layer as lines: a blank line, the bold "ATTUNEMENT", one sentence and a
// line per entry the page knows how to tell; empty when no entry gives a line.
std::string attunement_text(std::span<const balance::RuleEffect> rules = balance::RIFT_ATTUNEMENT,
                            const FrostBaseline& frost = campaign_frost());

// "Magical Hearts — 350 diamonds", one line per supply in the shop's order.
std::string supply_price_list();
// "name — blurb", one line per mutation in the catalogue's order.
std::string mutation_list();
// The diamonds every achievement milestone pays together.
int free_diamonds();
// The dearest tower option's build cost and every upgrade after it.
int maxed_sniper_cost();

}  // namespace game::encyclopedia_guides
