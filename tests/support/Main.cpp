#include "engine/Log.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Log lines of passing tests are noise; the tests read them through Log::Recent.
    bv::Log::SetEcho(std::getenv("BV_TEST_LOG") != nullptr);
    return RUN_ALL_TESTS();
}
