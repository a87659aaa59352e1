// The client and the server over HTTPS: the server serves with the certificate it is given,
// and the client talks to it only when it can check that certificate.
#include "OnlineFixture.h"
#include "foundation/RunState.h"

#include "SqliteStorage.h"
#include "engine/Log.h"
#include "online/ServerConnector.h"
#include "progression/User.h"
#include "store/Data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace bv::test
{
namespace
{

constexpr const char* kSnapshot = R"({"AppVersion":"0.1","UserName":"Tess"})";

class TlsLiveTest : public LiveServerTest
{
protected:
    void SetUp() override
    {
        LiveServerTest::SetUp();
        // A certificate for the loopback address, valid for a day, made for this test.
        m_certificates = UniqueTempDir("bv-tls-test-");
        const std::string key = (m_certificates / "key.pem").string();
        m_certificate = m_certificates / "certificate.pem";
        RunOpenssl("req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                   "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
                       key + "' -out '" + m_certificate.string() + "' 2>/dev/null",
                   "");
        StartServer(m_certificate, key);
        OnlineSettings settings = OnlineSettings::Current();
        const std::string base = "https://127.0.0.1:" + std::to_string(Port()) + "/";
        settings.profileUrl = base;
        settings.recordsUrl = base;
        settings.balanceUrl = base;
        OnlineSettings::Set(settings);
        RunState::Current().profileUpload.snapshot = [] { return std::string(kSnapshot); };
    }

    void TearDown() override
    {
        unsetenv("BRICKVALE_CA_FILE");
        LiveServerTest::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(m_certificates, ignored);
    }

    /// Runs the whole upload (block check, registration, signed PUT); the upload's error,
    /// or "no upload" when it never finished.
    std::string Upload()
    {
        std::shared_ptr<WebRequest> done;
        ServerConnector::Instance().UpdateProfile([&](const std::shared_ptr<WebRequest>& request)
                                                  { done = request; });
        StepUntilAnswered([&] { return done != nullptr || HasUploadError(); });
        return done ? done->Error() : "no upload";
    }

    static bool HasUploadError()
    {
        for (const std::string& line : Log::Recent())
            if (line.find("Update Profile Error") != std::string::npos)
                return true;
        return false;
    }

    std::filesystem::path m_certificates;
    std::filesystem::path m_certificate;
};

TEST_F(TlsLiveTest, TheRoundTripWorksWithTheCertificateTrusted)
{
    setenv("BRICKVALE_CA_FILE", m_certificate.c_str(), 1);
    EXPECT_EQ(Upload(), "");
    const std::optional<server::StoredProfile> stored = Store().LoadProfile(kUserId);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->body, kSnapshot);
    EXPECT_TRUE(ServerConnector::HasPlayerSecret());
}

TEST_F(TlsLiveTest, AnUncheckableCertificateGetsNothingSent)
{
    // The system's authorities do not know the test's own certificate.
    unsetenv("BRICKVALE_CA_FILE");
    EXPECT_NE(Upload(), "");
    EXPECT_FALSE(Store().LoadProfile(kUserId).has_value());
    EXPECT_FALSE(ServerConnector::HasPlayerSecret()) << "not even the registration went through";
}

} // namespace
} // namespace bv::test
