/*
 * Builds callables that each push one input through a content loader and check the result with
 * gtest. A refused input mostly passes quietly, while an accepted one must stay inside the
 * loader's caps. Loaders that open paths get the input written to a scratch folder first; the
 * decoders and parsers take it from memory. The scene and archive feeds keep their registry or
 * folder alive through a shared_ptr captured by the returned lambda, and the material feed uses a
 * function static. The PNG and SVG feeds share one picture check.
 */
#include "game/fuzz/content_feeds.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_stream.h"
#include "engine/core/log.h"
#include "engine/io/content.h"
#include "engine/io/zip_archive.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_type_registry.h"
#include "engine/ui/rich_text_markup.h"
#include "game/app/scene_types.h"
#include "game/fuzz/store_feeds.h"
#include "game/services/material_file.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

// The most pixels a side of a decoded picture may have.
constexpr int PICTURE_SIDE_LIMIT = 16384;
// A sound read through its decoder stops here; a clean one ends long before.
constexpr std::int64_t MAX_FRAMES_READ = 1 << 24;

// The stream is a temporary, so it is flushed and closed at the end of the statement, before the
// caller opens the same path. Parent folders are not created here.
void write_plain(const fs::path& p, std::string_view data) {
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(data.data(), static_cast<std::streamsize>(data.size()));
}

// An empty optional is a refusal and passes.
void check_picture(const std::optional<engine::Image>& image) {
    if (!image) return;
    EXPECT_GT(image->width, 0);
    EXPECT_GT(image->height, 0);
    EXPECT_LE(image->width, PICTURE_SIDE_LIMIT);
    EXPECT_LE(image->height, PICTURE_SIDE_LIMIT);
    // The cast comes first so the product is computed in size_t: the checks above do not return,
    // and oversized sides could overflow an int. A 2 by 3 picture must hold 24 bytes.
    EXPECT_EQ(image->rgba.size(), static_cast<std::size_t>(image->width) * image->height * 4);
}

// Every node of a tree, walked without recursion: its depth, its count and its groups.
void check_tree(const engine::Node& root) {
    // Pending nodes sit on a heap stack, so a deep tree cannot exhaust the call stack before the
    // depth check sees it. The root has depth 0.
    std::vector<std::pair<const engine::Node*, int>> todo{{&root, 0}};
    std::size_t nodes = 0;
    while (!todo.empty()) {
        // The pair is copied, not referenced, because pop_back destroys the element.
        const auto [node, depth] = todo.back();
        todo.pop_back();
        ++nodes;
        // A fatal assertion returns from this function, so the walk ends at the first node that is
        // too deep.
        ASSERT_LE(depth, engine::SceneLoader::MAX_DEPTH);
        EXPECT_LE(node->groups().size(), engine::SceneLoader::MAX_GROUPS);
        for (std::size_t i = 0; i < node->child_count(); ++i) todo.emplace_back(node->child(i), depth + 1);
    }
    EXPECT_LE(nodes, engine::SceneLoader::MAX_NODES);
}

}  // namespace

Feed scene_feed() {
    // The loader refers to the registry on each call, long after this function has returned, so
    // the lambda shares its ownership.
    auto types = std::make_shared<engine::SceneTypeRegistry>();
    game::SceneTypeSources sources;
    // Both sources hand back empty pointers, so the types are registered without any real picture
    // or frame data behind them.
    sources.picture = [](std::string_view) { return engine::TexturePtr{}; };
    sources.frame_sets = [](std::string_view) { return game::FramesPtr{}; };
    game::register_scene_types(*types, sources);
    return [types](std::string_view input) {
        const engine::SceneLoader loader(*types);
        engine::log::Capture capture;
        engine::SceneLoadReport report;
        auto root = loader.load_text(input, "fuzz_scene.json", &report);
        if (root) check_tree(*root);
        EXPECT_LE(report.problems.size(), engine::SceneLoadReport::MAX_KEPT);
        EXPECT_LE(capture.warning_count(), MAX_LOAD_WARNINGS) << report.count() << " problems";
        // Checked in one direction only: no tree requires a report with problems, but a tree may
        // come with problems too.
        if (!root) {
            EXPECT_FALSE(report.ok()) << "a refused scene says why";
        }
    };
}

Feed zip_feed() {
    auto dir = std::make_shared<ScratchDir>();
    return [dir](std::string_view input) {
        dir->fresh();
        const fs::path pack = dir->path() / "pack.zip";
        write_plain(pack, input);
        std::vector<std::string> names;
        // The archive lives only inside this block and is gone before the mount opens the file;
        // the names are copied out for the second pass.
        if (auto zip = engine::ZipArchive::open(pack)) {
            names = zip->entry_names();
            for (const std::string& name : names) {
                if (auto data = zip->read(name)) {
                    EXPECT_LE(data->size(), engine::ZipArchive::limit_for(name)) << name;
                }
                if (auto bytes = zip->read_bytes(name)) {
                    EXPECT_LE(bytes->size(), engine::ZipArchive::limit_for(name)) << name;
                }
            }
        }
        // The mount is tried even when the archive above refused the file. The names are then
        // empty, so only mounting and unmounting run.
        engine::Content content;
        if (!content.mount_pack(pack)) return;
        for (const std::string& name : names) {
            if (auto data = content.read(name)) {
                EXPECT_LE(data->size(), engine::ZipArchive::limit_for(name)) << name;
            }
        }
        content.unmount_pack(pack);
    };
}

Feed rich_text_feed() {
    return [](std::string_view input) {
        const std::vector<engine::RichRun> runs = engine::parse_rich_text(input);
        // The extra one leaves room for a run on empty input: 0 characters allow 1 run, 5 allow 6.
        EXPECT_LE(runs.size(), input.size() + 1);
        (void)engine::rich_plain_text(runs);
    };
}

Feed audio_feed() {
    return [](std::string_view input) {
        const std::vector<std::uint8_t> bytes(input.begin(), input.end());
        // The same bytes go through both modes, since one may yield decoded samples and the other
        // a decoder.
        for (const auto mode : {engine::AudioLoadMode::Auto, engine::AudioLoadMode::Stream}) {
            const auto sound = engine::AudioStream::from_bytes(bytes, "fuzz_sound", mode);
            if (!sound) continue;
            ASSERT_TRUE(sound->valid());
            EXPECT_GT(sound->sample_rate(), 0);
            EXPECT_GE(sound->length_frames(), 0);
            if (const engine::PcmData* pcm = sound->pcm()) {
                // Samples come two to a frame, so an odd count would mean half a frame.
                EXPECT_EQ(pcm->samples.size() % 2, 0u);
                continue;
            }
            auto decoder = sound->open_decoder();
            if (!decoder) continue;
            std::vector<float> buffer(2 * 4096);
            std::int64_t read = 0;
            // n starts at 1 only to enter the loop. Each count is added before the condition tests
            // it, so a final 0 adds nothing and ends the reading. At full blocks of 4096 frames
            // the limit of 16777216 is reached after 4096 reads.
            for (int n = 1; n > 0 && read < MAX_FRAMES_READ; read += n) n = decoder->read(buffer.data(), 4096);
            EXPECT_LT(read, MAX_FRAMES_READ) << "the decoder does not end";
            // Back to the start, as a loop does, and on again.
            if (decoder->seek_frame(0)) (void)decoder->read(buffer.data(), 4096);
        }
    };
}

// The CRC-32 a PNG chunk carries (the ZIP one: reflected, polynomial 0xEDB88320).
std::uint32_t crc32_of(const char* data, std::size_t size) {
    // Starting from all ones and inverting at the end are part of this CRC; empty data gives 0.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= static_cast<unsigned char>(data[i]);
        // The subtraction turns the low bit into a mask, 0 or 0xFFFFFFFF, so the polynomial is
        // applied only when the bit shifted out is 1.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The input with each whole chunk's CRC made right, so a mutation reaches the decoder
// rather than stopping at the first checksum.
std::string with_chunk_crcs(std::string_view input) {
    std::string out(input);
    std::size_t at = 8;  // past the signature
    // A chunk is 4 bytes of length, 4 of type, the data and 4 of CRC, so 12 is the smallest. Input
    // under 20 bytes comes back unchanged.
    while (at + 12 <= out.size()) {
        const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(out[i])); };
        const std::uint32_t length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
        // The loop condition keeps the subtraction from wrapping, and comparing against what is
        // left avoids overflow on a huge length. A chunk cut short ends the repair.
        if (length > out.size() - at - 12) break;
        // The CRC covers type and data but not the length. With 13 data bytes at offset 8 it spans
        // bytes 12 to 28, is stored big-endian in 29 to 32, and the next chunk starts at 33.
        const std::uint32_t crc = crc32_of(out.data() + at + 4, length + 4);
        for (int k = 0; k < 4; ++k) out[at + 8 + length + k] = static_cast<char>(crc >> (24 - 8 * k));
        at += 12 + length;
    }
    return out;
}

Feed png_feed() {
    return [](std::string_view input) {
        // The untouched bytes go first, so the checksum refusal path is exercised as well as the
        // repaired input.
        check_picture(engine::load_png_from_memory(input.data(), input.size()));
        const std::string fixed = with_chunk_crcs(input);
        check_picture(engine::load_png_from_memory(fixed.data(), fixed.size()));
    };
}

Feed svg_feed() {
    return [](std::string_view input) {
        const std::string text(input);
        check_picture(engine::load_svg_from_memory(text));
        check_picture(engine::load_svg_from_memory(text, 32, 0));
    };
}

Feed material_feed() {
    return [](std::string_view input) {
        static ScratchDir scratch;
        const engine::UserDir dir = scratch.fresh();
        // The folders must exist before the write, because a stream cannot create them and would
        // drop the data.
        fs::create_directories(dir.root() / "content" / "sets");
        write_plain(dir.root() / "content" / "sets" / "look.json", input);
        const engine::Content content(dir.root() / "content", dir.root() / "generated");
        engine::log::Capture log;
        (void)game::load_material_file(content, nullptr, "sets/look");
        EXPECT_LE(log.warning_count(), MAX_LOAD_WARNINGS);
    };
}

}  // namespace fuzz
