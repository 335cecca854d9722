#include "engine/io/steam_client.h"

namespace engine {

SteamClient::InitResult OfflineSteamClient::init(std::uint32_t) { return {false, "the Steam client is not running"}; }

}  // namespace engine
