#pragma once
// The automation interface: drives the running game from outside with one JSON command
// per input line and one JSON answer per command (README.md, section "Automation", lists the
// commands and the members of "state").
// Answers are the only thing written to `out`; log lines go to the log (stderr).
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace bv
{

struct AutomationLimits
{
    static constexpr int64_t kMaxFrames = 10'000'000; // one "step"
    static constexpr double kMaxSeconds = 86'400.0;   // one "step": a day of game time
    static constexpr size_t kMaxLineBytes = 1 << 20;  // longer lines are refused whole
    static constexpr int kMaxNesting = 32;            // of a command's JSON
    static constexpr int64_t kMaxLoadFrames = 600;    // a load that takes longer fails
};

/// Reads commands from `in` until "quit", the end of the input or the engine quitting, and
/// answers each on `out`. The engine must be running (scenes registered). Returns the exit
/// code of the program: 0.
int RunAutomation(std::istream& in, std::ostream& out);

/// Carries out one command line and gives its answer, {"ok": true, ...} or
/// {"ok": false, "error": "..."}. Sets `quit` when the command was "quit" (or the engine
/// was asked to quit meanwhile).
[[nodiscard]] nlohmann::ordered_json RunAutomationCommand(const std::string& line, bool& quit);

} // namespace bv
