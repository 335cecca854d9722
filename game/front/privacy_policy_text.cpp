/*
 * Holds the policy as one bracket-marked template and turns it into the finished page text.
 * contact_line makes the contact sentence as plain text; markup then escapes it together with the
 * developer's name and fills all the slots in one format call. The link slots and the click test
 * both read PRIVACY_LINKS, so a build that overrides an address changes the text and the test
 * together. The functions work from constants and their arguments and keep no state between calls.
 */
#include "game/front/privacy_policy_text.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/ui/rich_text_markup.h"

namespace game::privacy_policy_text {

namespace {

// {date}, {developer} and {contact} are filled in; {paypal}, {steam}, {cdn} and {mail}
// are the four link targets.
constexpr std::string_view POLICY = R"([b]Gloamride Privacy Policy[/b]

Last updated: {date}

This policy explains what Gloamride, a single-player fantasy tower-defence game made by {developer}, keeps about you and why. It covers the game itself, the payment service that sells the optional diamond packs, and the support e-mail address. The payment processor, the company that hosts the payment service, the mail provider and the store platform you bought the game from each run their own services under their own privacy policies; where this policy sends you to them, it says so.

{contact}

[b]1. Local profiles and saved information[/b]

The game offers three local profiles. Each may carry a name you type, but none of them is an online account: there is no sign-up, no password and no e-mail address tied to a profile. A profile only separates one player's progress from another's on the same device. You can rename a profile at any time, and its name never leaves your device.

The game keeps these kinds of information in its data folder on your device:
  - profile names, which profile is selected, and each profile's difficulty;
  - stages reached, stars earned and achievement progress;
  - gold, diamonds, supplies and claimed rewards;
  - talents and chosen abilities;
  - pending purchases and the order codes already claimed;
  - leaderboard records, the Steam account they belong to and scores waiting to be sent;
  - sound, language, scrolling, motion and glow preferences, and the flags that remember which first-time screens you have seen.

Progress, achievements, the wallet, talents and tips are kept per profile; device settings, leaderboard records and purchase records are shared by all three. None of it is uploaded by the game, and there is no cloud save or save synchronisation: copying or backing up the data folder is up to you.

[b]2. Optional diamond-pack purchases[/b]

Diamond packs are optional. Desktop builds sold outside Steam take payment through PayPal in your web browser; Steam builds use your Steam wallet; mobile builds have no store billing, and their packs show "COMING SOON". For each purchase the game makes a random order code, asks the payment service about that order's status until it is paid or abandoned, and credits the diamonds once. The game never sees your card number, your bank details or your PayPal password. A purchase left open can be resumed, and a paid one restored, with its code. Treat an order code like a receipt number and keep it private, since whoever holds it can ask about that order.

[b]PayPal[/b]

When you pay with PayPal, PayPal processes your payment details, your PayPal account and the address and device information it asks for, and may pass on to us the payment's status, amount and a transaction reference. The checkout service stores the order code, the pack, the amount, the currency, the status and the time of each change, but never your card or bank details. PayPal sets its own cookies in your browser during checkout. PayPal's handling of your information is described in [url={paypal}]PayPal's privacy statement[/url].

[b]Steam[/b]

A purchase in a Steam build sends the payment service your Steam ID, a short-lived authentication ticket, your Steam language, the pack and the order code. The service checks the ticket and the transaction with the Steam platform's operator, and then records the order code, your Steam ID, the pack, the amount, the status and the times of each step. The authentication ticket is used once for the check and is not stored. The operator's own handling is described in [url={steam}]Steam's privacy policy[/url].

[b]Steam leaderboards[/b]

The release Steam edition submits these records to Steam leaderboards, kept apart by difficulty: the deepest Maelstrom wave reached, enemies and bosses defeated, net tower gold spent, defeats, victories, flawless victories, and the most kills in one Maelstrom run. Steam shows them with your Steam name to other players according to your Steam privacy settings. Your records are also kept on your device, with scores waiting to be sent while Steam is unreachable. Development builds never publish scores.

[b]3. Hosting, network use and advertising[/b]

The payment service and its order database are hosted by our content delivery network. Like any web host, it sees the network address your device connects from, the time of each request and technical details of the connection, and it keeps short-lived logs to keep the service running and safe. The network's own handling is described in [url={cdn}]the content delivery network's privacy policy[/url]. The game also asks our update host whether a newer version exists, which reveals your network address and the installed version in the same way.

The game contains no analytics, no advertising kit and no automatic crash reports. It shows no rewarded advertisements, sells no information, and never asks for your contacts, microphone, camera or location. Links that open web pages in your browser leave the game, and those pages follow their own policies. The image and sound libraries read files packaged with the game and download nothing.

[b]4. Feedback and support[/b]

The feedback screen puts together a report of your message, its category, the game's version, the highest stage you have unlocked, your operating system, your device model and the version of the game's runtime. COPY puts that report on your clipboard, and OPEN EMAIL opens a draft in your own mail program; nothing is sent until you send it yourself. An e-mail you send also shows us your address, your name as your mail program gives it, and anything you attach. The support mailbox is run by our mail provider, whose handling is described in [url={mail}]the mail provider's privacy policy[/url]. What you write is used only to answer you and to fix or improve the game, and you are never added to a mailing list.

[b]5. Why information is used and shared[/b]

Information is used only to run the game on your device, to take payments and credit purchases, to publish the leaderboard records you chose to play for, to answer support requests, and to keep the services secure and prevent fraud. Where a legal basis is needed, it is the performance of the purchase you asked for, our legitimate interest in a secure and working game, and your consent where you give it. Information is shared only with the services named above, which may process it in countries other than yours; they do so under their own safeguards for international transfers. Your information is not used to build a profile of you, to target advertising or to make automated decisions about you. If the law ever requires information to be handed over, only what the request strictly covers will be given.

[b]6. Retention and removal[/b]

Local saves stay on your device until you reset a profile or remove them. RESET PROFILE clears that profile's progress, achievements, wallet, talents, saved Maelstrom run and tips, and keeps its name, the device settings and the shared records. Deleting the game's data folder erases all local information at once. Sound files you export from the library are yours and stay where you saved them. The payment service deletes an order record 400 days after its most recent update. Support e-mail is not deleted automatically; ask and we will delete it. Deleting a profile deletes no orders held by the payment service. Removing the game with your system's uninstaller may leave the data folder in place; delete it by hand if you want everything gone.

[b]7. Your privacy choices and rights[/b]

You may play without buying anything, without Steam leaderboards and without ever writing to us. Depending on where you live, you may ask to see, correct, export or delete information held about you, or object to its use; we will answer within the time the law allows. For a purchase, include its order code so the record can be found, and never send card details. The game is not directed at children under 13 and asks no one's age; if you believe a child has sent us information, write to us and it will be deleted. You may also complain to the data-protection authority where you live, although we would welcome the chance to put things right first.

[b]8. Changes to this policy[/b]

If what the game keeps or shares changes, this policy changes with it, and the date at the top moves. A change that matters will also be pointed out in the game's release notes before it takes effect.

{contact})";

}  // namespace

// Accepts a target only when the whole string equals one of the four entries. Nothing is
// normalised first: an address with another letter case, an added query or a missing closing slash
// is refused, even if a browser would reach the same page. The link text must therefore carry the
// entries unchanged, which markup ensures by filling its link slots from the same array. An
// address that should open from the policy has to be in PRIVACY_LINKS as well as in the text.
bool is_privacy_link(std::string_view target) {
    // string_view compares characters, not pointers, so a target that was cut out of the mark-up
    // at run time still matches the constant it came from.
    return std::find(PRIVACY_LINKS.begin(), PRIVACY_LINKS.end(), target) != PRIVACY_LINKS.end();
}

// Only a name of length zero is replaced; a name of one space is kept as written. The default is
// lower case with its article because the slot stands in mid-sentence: "made by {developer}, keeps
// about you" becomes "made by the developer, keeps about you". The explicit std::string gives both
// branches of the conditional one type and copies the view, so the result does not depend on the
// caller's buffer.
std::string developer_or_default(std::string_view name) { return name.empty() ? "the developer" : std::string(name); }

// The flag alone picks the sentence, and the address is not looked at here, so the caller has to
// settle beforehand whether the address can be shown. With has_contact false the address is
// ignored, whatever it holds. The result is plain text, not mark-up: a bracket in the address is
// still a bare bracket here, and markup does the escaping. Anything else that puts this line into
// a rich text has to escape it too.
std::string contact_line(bool has_contact, std::string_view address) {
    if (!has_contact) return "A support contact has not been configured for this development build.";
    // The full stop belongs to the sentence and follows the address directly, so the address
    // should come without one of its own.
    return fmt::format("Privacy questions and requests: {}.", address);
}

// Fills the named slots of POLICY; {contact} stands in it twice, near the top and at the very end,
// and one argument serves both. fmt::runtime puts off the check of the template until the call, so
// a slot without a matching fmt::arg still compiles and then throws fmt::format_error when the
// page text is built. For the same reason a literal brace added to the policy must be doubled.
// Braces inside the filled-in values are harmless to the format, because fmt does not scan the
// values again.
std::string markup(std::string_view developer, std::string_view contact) {
    // The links are ours; the values come from build settings and are shown as written.
    return fmt::format(fmt::runtime(POLICY), fmt::arg("date", LAST_UPDATED),
                       fmt::arg("developer", engine::escape_rich_text(developer_or_default(developer))),
                       fmt::arg("contact", engine::escape_rich_text(contact)), fmt::arg("paypal", PRIVACY_LINKS[0]),
                       fmt::arg("steam", PRIVACY_LINKS[1]), fmt::arg("cdn", PRIVACY_LINKS[2]),
                       fmt::arg("mail", PRIVACY_LINKS[3]));
}

}  // namespace game::privacy_policy_text
