#pragma once
// Fixture of the start-up tests: a headless engine with a fresh in-memory store, the real
// start-up, menu and blocked-profile scenes (the six games as empty scenes at their build
// indices), and the game's web services answered from memory, one answer per kind of
// request.
#include "engine/WebRequest.h"
#include "games/common/GameFixture.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bv::test
{

enum class Route
{
    Terms,
    MinVersion,
    CheckBlackList,
    ClearProfile,
    Balance,
    Time,
    Profile,
    Records,
};

/// The kind of a request, told apart by its address.
[[nodiscard]] Route RouteOf(const std::string& url);

class StartUpTest : public GameTest
{
protected:
    using Answer = MemoryWebTransport::Answer;

    void SetUp() override;
    void TearDown() override;

    /// Answers every later request of that kind with `answer`.
    void AnswerWith(Route route, Answer answer) { m_answers[route] = std::move(answer); }
    /// Every kind fails as if no network were there.
    void CutTheNetwork();
    [[nodiscard]] size_t ReceivedCount(Route route) const;
    [[nodiscard]] std::vector<std::string> ReceivedUrls(Route route) const;

    /// Loads the start-up scene, as a launch does.
    static void Launch();
    /// Runs frames until `done` holds, at most `maxFrames`; whether it held.
    static bool StepUntil(const std::function<bool()>& done, int maxFrames = 900);
    /// Runs frames until the named scene is active and built.
    static bool StepUntilScene(const std::string& name, int maxFrames = 900);
    /// Runs frames and tells whether the named scene became active meanwhile.
    static bool SceneAppearsWithin(const std::string& name, int frames);
    [[nodiscard]] static std::string ActiveSceneName();
    [[nodiscard]] static int ActiveBuildIndex();

    /// Clicks the named active button; fails the test when there is none.
    static void Click(const std::string& buttonName);

    /// An encrypted service answer with this plain text (the test pass phrase).
    [[nodiscard]] static std::string EncryptedAnswer(const std::string& plain);
    /// The shipped configuration with another "Version".
    [[nodiscard]] static std::string ConfigurationWithVersion(const std::string& version);
    /// How many log lines since the last clear contain `text`.
    [[nodiscard]] static int LogLinesWith(const std::string& text);

    static constexpr const char* kPassPhrase = "Tp4&wQ9!zR2#kL";
    static constexpr const char* kServerSalt = "9a8b7c6d5e4f30211203f4e5d6c7b8a999887766";
    static constexpr const char* kStoreUrl = "https://store.test/brickvale";

    std::string m_yes; // "1" encrypted
    std::string m_no;  // "0" encrypted

private:
    std::shared_ptr<MemoryWebTransport> m_transport;
    std::map<Route, Answer> m_answers;
};

} // namespace bv::test
