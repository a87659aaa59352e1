// The program's flags: --version, and the refusal to open a window where no display is.
#include "app/AppOptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace bv
{
namespace
{

// Builds an argv as main receives it, with the program name first. The pointers lead into args, a
// copy that lives until the parse has returned.
int Parse(std::vector<std::string> args, AppOptions& options)
{
    // Inserted before any pointer is taken, because an insert may move the strings.
    args.insert(args.begin(), "brickvale");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    return ParseAppOptions(static_cast<int>(argv.size()), argv.data(), options);
}

TEST(AppOptionsTest, VersionIsPrintedAndStopsTheProgramWell)
{
    AppOptions options;
    // Capture starts before the parse, as the version is printed during it.
    testing::internal::CaptureStdout();
    const int code = Parse({"--version"}, options);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(printed, std::string("brickvale ") + BV_VERSION + "\n");
}

/// Sets or clears the display variables for one case and puts them back afterwards.
class DisplayEnvironment
{
public:
    DisplayEnvironment()
    {
        for (const char* name : kNames)
        {
            const char* value = std::getenv(name);
            // An unset variable is kept as nullopt, apart from one set to an empty text. The value
            // is copied because unsetenv may invalidate the pointer from getenv.
            m_saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    ~DisplayEnvironment()
    {
        for (size_t i = 0; i < std::size(kNames); ++i)
        {
            if (m_saved[i])
                setenv(kNames[i], m_saved[i]->c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
    }

    // The constructor fills m_saved in this order, so the destructor can pair the two by index.
    static constexpr const char* kNames[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};

private:
    std::vector<std::optional<std::string>> m_saved;
};

TEST(AppOptionsTest, AWindowWithoutADisplayIsRefusedWithTheReason)
{
    struct Case
    {
        const char* name;
        const char* variable; // set to a value, or none
        bool headless;
        bool refused;
    };
    // Any one of the three variables is enough for a window, and a headless run needs none of
    // them.
    const Case cases[] = {
        {"no display at all", nullptr, false, true},
        {"no display, headless", nullptr, true, false},
        {"an X display", "DISPLAY", false, false},
        {"a Wayland display", "WAYLAND_DISPLAY", false, false},
        {"a video driver asked for by name", "SDL_VIDEODRIVER", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Built anew in each round: the case starts with all three variables cleared, whatever the
        // machine has set, and what it sets is undone before the next.
        DisplayEnvironment environment;
        if (c.variable)
            setenv(c.variable, ":1", 1);
        AppOptions options;
        options.headless = c.headless;
        const std::optional<std::string> refusal = MissingDisplay(options);
        EXPECT_EQ(refusal.has_value(), c.refused);
        if (refusal)
        {
            // The message has to name the flag that lets the program run without a window.
            EXPECT_NE(refusal->find("--headless"), std::string::npos) << *refusal;
        }
    }
}

} // namespace
} // namespace bv
