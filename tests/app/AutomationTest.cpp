/*
 * Sends JSON command lines to the automation interface and checks both the answers and their
 * effect on a small scene. Single commands go through Send, while session tests feed whole texts
 * through RunAutomation and read one answer per output line. The fixture registers two scenes,
 * loads AutoTest and resets what the tests share: the probe, the recorded events and the click
 * count. Presses and keys reach the scene's components only in a following frame, so those tests
 * send a step before they look.
 */
#include "app/Automation.h"
#include "app/AutomationProbe.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "games/common/GameFixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace bv
{
namespace
{

using Json = nlohmann::ordered_json;
using Lines = std::vector<std::string>;

/// Writes down what reaches the scene's components: presses, keys, pause and focus.
class Recorder : public Behaviour<Recorder>
{
public:
    // Static, so a test reads it without looking for the component, and it outlives a scene load.
    // SetUp clears it for each test.
    static inline Lines s_events;

    void Update() override
    {
        // The position is read once per frame, so a press and a release within one frame would be
        // noted at the same point. Rounding to whole pixels hides the small errors of the
        // conversion from world units.
        const Vec2 p = Input::PressPosition();
        if (Input::IsPressBegan())
            s_events.push_back(fmt::format("began {:.0f} {:.0f}", p.x, p.y));
        if (Input::IsPressEnded())
            s_events.push_back(fmt::format("ended {:.0f} {:.0f}", p.x, p.y));
        // Keys are checked in a fixed order: two keys of one frame are noted as back, then
        // fullscreen, in whatever order they were sent.
        if (Input::IsKeyDown(Key::Back))
            s_events.push_back("back");
        if (Input::IsKeyDown(Key::Fullscreen))
            s_events.push_back("fullscreen");
    }
    void OnApplicationPause(bool paused) override
    {
        s_events.push_back(paused ? "pause" : "unpause");
    }
    void OnApplicationFocus(bool focused) override
    {
        s_events.push_back(focused ? "focus" : "blur");
    }
};

// Counts the clicks of both buttons, so one that reached the disabled button would show up too.
int s_clicks = 0;

/// "AutoTest" (build index 900): a camera of 5 units half height at the origin, a button
/// "btn_ok", a disabled button "btn_off", two texts named "lbl_title" and a recorder.
/// "Other" (901): no camera, one text.
void RegisterTestScenes()
{
    SceneManager::Register(
        "AutoTest", 900,
        [](Scene&)
        {
            // Half a height of 5 makes the screen 10 world units high; the pixel numbers in the
            // pointer tests depend on it.
            GameObject::Create("Main Camera")->AddComponent<Camera>().orthographicSize = 5.0f;
            GameObject::Create("Recorder")->AddComponent<Recorder>();
            Ref<GameObject> canvas = GameObject::Create("Canvas");
            canvas->AddComponent<Canvas>();
            canvas->AddComponent<UIRect>().stretch = true;
            Ref<GameObject> ok = GameObject::Create("btn_ok", &canvas->transform());
            ok->AddComponent<UIRect>();
            ok->AddComponent<Image>();
            ok->AddComponent<Button>().AddListener([] { ++s_clicks; });
            // It gets a listener like btn_ok, so a refused tap comes from the object being
            // inactive and not from a button with nothing to do.
            Ref<GameObject> off = GameObject::Create("btn_off", &canvas->transform());
            off->AddComponent<Button>().AddListener([] { ++s_clicks; });
            off->SetActive(false);
            // The two labels share a name on purpose: the state answer has to keep both, the
            // second as "lbl_title#2".
            for (const char* words : {"Hello", "World"})
            {
                Ref<GameObject> label = GameObject::Create("lbl_title", &canvas->transform());
                label->AddComponent<UIRect>();
                label->AddComponent<Text>().text = words;
            }
            Ref<GameObject> hidden = GameObject::Create("lbl_hidden", &canvas->transform());
            hidden->AddComponent<Text>().text = "not shown";
            hidden->SetActive(false);
        });
    SceneManager::Register(
        "Other", 901,
        [](Scene&) { GameObject::Create("lbl_other")->AddComponent<Text>().text = "Other scene"; });
}

class AutomationTest : public test::GameTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so all the work here happens inside
        // its lifetime.
        test::GameTest::SetUp();
        AutomationProbe::Get().Clear();
        Recorder::s_events.clear();
        s_clicks = 0;
        RegisterTestScenes();
        // A failed ASSERT in SetUp makes gtest leave out the test body, which would mean nothing
        // without the scene. The log is emptied after the load, so the log test counts only its
        // own lines.
        ASSERT_EQ(Send(R"({"cmd":"load","scene":"AutoTest"})")["ok"], true);
        (void)Log::TakeRecent();
    }
    void TearDown() override
    {
        // Probe functions may capture locals of the test body by reference, as the score one does.
        // Those locals are gone by now, so the functions are dropped before anything can call
        // them.
        AutomationProbe::Get().Clear();
        // The time scale is global, and a test that stops time would otherwise stop it for the
        // tests after it.
        Time::SetTimeScale(1.0f);
        test::GameTest::TearDown();
    }

    // Runs one command without the line reader. The quit flag is dropped, so ending a session can
    // only be tested through RunAutomation.
    static Json Send(const std::string& line)
    {
        bool quit = false;
        return RunAutomationCommand(line, quit);
    }
    /// Feeds a whole session through the line reader; one parsed answer per output line.
    static std::vector<Json> Session(const std::string& input)
    {
        std::istringstream in(input);
        std::ostringstream out;
        // The result is 0 even for input full of bad lines: a refused command is an answer, not a
        // failed session. EXPECT is used because ASSERT works only in functions that return void.
        EXPECT_EQ(RunAutomation(in, out), 0);
        std::vector<Json> answers;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);)
            answers.push_back(Json::parse(line));
        return answers;
    }
    // Looks for a fragment, so the wording around it may change. A failed ASSERT leaves only this
    // helper, and the caller's loop goes on with its next case.
    static void ExpectError(const Json& answer, const std::string& fragment,
                            const std::string& context)
    {
        EXPECT_EQ(answer["ok"], false) << context << " -> " << answer.dump();
        // Guards the read below: indexing a const Json with a missing key is undefined behaviour.
        ASSERT_TRUE(answer.contains("error")) << context;
        EXPECT_NE(answer["error"].get<std::string>().find(fragment), std::string::npos)
            << context << " -> " << answer["error"];
    }
    /// A 5 x 5 board whose cell [x, y] lies at world (x - 2, y - 2).
    static void ProbeSmallBoard()
    {
        // Cell [4, 0] gives world (2, -2). Outside 0 to 4 there is no point, and the command has
        // to answer that with an error.
        AutomationProbe::Get().cellToWorld = [](Vec2Int c) -> std::optional<Vec2>
        {
            if (c.x < 0 || c.y < 0 || c.x >= 5 || c.y >= 5)
                return std::nullopt;
            return Vec2{static_cast<float>(c.x - 2), static_cast<float>(c.y - 2)};
        };
    }
};

// A command line and a part of the error it must bring. The fragment shows that the line was
// refused for the intended reason and not for some other.
struct ErrorCase
{
    const char* line;
    const char* fragment;
};

// ---- load and step ----

TEST_F(AutomationTest, LoadsScenesByNameOrBuildIndex)
{
    struct Case
    {
        const char* line;
        const char* scene;
    };
    // Every case switches to the scene that is not loaded at that moment, so a load that did
    // nothing would be noticed.
    const Case cases[] = {
        {R"({"cmd":"load","scene":"Other"})", "Other"},
        {R"({"cmd":"load","scene":900})", "AutoTest"},
        {R"({"cmd":"load","scene":901})", "Other"},
        {R"({"cmd":"load","scene":"AutoTest"})", "AutoTest"},
    };
    for (const Case& c : cases)
    {
        const Json answer = Send(c.line);
        EXPECT_EQ(answer["ok"], true) << c.line << " -> " << answer.dump();
        EXPECT_EQ(answer["scene"], c.scene) << c.line;
        // No step is sent in between: when the load answers, the scene must already be in place
        // and nothing still loading.
        const Json state = Send(R"({"cmd":"state"})");
        EXPECT_EQ(state["scene"], c.scene) << c.line;
        EXPECT_EQ(state["loading"], false) << c.line;
    }
}

TEST_F(AutomationTest, RefusesScenesThatDoNotExist)
{
    // Covers unknown scenes, an index below the range, wrong types and a missing argument. Neither
    // true nor 1.5 may pass as build index 1.
    const ErrorCase cases[] = {
        {R"({"cmd":"load","scene":"Nowhere"})", "no scene named"},
        {R"({"cmd":"load","scene":12345})", "no scene with build index 12345"},
        {R"({"cmd":"load","scene":-1})", "between 0 and"},
        {R"({"cmd":"load","scene":true})", "name or a build index"},
        {R"({"cmd":"load","scene":1.5})", "name or a build index"},
        {R"({"cmd":"load"})", "missing \"scene\""},
    };
    for (const ErrorCase& c : cases)
        ExpectError(Send(c.line), c.fragment, c.line);
    // A refused load must leave the current scene alone and no load waiting for the next frame.
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "AutoTest");
    EXPECT_FALSE(SceneManager::IsLoadPending());
}

TEST_F(AutomationTest, StepsFramesOrGameSeconds)
{
    const int64_t frame = Time::FrameCount();
    Json answer = Send(R"({"cmd":"step","frames":10})");
    EXPECT_EQ(answer["ok"], true);
    EXPECT_EQ(answer["frames"], 10);
    EXPECT_EQ(answer["frame"], frame + 10);
    EXPECT_EQ(Time::FrameCount(), frame + 10);

    const double time = Time::GameTime();
    answer = Send(R"({"cmd":"step","seconds":1.5})");
    EXPECT_EQ(answer["ok"], true);
    // 1.5 seconds make 90 frames, so a frame is 1/60 of a second. With the 10 frames before and
    // the step of 0 after, the counter ends at frame + 100.
    EXPECT_EQ(answer["frames"], 90);
    EXPECT_NEAR(Time::GameTime() - time, 1.5, 1e-4);
    EXPECT_DOUBLE_EQ(answer["time"].get<double>(), Time::GameTime());

    EXPECT_EQ(Send(R"({"cmd":"step","frames":0})")["frames"], 0);
    EXPECT_EQ(Time::FrameCount(), frame + 100);
}

TEST_F(AutomationTest, RefusesStepsOutOfBoundsWithoutRunningAFrame)
{
    // The cases go one past each limit and far beyond it: 18446744073709551615 is 2^64 - 1, which
    // would turn into -1 in a signed 64-bit integer and must still be refused as too large. The
    // misspelt "frame" has to be refused too, since ignoring it would hide the mistake.
    const ErrorCase cases[] = {
        {R"({"cmd":"step","frames":1000000000})", "between 0 and 10000000"},
        {R"({"cmd":"step","frames":10000001})", "between 0 and 10000000"},
        {R"({"cmd":"step","frames":18446744073709551615})", "between 0 and 10000000"},
        {R"({"cmd":"step","frames":-1})", "between 0 and 10000000"},
        {R"({"cmd":"step","frames":1.5})", "must be an integer"},
        {R"({"cmd":"step","frames":"10"})", "must be an integer"},
        {R"({"cmd":"step","seconds":86401})", "between 0 and 86400"},
        {R"({"cmd":"step","seconds":1e308})", "between 0 and 86400"},
        {R"({"cmd":"step","seconds":-0.5})", "between 0 and 86400"},
        {R"({"cmd":"step","seconds":null})", "must be a number"},
        {R"({"cmd":"step","frames":1,"seconds":1})", "either \"frames\" or \"seconds\""},
        {R"({"cmd":"step"})", "either \"frames\" or \"seconds\""},
        {R"({"cmd":"step","frame":10})", "takes no argument \"frame\""},
    };
    const int64_t frame = Time::FrameCount();
    for (const ErrorCase& c : cases)
        ExpectError(Send(c.line), c.fragment, c.line);
    // One look after the whole table is enough, as a frame run by any of the lines would show in
    // the counter.
    EXPECT_EQ(Time::FrameCount(), frame);
}

TEST_F(AutomationTest, SecondsStepGivesUpWhenGameTimeStandsStill)
{
    // Game time stands still while the frame counter goes on, so a command that waited for the
    // seconds alone would not come back.
    Time::SetTimeScale(0.0f);
    const int64_t frame = Time::FrameCount();
    ExpectError(Send(R"({"cmd":"step","seconds":0.5})"), "does not advance", "time scale 0");
    // Half a second of unscaled frames, not an endless loop.
    EXPECT_NEAR(static_cast<double>(Time::FrameCount() - frame), 30.0, 1.0);
}

TEST_F(AutomationTest, RealTimeSwitchTakesABool)
{
    EXPECT_EQ(Send(R"({"cmd":"realtime","on":true})")["realtime"], true);
    // The answer could be a mere echo of the argument, so the engine's own setting is read as
    // well.
    EXPECT_TRUE(Engine::Config().realTime);
    EXPECT_EQ(Send(R"({"cmd":"realtime","on":false})")["realtime"], false);
    EXPECT_FALSE(Engine::Config().realTime);
    ExpectError(Send(R"({"cmd":"realtime","on":"yes"})"), "true or false", "text");
    ExpectError(Send(R"({"cmd":"realtime"})"), "missing \"on\"", "missing");
}

// ---- the pointer ----

TEST_F(AutomationTest, PressMoveReleaseReachTheSceneAtScreenWorldAndCellPoints)
{
    ProbeSmallBoard();
    struct Case
    {
        const char* press;
        const char* release;
        Lines seen;
    };
    // 540 x 960 pixels over 10 world units of height: 96 pixels per unit, origin at the
    // centre (270, 480).
    const Case cases[] = {
        {R"({"cmd":"press","screen":[100,200]})",
         R"({"cmd":"release","screen":[110,210]})",
         {"began 100 200", "ended 110 210"}},
        {R"({"cmd":"press","world":[0,0]})",
         R"({"cmd":"release","world":[1,-1]})",
         {"began 270 480", "ended 366 384"}},
        {R"({"cmd":"press","cell":[2,2]})",
         R"({"cmd":"release","cell":[4,0]})",
         {"began 270 480", "ended 462 288"}},
        {R"({"cmd":"press","cell":[0,4]})",
         R"({"cmd":"release"})",
         {"began 78 672", "ended 78 672"}},
    };
    // World (1, -1) is 270 + 96 = 366 and 480 - 96 = 384. Cell [4, 0] is world (2, -2), so 462 and
    // 288; cell [0, 4] is (-2, 2), so 78 and 672. The release without a point happens where the
    // pointer was last.
    for (const Case& c : cases)
    {
        Recorder::s_events.clear();
        EXPECT_EQ(Send(c.press)["ok"], true) << c.press;
        // Press and release get a frame each, so that the recorder sees the press at its own point
        // before the pointer moves on.
        ASSERT_EQ(Send(R"({"cmd":"step","frames":1})")["ok"], true);
        EXPECT_EQ(Send(c.release)["ok"], true) << c.release;
        ASSERT_EQ(Send(R"({"cmd":"step","frames":1})")["ok"], true);
        EXPECT_EQ(Recorder::s_events, c.seen) << c.press;
    }
}

TEST_F(AutomationTest, MoveDragsThePointer)
{
    EXPECT_EQ(Send(R"({"cmd":"press","world":[0,0]})")["ok"], true);
    Send(R"({"cmd":"step","frames":1})");
    const Json moved = Send(R"({"cmd":"move","world":[0,2]})");
    ASSERT_EQ(moved["ok"], true);
    // World (0, 2) lies 2 x 96 = 192 pixels above the centre, at 480 + 192 = 672. The answer gives
    // the point at once; Input is compared after a frame, and the press must still be held.
    EXPECT_NEAR(moved["screen"][0].get<double>(), 270.0, 0.01);
    EXPECT_NEAR(moved["screen"][1].get<double>(), 672.0, 0.01);
    Send(R"({"cmd":"step","frames":1})");
    EXPECT_TRUE(Input::IsPressHeld());
    EXPECT_NEAR(Input::PressPosition().x, 270.0f, 0.01f);
    EXPECT_NEAR(Input::PressPosition().y, 672.0f, 0.01f);
}

TEST_F(AutomationTest, RefusesPointsOffTheScreenOrTheBoard)
{
    // Tried before the probe is set: with no cellToWorld function a cell cannot be turned into a
    // point.
    const ErrorCase withoutBoard[] = {
        {R"({"cmd":"press","cell":[1,1]})", "has no board"},
    };
    for (const ErrorCase& c : withoutBoard)
        ExpectError(Send(c.line), c.fragment, c.line);

    ProbeSmallBoard();
    // The screen is 540 x 960. World (100, 0) would be 9600 pixels right of the centre, and (0,
    // -6) lies at 480 - 576 = -96, below the edge. 1e400 does not fit a double, so the parser
    // refuses it, while 1e12 parses and fails the range check. The cell 99999999999 is too large
    // for a 32-bit int and must not wrap round to a cell that exists.
    const ErrorCase cases[] = {
        {R"({"cmd":"press","screen":[-1,0]})", "off the screen"},
        {R"({"cmd":"press","screen":[541,10]})", "off the screen"},
        {R"({"cmd":"move","screen":[10,961]})", "off the screen"},
        {R"({"cmd":"press","screen":[1e12,0]})", "out of range"},
        {R"({"cmd":"press","screen":[1e400,0]})", "malformed JSON"},
        {R"({"cmd":"press","screen":["a",1]})", "must be [x, y]"},
        {R"({"cmd":"press","screen":[1]})", "must be [x, y]"},
        {R"({"cmd":"press","screen":{"x":1,"y":2}})", "must be [x, y]"},
        {R"({"cmd":"press","world":[100,0]})", "off the screen"},
        {R"({"cmd":"release","world":[0,-6]})", "off the screen"},
        {R"({"cmd":"press","cell":[9,9]})", "no cell [9, 9]"},
        {R"({"cmd":"press","cell":[-1,0]})", "no cell [-1, 0]"},
        {R"({"cmd":"press","cell":[99999999999,0]})", "no cell"},
        {R"({"cmd":"press","cell":[1.5,2]})", "of integers"},
        {R"({"cmd":"press","screen":[1,1],"world":[0,0]})", "only one of"},
        {R"({"cmd":"press"})", "give one of"},
        {R"({"cmd":"move"})", "give one of"},
    };
    for (const ErrorCase& c : cases)
        ExpectError(Send(c.line), c.fragment, c.line);
    // Two frames would bring out a press or release that a refused line had left behind.
    Send(R"({"cmd":"step","frames":2})");
    EXPECT_TRUE(Recorder::s_events.empty());

    // Without a camera a world point has no place on the screen, so the same command that works in
    // AutoTest must fail here.
    ASSERT_EQ(Send(R"({"cmd":"load","scene":"Other"})")["ok"], true);
    ExpectError(Send(R"({"cmd":"press","world":[0,0]})"), "has no camera", "no camera");
}

// ---- widgets and keys ----

TEST_F(AutomationTest, TapClicksActiveButtonsByName)
{
    EXPECT_EQ(Send(R"({"cmd":"tap","widget":"btn_ok"})")["ok"], true);
    // Counted with no step in between: a tap by name clicks within the command itself.
    EXPECT_EQ(s_clicks, 1);

    const ErrorCase cases[] = {
        {R"({"cmd":"tap","widget":"btn_missing"})", "no active button named \"btn_missing\""},
        {R"({"cmd":"tap","widget":"btn_off"})", "no active button"},
        {R"({"cmd":"tap","widget":7})", "must be a text"},
        {R"({"cmd":"tap"})", "missing \"widget\""},
    };
    for (const ErrorCase& c : cases)
        ExpectError(Send(c.line), c.fragment, c.line);
    // A long name is not echoed whole.
    const Json longName = Send(R"({"cmd":"tap","widget":")" + std::string(100'000, 'w') + R"("})");
    ExpectError(longName, "no active button", "long name");
    // 100,000 letters go in and fewer than 300 bytes may come back, so an error stays short
    // whatever name was sent.
    EXPECT_LT(longName["error"].get<std::string>().size(), 300u);

    // The button is active and was clicked a moment ago, so this refusal can only come from the
    // switched-off event system. The switch is set back at once, and the click count must still be
    // 1.
    EventSystem::SetEnabled(false);
    ExpectError(Send(R"({"cmd":"tap","widget":"btn_ok"})"), "takes no input", "switched off");
    EventSystem::SetEnabled(true);
    EXPECT_EQ(s_clicks, 1);
}

TEST_F(AutomationTest, KeysReachTheSceneInTheNextFrame)
{
    for (const char* line : {R"({"cmd":"key","key":"back"})", R"({"cmd":"key","key":"F11"})"})
        EXPECT_EQ(Send(line)["ok"], true) << line;
    ExpectError(Send(R"({"cmd":"key","key":"space"})"), "unknown key", "space");
    // Nothing is recorded until a frame runs. The one step then delivers both keys, F11 as
    // Key::Fullscreen, and the refused space leaves no trace.
    EXPECT_TRUE(Recorder::s_events.empty());
    Send(R"({"cmd":"step","frames":1})");
    EXPECT_EQ(Recorder::s_events, (Lines{"back", "fullscreen"}));
}

TEST_F(AutomationTest, StateNamesWhatTheKeysFocusWhileTheRingShows)
{
    EXPECT_TRUE(Send(R"({"cmd":"state"})")["focus"].is_null());
    // The first key only brings the ring up; it lands on the scene's one reachable button.
    Send(R"({"cmd":"key","key":"tab"})");
    Send(R"({"cmd":"step","frames":1})");
    EXPECT_EQ(Send(R"({"cmd":"state"})")["focus"], "btn_ok");
    Send(R"({"cmd":"key","key":"enter"})");
    Send(R"({"cmd":"step","frames":1})");
    // Exactly one click: the tab that brought up the ring must not press the button, and the enter
    // must.
    EXPECT_EQ(s_clicks, 1);
    // The pointer hides the ring again.
    Send(R"({"cmd":"press","screen":[1,1]})");
    Send(R"({"cmd":"step","frames":1})");
    EXPECT_TRUE(Send(R"({"cmd":"state"})")["focus"].is_null());
}

TEST_F(AutomationTest, FocusPauseAndResumeReachComponentsAndShowInState)
{
    // The first two lines lose and regain the focus without a pause, which gives the leading
    // "blur" and "focus" in the list expected below.
    for (const char* line :
         {R"({"cmd":"focus","focused":false})", R"({"cmd":"focus","focused":true})",
          R"({"cmd":"pause"})", R"({"cmd":"pause"})"})
        EXPECT_EQ(Send(line)["ok"], true) << line;
    EXPECT_EQ(Send(R"({"cmd":"state"})")["paused"], true);
    // In the background the game stands still, as a minimised window does.
    const Json before = Send(R"({"cmd":"step","frames":1})");
    // 120 frames would be two seconds of running game; the frames are stepped, but the time in the
    // answer must not move.
    const Json after = Send(R"({"cmd":"step","frames":120})");
    EXPECT_EQ(after["time"], before["time"]);
    EXPECT_EQ(Send(R"({"cmd":"resume"})")["paused"], false);
    EXPECT_GT(Send(R"({"cmd":"step","frames":2})")["time"].get<double>(),
              before["time"].get<double>());
    EXPECT_EQ(Send(R"({"cmd":"state"})")["paused"], false);
    // Going to the background loses focus first; coming back regains it last. A second
    // pause while paused changes nothing.
    EXPECT_EQ(Recorder::s_events, (Lines{"blur", "focus", "blur", "pause", "unpause", "focus"}));
    ExpectError(Send(R"({"cmd":"focus","focused":1})"), "true or false", "number");
}

// ---- state ----

TEST_F(AutomationTest, StateWithoutGameProbeHasNullGameMembersAndTheSceneTexts)
{
    const Json state = Send(R"({"cmd":"state"})");
    EXPECT_EQ(state["ok"], true);
    EXPECT_EQ(state["scene"], "AutoTest");
    EXPECT_EQ(state["paused"], false);
    for (const char* member :
         {"board", "slots", "score", "combo", "lines", "moving", "timer", "dialogs", "tab", "shade",
          "hintCells", "clock", "sounds", "soundsPlayed", "vibrations"})
    {
        // A member has to be present even when it is null, so that a reader can tell "does not
        // apply" from a misspelt name.
        ASSERT_TRUE(state.contains(member)) << member;
        EXPECT_TRUE(state[member].is_null()) << member;
    }
    // The whole object is compared, so an extra entry, such as the text of the switched-off
    // lbl_hidden, would fail the test.
    EXPECT_EQ(state["texts"], Json::parse(R"({"lbl_title":"Hello","lbl_title#2":"World"})"));

    Send(R"({"cmd":"load","scene":"Other"})");
    EXPECT_EQ(Send(R"({"cmd":"state"})")["texts"], Json::parse(R"({"lbl_other":"Other scene"})"));
}

TEST_F(AutomationTest, StateAsksTheProbeEachTime)
{
    AutomationProbe& probe = AutomationProbe::Get();
    // Captured by reference in the probe. The change to 25 further down must show in the next
    // answer, which proves that the state command calls the function again and keeps no copy.
    int64_t score = 10;
    probe.board = [] { return std::vector<std::string>{"..#", "*G#"}; };
    probe.slots = []
    {
        // Empty slots have to appear as null in the answer and not be left out.
        return AutomationSlots{
            .current = "Figure_L", .next = std::nullopt, .hold = "Figure_I", .drag = std::nullopt};
    };
    probe.score = [&] { return score; };
    probe.combo = [] { return int64_t{2}; };
    probe.lines = [] { return std::optional<int64_t>{}; }; // asked, but does not apply now
    probe.moving = [] { return true; };
    probe.timer = [] { return 12.5; };
    probe.dialogs = [] { return std::vector<std::string>{"DlgSettings", "DlgRateUs"}; };
    probe.tab = [] { return 1; };
    // Entries of extra get a name chosen by the caller, and the answer holds them at its top level
    // beside the fixed members.
    probe.extra["hint"] = [] { return Json{{"x", 3}}; };
    probe.shade = [] { return true; };
    probe.hintCells = [] { return std::vector<Vec2Int>{{1, 2}, {3, 0}}; };
    probe.clock = [] { return AutomationClock{.time = 1766484000, .synchronised = true}; };
    probe.sounds = [] { return std::vector<std::string>{"Figure", "Row"}; };
    probe.soundsPlayed = [] { return int64_t{9}; };
    probe.vibrations = [] { return int64_t{1}; };

    Json state = Send(R"({"cmd":"state"})");
    EXPECT_EQ(state["board"], Json::parse(R"(["..#", "*G#"])"));
    EXPECT_EQ(state["slots"],
              Json::parse(R"({"current":"Figure_L","next":null,"hold":"Figure_I","drag":null})"));
    EXPECT_EQ(state["score"], 10);
    EXPECT_EQ(state["combo"], 2);
    EXPECT_TRUE(state["lines"].is_null());
    EXPECT_EQ(state["moving"], true);
    EXPECT_EQ(state["timer"], 12.5);
    EXPECT_EQ(state["dialogs"], Json::parse(R"(["DlgSettings", "DlgRateUs"])"));
    EXPECT_EQ(state["tab"], 1);
    EXPECT_EQ(state["hint"], Json::parse(R"({"x":3})"));
    EXPECT_EQ(state["shade"], true);
    EXPECT_EQ(state["hintCells"], Json::parse("[[1, 2], [3, 0]]"));
    EXPECT_EQ(state["clock"], Json::parse(R"({"time":1766484000,"synchronised":true})"));
    EXPECT_EQ(state["sounds"], Json::parse(R"(["Figure", "Row"])"));
    EXPECT_EQ(state["soundsPlayed"], 9);
    EXPECT_EQ(state["vibrations"], 1);

    score = 25;
    EXPECT_EQ(Send(R"({"cmd":"state"})")["score"], 25);
    ExpectError(Send(R"({"cmd":"state","verbose":true})"), "takes no argument", "extra arg");
}

// ---- store, log, seed ----

TEST_F(AutomationTest, StoreRoundTripOfIntegersAndTexts)
{
    KeyValueStore& store = KeyValueStore::Current();
    struct Case
    {
        const char* set;
        const char* key;
        Json value;
    };
    // Low and High are the limits of a 32-bit int. Gold is set twice, first to a number and then
    // to a text: the last write wins, and a key may change its type.
    const Case cases[] = {
        {R"({"cmd":"store","op":"set","key":"Gold","value":150})", "Gold", 150},
        {R"({"cmd":"store","op":"set","key":"Low","value":-2147483648})", "Low", INT_MIN},
        {R"({"cmd":"store","op":"set","key":"High","value":2147483647})", "High", INT_MAX},
        {R"({"cmd":"store","op":"set","key":"Name","value":"Ünï \"quoted\""})", "Name",
         "Ünï \"quoted\""},
        {R"({"cmd":"store","op":"set","key":"Empty","value":""})", "Empty", ""},
        {R"({"cmd":"store","op":"set","key":"Gold","value":"now a text"})", "Gold", "now a text"},
    };
    for (const Case& c : cases)
    {
        const Json set = Send(c.set);
        EXPECT_EQ(set["ok"], true) << c.set << " -> " << set.dump();
        EXPECT_EQ(set["value"], c.value) << c.set;
        // Doubled braces stand for single ones in fmt. The key is pasted in without escaping,
        // which works because the keys here are plain words.
        const Json got = Send(fmt::format(R"({{"cmd":"store","op":"get","key":"{}"}})", c.key));
        EXPECT_EQ(got["value"], c.value) << c.key;
    }
    // Read from the store itself, to show that the command wrote where the game reads. The SetInt
    // below checks the opposite way, from game to command.
    EXPECT_EQ(store.GetInt("High"), INT_MAX);
    EXPECT_EQ(store.GetString("Name"), "Ünï \"quoted\"");

    store.SetInt("FromGame", 7);
    EXPECT_EQ(Send(R"({"cmd":"store","op":"get","key":"FromGame"})")["value"], 7);

    // The first delete reports that the key existed and the second that it did not. A missing key
    // reads as null, which keeps it apart from a stored empty text.
    const Json deleted = Send(R"({"cmd":"store","op":"delete","key":"Gold"})");
    EXPECT_EQ(deleted["existed"], true);
    EXPECT_FALSE(store.HasKey("Gold"));
    EXPECT_TRUE(Send(R"({"cmd":"store","op":"get","key":"Gold"})")["value"].is_null());
    EXPECT_EQ(Send(R"({"cmd":"store","op":"delete","key":"Gold"})")["existed"], false);
}

TEST_F(AutomationTest, AStoreSetThatIsNotWrittenAnswersAnError)
{
    // A store that takes no writes: the command has to notice this and must not report the value
    // as kept.
    KeyValueStore::Install(std::make_unique<MemoryKeyValueStore>(/*readOnly=*/true));
    ExpectError(Send(R"({"cmd":"store","op":"set","key":"Gold","value":150})"), "not written",
                "read-only store");
    // With a writable store the same line succeeds, so the error before came from the store and
    // not from the command. It also leaves a usable store installed.
    KeyValueStore::Install(std::make_unique<MemoryKeyValueStore>());
    EXPECT_EQ(Send(R"({"cmd":"store","op":"set","key":"Gold","value":150})")["ok"], true);
}

TEST_F(AutomationTest, StoreRefusesValuesItCannotKeep)
{
    // The first two values lie one past the 32-bit limits that the round trip accepts, and must be
    // refused, not wrapped. A get with a value is refused as well, since it may be a set with the
    // wrong op.
    const ErrorCase cases[] = {
        {R"({"cmd":"store","op":"set","key":"K","value":2147483648})", "between"},
        {R"({"cmd":"store","op":"set","key":"K","value":-2147483649})", "between"},
        {R"({"cmd":"store","op":"set","key":"K","value":1.5})", "integer or a text"},
        {R"({"cmd":"store","op":"set","key":"K","value":true})", "integer or a text"},
        {R"({"cmd":"store","op":"set","key":"K","value":[1]})", "integer or a text"},
        {R"({"cmd":"store","op":"set","key":"K"})", "missing \"value\""},
        {R"({"cmd":"store","op":"get","key":"K","value":1})", "takes no \"value\""},
        {R"({"cmd":"store","op":"drop","key":"K"})", "unknown store op"},
        {R"({"cmd":"store","op":"get"})", "missing \"key\""},
        {R"({"cmd":"store","op":"get","key":5})", "must be a text"},
    };
    for (const ErrorCase& c : cases)
        ExpectError(Send(c.line), c.fragment, c.line);
    // Every set line above uses the key K, so a single look shows whether one of them was written.
    EXPECT_FALSE(KeyValueStore::Current().HasKey("K"));
}

TEST_F(AutomationTest, LogGivesTheLinesSinceTheLastCall)
{
    Log::Info("first line");
    Log::Warning("second line");
    EXPECT_EQ(Send(R"({"cmd":"log"})")["lines"].size(), 2u);
    // Reading takes the lines away, so a second call straight after the first finds none.
    EXPECT_TRUE(Send(R"({"cmd":"log"})")["lines"].empty());
}

TEST_F(AutomationTest, SeedReseedsTheGenerator)
{
    EXPECT_EQ(Send(R"({"cmd":"seed","seed":42})")["seed"], 42);
    EXPECT_EQ(Random::CurrentSeed(), 42u);
    // The same seed must bring the same first draw. With a million possible values, a match by
    // chance is very unlikely.
    const int first = Random::Range(0, 1'000'000);
    Send(R"({"cmd":"seed","seed":42})");
    EXPECT_EQ(Random::Range(0, 1'000'000), first);
    // 2^64 - 1 is the largest seed and must arrive exactly, which a signed integer or a double
    // could not do. The -1 below must be refused, not wrapped round to this same value.
    EXPECT_EQ(Send(R"({"cmd":"seed","seed":18446744073709551615})")["ok"], true);
    EXPECT_EQ(Random::CurrentSeed(), UINT64_MAX);
    for (const char* line : {R"({"cmd":"seed","seed":-1})", R"({"cmd":"seed","seed":"7"})",
                             R"({"cmd":"seed","seed":2.5})"})
        ExpectError(Send(line), "whole number", line);
}

// ---- sessions and hostile input ----

TEST_F(AutomationTest, EveryLineGetsOneAnswerAndBadLinesDoNotStopTheSession)
{
    // 2 << 20 is 2,097,152 letters, twice the limit of 1,048,576 bytes. Apart from its length the
    // line is well-formed JSON, so a parse error cannot be what stops it.
    const std::string hugeLine = R"({"cmd":"state","pad":")" + std::string(2 << 20, 'x') + "\"}";
    // 200,000 brackets stay under the length limit, so this line gets as far as the check on
    // nesting.
    const std::string deepLine = std::string(100'000, '[') + std::string(100'000, ']');
    const std::string input =
        "{\"cmd\":\"step\",\"frames\":3,\"id\":1}\n"
        "not json at all\n"
        "{\"cmd\":\"state\"\n"
        "[1,2,3]\n"
        "{\"cmd\":5}\n"
        "{\"nocmd\":true}\n"
        "{\"cmd\":\"fly\",\"id\":\"x\"}\n" +
        hugeLine + "\n" + deepLine +
        "\n"
        "\n"
        "   \r\n"
        "{\"cmd\":\"store\",\"op\":\"set\",\"key\":\"K\",\"value\":\"\xff\xfe\"}\n"
        "{\"cmd\":\"state\"}\r\n"
        "{\"cmd\":\"step\",\"frames\":1000000000}\n"
        "{\"cmd\":\"step\",\"frames\":2}";
    const std::vector<Json> answers = Session(input);
    // 15 lines go in, but the empty one and the one of blanks get no answer, which leaves 13. A
    // line may end in \r\n, and the last one counts although no line break follows it.
    ASSERT_EQ(answers.size(), 13u);
    EXPECT_EQ(answers[0]["ok"], true);
    EXPECT_EQ(answers[0]["id"], 1);
    const ErrorCase expected[] = {
        {"", "malformed JSON"},
        {"", "malformed JSON"},
        {"", "JSON object"},
        {"", "\"cmd\" must be a text"},
        {"", "missing \"cmd\""},
        {"", "unknown command \"fly\""},
        {"", "longer than 1048576 bytes"},
        {"", "nested deeper"},
        {"", "malformed JSON"},
    };
    // Answer 0 belongs to the good step, so row i is compared with answer i + 1 and the nine rows
    // cover answers 1 to 9. The last row is the store line whose value is not valid UTF-8.
    for (size_t i = 0; i < std::size(expected); ++i)
        ExpectError(answers[i + 1], expected[i].fragment, "answer " + std::to_string(i + 1));
    // Errors carry the id too, and it may be a text or a number, so a client can match each answer
    // to its command.
    EXPECT_EQ(answers[6]["id"], "x");
    EXPECT_EQ(answers[10]["ok"], true);
    EXPECT_EQ(answers[10]["scene"], "AutoTest");
    ExpectError(answers[11], "between 0 and 10000000", "billion frames");
    EXPECT_EQ(answers[12]["ok"], true);
    EXPECT_EQ(answers[12]["frames"], 2);
    // The line with the broken bytes was a set of K; refused, it must have written nothing.
    EXPECT_FALSE(KeyValueStore::Current().HasKey("K"));
}

TEST_F(AutomationTest, QuitEndsTheSessionAndLeavesTheRestUnread)
{
    std::istringstream in(
        "{\"cmd\":\"help\"}\n{\"cmd\":\"quit\"}\n{\"cmd\":\"step\",\"frames\":5}\n");
    std::ostringstream out;
    const int64_t frame = Time::FrameCount();
    EXPECT_EQ(RunAutomation(in, out), 0);
    std::istringstream lines(out.str());
    std::vector<Json> answers;
    for (std::string line; std::getline(lines, line);)
        answers.push_back(Json::parse(line));
    ASSERT_EQ(answers.size(), 2u);
    // Only one name is looked for, so new commands can be added without touching this test.
    EXPECT_NE(std::find(answers[0]["commands"].begin(), answers[0]["commands"].end(), "store"),
              answers[0]["commands"].end());
    EXPECT_EQ(answers[1], Json::parse(R"({"ok":true})"));
    EXPECT_TRUE(Engine::IsQuitRequested());
    EXPECT_EQ(Time::FrameCount(), frame);
    // The step after quit is still in the stream: the reader takes one line at a time, and stops
    // before it reads or runs the next.
    std::string rest;
    std::getline(in, rest);
    EXPECT_EQ(rest, "{\"cmd\":\"step\",\"frames\":5}");
}

TEST_F(AutomationTest, GameThatQuitsEndsTheSessionAfterTheFrame)
{
    std::istringstream in("{\"cmd\":\"step\",\"frames\":100}\n{\"cmd\":\"state\"}\n");
    std::ostringstream out;
    ASSERT_EQ(Send(R"({"cmd":"step","frames":1})")["ok"], true);
    // Asks for the quit as the game would, between two commands. The step of 100 must then run no
    // frame and say "quit" in its answer.
    Engine::Quit();
    EXPECT_EQ(RunAutomation(in, out), 0);
    // Parsing the whole output as one value also proves that there was a single answer: a second
    // one, for the state line, would make the parse throw.
    const Json answer = Json::parse(out.str());
    EXPECT_EQ(answer["frames"], 0);
    EXPECT_EQ(answer["quit"], true);
}

} // namespace
} // namespace bv
