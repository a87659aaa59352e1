/*
 * Builds the two worlds in which the online client is tested, plus the independent arithmetic its
 * requests are checked against. In OnlineTest a memory transport passes each request to a handler
 * that classifies it by address, notes the game time and returns the answer currently held in
 * m_answers. LiveServerTest instead builds storage, services and host in that order and then
 * points the client's settings at the port obtained. The expected signatures and ciphertexts come
 * from openssl, so a mistake in the client's own crypto cannot confirm itself.
 */
#include "OnlineFixture.h"

#include "GameServices.h"
#include "ServiceHost.h"
#include "SqliteStorage.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "online/ServerConnector.h"
#include "progression/Balance.h"
#include "progression/User.h"
#include "store/Data.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <sys/wait.h>
#include <thread>

namespace bv::test
{

namespace
{

/// The profile of every test has a known identifier, with capitals that the signatures
/// lower.
void UseKnownPlayerId()
{
    // SetString takes the value first and the key second.
    Data::SetString(kUserId, User::kIdKey);
}

} // namespace

std::string OpensslEncryptAnswer(const std::string& plain, const std::string& passPhrase,
                                 bool noFill)
{
    // Two hex digits per byte, so 64 digits make the 32-byte key. The 14 characters of kPassPhrase
    // give 28 digits and 36 zeros follow; a phrase longer than 32 bytes would be cut.
    std::string key = ToHex(passPhrase);
    key.resize(64, '0');
    // -K hands over the raw key, so openssl derives none from a password, and 32 zero digits are
    // the 16-byte iv. -A keeps the Base64 on one line.
    std::string out = RunOpenssl("enc -aes-256-cbc -base64 -A -K " + key + " -iv " +
                                     std::string(32, '0') + (noFill ? " -nopad" : ""),
                                 plain);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

std::string Lowered(std::string text)
{
    // Only ASCII letters change. The bytes of a UTF-8 letter such as "ë" pass through untouched,
    // whatever the locale.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

Route RouteOf(const std::string& url)
{
    // Actions are matched together with their question mark, so the same word in a later "&"
    // parameter does not count. The time and version files are told by how the address ends, and
    // whatever is left over is taken for Balance.
    if (url.find("?register") != std::string::npos)
        return Route::Register;
    if (url.find("?updateprofile") != std::string::npos)
        return Route::UpdateProfile;
    if (url.find("?deleteprofile") != std::string::npos)
        return Route::DeleteProfile;
    if (url.find("?storerecord") != std::string::npos)
        return Route::StoreRecord;
    if (url.find("?chkblck") != std::string::npos)
        return Route::CheckBlackList;
    if (url.find("?clearprofile") != std::string::npos)
        return Route::ClearProfile;
    if (url.ends_with("timetimetime.php"))
        return Route::Time;
    if (url.ends_with("minappandroidversion.html"))
        return Route::MinVersion;
    return Route::Balance;
}

// OnlineTest

OnlineSettings FakeSettings()
{
    OnlineSettings settings;
    settings.profileUrl = "http://profile.test/p/";
    settings.recordsUrl = "http://records.test/r/";
    settings.balanceUrl = "http://balance.test/b/";
    settings.scoreSalt = kScoreSalt;
    settings.serverSalt = kServerSalt;
    settings.answerPassPhrase = kPassPhrase;
    settings.isDebugBuild = false;
    return settings;
}

void OnlineTest::SetUp()
{
    Log::SetEcho(false);
    Balance::Shutdown();
    GameTest::SetUp();
    // Comes after GameTest::SetUp, because the identifier is written into the fresh profile that
    // the base set-up provides.
    UseKnownPlayerId();
    OnlineSettings::Set(FakeSettings());

    // Both texts must exist before the table below is filled, since two of its default answers use
    // m_no.
    m_yes = OpensslEncryptAnswer("1");
    m_no = OpensslEncryptAnswer("0");
    // The handler looks routes up with at(), which throws for a missing key, so a new Route needs
    // an entry here. The defaults describe a player who is not blocked and whose writes succeed,
    // with no time service and no published configuration.
    m_answers = {
        {Route::Register, Answer::Ok(kPlayerSecret)},
        {Route::UpdateProfile, Answer::Ok("OK")},
        {Route::DeleteProfile, Answer::Ok("OK")},
        {Route::StoreRecord, Answer::Ok("[]")},
        {Route::CheckBlackList, Answer::Ok(m_no)},
        {Route::ClearProfile, Answer::Ok(m_no)},
        {Route::Time, Answer::Failed("no time service in this test")},
        {Route::MinVersion, Answer::Ok("0")},
        {Route::Balance, Answer::WithStatus(404, "")},
    };
    m_transport = std::make_shared<MemoryWebTransport>(
        [this](const WebRequest& request) -> std::optional<Answer>
        {
            const Route route = RouteOf(request.Url());
            m_receivedAt.emplace_back(route, Time::GameTime());
            // Works on a copy, so the error text added below does not end up in the table.
            Answer answer = m_answers.at(route);
            // An error status without a text of its own gets one, for example "HTTP 404" for the
            // default Balance answer. Tests compare against this wording.
            if (answer.error.empty() && answer.status >= 400)
                answer.error = "HTTP " + std::to_string(answer.status);
            return answer;
        });
    WebRequest::SetTransport(m_transport);
    // Cleared last, so that tests searching the log do not find lines from the set-up.
    Log::Clear();
}

void OnlineTest::TearDown()
{
    GameTest::TearDown();
    Log::SetEcho(true);
}

std::vector<std::shared_ptr<WebRequest>> OnlineTest::Received(Route route) const
{
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (const auto& request : m_transport->Received())
        if (RouteOf(request->Url()) == route)
            requests.push_back(request);
    return requests;
}

std::vector<double> OnlineTest::ReceivedAt(Route route) const
{
    std::vector<double> times;
    for (const auto& [received, time] : m_receivedAt)
        if (received == route)
            times.push_back(time);
    return times;
}

std::vector<std::shared_ptr<WebRequest>> OnlineTest::Received() const
{
    return m_transport->Received();
}

bool OnlineTest::StepUntil(const std::function<bool()>& done, int maxFrames)
{
    // The condition is tested before each frame and once more after the last one, so a condition
    // that already holds costs no frame and the effect of the final frame still counts.
    for (int frame = 0; frame < maxFrames; ++frame)
    {
        if (done())
            return true;
        StepFrames(1);
    }
    return done();
}

std::string ExpectedSignedUrl(const std::string& url, const std::string& method,
                              const std::string& body, int number, const std::string& secret)
{
    // The address must already have a query, as the number is joined with "&". The signed text is
    // method, query without its question mark, and body, one per line: for
    // "x?deleteprofile&userid=A" with number 1 and no body it is "DELETE",
    // "deleteprofile&userid=A&n=1" and an empty line.
    const std::string numbered = url + "&n=" + std::to_string(number);
    const std::string query = numbered.substr(numbered.find('?') + 1);
    return numbered + "&sig=" + OpensslHmacSha256(secret, method + "\n" + query + "\n" + body);
}

std::string SignedTime(const std::string& timeText, const std::string& serverSalt)
{
    // Salt and time are lowered and hashed separately, the two digests are joined with the salt's
    // first, and the result is hashed again. The time itself is sent as given.
    const std::string signature =
        OpensslSha1(Lowered(OpensslSha1(Lowered(serverSalt)) + OpensslSha1(Lowered(timeText))));
    return timeText + ":" + signature;
}

// LiveServerTest

LiveServerTest::LiveServerTest() = default;
// Defined here because the header only declares the server types, and destroying the unique_ptr
// members needs the complete ones.
LiveServerTest::~LiveServerTest() = default;

void LiveServerTest::SetUp()
{
    Log::SetEcho(false);
    Balance::Shutdown();
    GameTest::SetUp();
    UseKnownPlayerId();

    m_dataDir = UniqueTempDir("bv-online-server-");
    // Made once and outside StartServer, so that stored data survives a restart of the server.
    m_storage = std::make_unique<server::SqliteStorage>(server::DatabaseFile(m_dataDir));
    StartServer({});

    OnlineSettings settings = FakeSettings();
    // Can only be put together after StartServer, when the port is known. The closing slash
    // matters because file names and queries are appended directly.
    const std::string base = std::string(m_host->IsTls() ? "https" : "http") +
                             "://127.0.0.1:" + std::to_string(m_host->Port()) + "/";
    settings.profileUrl = base;
    settings.recordsUrl = base;
    settings.balanceUrl = base;
    OnlineSettings::Set(settings);
    WebRequest::SetTransport(nullptr);
    Log::Clear();
}

void LiveServerTest::StartServer(const std::filesystem::path& certificate,
                                 const std::filesystem::path& key)
{
    // The same salts and pass phrase as in FakeSettings. If the two sides differed, signatures
    // would be refused and answers could not be decrypted.
    const server::ServerSecrets secrets{
        .scoreSalt = kScoreSalt,
        .serverSalt = kServerSalt,
        .answerPassPhrase = kPassPhrase,
        .playerKey = kPlayerKey,
    };
    // The old host holds a reference to the services and the refusal log, so it has to be stopped
    // and gone before either is replaced.
    if (m_host)
        m_host->Stop();
    m_host.reset();
    m_services = std::make_unique<server::GameServices>(
        *m_storage, secrets, [] { return kServerTime; },
        server::ServiceLimits{.maxBodyBytes = 64 * 1024, .playerRate = 0});
    m_refusals = std::make_unique<server::RefusalLog>();
    m_host =
        std::make_unique<server::ServiceHost>(*m_services,
                                              server::HostOptions{.host = "127.0.0.1",
                                                                  .port = 0,
                                                                  .threads = 4,
                                                                  .maxBodyBytes = 64 * 1024,
                                                                  .addressRate = 0,
                                                                  .tlsCertificate = certificate,
                                                                  .tlsKey = key},
                                              *m_refusals);
    // Port 0 lets the system choose a free port when binding, so Port() has a meaning only from
    // here on.
    ASSERT_TRUE(m_host->Bind());
    m_host->Start();
}

int LiveServerTest::Port() const
{
    return m_host->Port();
}

void LiveServerTest::TearDown()
{
    GameTest::TearDown();
    // Taken down from the outside in: the host uses the services and they use the storage. The
    // folder goes last, once the database in it has been released.
    if (m_host)
        m_host->Stop();
    m_host.reset();
    m_services.reset();
    m_storage.reset();
    // With an error code remove_all reports a failure here instead of throwing out of the
    // tear-down.
    std::error_code ignored;
    std::filesystem::remove_all(m_dataDir, ignored);
    Log::SetEcho(true);
}

bool LiveServerTest::StepUntilAnswered(const std::function<bool()>& done)
{
    // Up to about twenty seconds of waiting for a loopback server, far more than it needs.
    for (int frame = 0; frame < 20000; ++frame)
    {
        if (done())
            return true;
        StepFrames(1);
        // Frames alone are not enough here: the server answers from threads of its own and needs
        // real time to pass.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

} // namespace bv::test
