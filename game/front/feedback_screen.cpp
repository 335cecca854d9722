/*
 * Lets the player pick a category and type a message, then hands the finished report to the mail
 * app or the clipboard. The constructor creates the fixed controls; on_ready fills the tab row,
 * connects the editing and sending handlers and selects the first category. Each text change
 * passes through limit_message, which keeps the message within the limit and updates the counter.
 * The report is not stored: subject and body are put together from the current category, message
 * and facts when they are asked for, and the result of an action is shown in the status label.
 */
#include "game/front/feedback_screen.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/io/os_services.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/text_edit.h"
#include "game/front/terms_of_use.h"
#include "game/kit/escape_back.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/services/front_platform.h"
#include "game/services/level_manager.h"
#include "game/services/patch_loader.h"
#include "game/services/screen_names.h"
#include "game/services/screen_switcher.h"
#include "game/services/services.h"
#include "game/services/settings_manager.h"
#include "game/services/support_details.h"

namespace game {

namespace {

using feedback_report::CATEGORIES;

// Places a direct child of the full-screen root by its design-space rectangle, centred
// horizontally on the screen.
void place(engine::Control& c, double x_from_centre, double y, double w, double h) {
    // Both horizontal anchors sit at the middle, so the offsets count from there and the width
    // stays fixed. On a 1920 wide screen, x -560 with width 1120 runs from 400 to 1520.
    c.set_anchor(engine::Side::Left, 0.5);
    c.set_anchor(engine::Side::Right, 0.5);
    c.set_anchor(engine::Side::Top, 0.0);
    c.set_anchor(engine::Side::Bottom, 0.0);
    c.set_offset(engine::Side::Left, x_from_centre);
    c.set_offset(engine::Side::Right, x_from_centre + w);
    c.set_offset(engine::Side::Top, y);
    c.set_offset(engine::Side::Bottom, y + h);
}

}  // namespace

FeedbackScreen::FeedbackScreen(const ScreenContext& context)
    : engine::Control("Feedback"), Screen(*this, context, screen_names::FEEDBACK) {
    // Built here rather than in on_ready, so the accessors that dereference the control pointers
    // work as soon as the screen exists. The tabs are the exception: they come in on_ready.
    build();
}

void FeedbackScreen::build() {
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    // The layout: the contract's nodes as direct children.
    auto& backdrop = add_child<engine::TextureRect>("Backdrop");
    backdrop.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    backdrop.set_ignore_texture_size(true);
    backdrop.set_stretch_mode(engine::TextureStretch::KeepAspectCovered);
    // The backdrop and the panel are decoration and must not take presses meant for the controls.
    backdrop.set_mouse_filter(engine::MouseFilter::Ignore);
    backdrop.set_texture(std::string(TermsOfUse::BACKDROP), {1920, 1080});
    auto& panel = add_child<engine::Control>("Panel");
    panel.set_mouse_filter(engine::MouseFilter::Ignore);
    place(panel, -560, 90, 1120, 900);
    auto& title = add_child<engine::Label>("SEND FEEDBACK", "Title");
    title.add_theme_font_size_override("font_size", 56);
    title.add_theme_color_override("font_color", fantasy_ui::GOLD);
    title.set_horizontal_alignment(engine::HAlign::Center);
    place(title, -500, 120, 1000, 70);
    auto& tabs = add_child<engine::HBoxContainer>("CategoryTabs");
    tabs.add_theme_constant_override("separation", 16);
    tabs.set_alignment(engine::BoxAlignment::Center);
    place(tabs, -500, 220, 1000, 72);
    tab_row_ = &tabs;
    message_ = &add_child<engine::TextEdit>("MessageEdit");
    message_->add_theme_font_size_override("font_size", 28);
    message_->set_wrap(true);
    place(*message_, -500, 320, 1000, 400);
    counter_ = &add_child<engine::Label>("", "CounterLabel");
    counter_->add_theme_font_size_override("font_size", 22);
    counter_->set_horizontal_alignment(engine::HAlign::Right);
    place(*counter_, -500, 728, 1000, 32);
    status_ = &add_child<engine::Label>("", "StatusLabel");
    status_->add_theme_font_size_override("font_size", 24);
    status_->set_autowrap(engine::Autowrap::Word);
    status_->set_horizontal_alignment(engine::HAlign::Center);
    place(*status_, -500, 770, 1000, 64);
    send_ = &add_child<engine::Button>("OPEN EMAIL", "SendButton");
    field_guide_style::plank_button(*send_, 26);
    // The three buttons are 320 wide with gaps of 20: -500 to -180, -160 to 160 and 180 to 500.
    // Together they span the same 1000 as the message box, so changing one width means moving the
    // others.
    place(*send_, -500, 850, 320, 72);
    copy_ = &add_child<engine::Button>("COPY", "CopyButton");
    field_guide_style::plank_button(*copy_, 26);
    place(*copy_, -160, 850, 320, 72);
    back_ = &add_child<engine::Button>("BACK", "BackButton");
    field_guide_style::plank_button(*back_, 26);
    place(*back_, 180, 850, 320, 72);
    back_->pressed.connect([this] { request_back(); }, this);
}

void FeedbackScreen::on_ready() {
    add_child<EscapeBack>().back = [this] { request_back(); };

    // The row is emptied and the pointers to its old buttons dropped together, so tabs_ holds just
    // the buttons made below, in the order of CATEGORIES. The position in tabs_ is therefore the
    // category index.
    for (auto& child : tab_row_->children()) child->queue_free();
    tabs_.clear();
    for (int i = 0; i < static_cast<int>(CATEGORIES.size()); ++i) {
        const auto& category = CATEGORIES[static_cast<std::size_t>(i)];
        auto& tab =
            tab_row_->add_child<engine::Button>(std::string(category.label), fmt::format("Tab_{}", category.id));
        field_guide_style::button(tab, 28);
        tab.set_toggle_mode(true);
        tab.set_custom_minimum_size({200, 72});
        // The index is captured by value; a reference to the loop variable would dangle once the
        // loop ends.
        tab.pressed.connect([this, i] { select_category(i); }, this);
        tabs_.push_back(&tab);
    }

    message_->set_text("");
    message_->text_changed.connect([this](const std::string&) { limit_message(); }, this);
    send_->pressed.connect([this] { open_email(); }, this);
    copy_->pressed.connect([this] { copy_report(); }, this);
    // Needs the tabs in place, since it marks the first one as pressed; it also writes the
    // placeholder and the first counter text.
    select_category(0);

    const bool contact = support_details::has_contact();
    // Without a support address only the mail button is disabled. COPY stays usable, and the
    // tooltip and status below point the player to it.
    send_->set_disabled(!contact);
    send_->set_tooltip_text(contact ? "Opens a draft in your mail app. You choose whether to send it."
                                    : "No support email is configured for this build. Use COPY to keep your report.");
    set_status(contact ? "Opens an email draft; nothing is sent automatically."
                       : "Email unavailable in this build. Use COPY to keep your report.",
               false);
    fantasy_ui::polish_headings(*this);
}

// Null for an index outside the row, and for every index before on_ready has made the tabs.
engine::Button* FeedbackScreen::tab(int index) const {
    return index >= 0 && index < static_cast<int>(tabs_.size()) ? tabs_[static_cast<std::size_t>(index)] : nullptr;
}

void FeedbackScreen::select_category(int index) {
    // Clamping keeps selected_category_ a valid index into CATEGORIES, which subject and body rely
    // on without checking: -1 selects 0, and 9 selects 3.
    selected_category_ = std::clamp(index, 0, static_cast<int>(CATEGORIES.size()) - 1);
    for (int i = 0; i < static_cast<int>(tabs_.size()); ++i)
        tabs_[static_cast<std::size_t>(i)]->set_pressed(i == selected_category_, false);
    message_->set_placeholder(std::string(CATEGORIES[static_cast<std::size_t>(selected_category_)].hint));
    refresh_counter();
}

void FeedbackScreen::limit_message() {
    const std::string& text = message_->text();
    // Counts characters, not bytes, so accented text gets the same room as plain letters. If
    // set_text signals a change again, the nested call finds exactly 1200 characters and does not
    // cut a second time.
    if (feedback_report::char_count(text) > feedback_report::MESSAGE_LIMIT) {
        // Read before set_text, because replacing the text may move the caret.
        const int line = message_->caret_line();
        const int column = message_->caret_column();
        // first_chars returns a new string, so the text reference is not read again once the
        // editor's content is replaced.
        message_->set_text(feedback_report::first_chars(text, feedback_report::MESSAGE_LIMIT));
        // The caret goes back to where it was, or as near as the shortened text allows
        // (set_caret_line_column clamps the line and the column).
        message_->set_caret_line_column(line, column);
    }
    refresh_counter();
}

// Counts the message as typed, with the white space at its ends that the report later trims off.
void FeedbackScreen::refresh_counter() {
    counter_->set_text(
        fmt::format("{} / {}", feedback_report::char_count(message_->text()), feedback_report::MESSAGE_LIMIT));
}

void FeedbackScreen::set_status(const std::string& text, bool problem) {
    status_->set_text(text);
    // The colour is set along with every text, so a problem's colour does not linger on the next
    // ordinary message.
    status_->add_theme_color_override("font_color", problem ? PROBLEM_COLOR : INFO_COLOR);
}

// A service that is absent leaves its fields at their defaults: stage 1 and empty strings. The
// report is still made, with an empty engine version written as "unknown".
feedback_report::Facts FeedbackScreen::facts() const {
    feedback_report::Facts f;
    if (const PatchLoader* patches = context().patches.get()) f.version = patches->effective_version();
    if (const LevelManager* levels = context().levels.get()) f.stage_reached = levels->highest_unlocked_level;
    if (const FrontPlatform* platform = context().platform.get()) {
        f.os_name = platform->os().os_name();
        f.device_model = platform->os().device_model();
        f.engine_version = platform->os().engine_version();
    }
    return f;
}

std::string FeedbackScreen::subject() const {
    return feedback_report::subject(CATEGORIES[static_cast<std::size_t>(selected_category_)]);
}

std::string FeedbackScreen::body() const {
    // Passes the raw message, since the report's body function trims it.
    return feedback_report::body(message_->text(), CATEGORIES[static_cast<std::size_t>(selected_category_)], facts());
}

void FeedbackScreen::open_email() {
    // Only the check uses the trimmed text; a message of nothing but spaces or line feeds is
    // refused, and the editor keeps what was typed.
    if (feedback_report::trimmed(message_->text()).empty()) return set_status("Write a few words first.", true);
    const FrontPlatform* platform = context().platform.get();
    // The order matters: the platform pointer is tested before it is used, and the draft is put
    // together only when there is both a contact and a platform. A missing one of either ends in
    // the same status as a failed open_url.
    const bool opened =
        support_details::has_contact() && platform &&
        platform->os().open_url(feedback_report::mail_draft(support_details::SUPPORT_EMAIL, subject(), body()));
    if (opened)
        set_status("Opening your mail app — the message is already filled in.", false);
    else
        set_status("Could not open a mail app. Use COPY instead.", true);
}

void FeedbackScreen::copy_report() {
    if (feedback_report::trimmed(message_->text()).empty()) return set_status("Write a few words first.", true);
    const FrontPlatform* platform = context().platform.get();
    // Copying does not depend on a contact address. A missing platform and a refused clipboard
    // give the same advice, to copy by hand.
    if (!platform || !platform->os().set_clipboard(feedback_report::clipboard_text(subject(), body())))
        return set_status("Could not reach the clipboard. Select the message and copy it by hand.", true);
    if (support_details::has_contact())
        set_status(fmt::format("Copied. Paste it into an email to {}.", support_details::SUPPORT_EMAIL), false);
    else
        set_status("Copied to your clipboard.", false);
}

}  // namespace game
