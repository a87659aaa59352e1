#pragma once
// A real brickvale-server on 127.0.0.1 and a system-chosen port, with a fresh database in a
// temporary folder (or, with BV_SERVER_STORAGE=postgresql, emptied tables in the run's own
// PostgreSQL and Redis: LocalDatabases.h), a fixed clock and secrets of its own; plus the
// client-side arithmetic done the independent way: hashes and decryption by the openssl command
// line.
#include "GameServices.h"
#include "ServiceHost.h"
#include "SqliteStorage.h"
#include "support/Openssl.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace bv::server::test
{

inline constexpr const char* kScoreSalt = "5f2c1e9a7b3d4c6e8f0a1b2c3d4e5f60718293a4";
inline constexpr const char* kServerSalt = "a1b2c3d4e5f60718293a4b5c6d7e8f9012345678";
inline constexpr const char* kPassPhrase = "Qw7!pL2#zX9$mN";
inline constexpr const char* kPlayerKey = "7d1e0c9b8a6f5e4d3c2b1a0f9e8d7c6b5a4f3e2d1c0b9a8f";
inline constexpr int64_t kServerTime = 1766484000;

using bv::test::OpensslHmacSha256;
using bv::test::OpensslSha1;
using bv::test::RunOpenssl;
/// The client's hash: SHA-1 of the text lowered first.
std::string ClientSha1(const std::string& text);
/// The record signature as the game client makes it (the name as sent).
std::string ClientRecordHash(const std::string& game, int64_t record, const std::string& userId,
                             int64_t level, const std::string& userName,
                             const std::string& scoreSalt = kScoreSalt);
/// The secret the server hands a player at registration: HMAC-SHA-256 of the lower-cased id
/// under the test player key, by openssl.
std::string ClientPlayerSecret(const std::string& userId,
                               const std::string& playerKey = kPlayerKey);
/// `target` with "&n=" and "&sig=" added as the client adds them for a request of `method`
/// carrying `body`.
std::string SignTarget(const std::string& target, const std::string& method,
                       const std::string& body, const std::string& secret, int64_t number);
/// Whether the target is one of the writes that must be signed.
bool IsSignedAction(const std::string& target);
/// The raw (still escaped) value of a query key, "" when absent.
std::string RawQueryValue(const std::string& target, const std::string& key);
/// The secrets and limits of a test server: the test salts, key and pass phrase; no rate limits.
ServerSecrets TestSecrets();
/// The plain text of an encrypted answer (AES-256-CBC, zero iv, the pass phrase padded
/// with zero bytes to 32); the padding is checked by openssl.
std::string OpensslDecryptAnswer(const std::string& answer,
                                 const std::string& passPhrase = kPassPhrase);
/// The client's URL escaping: UTF-8 bytes, a space as "+", the rest of the reserved and
/// non-ASCII bytes as %XX.
std::string UrlEscape(const std::string& text);

/// The query a game client sends to submit a record (the path included).
std::string StoreRecordTarget(const std::string& userId, const std::string& userName,
                              const std::string& game, int64_t record, int64_t level,
                              const std::string& hash);
/// The same with the record signature the client would compute (the request itself still to
/// be signed, see ServerTest::AsClient).
std::string SignedStoreRecordTarget(const std::string& userId, const std::string& userName,
                                    const std::string& game, int64_t record, int64_t level);

class ServerTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] httplib::Client& Client() { return *m_client; }
    [[nodiscard]] Storage& Store() { return *m_storage; }
    [[nodiscard]] const std::filesystem::path& DataDir() const { return m_dataDir; }

    /// Sets the server up; a test that needs other limits calls it again (SetUp calls it with
    /// the defaults).
    void StartServer(HostOptions host, ServiceLimits limits);
    void StopServer();
    /// A second storage on the same data, as another process (the admin command, another
    /// server) opens it.
    [[nodiscard]] std::unique_ptr<Storage> OpenAnotherStorage(int connections = 2) const;

    /// As the game client sends it: a write gets the player's next request number and the
    /// signature (the secret is the one registration gives); anything else stays as it is.
    std::string AsClient(const std::string& method, const std::string& target,
                         const std::string& body = {});

    /// The request sent as the game client sends it (AsClient), byte for byte; fails the test
    /// on a transport error.
    httplib::Result Get(const std::string& target);
    httplib::Result Put(const std::string& target, const std::string& body);
    httplib::Result Delete(const std::string& target);
    httplib::Result Post(const std::string& target);

    std::filesystem::path m_dataDir;
    std::map<std::string, int64_t> m_requestNumbers;
    RefusalLog m_refusals;
    std::unique_ptr<Storage> m_storage;
    std::unique_ptr<GameServices> m_services;
    std::unique_ptr<ServiceHost> m_host;
    std::unique_ptr<httplib::Client> m_client;
};

} // namespace bv::server::test
