// Who makes the game and where players reach them: the contact and support addresses
// and the store review pages. The addresses are settings of the build (compile definitions).
#pragma once

#include <string>
#include <string_view>

namespace game::support_details {

// A build gives its own with -DGLOAMRIDE_CONTACT_EMAIL="..." and friends; an address
// left as a "[...]" placeholder counts as absent.
#ifndef GLOAMRIDE_CONTACT_EMAIL
#define GLOAMRIDE_CONTACT_EMAIL "[contact address]"
#endif
#ifndef GLOAMRIDE_SUPPORT_EMAIL
#define GLOAMRIDE_SUPPORT_EMAIL "[support address]"
#endif
#ifndef GLOAMRIDE_STEAM_STORE_URL
#define GLOAMRIDE_STEAM_STORE_URL "https://store.steampowered.com/app/%d/#app_reviews_hash"
#endif

inline constexpr std::string_view DEVELOPER_NAME = "Tarnwick";
// Shown by the privacy policy for privacy questions.
inline constexpr std::string_view CONTACT_EMAIL = GLOAMRIDE_CONTACT_EMAIL;
// Where feedback reports are written to.
inline constexpr std::string_view SUPPORT_EMAIL = GLOAMRIDE_SUPPORT_EMAIL;
inline constexpr std::string_view ANDROID_REVIEW_URL = "";
inline constexpr std::string_view IOS_REVIEW_URL = "";
inline constexpr std::string_view PC_REVIEW_URL = "";
// The Steam store page at its reviews; "%d" stands for the application id.
inline constexpr std::string_view STEAM_STORE_URL = GLOAMRIDE_STEAM_STORE_URL;

// Whether an address is a usable mail address: not empty, holds an at sign, and is
// not a "[...]" placeholder.
bool is_usable_address(std::string_view address);
// Whether the build has a support address (the feedback screen offers the mail program,
// the privacy policy shows the contact address, only then).
inline bool has_contact() { return is_usable_address(SUPPORT_EMAIL); }
// The Steam review page of an application id.
std::string steam_review_url(unsigned app_id);

}  // namespace game::support_details
