// librsvg, cairo, libcurl, libtheoradec, libzip and libcrypto are opened on first use, not
// linked: the programs start without them, several threads may reach the first use at once,
// and a missing one is a warning.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/crypto_library.h"
#include "engine/io/curl_library.h"
#include "engine/io/shared_libraries.h"
#include "engine/io/zip_library.h"
#include "engine/render/svg_library.h"
#include "engine/render/texture.h"
#include "engine/render/theora_library.h"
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

TEST(OpenedLibrariesTest, ProgramsStartWithoutTheLibrariesOpenedOnFirstUse) {
    struct Case {
        std::string program;
        std::vector<const char*> absent;
    };
    const std::vector<const char*> svg_and_http = {"librsvg", "libcurl", "libpango", "libxml2", "libgdk_pixbuf"};
    // libtheoradec brings cairo, pixman and two xcb libraries; libzip brings bzip2 and libcrypto.
    std::vector<const char*> without_video = svg_and_http;
    for (const char* library : {"libtheoradec", "libcairo", "libpixman-1", "libxcb-render", "libxcb-shm"})
        without_video.push_back(library);
    std::vector<const char*> all = without_video;
    for (const char* library : {"libzip", "libbz2", "libcrypto"}) all.push_back(library);
    const std::string dir = GLOAMRIDE_TEST_BINARY_DIR;
    // The test programs link the ZIP and crypto libraries for their own fixtures (pack writers,
    // HTTPS servers), and this one the video libraries for its clip encoder.
    const std::vector<Case> cases = {
        {dir + "/gloamride", all},
        {dir + "/game_tests", without_video},
        {std::filesystem::read_symlink("/proc/self/exe").string(), svg_and_http},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const std::string listing = loaded_objects(c.program);
        ASSERT_NE(listing.find("libSDL2"), std::string::npos) << listing;  // the listing is real
        for (const char* library : c.absent)
            EXPECT_EQ(listing.find(library), std::string::npos) << library << " is linked:\n" << listing;
    }
}

TEST(OpenedLibrariesTest, AMissingOrWrongLibraryIsAWarningAndNoTable) {
    using Sonames = std::vector<SharedLibraries::Sonames>;
    struct Case {
        const char* what;
        Sonames sonames;
        bool (*opens)(const Sonames&);
        const char* warning;
    };
    const auto svg = [](const Sonames& s) { return SvgLibrary::open(s).has_value(); };
    const auto curl = [](const Sonames& s) { return CurlLibrary::open(s).has_value(); };
    const auto theora = [](const Sonames& s) { return TheoraLibrary::open(s).has_value(); };
    const auto zip = [](const Sonames& s) { return ZipLibrary::open(s).has_value(); };
    const auto crypto = [](const Sonames& s) { return CryptoLibrary::open(s).has_value(); };
    const std::vector<Case> cases = {
        {"no SVG library", {{"libgloamride-absent-svg.so.2"}}, svg, "SVG pictures cannot be drawn"},
        {"SVG calls missing", {{"libm.so.6"}}, svg, "it lacks rsvg_handle_new_from_data"},
        {"cairo missing", {{"librsvg-2.so.2"}, {"libgloamride-absent-cairo.so.2"}}, svg, "absent-cairo"},
        {"no libcurl", {{"libgloamride-absent-curl.so.4"}}, curl, "HTTP requests cannot be sent"},
        {"curl calls missing", {{"libm.so.6"}}, curl, "it lacks curl_global_init"},
        {"no video library", {{"libgloamride-absent-theoradec.so.1"}}, theora, "Videos cannot be played"},
        {"video calls missing", {{"libm.so.6"}}, theora, "it lacks th_info_init"},
        {"no ZIP library", {{"libgloamride-absent-zip.so.4"}}, zip, "ZIP archives cannot be opened"},
        {"ZIP calls missing", {{"libm.so.6"}}, zip, "it lacks zip_open"},
        {"no crypto library", {{"libgloamride-absent-crypto.so.3"}}, crypto, "SHA-256 digests cannot be computed"},
        {"digest calls missing", {{"libm.so.6"}}, crypto, "it lacks EVP_sha256"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rift_test::WarningLog log;
        EXPECT_FALSE(c.opens(c.sonames));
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
