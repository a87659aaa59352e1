#pragma once
// A real brickvale-server on 127.0.0.1 and a system-chosen port, with a fresh database in a
// temporary folder, a fixed clock and secrets of its own; plus the client-side arithmetic
// done the independent way: hashes and decryption by the openssl command line.
#include "GameServices.h"
#include "ServiceHost.h"
#include "SqliteStorage.h"
#include "support/Openssl.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>

namespace bv::server::test
{

inline constexpr const char* kScoreSalt = "5f2c1e9a7b3d4c6e8f0a1b2c3d4e5f60718293a4";
inline constexpr const char* kServerSalt = "a1b2c3d4e5f60718293a4b5c6d7e8f9012345678";
inline constexpr const char* kPassPhrase = "Qw7!pL2#zX9$mN";
inline constexpr int64_t kServerTime = 1766484000;

using bv::test::OpensslSha1;
using bv::test::RunOpenssl;
/// The client's hash: SHA-1 of the text lowered first.
std::string ClientSha1(const std::string& text);
/// The record signature as the game client makes it.
std::string ClientRecordHash(const std::string& game, int64_t record, const std::string& userId,
                             int64_t level, const std::string& scoreSalt = kScoreSalt);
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
/// The same with the signature the client would compute.
std::string SignedStoreRecordTarget(const std::string& userId, const std::string& userName,
                                    const std::string& game, int64_t record, int64_t level);

class ServerTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] httplib::Client& Client() { return *m_client; }
    [[nodiscard]] SqliteStorage& Store() { return *m_storage; }
    [[nodiscard]] const std::filesystem::path& DataDir() const { return m_dataDir; }

    /// GET with the target sent byte for byte; fails the test on a transport error.
    httplib::Result Get(const std::string& target);
    httplib::Result Put(const std::string& target, const std::string& body);

    std::filesystem::path m_dataDir;
    std::unique_ptr<SqliteStorage> m_storage;
    std::unique_ptr<GameServices> m_services;
    std::unique_ptr<ServiceHost> m_host;
    std::unique_ptr<httplib::Client> m_client;
};

} // namespace bv::server::test
