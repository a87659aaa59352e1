// The signed time, the minimum version and the published configuration, and the admin
// commands that publish them.
#include "ServerFixture.h"

#include "AdminCommands.h"

#include <fstream>
#include <sstream>

namespace bv::server::test
{
namespace
{

using TimeTest = ServerTest;

// Asks the running server over HTTP for the values it publishes and compares the answers with what
// was put in. The tests of PublishedTest change those values through AdminCommands, mostly on the
// server's own store and once on a second connection to the same database, and then expect the
// next request to show the change. A command returns 0 when it took effect and 1 when it refused,
// and after a refused value the earlier one must still be served.
TEST_F(TimeTest, AnswerIsTimeColonSignatureTheClientVerifies)
{
    const auto result = Get("/timetimetime.php");
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200);
    const size_t colon = result->body.find(':');
    ASSERT_NE(colon, std::string::npos) << result->body;
    const std::string time = result->body.substr(0, colon);
    const std::string signature = result->body.substr(colon + 1);
    EXPECT_EQ(time, std::to_string(kServerTime));
    // The signature is a hash over two joined hashes, the salt's first and then the time's, so the
    // order of the two matters.
    EXPECT_EQ(signature, ClientSha1(ClientSha1(kServerSalt) + ClientSha1(time)));
}

class PublishedTest : public ServerTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the commands are built on its store.
        ServerTest::SetUp();
        m_admin = std::make_unique<AdminCommands>(Store(), m_out, m_error);
    }

    std::filesystem::path WriteFile(const std::string& name, const std::string& text)
    {
        const std::filesystem::path file = DataDir() / name;
        // Binary mode keeps line ends as given, which the byte for byte check needs. The unnamed
        // stream closes at the end of this statement, so the file is complete when the path is
        // returned.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    std::ostringstream m_out;
    std::ostringstream m_error;
    std::unique_ptr<AdminCommands> m_admin;
};

TEST_F(PublishedTest, MinimumVersionDefaultsToZeroAndFollowsTheAdmin)
{
    const auto initial = Get("/minappandroidversion.html");
    ASSERT_TRUE(initial);
    EXPECT_EQ(initial->status, 200);
    EXPECT_EQ(initial->body, "0");

    EXPECT_EQ(m_admin->SetMinimumVersion("1.5"), 0);
    EXPECT_EQ(Get("/minappandroidversion.html")->body, "1.5");
    EXPECT_EQ(m_admin->SetMinimumVersion("1.5 <b>"), 1);
    EXPECT_EQ(m_admin->SetMinimumVersion(""), 1);
    EXPECT_EQ(Get("/minappandroidversion.html")->body, "1.5");
}

TEST_F(PublishedTest, ConfigurationIsServedAsPublished)
{
    EXPECT_EQ(Get("/")->status, 404) << "nothing published yet";

    // The line breaks, the indent and the final newline are there on purpose: parsing the text and
    // writing it out again could lose them.
    const std::string release = "{\n  \"version\": 7,\n  \"Games\": {\"Korvid\": []}\n}\n";
    ASSERT_EQ(m_admin->PublishConfiguration(WriteFile("balance.json", release), false), 0);
    const auto served = Get("/");
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
    EXPECT_EQ(served->body, release) << "kept byte for byte";
    EXPECT_EQ(Get("/test/")->body, release) << "debug builds get it too until a test one exists";

    const std::string test = R"({"version": 8})";
    ASSERT_EQ(m_admin->PublishConfiguration(WriteFile("test.json", test), true), 0);
    EXPECT_EQ(Get("/test/")->body, test);
    EXPECT_EQ(Get("/")->body, release);
}

TEST_F(PublishedTest, ConfigurationThatIsNotJsonIsRefused)
{
    ASSERT_EQ(m_admin->PublishConfiguration(WriteFile("good.json", "{}"), false), 0);
    // An object cut short, an array and an empty file. The array is valid JSON, so being parseable
    // is not enough.
    for (const std::string& bad : {std::string("{\"a\":"), std::string("[1,2]"), std::string()})
    {
        EXPECT_EQ(m_admin->PublishConfiguration(WriteFile("bad.json", bad), false), 1) << bad;
    }
    EXPECT_EQ(m_admin->PublishConfiguration(DataDir() / "missing.json", false), 1);
    EXPECT_EQ(Get("/")->body, "{}");
}

TEST_F(PublishedTest, AdminBlocksUnblocksAndPrintsLeaders)
{
    EXPECT_EQ(m_admin->Block("dev-7"), 0);
    EXPECT_EQ(OpensslDecryptAnswer(Get("/?chkblck&userid=dev-7")->body), "1");
    EXPECT_EQ(m_admin->Unblock("dev-7"), 0);
    EXPECT_EQ(OpensslDecryptAnswer(Get("/?chkblck&userid=dev-7")->body), "0");
    EXPECT_EQ(m_admin->Block("two words"), 1);
    EXPECT_EQ(m_admin->Block(""), 1);

    ASSERT_EQ(Get(SignedStoreRecordTarget("dev-1", "Ann", "Ostrel", 50, 3))->status, 200);
    ASSERT_EQ(Get(SignedStoreRecordTarget("dev-2", "Игорь", "Ostrel", 70, 4))->status, 200);
    // The stream gathers the output of every command in the test, so it is emptied before each
    // listing that is compared.
    m_out.str("");
    EXPECT_EQ(m_admin->PrintLeaders("Ostrel", 20), 0);
    // Each line holds place, name, score, level and player id, parted by tabs, with the highest
    // score first.
    EXPECT_EQ(m_out.str(), "1\tИгорь\t70\t4\tdev-2\n2\tAnn\t50\t3\tdev-1\n");
    m_out.str("");
    EXPECT_EQ(m_admin->PrintLeaders("Ostrel", 1), 0);
    EXPECT_EQ(m_out.str(), "1\tИгорь\t70\t4\tdev-2\n");
    EXPECT_EQ(m_admin->PrintLeaders("Tetris", 20), 1);
}

TEST_F(PublishedTest, AdminAndServerShareTheDatabaseFile)
{
    // A second connection, as the admin command opens while the server runs.
    const std::unique_ptr<Storage> adminStore = OpenAnotherStorage();
    AdminCommands admin(*adminStore, m_out, m_error);
    ASSERT_EQ(admin.Block("dev-9"), 0);
    EXPECT_EQ(OpensslDecryptAnswer(Get("/?chkblck&userid=dev-9")->body), "1");
    ASSERT_EQ(admin.SetMinimumVersion("2.0"), 0);
    EXPECT_EQ(Get("/minappandroidversion.html")->body, "2.0");
}

} // namespace
} // namespace bv::server::test
