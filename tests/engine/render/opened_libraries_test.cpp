// librsvg, cairo and libcurl are opened on first use, not linked: the programs start without
// them, several threads may reach the first use at once, and a missing one is a warning.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/curl_library.h"
#include "engine/io/shared_libraries.h"
#include "engine/render/svg_library.h"
#include "engine/render/texture.h"
#include "game/maelstrom/warning_log.h"

namespace {

using namespace engine;

// What the loader maps for a program, as ldd lists it: nothing is run.
std::string loaded_objects(const std::string& program) {
    std::string listing;
    if (std::FILE* out = ::popen(("LD_TRACE_LOADED_OBJECTS=1 '" + program + "'").c_str(), "r")) {
        std::array<char, 512> line{};
        while (std::fgets(line.data(), line.size(), out)) listing += line.data();
        ::pclose(out);
    }
    return listing;
}

TEST(OpenedLibrariesTest, ProgramsStartWithoutTheSvgAndHttpLibraries) {
    for (const std::string& program : {std::filesystem::read_symlink("/proc/self/exe").string(),
                                       std::string(GLOAMRIDE_TEST_BINARY_DIR) + "/gloamride"}) {
        SCOPED_TRACE(program);
        const std::string listing = loaded_objects(program);
        ASSERT_NE(listing.find("libSDL2"), std::string::npos) << listing;  // the listing is real
        for (const char* library : {"librsvg", "libcurl", "libpango", "libxml2", "libgdk_pixbuf"})
            EXPECT_EQ(listing.find(library), std::string::npos) << library << " is linked:\n" << listing;
    }
}

TEST(OpenedLibrariesTest, AMissingOrWrongLibraryIsAWarningAndNoTable) {
    struct Case {
        const char* what;
        std::vector<SharedLibraries::Sonames> sonames;
        bool svg;  // else curl
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"no SVG library", {{"libgloamride-absent-svg.so.2"}}, true, "SVG pictures cannot be drawn"},
        {"SVG calls missing", {{"libm.so.6"}}, true, "it lacks rsvg_handle_new_from_data"},
        {"cairo missing", {{"librsvg-2.so.2"}, {"libgloamride-absent-cairo.so.2"}}, true, "absent-cairo"},
        {"no libcurl", {{"libgloamride-absent-curl.so.4"}}, false, "HTTP requests cannot be sent"},
        {"curl calls missing", {{"libm.so.6"}}, false, "it lacks curl_global_init"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rift_test::WarningLog log;
        const bool opened = c.svg ? SvgLibrary::open(c.sonames).has_value() : CurlLibrary::open(c.sonames).has_value();
        EXPECT_FALSE(opened);
        EXPECT_TRUE(log.holds(c.warning)) << log.text();
    }
}

TEST(OpenedLibrariesTest, ASonameThatDoesNotLoadFallsBackToTheNext) {
    std::string error;
    const auto libraries = SharedLibraries::open({{"libgloamride-absent.so.1", "libm.so.6"}, {"libc.so.6"}}, error);
    ASSERT_TRUE(libraries) << error;
    EXPECT_NE(libraries->find("cos"), nullptr);     // the second soname of the first library
    EXPECT_NE(libraries->find("strlen"), nullptr);  // the second library
    EXPECT_EQ(libraries->find("gloamride_no_such_call"), nullptr);
    EXPECT_FALSE(SharedLibraries::open({{"libgloamride-absent.so.1"}}, error));
    EXPECT_NE(error.find("libgloamride-absent.so.1"), std::string::npos) << error;
}

TEST(OpenedLibrariesTest, ThreadsRasterisingAtOnceShareOneTable) {
    // Run alone (one process a test), this is the program's first SVG: every thread opens it at once.
    const std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><rect x="4" y="4" width="8" height="8" fill="#c03020"/></svg>)";
    std::vector<std::optional<Image>> pictures(8);
    std::vector<const SvgLibrary*> tables(pictures.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < pictures.size(); ++i)
        threads.emplace_back([&, i] {
            pictures[i] = load_svg_from_memory(svg, 16, 16);
            tables[i] = svg_library();
        });
    for (std::thread& t : threads) t.join();
    ASSERT_NE(tables[0], nullptr);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_EQ(tables[i], tables[0]);
        ASSERT_TRUE(pictures[i]);
        EXPECT_EQ(pictures[i]->rgba, pictures[0]->rgba);
    }
    const std::uint8_t* inside = &pictures[0]->rgba[(8 * 16 + 8) * 4];
    EXPECT_EQ(inside[0], 0xc0);
    EXPECT_EQ(inside[3], 0xff);
    EXPECT_EQ(pictures[0]->rgba[3], 0);  // the corner stays clear
}

}  // namespace
