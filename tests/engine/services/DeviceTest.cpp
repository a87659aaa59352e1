/*
 * Checks Device, whose state is static and so shared by the whole test process: the stored
 * identifier, the machine's description, the recorded calls, and the opening of addresses. Tests
 * go in through the setters and read back through the matching getters; the identifier and handler
 * tests also look at files in a temporary folder. What one test sets would reach the next, so the
 * fixture puts the data folder, opener, address list, quit flag and vibrate count back after each.
 */
#include "engine/Device.h"
#include "TempDir.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <thread>

namespace bv
{
namespace
{

// A version 4 UUID in lower case: groups of 8-4-4-4-12 hex digits, the third starting with 4 and
// the fourth with 8, 9, a or b. regex_match wants the whole string to fit, so even a trailing
// newline fails.
const std::regex kGuidForm("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");

class DeviceTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        Device::SetDataDir({});
        // A test's opener may hold a reference to that test's local variables, so it must be gone
        // before another test opens an address.
        Device::SetUrlOpener(nullptr);
        (void)Device::TakeOpenedUrls();
        Device::ResetQuitRequest();
        Device::ResetVibrateCount();
    }
};

TEST_F(DeviceTest, TheIdentifierIsMadeOnceAndKeptInTheDataFolder)
{
    test::TempDir dir;
    // The "data" folder does not exist yet, so the file read below also shows that it gets
    // created.
    Device::SetDataDir(dir.Path() / "data");
    const std::string id = Device::UniqueId();
    EXPECT_TRUE(std::regex_match(id, kGuidForm)) << id;
    EXPECT_EQ(Device::UniqueId(), id);

    std::ifstream file(dir.Path() / "data" / "device-id");
    std::string stored;
    std::getline(file, stored);
    EXPECT_EQ(stored, id);

    // A later run reads the same identifier; another folder is another device.
    Device::SetDataDir(dir.Path() / "data");
    EXPECT_EQ(Device::UniqueId(), id);
    Device::SetDataDir(dir.Path() / "other");
    EXPECT_NE(Device::UniqueId(), id);
}

TEST_F(DeviceTest, WithoutADataFolderTheIdentifierLastsTheRun)
{
    Device::SetDataDir({});
    const std::string id = Device::UniqueId();
    EXPECT_TRUE(std::regex_match(id, kGuidForm)) << id;
    EXPECT_EQ(Device::UniqueId(), id);
}

TEST_F(DeviceTest, AnUnreadableIdentifierFileIsReplaced)
{
    test::TempDir dir;
    std::ofstream(dir.Path() / "device-id") << "not-a-guid\n";
    // Cleared just before the identifier is asked for, so the one line counted below comes from
    // replacing the bad file.
    Log::Clear();
    Device::SetDataDir(dir.Path());
    const std::string id = Device::UniqueId();
    EXPECT_TRUE(std::regex_match(id, kGuidForm)) << id;
    EXPECT_EQ(Log::TakeRecent().size(), 1u);
    // Setting the folder again plays a later run: the replacement must come back, not yet another
    // identifier.
    Device::SetDataDir(dir.Path());
    EXPECT_EQ(Device::UniqueId(), id);
}

TEST_F(DeviceTest, DescribesTheMachine)
{
    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    EXPECT_FALSE(Device::Model().empty());
    EXPECT_NE(Device::OperatingSystem().find(names.sysname), std::string::npos)
        << Device::OperatingSystem();
    EXPECT_NE(Device::OperatingSystem().find(names.release), std::string::npos);
    EXPECT_EQ(Device::AppVersion(), BV_VERSION);
}

TEST_F(DeviceTest, VibrateQuitAndFrameRateAreRecorded)
{
    Device::Vibrate();
    Device::Vibrate();
    EXPECT_EQ(Device::VibrateCount(), 2);
    Device::ResetVibrateCount();
    EXPECT_EQ(Device::VibrateCount(), 0);

    EXPECT_FALSE(Device::IsQuitRequested());
    // Quit only records the request; the process goes on to the next line.
    Device::Quit();
    EXPECT_TRUE(Device::IsQuitRequested());
    Device::ResetQuitRequest();
    EXPECT_FALSE(Device::IsQuitRequested());

    Device::SetTargetFrameRate(30);
    EXPECT_EQ(Device::TargetFrameRate(), 30);
    // TearDown does not cover the frame rate, so the test leaves it at 60 itself.
    Device::SetTargetFrameRate(60);
}

TEST_F(DeviceTest, OnlyWebAndMailAddressesAreOpened)
{
    std::vector<std::string> handed;
    Device::SetUrlOpener(
        [&handed](const std::string& url)
        {
            handed.push_back(url);
            return true;
        });
    struct Case
    {
        std::string_view url;
        bool opens;
    };
    // The upper-case row shows that the scheme is compared without regard to case, and "httpx"
    // that the whole scheme counts, not its first letters. "--help" would read as an option to a
    // handler program.
    const Case cases[] = {
        {"https://brickvale.example/rate", true},
        {"http://brickvale.example", true},
        {"HTTPS://BRICKVALE.EXAMPLE", true},
        {"mailto:support@brickvale.example?subject=Hi%20there", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"/usr/bin/xterm", false},
        {"", false},
        {"httpx://brickvale.example", false},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases)
    {
        EXPECT_EQ(Device::OpenUrl(c.url), c.opens) << c.url;
        if (c.opens)
        {
            expected.emplace_back(c.url);
        }
    }
    EXPECT_EQ(handed, expected);
    // Device keeps its own list of opened addresses beside the opener's calls; taking the list
    // empties it, as the next line checks.
    EXPECT_EQ(Device::TakeOpenedUrls(), expected);
    EXPECT_TRUE(Device::TakeOpenedUrls().empty());
}

// The desktop handler gets the address as one argument, never through a shell: a stand-in
// "xdg-open" early on PATH writes down what it was given.
TEST_F(DeviceTest, TheHandlerGetsTheAddressAsOneArgument)
{
    test::TempDir dir;
    const auto report = dir.Path() / "report.txt";
    const auto script = dir.Path() / "xdg-open";
    // The script writes its argument count and first argument to a temporary name, then renames
    // it. The report therefore appears complete, and the waiting loop cannot read half of it.
    std::ofstream(script) << "#!/bin/sh\n"
                          << "printf '%s\\n' \"$#\" \"$1\" > '" << report.string() << ".tmp'\n"
                          << "mv '" << report.string() << ".tmp' '" << report.string() << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // Copied into a string because the pointer from getenv may not outlive the setenv below. The
    // old folders stay on PATH so that the script still finds mv.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.Path().string() + ":" + oldPath).c_str(), 1);

    // A shell would split this at the space and the ampersand and run the parts in $( ) and
    // backquotes, which would leave a "pwned" file behind.
    const std::string url =
        "https://brickvale.example/a b?x=1&y=$(touch " + (dir.Path() / "pwned").string() + ");`id`";
    const bool opened = Device::OpenUrl(url);
    // Restored before the assertion, because a failed ASSERT returns from the test at once.
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(opened);

    // The handler is a separate process and may finish after OpenUrl returns, so wait for its
    // report, at most 5000 times 2 ms, about 10 seconds.
    for (int i = 0; i < 5000 && !std::filesystem::exists(report); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::ifstream in(report);
    std::string count;
    std::string argument;
    std::getline(in, count);
    std::getline(in, argument);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, url);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "pwned"));
}

} // namespace
} // namespace bv
