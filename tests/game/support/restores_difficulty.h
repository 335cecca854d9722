// A test fixture that puts the campaign difficulty back after each test: the tuning model's one
// piece of state, which profile switches write.
#pragma once

#include <gtest/gtest.h>
#include <string>

#include "game/data/balance.h"

namespace test_support {

class RestoresDifficulty : public testing::Test {
protected:
    void SetUp() override { saved_ = game::balance::difficulty(); }
    void TearDown() override { game::balance::set_difficulty(saved_); }

private:
    std::string saved_;
};

}  // namespace test_support
