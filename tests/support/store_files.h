// Helpers for tests of the stores: what a store's file holds, and a file place that refuses every write.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/io/user_dir.h"

namespace test_support {

// The file's JSON, or null when it is missing or does not parse.
nlohmann::json read_store_file(const engine::UserDir& dir, std::string_view name);

// From here on every write of `name` fails: its place is taken by a folder that holds something.
// Works as root too, where permissions would not stop a write.
bool block_writes(const engine::UserDir& dir, std::string_view name);

}  // namespace test_support
