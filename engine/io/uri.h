// Percent-encoding of URI parts (RFC 3986): everything but the unreserved characters.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Encodes a query value or path segment; `keep` lists extra characters left as they are.
std::string uri_encode(std::string_view text, std::string_view keep = {});

}  // namespace engine
