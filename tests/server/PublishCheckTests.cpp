// `admin publish-config` runs the game's value check: a configuration the game would refuse
// is never served.
#include "ServerFixture.h"

#include "AdminCommands.h"
#include "engine/Json.h"

#include <fstream>
#include <sstream>

namespace bv::server::test
{
namespace
{

// Publishes configuration files through AdminCommands and checks the return code and the error
// text. The shipped file must pass with 0; copies with one value spoiled must give 1 and name the
// field. Files are written into the fixture's data directory, and both output streams gather text
// over the whole test.
class PublishCheckTest : public ServerTest
{
protected:
    std::filesystem::path WriteFile(const std::string& name, const std::string& text)
    {
        const std::filesystem::path path = DataDir() / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::ostringstream m_out;
    std::ostringstream m_error;
};

TEST_F(PublishCheckTest, AConfigurationPastItsBoundsIsRefusedNamingTheField)
{
    AdminCommands admin(Store(), m_out, m_error);
    std::ifstream shipped(std::filesystem::path(BV_SOURCE_DIR) / "content/balance.json");
    std::ostringstream text;
    text << shipped.rdbuf();
    Json document = Json::parse(text.str());
    // Publishing the untouched file first shows that the later refusals come from the edited
    // value.
    ASSERT_EQ(admin.PublishConfiguration(WriteFile("good.json", text.str()), false), 0);

    document["TasksPacks"]["Gold"]["tasksCount"] = 1'000'000'000;
    EXPECT_EQ(admin.PublishConfiguration(WriteFile("bad.json", document.dump()), false), 1);
    EXPECT_NE(m_error.str().find("TasksPacks / Gold / tasksCount"), std::string::npos)
        << m_error.str();
    // A valid count is put back, leaving Version as the only bad value.
    document["TasksPacks"]["Gold"]["tasksCount"] = 4;
    document["Version"] = "inf";
    EXPECT_EQ(admin.PublishConfiguration(WriteFile("inf.json", document.dump()), false), 1);
    EXPECT_NE(m_error.str().find("Version"), std::string::npos) << m_error.str();
}

} // namespace
} // namespace bv::server::test
