#include "app/Automation.h"

#include "app/AutomationProbe.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/InputField.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/Widgets.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <functional>
#include <istream>
#include <ostream>
#include <set>
#include <stdexcept>

namespace bv
{

namespace
{

using Json = nlohmann::ordered_json;

/// A command that cannot be carried out; its text becomes the answer's "error".
struct CommandError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

struct Session
{
    bool paused = false; // the automation sent the application to the background
    Vec2 pointer;        // where the last press or move went
};
Session s_session;

// ---- arguments ----

/// The value as JSON text for an error message, shortened when long.
std::string Describe(const Json& value)
{
    constexpr size_t kShown = 200;
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > kShown)
        text = text.substr(0, kShown) + "...";
    return text;
}

const Json& Require(const Json& cmd, const char* key)
{
    auto it = cmd.find(key);
    if (it == cmd.end())
        throw CommandError(fmt::format("missing \"{}\"", key));
    return *it;
}

int64_t IntegerArg(const Json& value, const char* key, int64_t min, int64_t max)
{
    bool fits = false;
    int64_t n = 0;
    if (value.is_number_unsigned())
    {
        const auto u = value.get<uint64_t>();
        fits = u <= static_cast<uint64_t>(max);
        n = fits ? static_cast<int64_t>(u) : 0;
    }
    else if (value.is_number_integer())
    {
        n = value.get<int64_t>();
        fits = true;
    }
    else
    {
        throw CommandError(fmt::format("\"{}\" must be an integer, not {}", key, Describe(value)));
    }
    if (!fits || n < min || n > max)
        throw CommandError(fmt::format("\"{}\" must be between {} and {}, not {}", key, min, max,
                                       Describe(value)));
    return n;
}

double NumberArg(const Json& value, const char* key, double min, double max)
{
    if (!value.is_number())
        throw CommandError(fmt::format("\"{}\" must be a number, not {}", key, Describe(value)));
    const double d = value.get<double>();
    if (!std::isfinite(d) || d < min || d > max)
        throw CommandError(fmt::format("\"{}\" must be between {} and {}, not {}", key, min, max,
                                       Describe(value)));
    return d;
}

bool BoolArg(const Json& value, const char* key)
{
    if (!value.is_boolean())
        throw CommandError(
            fmt::format("\"{}\" must be true or false, not {}", key, Describe(value)));
    return value.get<bool>();
}

std::string StringArg(const Json& value, const char* key)
{
    if (!value.is_string())
        throw CommandError(fmt::format("\"{}\" must be a text, not {}", key, Describe(value)));
    return value.get<std::string>();
}

/// [x, y] of finite numbers.
Vec2 PairArg(const Json& value, const char* key)
{
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        throw CommandError(fmt::format("\"{}\" must be [x, y], not {}", key, Describe(value)));
    const double x = value[0].get<double>();
    const double y = value[1].get<double>();
    if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > 1e9 || std::abs(y) > 1e9)
        throw CommandError(fmt::format("\"{}\" is out of range: {}", key, Describe(value)));
    return {static_cast<float>(x), static_cast<float>(y)};
}

Vec2Int CellArg(const Json& value)
{
    if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() ||
        !value[1].is_number_integer())
        throw CommandError(
            fmt::format("\"cell\" must be [x, y] of integers, not {}", Describe(value)));
    const auto x = value[0].get<int64_t>();
    const auto y = value[1].get<int64_t>();
    if (x < INT_MIN || x > INT_MAX || y < INT_MIN || y > INT_MAX)
        throw CommandError(fmt::format("no cell {} on this board", Describe(value)));
    return {static_cast<int>(x), static_cast<int>(y)};
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// ---- answers ----

Json Ok()
{
    return Json{{"ok", true}};
}

Json Error(const std::string& message)
{
    return Json{{"ok", false}, {"error", message}};
}

template <class T, class F> Json OrNull(const std::function<std::optional<T>()>& member, F convert)
{
    if (!member)
        return nullptr;
    std::optional<T> value = member();
    return value ? convert(*value) : Json(nullptr);
}

// ---- frames ----

/// Runs one frame unless the engine was asked to quit; sets `quit` when it was, before or
/// during the frame. True when a frame ran.
bool StepOnce(bool& quit)
{
    if (Engine::IsQuitRequested())
    {
        quit = true;
        return false;
    }
    if (!Engine::Step())
        quit = true;
    return true;
}

Json FrameReport(int64_t frames)
{
    Json answer = Ok();
    answer["frames"] = frames;
    answer["frame"] = Time::FrameCount();
    answer["time"] = Time::GameTime();
    return answer;
}

// ---- points ----

Vec2 WorldToScreen(Vec2 world)
{
    Camera* camera = Camera::Main();
    if (!camera)
        throw CommandError("this scene has no camera");
    return camera->WorldToScreenPoint(Vec3(world, 0.0f));
}

/// The screen point named by "screen", "world" or "cell"; none when the command names none.
std::optional<Vec2> ResolvePoint(const Json& cmd)
{
    const int given = static_cast<int>(cmd.contains("screen")) +
                      static_cast<int>(cmd.contains("world")) +
                      static_cast<int>(cmd.contains("cell"));
    if (given > 1)
        throw CommandError("give only one of \"screen\", \"world\" and \"cell\"");
    if (given == 0)
        return std::nullopt;

    Vec2 screen;
    if (cmd.contains("screen"))
    {
        screen = PairArg(cmd["screen"], "screen");
    }
    else if (cmd.contains("world"))
    {
        screen = WorldToScreen(PairArg(cmd["world"], "world"));
    }
    else
    {
        const Vec2Int cell = CellArg(cmd["cell"]);
        const auto& toWorld = AutomationProbe::Get().cellToWorld;
        if (!toWorld)
            throw CommandError("this scene has no board");
        const std::optional<Vec2> world = toWorld(cell);
        if (!world)
            throw CommandError(fmt::format("no cell [{}, {}] on this board", cell.x, cell.y));
        screen = WorldToScreen(*world);
    }
    const auto width = static_cast<float>(Screen::Width());
    const auto height = static_cast<float>(Screen::Height());
    if (!(screen.x >= 0.0f && screen.x <= width && screen.y >= 0.0f && screen.y <= height))
        throw CommandError(fmt::format("point ({:.1f}, {:.1f}) is off the screen ({} x {})",
                                       screen.x, screen.y, Screen::Width(), Screen::Height()));
    return screen;
}

Json PointAnswer(Vec2 screen)
{
    Json answer = Ok();
    answer["screen"] = {screen.x, screen.y};
    return answer;
}

// ---- state ----

Json TextsJson()
{
    // Sorted by name; a name that several texts share gets "#2", "#3" ... in the order the
    // texts were enabled.
    std::map<std::string, std::vector<const Text*>> byName;
    for (const Graphic* graphic : Graphic::All())
        if (const auto* text = dynamic_cast<const Text*>(graphic);
            text && text->IsActiveAndEnabled())
            byName[text->gameObject().Name()].push_back(text);
    Json texts = Json::object();
    for (const auto& [name, list] : byName)
        for (size_t i = 0; i < list.size(); ++i)
            texts[i == 0 ? name : fmt::format("{}#{}", name, i + 1)] = list[i]->text;
    return texts;
}

Json SlotsJson(const AutomationSlots& slots)
{
    auto name = [](const std::optional<std::string>& s) { return s ? Json(*s) : Json(nullptr); };
    return Json{{"current", name(slots.current)},
                {"next", name(slots.next)},
                {"hold", name(slots.hold)},
                {"drag", name(slots.drag)}};
}

Json ClockJson(const AutomationClock& clock)
{
    return Json{{"time", clock.time}, {"synchronised", clock.synchronised}};
}

Json CellsJson(const std::vector<Vec2Int>& cells)
{
    Json list = Json::array();
    for (const Vec2Int cell : cells)
        list.push_back({cell.x, cell.y});
    return list;
}

/// Who has the keys' focus: a widget's object name, "board", or null (nothing, or the ring is
/// hidden while the pointer is used).
Json FocusJson()
{
    if (!KeyFocus::RingRect())
        return nullptr;
    if (KeyFocus::IsWorldFocused())
        return "board";
    if (const Button* button = KeyFocus::Focused())
        return button->gameObject().Name();
    if (const InputField* field = KeyFocus::FocusedField())
        return field->gameObject().Name();
    return nullptr;
}

Json StateJson()
{
    const AutomationProbe& probe = AutomationProbe::Get();
    auto same = [](const auto& v) { return Json(v); };
    Json answer = Ok();
    answer["scene"] = SceneManager::ActiveScene().Name();
    answer["loading"] = SceneManager::IsLoadPending();
    answer["paused"] = s_session.paused;
    answer["frame"] = Time::FrameCount();
    answer["time"] = Time::GameTime();
    answer["board"] = OrNull(probe.board, same);
    answer["slots"] = OrNull(probe.slots, SlotsJson);
    answer["score"] = OrNull(probe.score, same);
    answer["combo"] = OrNull(probe.combo, same);
    answer["lines"] = OrNull(probe.lines, same);
    answer["moving"] = OrNull(probe.moving, same);
    answer["timer"] = OrNull(probe.timer, same);
    answer["dialogs"] = OrNull(probe.dialogs, same);
    answer["texts"] = TextsJson();
    answer["tab"] = OrNull(probe.tab, same);
    answer["shade"] = OrNull(probe.shade, same);
    answer["hintCells"] = OrNull(probe.hintCells, CellsJson);
    answer["clock"] = OrNull(probe.clock, ClockJson);
    answer["sounds"] = OrNull(probe.sounds, same);
    answer["soundsPlayed"] = OrNull(probe.soundsPlayed, same);
    answer["vibrations"] = OrNull(probe.vibrations, same);
    answer["focus"] = FocusJson();
    for (const auto& [name, member] : probe.extra)
        if (!answer.contains(name))
            answer[name] = member ? member() : Json(nullptr);
    return answer;
}

// ---- the commands ----

struct Command
{
    std::set<std::string> arguments;
    std::function<Json(const Json&, bool& quit)> run;
    bool needsEngine = true;
};

Json Load(const Json& cmd, bool& quit)
{
    const Json& scene = Require(cmd, "scene");
    std::shared_ptr<AsyncOperation> operation;
    if (scene.is_string())
    {
        const auto name = scene.get<std::string>();
        if (!SceneManager::IsRegistered(name))
            throw CommandError(fmt::format("no scene named {}", Describe(scene)));
        operation = SceneManager::LoadSceneAsync(name);
    }
    else if (scene.is_number_integer())
    {
        const auto index = static_cast<int>(IntegerArg(scene, "scene", 0, INT_MAX));
        operation = SceneManager::LoadSceneAsync(index);
        if (!SceneManager::IsLoadPending())
            throw CommandError(fmt::format("no scene with build index {}", index));
    }
    else
    {
        throw CommandError(
            fmt::format("\"scene\" must be a name or a build index, not {}", Describe(scene)));
    }
    int64_t frames = 0;
    while (!operation->isDone && frames < AutomationLimits::kMaxLoadFrames && !quit &&
           StepOnce(quit))
        ++frames;
    if (!operation->isDone)
        throw CommandError(quit ? "the game quit while loading"
                                : fmt::format("the scene did not load within {} frames",
                                              AutomationLimits::kMaxLoadFrames));
    Json answer = FrameReport(frames);
    answer["scene"] = SceneManager::ActiveScene().Name();
    return answer;
}

Json Step(const Json& cmd, bool& quit)
{
    const bool byFrames = cmd.contains("frames");
    if (byFrames == cmd.contains("seconds"))
        throw CommandError("give either \"frames\" or \"seconds\"");
    int64_t frames = 0;
    if (byFrames)
    {
        const int64_t count = IntegerArg(cmd["frames"], "frames", 0, AutomationLimits::kMaxFrames);
        while (frames < count && !quit && StepOnce(quit))
            ++frames;
    }
    else
    {
        const double seconds =
            NumberArg(cmd["seconds"], "seconds", 0.0, AutomationLimits::kMaxSeconds);
        const double gameStart = Time::GameTime();
        const double realStart = Time::RealTime();
        while (Time::GameTime() - gameStart < seconds - 1e-9 &&
               frames < AutomationLimits::kMaxFrames && !quit && StepOnce(quit))
        {
            ++frames;
            // Game time stands still while the time scale is 0: give up after as much real
            // time as was asked for rather than spin for ever.
            if (Time::GameTime() == gameStart && Time::RealTime() - realStart >= seconds)
                throw CommandError(fmt::format(
                    "game time does not advance (time scale 0); stopped after {} frames", frames));
        }
    }
    Json answer = FrameReport(frames);
    if (quit)
        answer["quit"] = true;
    return answer;
}

Json RealTime(const Json& cmd, bool&)
{
    const bool on = BoolArg(Require(cmd, "on"), "on");
    Engine::SetRealTime(on);
    Json answer = Ok();
    answer["realtime"] = on;
    return answer;
}

/// Sends the pointer to the command's point (which must be given) through `inject`.
Json PointerTo(const Json& cmd, void (*inject)(Vec2))
{
    const std::optional<Vec2> screen = ResolvePoint(cmd);
    if (!screen)
        throw CommandError("give one of \"screen\", \"world\" and \"cell\"");
    inject(*screen);
    s_session.pointer = *screen;
    return PointAnswer(*screen);
}

Json Press(const Json& cmd, bool&)
{
    return PointerTo(cmd, &Input::InjectPress);
}

Json Move(const Json& cmd, bool&)
{
    return PointerTo(cmd, &Input::InjectMove);
}

Json Release(const Json& cmd, bool&)
{
    const Vec2 screen = ResolvePoint(cmd).value_or(s_session.pointer);
    Input::InjectRelease(screen);
    s_session.pointer = screen;
    return PointAnswer(screen);
}

Json Tap(const Json& cmd, bool&)
{
    const std::string name = StringArg(Require(cmd, "widget"), "widget");
    if (!EventSystem::IsEnabled())
        throw CommandError("the UI takes no input now (event system switched off)");
    Button* button = EventSystem::FindButton(name);
    if (!button)
        throw CommandError(fmt::format("no active button named {}", Describe(cmd["widget"])));
    button->Click();
    return Ok();
}

Json KeyPress(const Json& cmd, bool&)
{
    static const std::pair<const char*, Key> kNames[] = {
        {"back", Key::Back},
        {"escape", Key::Back},
        {"f11", Key::Fullscreen},
        {"fullscreen", Key::Fullscreen},
        {"left", Key::Left},
        {"pageup", Key::Left},
        {"right", Key::Right},
        {"pagedown", Key::Right},
        {"up", Key::Up},
        {"down", Key::Down},
        {"west", Key::West},
        {"east", Key::East},
        {"tab", Key::Next},
        {"shift+tab", Key::Previous},
        {"enter", Key::Activate},
        {"hold", Key::Hold},
        {"switch", Key::Switch},
        {"cancel", Key::Cancel},
        {"rollback", Key::RollBack},
        {"skip", Key::Skip},
        {"hint", Key::Hint},
    };
    const std::string name = Lower(StringArg(Require(cmd, "key"), "key"));
    for (const auto& [known, key] : kNames)
        if (name == known)
        {
            Input::InjectKey(key);
            return Ok();
        }
    throw CommandError(fmt::format(
        "unknown key {} (back, F11, left, right, up, down, west, east, tab, shift+tab, enter, "
        "hold, switch, cancel, rollback, skip, hint)",
        Describe(cmd["key"])));
}

Json Focus(const Json& cmd, bool&)
{
    const bool focused = BoolArg(Require(cmd, "focused"), "focused");
    Engine::SendApplicationFocus(focused);
    return Ok();
}

// Going to the background and coming back, as a phone does it: focus goes before the
// pause, and comes back after the resume.
Json Pause(const Json&, bool&)
{
    if (!s_session.paused)
    {
        // A desktop game in the background is a minimised window: it stands still.
        Engine::SendApplicationFocus(false);
        Engine::SetWindowHidden(true);
        s_session.paused = true;
    }
    Json answer = Ok();
    answer["paused"] = true;
    return answer;
}

Json Resume(const Json&, bool&)
{
    if (s_session.paused)
    {
        Engine::SetWindowHidden(false);
        Engine::SendApplicationFocus(true);
        s_session.paused = false;
    }
    Json answer = Ok();
    answer["paused"] = false;
    return answer;
}

Json State(const Json&, bool&)
{
    return StateJson();
}

/// The value under `key` as it is stored: integer, text, or null when missing.
Json StoredValue(const KeyValueStore& store, const std::string& key)
{
    if (!store.HasKey(key))
        return nullptr;
    // The store reads a default for the other kind, so two different defaults tell the
    // kinds apart.
    const int low = store.GetInt(key, INT_MIN);
    if (low == store.GetInt(key, INT_MAX))
        return low;
    return store.GetString(key);
}

Json Store(const Json& cmd, bool&)
{
    const std::string op = StringArg(Require(cmd, "op"), "op");
    const std::string key = StringArg(Require(cmd, "key"), "key");
    KeyValueStore& store = KeyValueStore::Current();
    Json answer = Ok();
    answer["key"] = key;
    if (op == "get")
    {
        if (cmd.contains("value"))
            throw CommandError("\"get\" takes no \"value\"");
        answer["value"] = StoredValue(store, key);
    }
    else if (op == "set")
    {
        const Json& value = Require(cmd, "value");
        const uint64_t failedBefore = store.FailedWrites();
        if (value.is_string())
            store.SetString(key, value.get<std::string>());
        else if (value.is_number_integer())
            store.SetInt(key, static_cast<int>(IntegerArg(value, "value", INT_MIN, INT_MAX)));
        else
            throw CommandError(
                fmt::format("\"value\" must be an integer or a text, not {}", Describe(value)));
        // A write that did not reach the disk is no success, even though the run reads it.
        if (store.IsReadOnly())
            throw CommandError(
                fmt::format("\"{}\" was not written: the store is read-only for this run", key));
        if (store.FailedWrites() != failedBefore)
            throw CommandError(fmt::format("\"{}\" was not written: the store failed", key));
        answer["value"] = StoredValue(store, key);
    }
    else if (op == "delete")
    {
        if (cmd.contains("value"))
            throw CommandError("\"delete\" takes no \"value\"");
        answer["existed"] = store.HasKey(key);
        store.DeleteKey(key);
    }
    else
    {
        throw CommandError(
            fmt::format("unknown store op {} (get, set, delete)", Describe(cmd["op"])));
    }
    return answer;
}

Json LogLines(const Json&, bool&)
{
    Json answer = Ok();
    answer["lines"] = Log::TakeRecent();
    return answer;
}

Json Seed(const Json& cmd, bool&)
{
    const Json& value = Require(cmd, "seed");
    if (!value.is_number_unsigned() && !(value.is_number_integer() && value.get<int64_t>() >= 0))
        throw CommandError(
            fmt::format("\"seed\" must be a whole number of 0 or more, not {}", Describe(value)));
    const auto seed = value.get<uint64_t>();
    Random::Seed(seed);
    Json answer = Ok();
    answer["seed"] = seed;
    return answer;
}

Json Quit(const Json&, bool& quit)
{
    quit = true;
    if (Engine::IsRunning())
        Engine::Quit();
    return Ok();
}

Json Place(const Json&, bool&)
{
    const auto& place = AutomationProbe::Get().place;
    const std::optional<std::vector<Vec2Int>> cells = place ? place() : std::nullopt;
    if (!cells)
        throw CommandError("the game takes no move now (no board, paused, moving or no place)");
    Json answer = Ok();
    answer["cells"] = Json::array();
    for (const Vec2Int cell : *cells)
        answer["cells"].push_back({cell.x, cell.y});
    return answer;
}

Json Help(const Json&, bool&);

const std::map<std::string, Command>& Commands()
{
    static const std::map<std::string, Command> commands = {
        {"load", {{"scene"}, Load}},
        {"step", {{"frames", "seconds"}, Step}},
        {"realtime", {{"on"}, RealTime}},
        {"press", {{"screen", "world", "cell"}, Press}},
        {"move", {{"screen", "world", "cell"}, Move}},
        {"release", {{"screen", "world", "cell"}, Release}},
        {"tap", {{"widget"}, Tap}},
        {"place", {{}, Place}},
        {"key", {{"key"}, KeyPress}},
        {"focus", {{"focused"}, Focus}},
        {"pause", {{}, Pause}},
        {"resume", {{}, Resume}},
        {"state", {{}, State}},
        {"store", {{"op", "key", "value"}, Store}},
        {"log", {{}, LogLines, false}},
        {"seed", {{"seed"}, Seed, false}},
        {"quit", {{}, Quit, false}},
        {"help", {{}, Help, false}},
    };
    return commands;
}

Json Help(const Json&, bool&)
{
    Json names = Json::array();
    for (const auto& [name, command] : Commands())
        names.push_back(name);
    Json answer = Ok();
    answer["commands"] = names;
    return answer;
}

/// Deepest nesting of arrays and objects in `text`, strings skipped; stops counting early.
int NestingDepth(const std::string& text, int limit)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size() && deepest <= limit; ++i)
    {
        const char c = text[i];
        if (inString)
        {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
            deepest = std::max(deepest, ++depth);
        else if (c == ']' || c == '}')
            --depth;
    }
    return deepest;
}

Json Run(const Json& cmd, bool& quit)
{
    if (!cmd.is_object())
        throw CommandError("a command is a JSON object with \"cmd\"");
    const std::string name = StringArg(Require(cmd, "cmd"), "cmd");
    auto found = Commands().find(name);
    if (found == Commands().end())
        throw CommandError(fmt::format("unknown command {}", Describe(cmd["cmd"])));
    const Command& command = found->second;
    for (const auto& [key, value] : cmd.items())
        if (key != "cmd" && key != "id" && !command.arguments.contains(key))
            throw CommandError(fmt::format("\"{}\" takes no argument \"{}\"", name, key));
    if (command.needsEngine && !Engine::IsRunning())
        throw CommandError("the engine is not running");
    return command.run(cmd, quit);
}

enum class LineRead
{
    Line,
    TooLong,
    End,
};

/// One line without its end; what goes past `limit` bytes is read and dropped.
LineRead ReadLine(std::istream& in, std::string& line, size_t limit)
{
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    if (!buffer || !in.good())
        return LineRead::End;
    bool tooLong = false;
    bool any = false;
    for (;;)
    {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof())
        {
            in.setstate(std::ios::eofbit);
            if (!any)
                return LineRead::End;
            break;
        }
        any = true;
        if (c == '\n')
            break;
        if (line.size() < limit)
            line.push_back(static_cast<char>(c));
        else
            tooLong = true;
    }
    if (tooLong)
        return LineRead::TooLong;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return LineRead::Line;
}

void WriteAnswer(std::ostream& out, const Json& answer)
{
    out << answer.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    out.flush();
}

bool IsBlank(const std::string& line)
{
    return std::all_of(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c); });
}

} // namespace

Json RunAutomationCommand(const std::string& line, bool& quit)
{
    quit = false;
    if (line.size() > AutomationLimits::kMaxLineBytes)
        return Error(fmt::format("line longer than {} bytes", AutomationLimits::kMaxLineBytes));
    if (NestingDepth(line, AutomationLimits::kMaxNesting) > AutomationLimits::kMaxNesting)
        return Error(
            fmt::format("JSON nested deeper than {} levels", AutomationLimits::kMaxNesting));
    const Json cmd = Json::parse(line, nullptr, false);
    if (cmd.is_discarded())
        return Error("malformed JSON");

    Json answer;
    try
    {
        answer = Run(cmd, quit);
    }
    catch (const CommandError& e)
    {
        answer = Error(e.what());
    }
    catch (const std::exception& e)
    {
        Log::Warning("Automation: {} failed: {}", Describe(cmd), e.what());
        answer = Error(fmt::format("internal error: {}", e.what()));
    }
    catch (...)
    {
        Log::Warning("Automation: {} failed", Describe(cmd));
        answer = Error("internal error");
    }
    if (Engine::IsQuitRequested())
        quit = true;
    if (cmd.is_object() && cmd.contains("id"))
        answer["id"] = cmd["id"];
    return answer;
}

int RunAutomation(std::istream& in, std::ostream& out)
{
    s_session = {};
    std::string line;
    for (;;)
    {
        const LineRead read = ReadLine(in, line, AutomationLimits::kMaxLineBytes);
        if (read == LineRead::End)
            break;
        if (read == LineRead::TooLong)
        {
            WriteAnswer(out, Error(fmt::format("line longer than {} bytes; ignored",
                                               AutomationLimits::kMaxLineBytes)));
            continue;
        }
        if (IsBlank(line))
            continue;
        bool quit = false;
        WriteAnswer(out, RunAutomationCommand(line, quit));
        if (quit)
            break;
    }
    return 0;
}

} // namespace bv
