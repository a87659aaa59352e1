// The help request mail: the address handed to the desktop's mail program, its subject and
// body arriving as written (spaces as spaces, not "+"), and no address without a setting.
#include "games/common/GameFixture.h"

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "online/OnlineSettings.h"
#include "progression/User.h"
#include "services/SupportEmail.h"
#include "services/VibrationController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bv::test
{
namespace
{

/// What a mail program reads back from a mailto parameter: %XX as bytes ("+" stays "+").
std::string MailDecode(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        // Both digits must lie inside the text: in "%41" the index is 0 and 2 < 3, so it decodes
        // to "A", while a cut-off "%4" is copied as it stands. Two characters that do not start
        // with a hex digit make std::stoi throw, which fails the test.
        if (text[i] == '%' && i + 2 < text.size())
        {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            // Skips the two digits; the loop's own increment then moves past the last of them.
            i += 2;
        }
        else
            out += text[i];
    }
    return out;
}

std::string Parameter(const std::string& url, const std::string& name)
{
    const size_t from = url.find(name + "=");
    if (from == std::string::npos)
        return "<none>";
    const size_t start = from + name.size() + 1;
    const size_t end = url.find('&', start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

class SupportEmailTest : public GameTest
{
protected:
    // The opener reports success without starting a mail program. Addresses recorded earlier are
    // then drained, so a test counts only its own.
    void SetUp() override
    {
        GameTest::SetUp();
        Device::SetUrlOpener([](const std::string&) { return true; });
        (void)Device::TakeOpenedUrls();
    }
    void TearDown() override
    {
        Device::SetUrlOpener(nullptr);
        GameTest::TearDown();
    }
};

TEST_F(SupportEmailTest, TheMailCarriesTheSubjectAndBodyAsWritten)
{
    // The values hold characters that are special in an address. An unescaped "&" in the last one
    // would end the body early in Parameter, and the comparison of the whole body would fail.
    const std::string url = SupportEmail::MailtoAddress("help@brickvale.example", "abc-123",
                                                        "Box 2+ (x86)", "Linux 6.1 & more");
    ASSERT_TRUE(url.starts_with("mailto:help@brickvale.example?subject=")) << url;
    EXPECT_EQ(url.find('+'), std::string::npos) << "a mail program reads + as a plus sign";
    EXPECT_EQ(url.find(' '), std::string::npos);
    const std::string subject = MailDecode(Parameter(url, "subject"));
    const std::string body = MailDecode(Parameter(url, "body"));
    EXPECT_EQ(subject, "Brickvale help request(user ID: abc-123)");
    EXPECT_EQ(body, "Please Enter your message here\n\n\n\n________\n\nPlease Do Not Modify This"
                    "\n\nModel: Box 2+ (x86)\n\nOS: Linux 6.1 & more\n\n________");
}

TEST_F(SupportEmailTest, SendOpensOneMailToTheSupportAddressOfTheSettings)
{
    OnlineSettings settings = OnlineSettings::Current();
    settings.supportEmail = "team@brickvale.example";
    OnlineSettings::Set(settings);
    ASSERT_TRUE(SupportEmail::Send());
    const std::vector<std::string> urls = Device::TakeOpenedUrls();
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_TRUE(urls[0].starts_with("mailto:team@brickvale.example?subject=")) << urls[0];
    // The whole address is decoded first, since the ID may hold characters that were escaped.
    EXPECT_NE(MailDecode(urls[0]).find(User::ID()), std::string::npos);

    // Reuses the same local copy with only the address emptied. The earlier TakeOpenedUrls already
    // removed the first mail, so an empty list here proves the second Send opened nothing.
    settings.supportEmail.clear();
    OnlineSettings::Set(settings);
    EXPECT_FALSE(SupportEmail::Send());
    EXPECT_TRUE(Device::TakeOpenedUrls().empty());
}

TEST_F(SupportEmailTest, AVibrationRumblesThroughThePlatformOnlyWhenOn)
{
    int rumbles = 0;
    // The handler holds a reference to the local counter, so it must be taken off before this test
    // returns; the reset below does that and also sets up the last check.
    Device::SetRumbleHandler([&rumbles] { ++rumbles; });
    auto& vibration = GameObject::Create("Vibration")->AddComponent<VibrationController>();
    vibration.Vibration();
    EXPECT_EQ(rumbles, 0);
    vibration.SetActiveVibration(true);
    vibration.Vibration();
    EXPECT_EQ(rumbles, 1);
    Device::SetRumbleHandler(nullptr);
    vibration.Vibration(); // no pad: nothing to shake, and nothing breaks
    EXPECT_EQ(rumbles, 1);
}

} // namespace
} // namespace bv::test
