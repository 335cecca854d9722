// Every game test draws and measures with the game's packaged body fonts and their
// fallback chain, as the game does from its start.
#include <gtest/gtest.h>

#include "engine/io/content.h"
#include "game/kit/body_fonts.h"

namespace {

class BodyFontsEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        const engine::Content content;
        game::body_fonts::install(content);
    }
};

[[maybe_unused]] ::testing::Environment* const installed =
    ::testing::AddGlobalTestEnvironment(new BodyFontsEnvironment);

}  // namespace
