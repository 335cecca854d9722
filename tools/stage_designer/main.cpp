// stage_designer: designs the 50 campaign stage scenes and the Maelstrom's, with their
// backgrounds, from the stage facts table; optionally rasterises a contact sheet of them.
//
//   stage_designer <repo root> [--sheet <png> <stage> <stage> ...]
//
// Deterministic: the same table gives the same files. Its output is committed; after a
// change, run it from the build tree and commit what changed:
//   build/test/tools/stage_designer . --sheet docs/stages.png 3 9 13 18 21 27 33 38 0
// (In the sanitiser build set ASAN_OPTIONS=detect_leaks=0: the font library keeps its caches.)
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/data/chronicle_stage_catalog.h"
#include "tools/stage_designer/backdrop.h"
#include "tools/stage_designer/road_designer.h"
#include "tools/stage_designer/road_rules.h"
#include "tools/stage_designer/stage_writer.h"

namespace fs = std::filesystem;
using namespace stage_designer;
using json = nlohmann::ordered_json;

namespace {

// The two arms from rift_arms take turns in place_plots, so 12 gives six plots to each arm.
constexpr int RIFT_PLOTS = 12;

// What one stage came to, kept by main after its files are written so that write_sheet can draw
// tiles from it without designing anything again.
struct Designed {
    int zone = 0;  // 0 for the Maelstrom
    std::string caption;
    std::vector<std::vector<Vec2>> roads;
    std::vector<Vec2> plots;
};

// Objects indented, lists of plain values kept on one line: a road is one line per point.
void pretty(const json& j, std::string& out, int indent) {
    const std::string pad(static_cast<std::size_t>(indent), ' ');
    const std::string pad_in(static_cast<std::size_t>(indent + 1), ' ');
    // Looks one level down only. A point such as [0.0, 330.5] is flat and stays on one line; a
    // road holds points, so it is opened up and each point gets its own line.
    auto flat = [](const json& a) {
        for (const auto& e : a)
            if (e.is_structured()) return false;
        return true;
    };
    // Empty objects and arrays skip both branches and fall to dump(), which writes them as {} or
    // [].
    if (j.is_object() && !j.empty()) {
        out += "{\n";
        std::size_t i = 0;
        for (const auto& [k, v] : j.items()) {
            // The key goes through dump() as well, so it is quoted and escaped like any other
            // string.
            out += pad_in + json(k).dump() + ": ";
            pretty(v, out, indent + 1);
            out += ++i < j.size() ? ",\n" : "\n";
        }
        out += pad + "}";
    } else if (j.is_array() && !j.empty() && !flat(j)) {
        out += "[\n";
        for (std::size_t i = 0; i < j.size(); ++i) {
            out += pad_in;
            pretty(j[i], out, indent + 1);
            out += i + 1 < j.size() ? ",\n" : "\n";
        }
        out += pad + "]";
    } else {
        out += j.dump();
    }
}

// Missing directories are made first, and a failure there throws instead of returning false.
// Binary mode keeps "\n" as one byte on every platform, so the committed files do not differ
// between systems.
bool write_file(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
    return static_cast<bool>(f);
}

// f is null for the Maelstrom, which then gets 300 gold, 20 lives and none of the wave and boss
// keys. Key order is the order of insertion here, because json is the ordered kind; moving a line
// moves it in every written file.
json stage_settings(int level, const std::vector<std::string_view>& kinds, const game::StageFacts* f) {
    json skins = json::array();
    for (auto k : kinds) skins.push_back("assets/characters/mob_pack/" + std::string(k));
    json s = {
        {"level_number", level},
        {"enemy_scene", "scenes/enemies/basic_enemy"},
        {"enemy_skins", skins},
        {"tower_plot_scene", level == 0 ? "scenes/towers/rift_plot" : "scenes/towers/tower_plot"},
        {"starting_gold", f ? f->gold : 300},
        {"starting_lives", f ? f->lives : 20},
    };
    if (f) {
        s["use_balance_curve"] = f->balanced;
        s["enemies_per_wave"] = f->count;
        s["wave_pressure"] = f->pressure;
        s["zone_boss_enabled"] = true;
        s["boss_health_multiplier"] = 2.5;
    } else {
        // Level 0 was needed above to choose the rift plot scene; the file itself says 50.
        // Assigning to an existing key keeps its place at the top.
        s["level_number"] = 50;
    }
    return s;
}

// Tries up to 400 seeds and keeps the first whose road reaches the length and whose plots all fit.
// Each attempt has its own seed: stage 3, attempt 2 uses 300011. Attempts stay far below 100003,
// so no two stages share a seed.
std::optional<Designed> design_stage(const game::StageFacts& f) {
    for (int attempt = 0; attempt < 400; ++attempt) {
        engine::Random rng(static_cast<std::uint64_t>(f.stage) * 100003ULL + static_cast<std::uint64_t>(attempt));
        // The shape draws from rng first and place_plots goes on with the same generator. One more
        // or one fewer draw in either changes the plots of the stage, and perhaps which attempt
        // wins.
        const ShapeFamily family = stage_shape(f.stage, f.path, rng);
        auto road = fit_length(family, f.path);
        if (!road) continue;
        auto plots = place_plots({*road}, f.plots, rng);
        if (!plots) continue;
        const int zone = game::zone_of_stage(f.stage);
        return Designed{zone,
                        "Stage " + std::to_string(f.stage) + " - " + std::string(stage_title(f.stage)) + " (" +
                            std::string(zone_title(zone)) + ")",
                        {*road},
                        *plots};
    }
    return std::nullopt;
}

// The arms are fixed and so is the seed, so there is one try and no search for a length. The arms
// are traced directly and do not pass through road_is_clean. No plot centre may come within 190 px
// of RIFT_EYE.
std::optional<Designed> design_rift() {
    Designed d{0, "The Maelstrom", {}, {}};
    for (const auto& arm : rift_arms()) d.roads.push_back(trace(arm));
    engine::Random rng(0x5eed);
    auto plots = place_plots(d.roads, RIFT_PLOTS, rng, RIFT_EYE, 190.0);
    if (!plots) return std::nullopt;
    d.plots = *plots;
    return d;
}

bool write_sheet(const fs::path& png, const std::vector<const Designed*>& tiles) {
    constexpr int TILE_W = 640, TILE_H = 360, COLS = 3;
    // Rounds up, so a part-filled last row still gets its height: 9 tiles need 3 rows, 10 need 4.
    const int rows = (static_cast<int>(tiles.size()) + COLS - 1) / COLS;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, TILE_W * COLS, TILE_H * rows);
    cairo_t* cr = cairo_create(surface);
    // This colour remains visible in the 4 px left free at the right and bottom of each tile.
    cairo_set_source_rgb(cr, 0.08, 0.06, 0.05);
    cairo_paint(cr);
    bool ok = true;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // The last value comes from the tile's place on the sheet, while main passes a number made
        // from the stage. A preview therefore need not match the written background in every
        // detail.
        BackdropInput in{tiles[i]->zone, tiles[i]->roads, tiles[i]->plots, static_cast<unsigned>(i + 1)};
        const std::string svg = paint_preview(in, tiles[i]->caption);
        GError* err = nullptr;
        RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &err);
        // A tile that fails leaves its cell blank and the rest are still drawn, but the result is
        // false.
        if (!h) {
            std::fprintf(stderr, "stage_designer: preview SVG did not parse: %s\n", err ? err->message : "?");
            if (err) g_error_free(err);
            ok = false;
            continue;
        }
        // Tiles fill row by row: i = 4 is column 1, row 1, so it starts at (640, 360) and measures
        // 636 by 356.
        const RsvgRectangle viewport{static_cast<double>(static_cast<int>(i) % COLS * TILE_W),
                                     static_cast<double>(static_cast<int>(i) / COLS * TILE_H), TILE_W - 4.0,
                                     TILE_H - 4.0};
        if (!rsvg_handle_render_document(h, cr, &viewport, &err)) {
            std::fprintf(stderr, "stage_designer: preview did not render: %s\n", err ? err->message : "?");
            if (err) g_error_free(err);
            ok = false;
        }
        g_object_unref(h);
    }
    cairo_destroy(cr);
    fs::create_directories(png.parent_path());
    // The write stands left of && so that the sheet is saved even when a tile failed.
    ok = cairo_surface_write_to_png(surface, png.string().c_str()) == CAIRO_STATUS_SUCCESS && ok;
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace

// Returns 2 for missing arguments, 1 when anything could not be designed or written, else 0. A
// failed stage is reported and passed over, so one bad table row does not hold back the others;
// its files on disk stay as they were.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: stage_designer <repo root> [--sheet <png> <stage>...]\n");
        return 2;
    }
    const fs::path root = argv[1];
    std::map<int, Designed> designed;
    bool ok = true;
    for (const auto& f : game::STAGES) {
        auto d = design_stage(f);
        if (!d) {
            std::fprintf(stderr, "stage_designer: stage %d: no road of %.4f px with %d plots fits\n", f.stage, f.path,
                         f.plots);
            ok = false;
            continue;
        }
        StageScene s;
        s.root_name = "Stage" + std::to_string(f.stage);
        s.root_type = "test_level";
        s.zone = std::string(zone_title(d->zone));
        s.map_title = std::string(stage_title(f.stage));
        s.background = "assets/backgrounds/stage_" + std::to_string(f.stage);
        s.settings = stage_settings(f.stage, game::kinds_on_stage(f.stage), &f);
        s.roads = d->roads;
        s.plots = d->plots;
        std::string text;
        pretty(scene_document(s), text, 0);
        // write_file comes before ok in the && so that an earlier failure does not skip this
        // write. The same order is kept for each file below.
        ok = write_file(root / "content/scenes/levels" / ("stage_" + std::to_string(f.stage) + ".json"), text + "\n") &&
             ok;
        BackdropInput in{d->zone, d->roads, d->plots, static_cast<unsigned>(f.stage) * 31u};
        ok = write_file(root / "content/assets/backgrounds" / ("stage_" + std::to_string(f.stage) + ".svg"),
                        paint_backdrop(in)) &&
             ok;
        // Moved only now, after the scene and the backdrop have taken what they need from d.
        designed.emplace(f.stage, std::move(*d));
    }

    if (auto rift = design_rift()) {
        StageScene s;
        s.root_name = "Rift";
        s.root_type = "rift_level";
        s.zone = "The Maelstrom";
        s.map_title = "The Eye of the Maelstrom";
        // The void itself, drawn through the background shader; the lanes and stonework are drawn
        // by the driver, so the painted road backdrop (rift.svg) serves only the image library.
        s.background = "assets/backgrounds/maelstrom-void";
        s.background_shader = "resources/rift_void";
        // The Maelstrom uses every kind in the roster, where a numbered stage takes only those of
        // kinds_on_stage.
        std::vector<std::string_view> all;
        for (const auto& r : game::ROSTER) all.push_back(r.kind);
        s.settings = stage_settings(0, all, nullptr);
        s.roads = rift->roads;
        s.plots = rift->plots;
        s.first_countdown_sec = 15.0;
        std::string text;
        pretty(scene_document(s), text, 0);
        ok = write_file(root / "content/scenes/levels/rift.json", text + "\n") && ok;
        BackdropInput in{0, rift->roads, rift->plots, 7u};
        ok = write_file(root / "content/assets/backgrounds/rift.svg", paint_backdrop(in)) && ok;
        // Key 0 is what a 0 in the --sheet list looks up.
        designed.emplace(0, std::move(*rift));
    } else {
        std::fprintf(stderr, "stage_designer: the Maelstrom's plots do not fit\n");
        ok = false;
    }

    // Runs last, since it needs the finished map. The condition i + 1 < argc makes sure a PNG path
    // follows the flag; all arguments after that path are read as stage numbers.
    for (int i = 2; i + 1 < argc; ++i) {
        if (std::string(argv[i]) != "--sheet") continue;
        // Pointers into the map stay valid because nothing is added or removed from here on.
        // Stages that were not designed are left out and the later tiles close up.
        std::vector<const Designed*> tiles;
        for (int k = i + 2; k < argc; ++k) {
            auto it = designed.find(std::atoi(argv[k]));
            if (it != designed.end()) tiles.push_back(&it->second);
        }
        ok = write_sheet(argv[i + 1], tiles) && ok;
        break;
    }
    return ok ? 0 : 1;
}
