// Reading a composed page (bracket mark-up, lines parted by line breaks) in the tests: its
// lines, and whether the lines a test wants stand in it in that order.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_support {

inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find('\n', start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return out;
        start = end + 1;
    }
}

// Whether every one of `wanted` is a whole line of `text`, in that order (other lines may come between).
inline ::testing::AssertionResult has_lines_in_order(const std::string& text, const std::vector<std::string>& wanted) {
    const auto lines = lines_of(text);
    std::size_t at = 0;
    for (const auto& w : wanted) {
        while (at < lines.size() && lines[at] != w) ++at;
        if (at == lines.size())
            return ::testing::AssertionFailure() << "missing or out of order: \"" << w << "\"\n" << text;
        ++at;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace test_support
