#include "game/services/support_details.h"

#include <string>

namespace game::support_details {

bool is_usable_address(std::string_view address) {
    return !address.empty() && address.find('@') != std::string_view::npos && address.front() != '[';
}

std::string steam_review_url(unsigned app_id) {
    std::string url(STEAM_STORE_URL);
    if (const auto at = url.find("%d"); at != std::string::npos) url.replace(at, 2, std::to_string(app_id));
    return url;
}

}  // namespace game::support_details
