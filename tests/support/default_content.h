// Points the engine's default content at a test's own for the life of the object.
#pragma once

#include "engine/io/content.h"

namespace test_support {

class DefaultContent {
public:
    explicit DefaultContent(engine::Content& content) { engine::set_default_content(&content); }
    ~DefaultContent() { engine::set_default_content(nullptr); }
    DefaultContent(const DefaultContent&) = delete;
    DefaultContent& operator=(const DefaultContent&) = delete;
};

}  // namespace test_support
