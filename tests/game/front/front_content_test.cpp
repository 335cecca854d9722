// The packaged content the settings family names: the terms, the backdrops, the two
// library archives (each entry with the packaged file it previews) and the settings
// layout's captions in the translation table.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/io/content.h"
#include "engine/io/zip_archive.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "game/front/image_library.h"
#include "game/front/library_frame.h"
#include "game/front/library_names.h"
#include "game/front/settings_layout.h"
#include "game/front/sound_library.h"
#include "game/front/terms_of_use.h"
#include "game/services/settings_translations.h"

using namespace game;

namespace {

// The result may be empty, so the callers assert on it before they dereference it in their entry
// loops.
std::optional<engine::ZipArchive> archive(const engine::Content& content, std::string_view path) {
    return open_library_archive(&content, path);
}

TEST(FrontContentTest, EveryNamedFileIsPackaged) {
    const engine::Content content;
    for (const std::string_view path : {TermsOfUse::TERMS_PATH, TermsOfUse::BACKDROP, LIBRARY_BACKDROP})
        EXPECT_TRUE(content.exists(path)) << path;
    const auto terms = content.read(TermsOfUse::TERMS_PATH);
    ASSERT_TRUE(terms);
    // The leading newline ties the match to the start of a line, and the space after two hashes
    // keeps a deeper heading such as "### " from counting.
    EXPECT_NE(terms->find("\n## "), std::string::npos) << "the terms have headings";
}

TEST(FrontContentTest, EveryArchivedImageAndSoundPreviewsFromThePackagedContent) {
    const engine::Content content;
    const auto images = archive(content, ImageLibrary::ARCHIVE);
    ASSERT_TRUE(images) << "the build packs the image library";
    // A floor, not an exact count: pictures can be added freely, while an almost empty archive
    // fails instead of passing the loop below with nothing to check.
    EXPECT_GE(images->entry_names().size(), 10u);
    for (const auto& entry : images->entry_names()) {
        EXPECT_TRUE(library_names::is_safe_entry(entry)) << entry;
        // An image entry's name is itself the content path. Sound entries are bare file names, so
        // below they get AUDIO_FOLDER in front.
        EXPECT_TRUE(content.exists(entry)) << entry;
    }
    const auto sounds = archive(content, SoundLibrary::ARCHIVE);
    ASSERT_TRUE(sounds) << "the build packs the sound library";
    for (const auto& entry : sounds->entry_names()) {
        EXPECT_EQ(entry.find('/'), std::string::npos) << entry;
        EXPECT_TRUE(content.exists(std::string(SoundLibrary::AUDIO_FOLDER) + entry)) << entry;
    }
    // Checked one way only: a described sound must be in the archive, but an archived sound
    // without details passes.
    for (const auto& known : SoundLibrary::DETAILS()) EXPECT_TRUE(sounds->contains(known.file)) << known.file;
}

TEST(FrontContentTest, TheSettingsLayoutsCaptionsAreInTheTranslationTable) {
    engine::Control screen("settings");
    build_settings_layout(screen);
    std::vector<std::string> missing;
    // Matches the whole source text exactly, so a caption that differs by one capital or full stop
    // counts as missing.
    const auto known = [](const std::string& text) {
        return std::any_of(settings_translations::MESSAGES.begin(), settings_translations::MESSAGES.end(),
                           [&](const auto& m) { return m.source == text; });
    };
    std::vector<const engine::Node*> todo{&screen};
    int captions = 0;
    while (!todo.empty()) {
        const engine::Node* node = todo.back();
        todo.pop_back();
        // Children are queued before the checks below, so a node that is skipped, or has
        // translation disabled, still has its descendants visited.
        for (const auto& child : node->children()) todo.push_back(child.get());
        const auto* control = dynamic_cast<const engine::Control*>(node);
        if (!control || control->auto_translate() == engine::AutoTranslate::Disabled) continue;
        std::string text;
        if (const auto* label = dynamic_cast<const engine::Label*>(node)) text = label->text();
        if (const auto* button = dynamic_cast<const engine::Button*>(node)) text = button->text();
        if (text.empty()) continue;
        ++captions;
        if (!known(text)) missing.push_back(text);
    }
    // Without this floor a layout that built no captions would pass, because nothing would be
    // missing.
    EXPECT_GE(captions, 13);
    EXPECT_EQ(missing, std::vector<std::string>{}) << "every fixed caption of the layout is translated";
}

}  // namespace
