/*
 * Writes ticket bytes as two hexadecimal digits each, high half first (0x0A gives "0a"), and
 * answers the offline client's init with a fixed failure.
 */
#include "engine/io/steam_client.h"

namespace engine {

std::string ticket_hex(const std::vector<std::uint8_t>& bytes) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        out += HEX[b >> 4];
        out += HEX[b & 0x0f];
    }
    return out;
}

SteamClient::InitResult OfflineSteamClient::init(std::uint32_t) { return {false, "the Steam client is not running"}; }

}  // namespace engine
