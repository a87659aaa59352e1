/*
 * Sets up each start-up test and gives it the means to drive a launch. SetUp fills the online
 * settings with test addresses, installs a transport that answers from a table and registers the
 * scenes. A test then changes answers, calls Launch and runs frames until a condition holds. Each
 * request is sorted by RouteOf, both to choose its answer and to count it afterwards, so the
 * addresses in the settings and the patterns in RouteOf have to be changed together.
 */
#include "StartUpFixture.h"

#include "engine/Crypto.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "foundation/RunState.h"
#include "online/OnlineSettings.h"
#include "online/ServerConnector.h"
#include "progression/Balance.h"
#include "progression/Game.h"
#include "scenes/BadProfileScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/StartUpScene.h"
#include "services/SceneLoader.h"
#include "startup/Initializer.h"
#include "startup/StartGame.h"

namespace bv::test
{

// The query checks come before the host check, so an address on profile.test with "?chkblck" is a
// CheckBlackList and not a Profile. Whatever matches nothing counts as Balance, so a new kind of
// request needs its own check here or it will raise the Balance count.
Route RouteOf(const std::string& url)
{
    if (url.ends_with("switchgdpr/dlg2.txt"))
        return Route::Terms;
    if (url.ends_with("minappandroidversion.html"))
        return Route::MinVersion;
    if (url.ends_with("timetimetime.php"))
        return Route::Time;
    if (url.find("?chkblck") != std::string::npos)
        return Route::CheckBlackList;
    if (url.find("?clearprofile") != std::string::npos)
        return Route::ClearProfile;
    if (url.find("?storerecord") != std::string::npos)
        return Route::Records;
    if (url.find("profile.test") != std::string::npos)
        return Route::Profile;
    return Route::Balance;
}

void StartUpTest::SetUp()
{
    Log::SetEcho(false);
    Balance::Shutdown();
    Balance::FollowEngineDataDirectory();
    GameTest::SetUp();

    OnlineSettings settings;
    settings.profileUrl = "http://profile.test/p/";
    settings.recordsUrl = "http://records.test/r/";
    settings.balanceUrl = "http://balance.test/b/";
    settings.termsUrl = "http://terms.test/t/";
    settings.storeUrl = kStoreUrl;
    settings.scoreSalt = "0f1e2d3c4b5a69788796a5b4c3d2e1f00a1b2c3d";
    settings.serverSalt = kServerSalt;
    settings.answerPassPhrase = kPassPhrase;
    settings.isDebugBuild = false;
    OnlineSettings::Set(settings);

    // Has to come before the table below, which copies m_no into two of its entries.
    m_yes = EncryptedAnswer("1");
    m_no = EncryptedAnswer("0");
    // With these defaults a launch reaches the menu without stopping. Every Route needs an entry,
    // because the lookup uses at(), which throws for a missing key.
    m_answers = {
        {Route::Terms, Answer::WithStatus(404, "")},
        {Route::MinVersion, Answer::Ok("0")},
        {Route::CheckBlackList, Answer::Ok(m_no)},
        {Route::ClearProfile, Answer::Ok(m_no)},
        {Route::Balance, Answer::WithStatus(404, "")},
        {Route::Time, Answer::Failed("no time service in this test")},
        {Route::Profile, Answer::Ok("OK")},
        {Route::Records, Answer::Ok("[]")},
    };
    // The table is read when a request is handled, not when the transport is made, so a test can
    // change an answer between two launches.
    m_transport = std::make_shared<MemoryWebTransport>(
        [this](const WebRequest& request) -> std::optional<Answer>
        {
            Answer answer = m_answers.at(RouteOf(request.Url()));
            // Lets a test give only the status: a 404 gets the error "HTTP 404", while an error
            // already set is kept. Only the copy is changed, not the table.
            if (answer.error.empty() && answer.status >= 400)
                answer.error = "HTTP " + std::to_string(answer.status);
            return answer;
        });
    WebRequest::SetTransport(m_transport);
    Device::SetUrlOpener([](const std::string&) { return true; });
    (void)Device::TakeOpenedUrls();

    RegisterStartUpScene();
    RegisterMainMenuScene();
    RegisterBadProfileScene();
    // The games get their real names and build indices but build nothing, so a test can see which
    // one was opened without running it.
    for (int id = 1; id <= 6; ++id)
        SceneManager::Register(std::string(Game::MemberNameOf(id)), id, [](Scene&) {});
    // Comes last so that LogLinesWith does not count lines written during the set-up.
    Log::Clear();
}

void StartUpTest::TearDown()
{
    GameTest::TearDown();
    Log::SetEcho(true);
}

void StartUpTest::CutTheNetwork()
{
    for (auto& [route, answer] : m_answers)
        answer = Answer::Failed("Could not connect to server");
}

size_t StartUpTest::ReceivedCount(Route route) const
{
    return ReceivedUrls(route).size();
}

std::vector<std::string> StartUpTest::ReceivedUrls(Route route) const
{
    std::vector<std::string> urls;
    for (const auto& request : m_transport->Received())
        if (RouteOf(request->Url()) == route)
            urls.push_back(request->Url());
    return urls;
}

void StartUpTest::Launch()
{
    SceneLoader::LoadScene(SceneLoader::kStartUpScene);
}

// The condition is checked before each frame and once more after the last one. If it already
// holds, no frame is run.
bool StartUpTest::StepUntil(const std::function<bool()>& done, int maxFrames)
{
    for (int frame = 0; frame < maxFrames; ++frame)
    {
        if (done())
            return true;
        StepFrames(1);
    }
    return done();
}

bool StartUpTest::StepUntilScene(const std::string& name, int maxFrames)
{
    // On a second launch the old menu can still be the active scene while the new load is pending;
    // without the first check the wait would end at once.
    return StepUntil([&] { return !SceneManager::IsLoadPending() && ActiveSceneName() == name; },
                     maxFrames);
}

bool StartUpTest::SceneAppearsWithin(const std::string& name, int frames)
{
    bool appeared = false;
    for (int frame = 0; frame < frames && !appeared; ++frame)
    {
        StepFrames(1);
        appeared = ActiveSceneName() == name;
    }
    return appeared;
}

std::string StartUpTest::ActiveSceneName()
{
    return SceneManager::ActiveScene().Name();
}

int StartUpTest::ActiveBuildIndex()
{
    return SceneManager::ActiveScene().BuildIndex();
}

// A failed ASSERT returns from this function only; the calling test is marked as failed but goes
// on.
void StartUpTest::Click(const std::string& buttonName)
{
    Button* button = EventSystem::FindButton(buttonName);
    ASSERT_NE(button, nullptr) << buttonName;
    button->Click();
}

std::string StartUpTest::EncryptedAnswer(const std::string& plain)
{
    Bytes key = Crypto::ToBytes(kPassPhrase);
    // Pads the pass phrase with zero bytes to the 32 bytes of an AES-256 key. The fixed key and IV
    // make equal texts give equal answers.
    key.resize(32, 0);
    const Bytes iv(16, 0);
    const std::optional<Bytes> cipher = Crypto::AesEncrypt(Crypto::ToBytes(plain), key, iv);
    return cipher ? Crypto::Base64Encode(*cipher) : std::string();
}

// Only the version differs from the shipped text, so the rest stays a complete configuration. If
// that text does not parse, the result is empty.
std::string StartUpTest::ConfigurationWithVersion(const std::string& version)
{
    std::optional<Json> document = ParseJson(Balance::LoadShippedText());
    if (!document)
        return {};
    (*document)["Version"] = version;
    return DumpJson(*document);
}

int StartUpTest::LogLinesWith(const std::string& text)
{
    int count = 0;
    for (const std::string& line : Log::Recent())
        if (line.find(text) != std::string::npos)
            ++count;
    return count;
}

} // namespace bv::test
