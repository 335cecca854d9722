// The Maelstrom's panel at the east end of the camp map: a control the size of a zone panel
// named "RiftZone", with its entrance "RiftZone/EnterRift" (the camp tip "camp_rift" points at
// it). The Maelstrom builds it, and the camp may not include the Maelstrom, so the game hands
// the map this maker (game/app); a map given none closes its strip without the panel.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace engine {
class Control;
}

namespace game {

struct ScreenContext;

inline constexpr std::string_view RIFT_ZONE_NAME = "RiftZone";
inline constexpr std::string_view RIFT_ZONE_ENTER = "RiftZone/EnterRift";

// Makes the panel with the map's services; it opens the Maelstrom itself.
using RiftZoneMaker = std::function<std::unique_ptr<engine::Control>(const ScreenContext& context)>;

}  // namespace game
