#pragma once
// Boots the engine headless for a test: fixed 1/60 s frames, seed 1, in-memory store, the
// shipped content, and an empty active scene "Test" in which objects can be created.
#include "engine/Engine.h"
#include "engine/GameObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace bv::test
{

class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Whether the engine reads pads (a test with SDL's virtual pad sets it before SetUp).
    static inline bool s_gamepads = false;

    /// Runs n whole frames.
    static void StepFrames(int64_t n);
    /// Runs frames until at least `seconds` of game time went by.
    static void StepSeconds(double seconds);
    /// Presses and releases at the centre of the active UI object of that name, a frame each,
    /// as a finger would; fails the test when there is no such object.
    static void TapUi(const std::string& name);
};

} // namespace bv::test
