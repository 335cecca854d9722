/*
 * Turns a companion's progress into the words of the campfire conversation. Everything is read
 * from a const LevelManager and the data tables, so asking for a text changes no progress. The
 * tale locks and the scouting report both map guest.zone() to a run of stages that ends at
 * STAGES_PER_ZONE * zone. On the offer and report pages, table text passes through safe() before
 * it is set between the [b] tags written here, so a bracket in a name cannot open a tag of its
 * own.
 */
#include "game/camp/campfire_topics.h"

#include <array>
#include <cstdio>

#include "engine/ui/rich_text_markup.h"
#include "game/camp/campfire_jukebox.h"
#include "game/data/balance.h"
#include "game/data/boss_catalog.h"
#include "game/data/chronicle_stage_catalog.h"
#include "game/data/rift_tide.h"
#include "game/services/level_manager.h"

namespace game::campfire {

namespace {

constexpr std::array<std::string_view, 5> LESSON_NAMES = {"Our first meeting", "Frost, cannon & sniper towers",
                                                          "Making each tower count", "Preparing for the next wave",
                                                          "The Thorn-Crowned Hart"};
constexpr std::size_t MAX_ROSTER_IMAGES = 7;

// The arguments go straight to snprintf, so they must match the pattern's specifiers and strings
// must be handed over with c_str(). The buffer holds 511 characters and the terminator; snprintf
// cuts whatever is longer.
template <class... A>
std::string format(const char* pattern, A... args) {
    char text[512];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

std::string zone_name(const Guest& guest) { return std::string(CampfireJukebox::zone_title(guest.zone())); }

// The markup-safe form of a text from a table a pack may replace.
std::string safe(std::string_view text) { return engine::escape_rich_text(text); }

}  // namespace

Topic favour_topic(const LevelManager& levels, const Guest& guest) {
    const campfire_data::Favour* favour = campfire_data::favour_for(guest.art);
    if (!favour) return {"", false};
    const int rest = levels.rest_left(guest.art);
    // Rest is tested before the carried favour, so a resting companion is disabled in either case.
    // A rest of 1 reads "1 more battle", a rest of 3 "3 more battles".
    if (rest > 0) return {format("Resting  ·  %d more %s", rest, rest == 1 ? "battle" : "battles"), false};
    if (levels.favour_carried() == favour->id) return {std::string(favour->name) + "  ·  carrying", true};
    return {"Ask a favour", true};
}

std::string recall_caption(int stage) {
    // Stage 1 reads index 0 and stage 5 index 4. Stages below 1 or above 5 take the general
    // caption, and the range test must come before the cast to an unsigned index.
    if (stage >= 1 && stage <= static_cast<int>(LESSON_NAMES.size()))
        return std::string(LESSON_NAMES[static_cast<std::size_t>(stage - 1)]);
    return "Tell me your warning again";
}

std::string tale_lock_text(const campfire_data::Tale& tale, const Guest& guest, const LevelManager& levels,
                           int tide_now) {
    const int zone = guest.zone();
    const int last = STAGES_PER_ZONE * zone;
    switch (tale.unlock) {
        case campfire_data::TaleUnlock::ZoneCleared:
            if (levels.is_level_completed(last)) return "";
            return "A tale for later  ·  clear " + zone_name(guest);
        case campfire_data::TaleUnlock::ZonePerfect:
            // One stage short of MAX_STARS keeps the tale closed, even if the rest of the zone is
            // perfect.
            for (int stage = last - STAGES_PER_ZONE + 1; stage <= last; ++stage)
                if (levels.get_stars(stage) < LevelManager::MAX_STARS)
                    return "A tale for later  ·  three stars across " + zone_name(guest);
            return "";
        case campfire_data::TaleUnlock::Tide: {
            // The rift must be unlocked first, whatever tide_now says. After that the numbers are
            // compared, so a tale for tide 3 is closed at tide 2 and open at tide 3 and at later
            // ones.
            if (!levels.is_rift_unlocked()) return "A tale for later  ·  reach the Maelstrom";
            const int n = rift_tide::number_of(tale.tide);
            if (tide_now < n) return "A tale for later  ·  when " + rift_tide::tide(n).name + " rises";
            return "";
        }
    }
    return "";
}

Offer favour_offer(const campfire_data::Favour& favour, const LevelManager& levels) {
    Offer offer;
    offer.text = format("%s\n\n[b]%s[/b]\n%s\n\nThey rest for %d battles after the march.", safe(favour.offer).c_str(),
                        safe(favour.name).c_str(), safe(favour.description).c_str(), campfire_data::REST_BATTLES);
    const std::string& carried = levels.favour_carried();
    if (carried == favour.id) {
        offer.text += "\n\nYou carry this favour already. March, and it is spent.";
        return offer;
    }
    offer.offered = true;
    // An id that matches no favour leaves the swap sentence out, and the offer still stands.
    if (const campfire_data::Favour* other = campfire_data::favour_by_id(carried)) {
        const Guest* giver = guest_by_art(other->guest);
        offer.text += format("\n\nYou carry %s from %s. Accepting swaps it; a favour never marched costs no rest.",
                             safe(other->name).c_str(), safe(giver ? giver->name : other->guest).c_str());
    }
    return offer;
}

Scouting scouting_report(const Guest& guest, const LevelManager& levels, const balance::Preset& difficulty) {
    const int zone = guest.zone();
    const int first = STAGES_PER_ZONE * zone - STAGES_PER_ZONE + 1;
    const int last = STAGES_PER_ZONE * zone;
    Scouting report;
    report.stage = last;
    // The target is the first uncleared stage. If the loop finds none, the zone's last stage, set
    // above, remains.
    for (int stage = first; stage <= last; ++stage)
        if (!levels.is_level_completed(stage)) {
            report.stage = stage;
            break;
        }
    const int target = report.stage;
    const StageFacts* facts = stage_facts(target);
    // Without facts for the stage the report still gets written, with 10 base lives, no plots and
    // no gold.
    const int base_lives = facts ? facts->lives : 10;

    std::string first_page = format("[b]STAGE %d  ·  %s[/b]\n", target, safe(zone_name(guest)).c_str());
    if (levels.is_level_completed(target)) first_page += "You have held this road before. ";
    first_page += format("%d waves. %d lives on %s. %d plots, %d gold to start.", balance::waves_in_level(target),
                         balance::starting_lives(base_lives, difficulty), std::string(difficulty.name).c_str(),
                         facts ? facts->plots : 0, facts ? facts->gold : 0);
    if (const int salvage = levels.get_stage_salvage(target); salvage > 0)
        first_page += format("\nSalvage from your last stand waits there: %d gold.", salvage);
    first_page += "\n\n" + safe(campfire_data::scout_tip(zone));

    std::string names;
    for (std::string_view kind : kinds_on_stage(target)) {
        if (!names.empty()) names += ", ";
        names += capitalised_words(kind);
        // Only the pictures are capped: nine kinds give nine names in the text but seven roster
        // entries.
        if (report.roster.size() < MAX_ROSTER_IMAGES) report.roster.emplace_back(kind);
    }
    std::string second_page = "[b]WHO MARCHES[/b]\n" + safe(names);
    if (const boss_catalog::Boss* boss = boss_catalog::for_stage(target))
        second_page += format("\n[b]%s[/b] closes the road. %s: %s", safe(boss->name).c_str(),
                              safe(boss->ability).c_str(), safe(boss->hint).c_str());
    report.pages = {DialoguePage{first_page, "", ""}, DialoguePage{second_page, "", ""}};
    return report;
}

}  // namespace game::campfire
