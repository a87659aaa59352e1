#pragma once
// Fixtures of the online client's tests: a headless engine with a fresh profile, the online
// settings pointed at stand-in services answered from memory (or, in LiveServerTest, at a
// real brickvale-server on a loopback port), and the arithmetic of the protocol done the
// independent way, with the openssl command line.
#include "engine/WebRequest.h"
#include "games/common/GameFixture.h"
#include "online/OnlineSettings.h"
#include "support/Openssl.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bv::server
{
class GameServices;
class RefusalLog;
class ServiceHost;
class SqliteStorage;
} // namespace bv::server

namespace bv::test
{

inline constexpr const char* kScoreSalt = "0f1e2d3c4b5a69788796a5b4c3d2e1f00a1b2c3d";
inline constexpr const char* kServerSalt = "9a8b7c6d5e4f30211203f4e5d6c7b8a999887766";
inline constexpr const char* kPassPhrase = "Tp4&wQ9!zR2#kL";
inline constexpr const char* kUserId = "Player-ABC-42";
/// What the stand-in services hand out as the player's secret.
inline constexpr const char* kPlayerSecret =
    "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
/// The server key of the live server.
inline constexpr const char* kPlayerKey = "3c2b1a0f9e8d7c6b5a4f3e2d1c0b9a8f7d1e0c9b8a6f5e4d";

/// Base64 of AES-256-CBC of `plain` with the pass phrase zero-filled to 32 bytes as the key and
/// a zero iv; PKCS#7 fill unless `noFill` (then `plain` must fill whole blocks).
std::string OpensslEncryptAnswer(const std::string& plain,
                                 const std::string& passPhrase = kPassPhrase, bool noFill = false);
/// The text with A to Z lowered.
std::string Lowered(std::string text);

/// "T:S" signed with the test server salt, computed with openssl.
std::string SignedTime(const std::string& timeText, const std::string& serverSalt = kServerSalt);

/// `url` with "&n=" `number` and "&sig=" the HMAC the client puts on a request of `method`
/// with `body` under `secret`, computed with openssl.
std::string ExpectedSignedUrl(const std::string& url, const std::string& method,
                              const std::string& body, int number,
                              const std::string& secret = kPlayerSecret);

/// The settings the stand-in services expect: each address on a host of its own.
[[nodiscard]] OnlineSettings FakeSettings();

/// The kinds of request the client sends, told apart by their address.
enum class Route
{
    Register,
    UpdateProfile,
    DeleteProfile,
    StoreRecord,
    CheckBlackList,
    ClearProfile,
    Time,
    MinVersion,
    Balance,
};
[[nodiscard]] Route RouteOf(const std::string& url);

class OnlineTest : public GameTest
{
protected:
    using Answer = MemoryWebTransport::Answer;

    void SetUp() override;
    void TearDown() override;

    /// Answers every later request of that kind with `answer`.
    void AnswerWith(Route route, Answer answer) { m_answers[route] = std::move(answer); }
    /// Requests received so far, of one kind or of all kinds.
    [[nodiscard]] std::vector<std::shared_ptr<WebRequest>> Received(Route route) const;
    [[nodiscard]] std::vector<std::shared_ptr<WebRequest>> Received() const;
    /// Game time at which each request of that kind reached the stand-in services.
    [[nodiscard]] std::vector<double> ReceivedAt(Route route) const;

    /// Runs frames until `done` holds, at most `maxFrames`; whether it held.
    static bool StepUntil(const std::function<bool()>& done, int maxFrames = 600);

    std::string m_yes; // "1" encrypted for the test pass phrase
    std::string m_no;  // "0"

private:
    std::shared_ptr<MemoryWebTransport> m_transport;
    std::map<Route, Answer> m_answers;
    std::vector<std::pair<Route, double>> m_receivedAt;
};

/// A real brickvale-server on 127.0.0.1 and a system-chosen port, with a fresh database in a
/// temporary folder and a fixed clock; the client's settings point all three addresses at it
/// and requests go over the network transport.
class LiveServerTest : public GameTest
{
protected:
    LiveServerTest();
    ~LiveServerTest() override;
    void SetUp() override;
    void TearDown() override;

    /// Runs frames until `done` holds, sleeping a little between frames while the server
    /// works; gives up after a generous number of frames.
    static bool StepUntilAnswered(const std::function<bool()>& done);

    [[nodiscard]] server::SqliteStorage& Store() { return *m_storage; }
    /// (Re)starts the server on the same database: HTTPS when a certificate and key are given.
    void StartServer(const std::filesystem::path& certificate,
                     const std::filesystem::path& key = {});
    [[nodiscard]] int Port() const;

    static constexpr int64_t kServerTime = 1766484000;

private:
    std::filesystem::path m_dataDir;
    std::unique_ptr<server::SqliteStorage> m_storage;
    std::unique_ptr<server::GameServices> m_services;
    std::unique_ptr<server::RefusalLog> m_refusals;
    std::unique_ptr<server::ServiceHost> m_host;
};

} // namespace bv::test
