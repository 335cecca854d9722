/*
 * Turns a StageScene into one ordered JSON tree. Each node starts as a name and type from node(),
 * then gets its props, meta or children, and is copied into the list that becomes the root's
 * children. Keys keep the order they are set in, so that order is also the order of the written
 * text. The title lookups are separate: they read two constant tables and return an empty view for
 * a number outside them.
 */
#include "tools/stage_designer/stage_writer.h"

#include <array>

namespace stage_designer {

using json = nlohmann::ordered_json;

namespace {

constexpr std::array<std::string_view, 10> ZONES = {
    "Grimwood Frontier", "Blackfen",    "Ironspine", "Ashen Marches", "Blightlands",
    "Dead Kingdom",      "Blood Coast", "Hellscar",  "The Abyss",     "End of the World",
};

constexpr std::array<std::string_view, 50> TITLES = {
    "Lantern Crossing",   "The Mossy Ford",         "Thornwood Bend",    "Wolfhollow Trail",     "The Hart's Gate",
    "Reedwater Causeway", "Drowned Lanterns",       "The Sunken Chapel", "Mirelight Maze",       "Heart of the Fen",
    "Frostgate Climb",    "The Iron Stair",         "Switchback Pass",   "Cold Anvil Ridge",     "The Spine's Crown",
    "Cinder Road",        "Smoke over Harrowfield", "The Charred Mile",  "Embers of Vael",       "The Ashen Throne",
    "Sporewood Loop",     "The Withered Orchard",   "Gall Pool",         "Rotmarsh Circle",      "The Blighted Well",
    "Ossuary Row",        "Lanes of the Lost",      "The Bone Market",   "Gravewarden's Walk",   "The Hollow King",
    "Gullcliff Road",     "Wreckers' Bay",          "The Rust Steps",    "Stormwatch Cove",      "The Crimson Tide",
    "Lava Fork",          "The Burning Stair",      "Scar of Ruin",      "Brimstone Gorge",      "The Molten Heart",
    "The First Descent",  "Glimmer Deep",           "The Drowned Stars", "The Lightless Hollow", "Throat of the Abyss",
    "The Last Lantern",   "Road of Falling Gold",   "The Pale Causeway", "Edge of All Things",   "The Final Light",
};

// Starting from an explicit array makes a road without points come out as [] instead of null.
json point_list(const std::vector<Vec2>& road) {
    json pts = json::array();
    // Every point is a corner without handles ([x, y]): the stored polyline is the road.
    for (const Vec2& p : road) pts.push_back({p.x, p.y});
    return pts;
}

// Two inner pairs that each begin with a string are read by the JSON library as an object, so this
// gives {"name": ..., "type": ...} and not nested arrays.
json node(std::string name, std::string type) { return {{"name", std::move(name)}, {"type", std::move(type)}}; }

}  // namespace

std::string_view zone_title(int zone) {
    // The range test has to come before the cast: zone 0 would turn into a huge unsigned index.
    // Zone 10 reads entry 9.
    return zone >= 1 && zone <= 10 ? ZONES[static_cast<std::size_t>(zone - 1)] : "";
}
std::string_view stage_title(int stage) {
    return stage >= 1 && stage <= 50 ? TITLES[static_cast<std::size_t>(stage - 1)] : "";
}

json scene_document(const StageScene& s) {
    json children = json::array();

    json bg = node("Background", "Sprite2D");
    bg["z_index"] = -1;
    bg["props"] = {{"texture", s.background}, {"centered", false}};
    // A shaded background takes its backdrop and look parameters from the driver.
    if (!s.background_shader.empty()) bg["meta"] = {{"shader", s.background_shader}};
    // push_back copies the node, so later changes to bg would not reach the scene.
    children.push_back(bg);

    for (std::size_t i = 0; i < s.roads.size(); ++i) {
        // Names run Path2D, PathB, Path3, Path4: from the third road on, the number is the index
        // plus one.
        json road = node(i == 0 ? "Path2D" : (i == 1 ? "PathB" : "Path" + std::to_string(i + 1)), "Path2D");
        // Braces around a single string make a one-element array, not a bare string.
        road["groups"] = {"roads"};
        road["props"] = {{"curve", {{"points", point_list(s.roads[i])}}}};
        children.push_back(road);
    }

    json spots = node("PlacementSpots", "Node2D");
    // Set before the loop so that a stage without plots still has an empty list here.
    spots["children"] = json::array();
    for (std::size_t i = 0; i < s.plots.size(); ++i) {
        json spot = node("Spot" + std::to_string(i + 1), "Node2D");
        spot["position"] = {s.plots[i].x, s.plots[i].y};
        spots["children"].push_back(spot);
    }
    children.push_back(spots);

    json spawn = node("SpawnTimer", "Timer");
    spawn["props"] = {{"wait_time", 1.0}, {"one_shot", false}};
    children.push_back(spawn);
    json autostart = node("AutoStartTimer", "Timer");
    autostart["props"] = {{"wait_time", s.first_countdown_sec}, {"one_shot", true}};
    children.push_back(autostart);

    json ui = node("UI", "CanvasLayer");
    ui["props"] = {{"layer", 1}};
    json menu = node("TowerMenu", "Control");
    menu["visible"] = false;
    json start = node("StartWaveButton", "Button");
    start["position"] = {1640.0, 960.0};
    start["props"] = {{"text", "Start Wave"}, {"size", {240.0, 84.0}}};
    start["meta"] = {{"pressed_calls", "_on_start_wave_button_pressed"}};
    json title = node("MapTitle", "Label");
    title["props"] = {{"text", s.map_title}};
    ui["children"] = {menu, start, title};
    children.push_back(ui);

    json root = node(s.root_name, s.root_type);
    root["meta"] = {{"zone", s.zone}, {"map_title", s.map_title}};
    // Copied in unchanged; settings that were never filled are written as null.
    root["props"] = s.settings;
    root["children"] = children;
    return {{"version", 1}, {"root", root}};
}

}  // namespace stage_designer
