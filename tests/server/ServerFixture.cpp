#include "ServerFixture.h"

#include "LocalDatabases.h"
#include "PostgresStorage.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sys/wait.h>

namespace bv::server::test
{

using bv::test::ToHex;
using bv::test::UniqueTempDir;

std::string ClientSha1(const std::string& text)
{
    // The salts' hashes come up in every signature; one openssl run each is enough.
    static std::map<std::string, std::string> s_known;
    if (const auto known = s_known.find(text); known != s_known.end())
    {
        return known->second;
    }
    std::string lowered = text;
    for (char& c : lowered)
    {
        if (c >= 'A' && c <= 'Z')
        {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    std::string hash = OpensslSha1(lowered);
    if (text.size() == 40)
    {
        s_known.emplace(text, hash);
    }
    return hash;
}

std::string ClientRecordHash(const std::string& game, int64_t record, const std::string& userId,
                             int64_t level, const std::string& userName,
                             const std::string& scoreSalt)
{
    const std::string inner =
        ClientSha1(game + std::to_string(record) + userId + std::to_string(level) + userName);
    return ClientSha1(inner + ClientSha1(scoreSalt));
}

std::string ClientPlayerSecret(const std::string& userId, const std::string& playerKey)
{
    static std::map<std::string, std::string> s_known;
    std::string lowered = userId;
    for (char& c : lowered)
    {
        if (c >= 'A' && c <= 'Z')
        {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    const std::string text = "brickvale player secret\n" + lowered;
    if (const auto known = s_known.find(playerKey + text); known != s_known.end())
    {
        return known->second;
    }
    std::string secret = OpensslHmacSha256(playerKey, text);
    s_known.emplace(playerKey + text, secret);
    return secret;
}

std::string SignTarget(const std::string& target, const std::string& method,
                       const std::string& body, const std::string& secret, int64_t number)
{
    const std::string numbered = target + "&n=" + std::to_string(number);
    const std::string query = numbered.substr(numbered.find('?') + 1);
    return numbered + "&sig=" + OpensslHmacSha256(secret, method + "\n" + query + "\n" + body);
}

bool IsSignedAction(const std::string& target)
{
    for (const char* action : {"?updateprofile", "?deleteprofile", "?storerecord"})
    {
        if (target.find(action) != std::string::npos)
        {
            return true;
        }
    }
    return false;
}

std::string RawQueryValue(const std::string& target, const std::string& key)
{
    for (const char* before : {"?", "&"})
    {
        const std::string marker = before + key + "=";
        if (const size_t at = target.find(marker); at != std::string::npos)
        {
            const size_t from = at + marker.size();
            return target.substr(from, target.find('&', from) - from);
        }
    }
    return {};
}

ServerSecrets TestSecrets()
{
    return ServerSecrets{
        .scoreSalt = kScoreSalt,
        .serverSalt = kServerSalt,
        .answerPassPhrase = kPassPhrase,
        .playerKey = kPlayerKey,
    };
}

std::string OpensslDecryptAnswer(const std::string& answer, const std::string& passPhrase)
{
    std::string key = ToHex(passPhrase);
    key.resize(64, '0');
    return RunOpenssl("enc -d -aes-256-cbc -base64 -A -K " + key + " -iv " + std::string(32, '0'),
                      answer);
}

std::string UrlEscape(const std::string& text)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~')
        {
            out += c;
        }
        else if (c == ' ')
        {
            out += '+';
        }
        else
        {
            out += '%';
            out += kDigits[byte >> 4];
            out += kDigits[byte & 15];
        }
    }
    return out;
}

std::string StoreRecordTarget(const std::string& userId, const std::string& userName,
                              const std::string& game, int64_t record, int64_t level,
                              const std::string& hash)
{
    return "/index.php?storerecord=1&userid=" + userId +
           "&username=" + UrlEscape(userName.empty() ? "Unknown" : userName) + "&gamename=" + game +
           "&hash=" + hash + "&record=" + std::to_string(record) +
           "&level=" + std::to_string(level);
}

std::string SignedStoreRecordTarget(const std::string& userId, const std::string& userName,
                                    const std::string& game, int64_t record, int64_t level)
{
    const std::string sentName = userName.empty() ? "Unknown" : userName;
    return StoreRecordTarget(userId, userName, game, record, level,
                             ClientRecordHash(game, record, userId, level, sentName));
}

void ServerTest::SetUp()
{
    m_dataDir = UniqueTempDir("bv-server-test-");
    if (LocalDatabases::IsChosen())
    {
        LocalDatabases::Get().Reset();
    }
    StartServer(HostOptions{.host = "127.0.0.1",
                            .port = 0,
                            .threads = 4,
                            .maxBodyBytes = 64 * 1024,
                            .addressRate = 0},
                ServiceLimits{.maxBodyBytes = 64 * 1024, .playerRate = 0});
}

void ServerTest::StartServer(HostOptions host, ServiceLimits limits)
{
    StopServer();
    m_storage = OpenAnotherStorage(host.threads);
    m_services = std::make_unique<GameServices>(
        *m_storage, TestSecrets(), [] { return kServerTime; }, limits, &m_refusals);
    m_host = std::make_unique<ServiceHost>(*m_services, std::move(host), m_refusals);
    ASSERT_TRUE(m_host->Bind());
    m_host->Start();
    m_client = std::make_unique<httplib::Client>("127.0.0.1", m_host->Port());
    // The targets are built exactly as the game client builds them; no second escaping.
    m_client->set_url_encode(false);
}

std::unique_ptr<Storage> ServerTest::OpenAnotherStorage(int connections) const
{
    if (LocalDatabases::IsChosen())
    {
        const LocalDatabases& databases = LocalDatabases::Get();
        return std::make_unique<PostgresStorage>(databases.PostgresUrl(), databases.RedisUrl(),
                                                 static_cast<size_t>(connections));
    }
    return std::make_unique<SqliteStorage>(DatabaseFile(m_dataDir));
}

void ServerTest::StopServer()
{
    m_client.reset();
    m_host.reset();
    m_services.reset();
    m_storage.reset();
}

void ServerTest::TearDown()
{
    StopServer();
    std::error_code ignored;
    std::filesystem::remove_all(m_dataDir, ignored);
}

std::string ServerTest::AsClient(const std::string& method, const std::string& target,
                                 const std::string& body)
{
    if (!IsSignedAction(target) || target.find("&sig=") != std::string::npos)
    {
        return target;
    }
    const std::string secret = ClientPlayerSecret(RawQueryValue(target, "userid"));
    return SignTarget(target, method, body, secret, ++m_requestNumbers[secret]);
}

httplib::Result ServerTest::Get(const std::string& target)
{
    httplib::Result result = m_client->Get(AsClient("GET", target).c_str());
    EXPECT_TRUE(result) << target << ": " << httplib::to_string(result.error());
    return result;
}

httplib::Result ServerTest::Put(const std::string& target, const std::string& body)
{
    httplib::Result result =
        m_client->Put(AsClient("PUT", target, body).c_str(), body, "application/octet-stream");
    EXPECT_TRUE(result) << target << ": " << httplib::to_string(result.error());
    return result;
}

httplib::Result ServerTest::Delete(const std::string& target)
{
    httplib::Result result = m_client->Delete(AsClient("DELETE", target).c_str());
    EXPECT_TRUE(result) << target << ": " << httplib::to_string(result.error());
    return result;
}

httplib::Result ServerTest::Post(const std::string& target)
{
    httplib::Result result = m_client->Post(target.c_str(), "", "text/plain");
    EXPECT_TRUE(result) << target << ": " << httplib::to_string(result.error());
    return result;
}

} // namespace bv::server::test
