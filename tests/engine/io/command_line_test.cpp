/*
 * Feeds argument vectors to CommandLine::from and checks how the first "--" divides them into
 * runtime_args and game_args, with the program name kept apart. The last part sends the output of
 * all() through from again.
 */
#include "engine/io/command_line.h"

#include <gtest/gtest.h>

namespace {

using engine::CommandLine;

TEST(CommandLineTest, SplitsAtTheFirstDoubleDash) {
    struct Case {
        std::vector<std::string> argv;
        std::vector<std::string> runtime;
        std::vector<std::string> game;
    };
    const Case cases[] = {
        {{"gloamride", "--headless", "--", "--stage", "3"}, {"--headless"}, {"--stage", "3"}},
        {{"gloamride", "-s"}, {"-s"}, {}},
        {{"gloamride", "--", "a", "--", "b"}, {}, {"a", "--", "b"}},  // only the first "--" splits
        {{"gloamride", "--"}, {}, {}},
    };
    for (const auto& c : cases) {
        const auto cl = CommandLine::from(c.argv);
        EXPECT_EQ(cl.program, "gloamride");
        EXPECT_EQ(cl.runtime_args, c.runtime);
        EXPECT_EQ(cl.game_args, c.game);
    }
    // A restart hands the same split back.
    const auto cl = CommandLine::from({"gloamride", "--headless", "--", "--stage", "3"});
    auto again = cl.all();
    // all() comes back without the program name, and from takes its first element as the program,
    // so the name has to be put in front again.
    again.insert(again.begin(), "gloamride");
    EXPECT_EQ(CommandLine::from(again).game_args, cl.game_args);
    EXPECT_EQ(CommandLine::from(again).runtime_args, cl.runtime_args);
}

}  // namespace
