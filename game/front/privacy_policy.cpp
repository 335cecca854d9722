/*
 * Describes the privacy policy as a TextPage value and hands it to a TextPageScreen. The page
 * carries its text as a callback and open_link as its link handler, so a clicked address comes
 * back here and reaches the operating system only after the list test in privacy_policy_text.
 */
#include "game/front/privacy_policy.h"

#include <spdlog/spdlog.h>

#include "engine/io/os_services.h"
#include "game/front/privacy_policy_text.h"
#include "game/kit/palette.h"
#include "game/services/front_platform.h"
#include "game/services/screen_names.h"
#include "game/services/support_details.h"

namespace game {

TextPage PrivacyPolicy::page() {
    TextPage page;
    page.node_name = "PrivacyPolicy";
    page.screen_name = screen_names::PRIVACY_POLICY;
    page.title = "PRIVACY POLICY";
    page.shade = palette::PAGE_GROUND;
    page.margin_side = 220;
    page.margin_top = 60;
    page.margin_bottom = 50;
    page.normal_font_size = 24;
    page.bold_font_size = 26;
    page.text_margin = {36, 24};  // the text keeps clear of the page's rim on every side
    page.body_in_scroll_area = true;
    page.plank_back = true;
    page.back_font_size = 28;
    page.back_size = {320, 64};
    page.markup = [](const engine::Node&) {
        // Worked out inside the callback, each time it runs. The address has to be both configured
        // and usable; otherwise contact_line gives the development build's sentence.
        const bool contact_known =
            support_details::has_contact() && support_details::is_usable_address(support_details::CONTACT_EMAIL);
        const std::string contact = privacy_policy_text::contact_line(contact_known, support_details::CONTACT_EMAIL);
        return privacy_policy_text::markup(support_details::DEVELOPER_NAME, contact);
    };
    page.open_link = open_link;
    page.back_to = screen_names::MAIN_MENU;
    return page;
}

std::unique_ptr<TextPageScreen> PrivacyPolicy::make(const ScreenContext& context) {
    return std::make_unique<TextPageScreen>(context, page());
}

void PrivacyPolicy::open_link(const ScreenContext& services, const std::string& target) {
    if (!privacy_policy_text::is_privacy_link(target)) return;
    const FrontPlatform* platform = services.platform.get();
    // A missing platform service and a refused open both end in this warning, while a target
    // outside the list has already returned without a log line.
    if (!platform || !platform->os().open_url(target))
        spdlog::warn("PrivacyPolicy: could not open the link {}", target);
}

}  // namespace game
