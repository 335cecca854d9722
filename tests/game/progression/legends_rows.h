// What the Hall of Legends' list shows, for the tests: its one message, or
// "rank|player|score" per row (the player as the inspect button reads it, when it has one).
#pragma once

#include <string>
#include <vector>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/progression/leaderboards_screen.h"

namespace test_support {

inline std::vector<std::string> legends_rows(const game::LeaderboardsScreen& hall) {
    std::vector<std::string> out;
    for (const auto& owned : hall.rows().children()) {
        const engine::Node* row = owned.get();
        if (const auto* message = dynamic_cast<const engine::Label*>(row)) {
            out.push_back(message->text());
            continue;
        }
        const auto* rank = row->find<engine::Label>("Rank");
        const auto* score = row->find<engine::Label>("Score");
        std::string player;
        if (const auto* b = row->find<engine::Button>("InspectPlayer"))
            player = b->text();
        else if (const auto* l = row->find<engine::Label>("Player"))
            player = l->text();
        out.push_back((rank ? rank->text() : "?") + "|" + player + "|" + (score ? score->text() : "?"));
    }
    return out;
}

}  // namespace test_support
