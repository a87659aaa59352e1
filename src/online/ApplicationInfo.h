#pragma once
// Notices that the application was updated since the last recorded start: the stored
// "AppVersion" against the application's own version, both read as numbers.
#include <string>
#include <string_view>

namespace bv
{

class ApplicationInfo
{
public:
    ApplicationInfo() = delete;

    /// The application's version as a number (0 when it is not one).
    [[nodiscard]] static float CurrAppVersion();
    /// The recorded version as a number (0 when missing or not a number).
    [[nodiscard]] static float SavedAppVersion();
    /// True when no version was recorded or the recorded one is smaller than the current.
    [[nodiscard]] static bool IsNewVersion();
    /// Records the current version with exactly one decimal, e.g. "1.4".
    static void SaveVersion();

    // The same against a given version text instead of the application's own.
    [[nodiscard]] static bool IsNewVersion(std::string_view currentVersionText);
    static void SaveVersion(std::string_view currentVersionText);

    /// A version text read as a number the way the English (US) conventions read any number:
    /// blanks around it, a sign before or after, parentheses for negative, "$", thousands
    /// commas, a decimal point and an exponent are accepted. 0 when it does not read.
    [[nodiscard]] static float ParseVersion(std::string_view text);
    /// One decimal, halves away from zero: 2 gives "2.0", 1.25 gives "1.3".
    [[nodiscard]] static std::string FormatVersion(float version);

    static constexpr const char* s_key = "AppVersion";
};

} // namespace bv
