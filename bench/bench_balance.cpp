// Reading the shipped configuration into its records, which every start of the game pays.
// Prints the mean over N runs in microseconds: bench_balance [runs]
#include "engine/Log.h"
#include "progression/Balance.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    bv::Log::SetEcho(false);
    bv::Balance::SetDataDirectory(
        std::filesystem::path{}); // no stored copy: the shipped file is read

    // Read the file once outside the timing, as the resource is in memory at start-up.
    bv::Balance::SetShippedTextOverride(bv::Balance::LoadShippedText());

    double totalMicroseconds = 0.0;
    std::size_t checksum = 0;
    for (int i = 0; i < runs; ++i)
    {
        bv::Balance::Shutdown();
        const auto start = std::chrono::steady_clock::now();
        const bv::Balance& balance = bv::Balance::Instance();
        const auto end = std::chrono::steady_clock::now();
        totalMicroseconds += std::chrono::duration<double, std::micro>(end - start).count();
        checksum += balance.TasksDictionary.Count() + balance.LevelsDictionary.Count();
    }
    std::printf("Balance initialisation from the shipped file: mean %.1f us over %d runs "
                "(checksum %zu)\n",
                totalMicroseconds / runs, runs, checksum);
    return checksum == 0 ? 1 : 0;
}
