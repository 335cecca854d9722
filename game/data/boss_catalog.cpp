/*
 * Finds a boss row by stage or id and builds content paths from a row's id. Misses come back as
 * nullptr, -1 or an empty string, so callers must test for them.
 */
#include "game/data/boss_catalog.h"

namespace game::boss_catalog {

namespace {

bool in_table(int index) { return index >= 0 && index < COUNT; }

}  // namespace

const Boss* for_stage(int stage) {
    if (stage < STAGES_PER_ZONE || stage % STAGES_PER_ZONE != 0) return nullptr;
    // Stage 15 gives 15 / 5 - 1 = row 2; stage 55 gives row 10, one past the table, and so has no
    // boss.
    const int index = stage / STAGES_PER_ZONE - 1;
    return in_table(index) ? &BOSSES[static_cast<std::size_t>(index)] : nullptr;
}

int index_of(std::string_view id) {
    for (int i = 0; i < COUNT; ++i)
        if (BOSSES[static_cast<std::size_t>(i)].id == id) return i;
    return -1;
}

std::string scene_path(int index) {
    if (!in_table(index)) return {};
    return "scenes/enemies/bosses/" + std::string(BOSSES[static_cast<std::size_t>(index)].id);
}

std::string frames_path(int index) {
    if (!in_table(index)) return {};
    return "assets/characters/boss_pack/" + std::string(BOSSES[static_cast<std::size_t>(index)].id) + "_frames";
}

std::string picture_path(int index) {
    if (!in_table(index)) return {};
    return "assets/characters/boss_pack/" + std::string(BOSSES[static_cast<std::size_t>(index)].id);
}

}  // namespace game::boss_catalog
