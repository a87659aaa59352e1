// The window backend on SDL's offscreen video driver: real drawing and real SDL events,
// no display needed.
#include "engine/AudioSource.h"
#include "engine/Backend.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Widgets.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bv
{
namespace
{

// Runs the engine with a real window and checks it from both ends: pixels read back from saved
// screenshots, and game state after SDL events. The fixture starts the engine for each test and
// shuts it down afterwards. A test builds its objects, pushes events if it needs them, and then
// calls Engine::Step, because drawing and event handling take effect in a frame. Drawing tests
// save that frame as a PNG, load it as a Shot and probe single pixels. Recorder and Ticker turn
// callbacks and passing game time into values a test can compare.
constexpr int kWidth = 270; // the window in points; the offscreen driver has no HiDPI
// The probe coordinates in the tests are worked out from this size, with the middle of the window
// at (135, 240). With another size they have to be worked out anew.
constexpr int kHeight = 480;
const Color kBackground = Color::Rgb(10, 20, 30);

struct Rgb
{
    // Ints rather than bytes, so that std::max can compare a channel with an int and a failed
    // check prints numbers, not characters.
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// GoogleTest finds this operator through the namespace and uses it to print both colours when a
// comparison fails.
std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Makes 16 opaque RGBA pixels, 64 bytes in all. At the default 4 pixels per unit the 4 x 4 picture
// is one world unit square, which keeps the expected screen positions easy to work out.
std::shared_ptr<Sprite> SolidSprite(uint8_t r, uint8_t g, uint8_t b, int pixelsPerUnit = 4)
{
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 16; ++i)
        pixels.insert(pixels.end(), {r, g, b, 255});
    return Sprite::FromPixels("solid", 4, 4, std::move(pixels), static_cast<float>(pixelsPerUnit));
}

/// The last frame as a picture to read pixels from (x from the left, y from the top).
class Shot
{
public:
    // IMG_Load gives null when the file can't be read, and the conversion can give null too.
    // Either way IsValid turns false, so check it before asking for sizes or pixels.
    explicit Shot(const std::string& file) : m_surface(IMG_Load(file.c_str()))
    {
        if (m_surface)
        {
            // The PNG may load in some other pixel layout. RGBA32 means the bytes lie in the order
            // r, g, b, a on any machine, and At relies on that.
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(m_surface, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(m_surface);
            m_surface = rgba;
        }
    }
    // The surface belongs to the Shot. SDL_FreeSurface accepts null, so a failed load needs no
    // special case.
    ~Shot() { SDL_FreeSurface(m_surface); }
    [[nodiscard]] bool IsValid() const { return m_surface != nullptr; }
    [[nodiscard]] int Width() const { return m_surface->w; }
    [[nodiscard]] int Height() const { return m_surface->h; }
    // Steps down by the pitch, the length of a row in bytes, because rows may be padded beyond
    // width * 4. Nothing checks the range: x and y must lie inside the picture.
    [[nodiscard]] Rgb At(int x, int y) const
    {
        const auto* p =
            static_cast<const uint8_t*>(m_surface->pixels) + y * m_surface->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

private:
    SDL_Surface* m_surface;
};

// Writes callbacks and back presses into one list, so a test can check their order relative to
// each other and not just that they came.
class Recorder : public Behaviour<Recorder>
{
public:
    std::vector<std::string> calls;
    void Update() override
    {
        if (Input::IsBackPressed())
            calls.push_back("back");
    }
    void OnApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { calls.push_back(focused ? "focus" : "blur"); }
};

class WindowTest : public ::testing::Test
{
protected:
    // The driver names must be in the environment before Engine::Init, as SDL reads them when it
    // starts its subsystems. If Init fails, GTEST_SKIP leaves SetUp at once and the test body
    // doesn't run, but TearDown still does.
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1); // no sound card needed either
        EngineConfig config;
        config.headless = false;
        config.width = kWidth;
        config.height = kHeight;
        config.seed = 1;
        if (!Engine::Init(config))
            GTEST_SKIP() << "SDL could not open an offscreen window here";
        // The scene's builder adds nothing, so what a test sees on the screen comes from the
        // objects it creates itself.
        SceneManager::Register("Window", 1001, [](Scene&) {});
        SceneManager::LoadScene("Window");
        Engine::Step();
        // SDL numbers its windows from 1 up. The loop tries ids up to 15 in case the first is not
        // in use; if none is found m_window stays null, and a test that needs the window has to
        // assert it.
        m_window = SDL_GetWindowFromID(1);
        for (Uint32 id = 1; !m_window && id < 16; ++id)
            m_window = SDL_GetWindowFromID(id);
    }
    void TearDown() override
    {
        // After a skipped SetUp the engine isn't running, and there is nothing to shut down.
        if (Engine::IsRunning())
            Engine::Shutdown();
        // One test defines a "Top" layer. Clearing the names here keeps that definition from
        // reaching the tests that follow.
        SortingLayers::Define({});
    }

    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on error. ASSERT_EQ only leaves this function: the test is marked as failed but
    // carries on.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }
    // Takes window points, with y counted from the top as SDL does. The event waits in the queue
    // until the next Engine::Step.
    static void PushMouse(Uint32 type, int x, int y)
    {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    // Not static like its neighbours, because the event carries the id of the fixture's window, or
    // 0 if none was found.
    void PushWindowEvent(Uint8 what)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = m_window ? SDL_GetWindowID(m_window) : 0;
        Push(e);
    }
    // Sends the key going down and no release. Zeroing the event leaves its repeat count at 0, so
    // it reads as a fresh press.
    static void PushKey(SDL_Keycode key)
    {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key;
        Push(e);
    }

    // Named after the running test, so tests run side by side in separate processes don't
    // overwrite each other's picture. Within one test the name stays the same, which is why the
    // file is removed once it has been loaded.
    static std::string ShotFile()
    {
        return std::string(BV_BINARY_DIR) + "/window_test_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
    }

    SDL_Window* m_window = nullptr;
};

TEST_F(WindowTest, DrawingSurfaceIsTheRenderersOutput)
{
    EXPECT_EQ(Screen::Width(), kWidth);
    EXPECT_EQ(Screen::Height(), kHeight);
    EXPECT_FALSE(Engine::IsHeadless());
}

TEST_F(WindowTest, ResizedWindowResizesTheScreen)
{
    ASSERT_NE(m_window, nullptr);
    SDL_SetWindowSize(m_window, 400, 300);
    // The event is pushed by hand as well, so the test doesn't depend on the offscreen driver
    // reporting the new size itself.
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    Engine::Step();
    int width = 0;
    int height = 0;
    // Screen is compared with the renderer's own output size, the surface that is really drawn on.
    SDL_GetRendererOutputSize(SDL_GetRenderer(m_window), &width, &height);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(Screen::Width(), width);
    EXPECT_EQ(Screen::Height(), height);
}

TEST_F(WindowTest, FrameShowsSpritesInLayerOrderUnderTheUi)
{
    SortingLayers::Define({"Top"});
    Ref<GameObject> cameraObject = GameObject::Create("Main Camera");
    auto& camera = cameraObject->AddComponent<Camera>();
    // Half the view's height in units: 2 * 3 = 6 units over 480 pixels gives the 80.
    camera.orthographicSize = 3.0f; // 80 pixels to a unit
    camera.backgroundColor = kBackground;

    // Blue is made first but lies on the upper layer, half over the red one.
    Ref<GameObject> blue = GameObject::Create("Blue");
    // Half a unit is 40 pixels, so blue covers x 135 to 215 while red, in the middle, covers x 95
    // to 175. They overlap from 135 to 175.
    blue->transform().SetLocalPosition({0.5f, 0.0f});
    auto& blueRenderer = blue->AddComponent<SpriteRenderer>();
    blueRenderer.sprite = SolidSprite(0, 0, 255);
    blueRenderer.sortingLayer = "Top";
    Ref<GameObject> red = GameObject::Create("Red");
    red->AddComponent<SpriteRenderer>().sprite = SolidSprite(255, 0, 0);
    // A white sprite tinted green, two units up and stretched wide.
    Ref<GameObject> green = GameObject::Create("Green");
    green->transform().SetLocalPosition({0.0f, 2.0f});
    auto& greenRenderer = green->AddComponent<SpriteRenderer>();
    greenRenderer.sprite = SolidSprite(255, 255, 255);
    greenRenderer.color = Color::Rgb(0, 255, 0);
    // 3 x 0.5 units are 240 x 40 pixels. Two units up puts the centre at y 240 - 160 = 80, so the
    // strip covers x 15 to 255 and y 60 to 100.
    greenRenderer.size = Vec2{3.0f, 0.5f};

    // A yellow panel in the top right corner, 50 pixels square (the canvas is at 1/4).
    Ref<GameObject> panel = GameObject::Create("Panel");
    auto& rect = panel->AddComponent<UIRect>();
    // With anchor and pivot both at (1, 1) the panel's own top right corner sits on the window's.
    // It covers x 220 to 270 and y 0 to 50.
    rect.anchor = rect.pivot = {1, 1};
    rect.size = {200, 200};
    panel->AddComponent<Image>().color = Color::Rgb(255, 255, 0);

    Engine::Step();
    const std::string file = ShotFile();
    ASSERT_TRUE(Engine::GetBackend().SaveScreenshot(file));
    const Shot shot(file);
    std::remove(file.c_str());
    ASSERT_TRUE(shot.IsValid());
    ASSERT_EQ(shot.Width(), kWidth);
    ASSERT_EQ(shot.Height(), kHeight);

    struct Probe
    {
        const char* what;
        int x, y;
        Rgb expected;
    };
    // The points stay several pixels away from the edges, so rounding or smoothing at a border
    // can't change the result. (150, 240) is the one that proves the layer order: without it the
    // red sprite, made later, could lie on top.
    const Probe probes[] = {
        {"background", 5, 470, {10, 20, 30}},
        {"red alone", 110, 240, {255, 0, 0}},
        {"blue over red", 150, 240, {0, 0, 255}},
        {"blue alone", 200, 240, {0, 0, 255}},
        {"tinted green, stretched", 30, 80, {0, 255, 0}},
        {"above the green strip", 135, 50, {10, 20, 30}},
        {"UI panel", 260, 10, {255, 255, 0}},
        {"left of the panel", 210, 10, {10, 20, 30}},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(shot.At(p.x, p.y), p.expected) << p.what;
}

TEST_F(WindowTest, MasksAndFillsCutWhatIsDrawn)
{
    // A 50 x 50 pixel mask in the middle (x 110..160, SDL y 215..265) over a wider bar.
    Ref<GameObject> mask = GameObject::Create("Mask");
    // The bar is 400 x 100 canvas units, or 100 x 25 pixels, and would reach from x 85 to 185
    // unmasked. The probe at x 100 lies within the bar but left of the mask, so only the mask can
    // make it black.
    mask->AddComponent<UIRect>().size = {200, 200};
    mask->AddComponent<RectMask>();
    Ref<GameObject> bar = GameObject::Create("Bar", &mask->transform());
    bar->AddComponent<UIRect>().size = {400, 100};
    bar->AddComponent<Image>().color = Color::Rgb(255, 0, 255);
    // A progress bar in the top left corner, 100 x 25 pixels, half filled.
    Ref<GameObject> progress = GameObject::Create("Progress");
    auto& rect = progress->AddComponent<UIRect>();
    rect.anchor = rect.pivot = {0, 1};
    rect.size = {400, 100};
    auto& fill = progress->AddComponent<Image>();
    fill.color = Color::Rgb(0, 255, 255);
    // The image covers x 0 to 100, and half of it ends at x 50: the probe at 20 is filled, the one
    // at 80 is not.
    fill.fillAmount = 0.5f;

    Engine::Step();
    const std::string file = ShotFile();
    ASSERT_TRUE(Engine::GetBackend().SaveScreenshot(file));
    const Shot shot(file);
    std::remove(file.c_str());
    ASSERT_TRUE(shot.IsValid());
    struct Probe
    {
        const char* what;
        int x, y;
        Rgb expected;
    };
    const Probe probes[] = {
        {"bar inside the mask", 150, 240, {255, 0, 255}},
        {"bar outside the mask", 100, 240, {0, 0, 0}},
        {"filled half", 20, 10, {0, 255, 255}},
        {"empty half", 80, 10, {0, 0, 0}},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(shot.At(p.x, p.y), p.expected) << p.what;
}

TEST_F(WindowTest, PictureTooLargeForATextureIsReportedOnce)
{
    Ref<GameObject> cameraObject = GameObject::Create("Main Camera");
    cameraObject->AddComponent<Camera>();
    Ref<GameObject> strip = GameObject::Create("Strip");
    auto& renderer = strip->AddComponent<SpriteRenderer>();
    // 1 << 16 is 65536 pixels, and at four bytes each the single row takes 262144 bytes.
    constexpr int kWide = 1 << 16; // past any renderer's texture size
    renderer.sprite =
        Sprite::FromPixels("strip", kWide, 1, std::vector<uint8_t>(kWide * 4, 255), 100.0f);
    renderer.size = Vec2{1.0f, 1.0f};
    ASSERT_NE(renderer.sprite, nullptr);
    // Drops what was logged while setting up, so that only the lines from the three frames are
    // counted.
    Log::Clear();
    // Several frames are needed: the sprite is drawn anew each time, and a report made per frame
    // would count 3.
    Engine::Run(3);
    int reports = 0;
    for (const std::string& line : Log::TakeRecent())
        if (line.find("strip") != std::string::npos)
            ++reports;
    EXPECT_EQ(reports, 1);
}

TEST_F(WindowTest, TextIsDrawnInsideItsRect)
{
    Ref<GameObject> label = GameObject::Create("Label");
    auto& rect = label->AddComponent<UIRect>();
    rect.anchor = rect.pivot = {0, 0};
    rect.size = {800, 200}; // 200 x 50 pixels at the bottom left
    auto& text = label->AddComponent<Text>();
    text.text = "WWW";
    text.fontSize = 120.0f;
    text.align = TextAlign::Left;
    Engine::Step();
    const std::string file = ShotFile();
    ASSERT_TRUE(Engine::GetBackend().SaveScreenshot(file));
    const Shot shot(file);
    std::remove(file.c_str());
    ASSERT_TRUE(shot.IsValid());

    // Returns the highest green value in the area, right and bottom edges excluded. Green alone
    // will do, as the text is white on black.
    auto brightest = [&](int left, int top, int right, int bottom)
    {
        int best = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                best = std::max(best, shot.At(x, y).g);
        return best;
    };
    // The rect covers the bottom 50 rows, y 430 to 480. The second check stops at y 420, leaving
    // ten rows of slack above the rect.
    EXPECT_GT(brightest(0, kHeight - 50, 200, kHeight), 200); // white glyphs in the rect
    EXPECT_LT(brightest(0, 0, kWidth, kHeight - 60), 40);     // nothing anywhere else
}

TEST_F(WindowTest, TextShrinksToFitWhenAllowed)
{
    // A long line in a 100 x 25 pixel box at the bottom left, not wrapped.
    Ref<GameObject> label = GameObject::Create("Label");
    auto& rect = label->AddComponent<UIRect>();
    rect.anchor = rect.pivot = {0, 0};
    rect.size = {400, 100};
    auto& text = label->AddComponent<Text>();
    text.text = "A rather long caption";
    text.fontSize = 100.0f;
    text.wrap = false;
    text.align = TextAlign::Left;

    // Steps a frame first, so each call sees the text's current settings. It uses EXPECT_TRUE
    // because the ASSERT macros return without a value and can't stand in a lambda that returns an
    // int.
    auto brightestRightOfBox = [&]
    {
        Engine::Step();
        const std::string file = ShotFile();
        EXPECT_TRUE(Engine::GetBackend().SaveScreenshot(file));
        const Shot shot(file);
        std::remove(file.c_str());
        int best = 0;
        // The box ends at x 100 and begins at y 455. The search starts four pixels to the right of
        // it and 15 rows higher, so large glyphs are caught even when they rise above the box.
        for (int y = kHeight - 40; y < kHeight; ++y)
            for (int x = 104; x < kWidth; ++x)
                best = std::max(best, shot.At(x, y).g);
        return best;
    };
    EXPECT_GT(brightestRightOfBox(), 200); // runs out of its box
    // The same label is measured again with only this changed, so the difference comes from the
    // smaller font being allowed.
    text.minFontSize = 10.0f;
    EXPECT_LT(brightestRightOfBox(), 40);
}

TEST_F(WindowTest, TurnedImageIsDrawnTurned)
{
    auto sliced = SolidSprite(255, 255, 255);
    // A border of one pixel on the 4 x 4 sprite leaves a 2 x 2 middle to stretch, which makes this
    // the nine-slice case.
    sliced->border = 1;
    struct Case
    {
        const char* what;
        std::shared_ptr<Sprite> sprite;
        float cornerRadius;
    };
    // The same bar is drawn as a bare rectangle, with round corners, with a sprite and with a
    // bordered sprite, so that each kind of image is shown to follow the rotation.
    const Case cases[] = {
        {"plain", nullptr, 0.0f},
        {"rounded", nullptr, 10.0f},
        {"sprite", SolidSprite(255, 255, 255), 0.0f},
        {"nine-slice sprite", sliced, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A 100 x 10 pixel bar in the middle, turned upright.
        Ref<GameObject> bar = GameObject::Create("Bar");
        auto& rect = bar->AddComponent<UIRect>();
        rect.size = {400, 40};
        auto& image = bar->AddComponent<Image>();
        image.sprite = c.sprite;
        image.cornerRadius = c.cornerRadius;
        // Unturned the bar covers x 85 to 185 and y 235 to 245; turned it covers x 130 to 140 and
        // y 190 to 290. The probe at (135, 200) lies only in the turned shape, the one at (175,
        // 240) only in the unturned one.
        bar->transform().SetLocalRotation(90.0f);
        Engine::Step();
        const std::string file = ShotFile();
        ASSERT_TRUE(Engine::GetBackend().SaveScreenshot(file));
        const Shot shot(file);
        std::remove(file.c_str());
        ASSERT_TRUE(shot.IsValid());
        EXPECT_EQ(shot.At(135, 240 - 40), (Rgb{255, 255, 255})); // along the upright bar
        EXPECT_EQ(shot.At(135 + 40, 240), (Rgb{0, 0, 0}));       // where it lay unturned
        // Removed at once, so that this bar is gone before the next case draws its own in the same
        // place.
        DestroyImmediate(*bar);
    }
}

TEST_F(WindowTest, MouseActsAsTouchWithTheOriginAtTheBottom)
{
    // A 100 x 50 pixel button in the bottom left corner.
    Ref<GameObject> object = GameObject::Create("btn_ok");
    auto& rect = object->AddComponent<UIRect>();
    rect.anchor = rect.pivot = {0, 0};
    rect.size = {400, 200};
    object->AddComponent<Image>();
    int clicks = 0;
    object->AddComponent<Button>().AddListener([&] { ++clicks; });
    Engine::Step();

    // Window points count from the top: y 455 is 25 pixels above the bottom edge.
    PushMouse(SDL_MOUSEBUTTONDOWN, 50, 455);
    Engine::Step();
    EXPECT_TRUE(Input::IsPressBegan());
    // The position is the middle of the window pixel, hence the half: x 50 + 0.5, and y 480 -
    // 455.5 = 24.5 counted from the bottom.
    EXPECT_NEAR(Input::PressPosition().x, 50.5f, 0.01f);
    EXPECT_NEAR(Input::PressPosition().y, 24.5f, 0.01f);
    PushMouse(SDL_MOUSEBUTTONUP, 50, 455);
    Engine::Step();
    EXPECT_EQ(clicks, 1);

    // The mirror point at the top misses it.
    PushMouse(SDL_MOUSEBUTTONDOWN, 50, 25);
    Engine::Step();
    PushMouse(SDL_MOUSEBUTTONUP, 50, 25);
    Engine::Step();
    // y 25 from the top is 454.5 from the bottom, far above the button's 50 pixels. Had y not been
    // flipped, this click would have hit and the first one missed.
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowTest, KeyboardTypesIntoTheFieldBeingEdited)
{
    Ref<GameObject> object = GameObject::Create("inp_name");
    object->AddComponent<UIRect>().size = {800, 200}; // the middle of the window
    object->AddComponent<Image>();
    auto& field = object->AddComponent<InputField>();
    Engine::Step();
    Engine::Step();
    // SDL 2 starts with text input on where there is no screen keyboard, so false here means that
    // the engine has switched it off while no field is edited.
    EXPECT_FALSE(SDL_IsTextInputActive());

    // The field is 200 x 50 pixels around the middle, so this point hits it. Press and release
    // arrive in the same frame and must still count as a click.
    PushMouse(SDL_MOUSEBUTTONDOWN, 135, 240);
    PushMouse(SDL_MOUSEBUTTONUP, 135, 240);
    Engine::Step();
    Engine::Step();
    EXPECT_TRUE(SDL_IsTextInputActive());
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    // Copies with a bound and a closing zero, as the event holds its text in a fixed array.
    SDL_strlcpy(typed.text.text, "Bob", sizeof(typed.text.text));
    Push(typed);
    // Queued behind the text and handled in the same frame: "Bob" first, then one letter off,
    // leaves "Bo". Handled the other way round, the field would keep "Bob".
    PushKey(SDLK_BACKSPACE);
    Engine::Step();
    EXPECT_EQ(field.GetText(), "Bo");
    // Backspace edits the field and must not be taken for the back action, which the Escape key
    // stands for.
    EXPECT_FALSE(Input::IsBackPressed());

    PushKey(SDLK_RETURN);
    Engine::Step();
    Engine::Step();
    EXPECT_FALSE(field.IsFocused());
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(WindowTest, WindowLifeBecomesPauseFocusBackAndQuit)
{
    Ref<GameObject> object = GameObject::Create("Recorder");
    auto& recorder = object->AddComponent<Recorder>();
    Engine::Step();

    // Leaving sends blur before pause and returning sends resume before focus. The expected list
    // follows the order in which the events were queued.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED); // said twice, paused once
    Engine::Step();
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Engine::Step();
    PushKey(SDLK_ESCAPE);
    Engine::Step();
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"blur", "pause", "resume", "focus", "back"}));

    EXPECT_FALSE(Engine::IsQuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    // Step tells the main loop to stop by returning false in the very frame that handles the quit
    // event.
    EXPECT_FALSE(Engine::Step());
    EXPECT_TRUE(Engine::IsQuitRequested());
}

/// Counts the game seconds its routine waited through, one tick each tenth of a second.
class Ticker : public Behaviour<Ticker>
{
public:
    int ticks = 0;
    void Start() override { StartRoutine(Tick()); }

private:
    // Never finishes by itself: each co_await hands control back to the engine until the wait is
    // over. The wait counts game time, so ticks stand still when game time does.
    Routine Tick()
    {
        for (;;)
        {
            co_await Wait::Seconds(0.1f);
            ++ticks;
        }
    }
};

TEST_F(WindowTest, AHiddenWindowStandsTheGameStillAndMutesIt)
{
    struct Case
    {
        const char* name;
        Uint8 hide;
        Uint8 show;
    };
    const Case cases[] = {
        {"minimised and restored", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
        {"hidden and shown", SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
    };
    Ref<GameObject> object = GameObject::Create("Game");
    auto& recorder = object->AddComponent<Recorder>();
    auto& ticker = object->AddComponent<Ticker>();
    auto& music = object->AddComponent<AudioSource>();
    // One second of sound, 22050 samples at 22050 a second. It loops, so the clip can't run out
    // during the test and make IsPlaying false for the wrong reason.
    music.clip = AudioClip::FromSamples("music", 22050, std::vector<int16_t>(22050, 1000));
    music.loop = true;
    music.Play();
    Engine::Step();

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each round starts with an empty list, so the second kind of event is checked on its own.
        recorder.calls.clear();
        // Frames of a window that is shown move the game on.
        const int ticksBefore = ticker.ticks;
        // Waits for a tick rather than a set number of frames. With 20 ms a frame the tenth of a
        // second takes about five, and the limit of 20 keeps a stopped game from hanging the test.
        for (int i = 0; i < 20 && ticker.ticks == ticksBefore; ++i)
        {
            SDL_Delay(20);
            Engine::Step();
        }
        ASSERT_GT(ticker.ticks, ticksBefore);
        EXPECT_FALSE(AudioSource::IsMuted());

        PushWindowEvent(c.hide);
        PushWindowEvent(c.hide); // said twice, paused once
        Engine::Step();
        EXPECT_TRUE(Engine::IsWindowHidden());
        // Read after the step that handled the event, as that step is the one that puts the game
        // on hold. From here the time must not move at all, so the comparison below is exact.
        const double gameTime = Time::GameTime();
        const int ticks = ticker.ticks;
        for (int i = 0; i < 4; ++i)
            Engine::Step(); // each a tenth of a second or more of real time
        EXPECT_EQ(Time::GameTime(), gameTime);
        EXPECT_EQ(Time::DeltaTime(), 0.0f);
        EXPECT_EQ(ticker.ticks, ticks);
        EXPECT_TRUE(AudioSource::IsMuted());
        // SDL_mixer is asked only when sound is really being output. Mix_Paused(-1) gives the
        // number of paused channels.
        if (AudioSource::IsAudible())
        {
            EXPECT_GE(Mix_Paused(-1), 1); // the music stands paused, not stopped
        }
        EXPECT_TRUE(music.IsPlaying());

        PushWindowEvent(c.show);
        Engine::Step();
        Engine::Step();
        EXPECT_FALSE(Engine::IsWindowHidden());
        EXPECT_GT(Time::GameTime(), gameTime);
        EXPECT_FALSE(AudioSource::IsMuted());
        if (AudioSource::IsAudible())
        {
            EXPECT_EQ(Mix_Paused(-1), 0);
        }
        // The components hear of it once each way, as a phone's pause and resume.
        EXPECT_EQ(recorder.calls, (std::vector<std::string>{"pause", "resume"}));
    }
}

} // namespace
} // namespace bv
