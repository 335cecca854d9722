/*
 * Reads a store's file back as JSON and turns a file's name into a folder that cannot be replaced
 * by a file.
 */
#include "support/store_files.h"

#include <string>

#include "engine/io/json_store.h"

namespace test_support {

nlohmann::json read_store_file(const engine::UserDir& dir, std::string_view name) {
    auto text = dir.read(name);
    auto parsed = text ? engine::parse_json(*text) : std::nullopt;
    return parsed.value_or(nlohmann::json());
}

bool block_writes(const engine::UserDir& dir, std::string_view name) {
    // An existing file has to go first, as no folder can be made under its name.
    dir.remove(name);
    return dir.make_dir(name) && dir.write_atomic(std::string(name) + "/keep", "x");
}

}  // namespace test_support
