// The privacy policy's text: bracket mark-up with bold headings and four links, with the
// revision date, the developer's name and the contact line filled in (brackets in those
// values escaped, so a build setting cannot add mark-up).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace game::privacy_policy_text {

inline constexpr std::string_view LAST_UPDATED = "13 September 2026";

#ifndef GLOAMRIDE_PRIVACY_PAYPAL_URL
#define GLOAMRIDE_PRIVACY_PAYPAL_URL "https://www.paypal.com/webapps/mpp/ua/privacy-full"
#endif
#ifndef GLOAMRIDE_PRIVACY_STEAM_URL
#define GLOAMRIDE_PRIVACY_STEAM_URL "https://store.steampowered.com/privacy_agreement/"
#endif
#ifndef GLOAMRIDE_PRIVACY_CDN_URL
#define GLOAMRIDE_PRIVACY_CDN_URL "https://www.cloudflare.com/privacypolicy/"
#endif
#ifndef GLOAMRIDE_PRIVACY_MAIL_URL
#define GLOAMRIDE_PRIVACY_MAIL_URL "https://policies.google.com/privacy"
#endif

// The only addresses the policy's links may open: the payment processor's, the store
// platform's, the content delivery network's and the mail provider's privacy statements.
inline constexpr std::array<std::string_view, 4> PRIVACY_LINKS = {
    GLOAMRIDE_PRIVACY_PAYPAL_URL, GLOAMRIDE_PRIVACY_STEAM_URL, GLOAMRIDE_PRIVACY_CDN_URL, GLOAMRIDE_PRIVACY_MAIL_URL};

bool is_privacy_link(std::string_view target);

// "the developer" for an empty name.
std::string developer_or_default(std::string_view name);
// With a contact address: "Privacy questions and requests: <address>."; without one, the
// development build's sentence.
std::string contact_line(bool has_contact, std::string_view address);

// The whole policy.
std::string markup(std::string_view developer, std::string_view contact);

}  // namespace game::privacy_policy_text
