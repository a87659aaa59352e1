// The window backend: an SDL window and renderer, the mouse as the touch pointer, the
// keyboard and the pads as game keys, the window's life (minimise, focus, close) as the engine's
// pause, focus and quit calls.
#include "engine/Backend.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/backend/sdl/SdlGamepads.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/ui/InputField.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bv
{

namespace
{

constexpr float kMaxFrameSeconds =
    0.1f; // a longer frame (a stall, a drag of the window) counts as this
constexpr float kFirstFrameSeconds = 1.0f / 60.0f;
constexpr double kFastestFrameSeconds = 1.0 / 240.0; // no vsync and no target: spare the CPU
constexpr int kHiddenFrameMilliseconds = 100;        // the frame of a minimised window

class SdlBackend final : public Backend
{
public:
    ~SdlBackend() override { Shutdown(); }

    bool Init(const EngineConfig& config) override
    {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        {
            Log::Error("SDL video: {}", SDL_GetError());
            return false;
        }
        m_videoStarted = true;
        if (!IsOnScreen())
            return false;
        if (TTF_Init() != 0)
        {
            Log::Error("SDL_ttf: {}", TTF_GetError());
            return false;
        }
        m_ttfStarted = true;
        IMG_Init(IMG_INIT_PNG);
        m_pads.Start(Resources::Root());
        Device::SetPlatformUrlOpener(
            [](const std::string& url)
            {
                if (SDL_OpenURL(url.c_str()) == 0)
                    return true;
                Log::Warning("Device: cannot open an address: {}", SDL_GetError());
                return false;
            });

        Device::SetPlatformClipboard(
            [](const std::string& text)
            {
                if (SDL_SetClipboardText(text.c_str()) == 0)
                    return true;
                Log::Warning("Device: the clipboard refused the text: {}", SDL_GetError());
                return false;
            });

        const auto [width, height] = FitToDisplay(config.width, config.height);
        m_window =
            SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!m_window)
        {
            Log::Error("SDL window: {}", SDL_GetError());
            return false;
        }
        SetWindowIcon(config.windowIcon);
        m_renderer =
            SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!m_renderer)
        {
            Log::Warning("SDL accelerated renderer: {}; drawing in software", SDL_GetError());
            m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!m_renderer)
        {
            Log::Error("SDL renderer: {}", SDL_GetError());
            return false;
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(m_renderer, &info);
        m_vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        m_drawing = std::make_unique<SdlRenderer>(m_renderer);
        SDL_StopTextInput(); // taken up again while a field is edited
        UpdateScreenSize();
        Log::Info("Window {}x{} points, drawing {}x{} pixels with {}", width, height,
                  Screen::Width(), Screen::Height(), info.name ? info.name : "?");
        m_lastCounter = 0;
        return true;
    }

    /// The picture the desktop shows for the window (task bar, switcher).
    void SetWindowIcon(const std::string& path)
    {
        if (path.empty())
            return;
        const std::shared_ptr<Sprite> icon = Resources::LoadSprite(path);
        if (!icon)
            return; // logged by Resources
        // SDL copies the pixels; the surface only borrows them for the call.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint8_t*>(icon->Pixels().data()), icon->Width(), icon->Height(), 32,
            icon->Width() * 4, SDL_PIXELFORMAT_RGBA32);
        if (!surface)
        {
            Log::Warning("SDL window icon: {}", SDL_GetError());
            return;
        }
        SDL_SetWindowIcon(m_window, surface);
        SDL_FreeSurface(surface);
    }

    void Shutdown() override
    {
        Device::SetPlatformUrlOpener(nullptr);
        Device::SetPlatformClipboard(nullptr);
        m_pads.Stop();
        m_drawing.reset();
        if (m_renderer)
            SDL_DestroyRenderer(m_renderer);
        m_renderer = nullptr;
        if (m_window)
            SDL_DestroyWindow(m_window);
        m_window = nullptr;
        if (m_ttfStarted)
            TTF_Quit();
        m_ttfStarted = false;
        if (m_videoStarted)
        {
            IMG_Quit();
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        }
        m_videoStarted = false;
    }

    float BeginFrame() override
    {
        FollowTextInput();
        PumpEvents();
        const Uint64 now = SDL_GetPerformanceCounter();
        float seconds = kFirstFrameSeconds;
        if (m_lastCounter != 0)
            seconds = static_cast<float>(static_cast<double>(now - m_lastCounter) /
                                         static_cast<double>(SDL_GetPerformanceFrequency()));
        m_lastCounter = now;
        seconds = std::clamp(seconds, 0.0f, kMaxFrameSeconds);
        m_pads.Update(seconds);
        return seconds;
    }

    void EndFrame() override
    {
        if (!m_drawing)
            return;
        if (Engine::IsWindowHidden())
        {
            // Nobody sees the frame: nothing is drawn, and the loop runs a few times a second
            // (web requests still complete). Not SDL_WaitEventTimeout: it leaves SDL's poll
            // marker behind, and the next frame would miss its events.
            SDL_Delay(kHiddenFrameMilliseconds);
            m_cost = {};
            return;
        }
        if (!m_measured)
        {
            m_drawing->DrawFrame();
            SDL_RenderPresent(m_renderer);
            HoldFrameRate();
            return;
        }
        // The flush on its own tells SDL's share of the frame from the driver's swap; it draws
        // nothing that the present would not have drawn anyway.
        const double start = ThreadCpuMicros();
        m_drawing->DrawFrame();
        const double drawn = ThreadCpuMicros();
        SDL_RenderFlush(m_renderer);
        const double flushed = ThreadCpuMicros();
        SDL_RenderPresent(m_renderer);
        const double presented = ThreadCpuMicros();
        m_cost = {static_cast<float>(drawn - start), static_cast<float>(flushed - drawn),
                  static_cast<float>(presented - flushed)};
        HoldFrameRate();
    }

    void MeasureDrawCost(bool on) override
    {
        m_measured = on;
        m_cost = {};
    }

    [[nodiscard]] DrawCost LastDrawCost() const override { return m_cost; }

    [[nodiscard]] bool IsHeadless() const override { return false; }

    bool SaveScreenshot(const std::filesystem::path& file) override
    {
        if (!m_drawing)
            return false;
        // The back buffer is undefined after a present, so the last frame is drawn again.
        m_drawing->DrawFrame();
        int width = 0;
        int height = 0;
        SDL_GetRendererOutputSize(m_renderer, &width, &height);
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (!surface)
        {
            Log::Warning("Screenshot {}: {}", file.string(), SDL_GetError());
            return false;
        }
        bool saved = SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32,
                                          surface->pixels, surface->pitch) == 0;
        if (saved)
        {
            // The clear colour is opaque; keep the file opaque whatever the sprites' alpha did.
            auto* bytes = static_cast<uint8_t*>(surface->pixels);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    bytes[static_cast<size_t>(y) * surface->pitch + x * 4 + 3] = 255;
            saved = IMG_SavePNG(surface, file.string().c_str()) == 0;
        }
        if (!saved)
            Log::Warning("Screenshot {}: {}", file.string(), SDL_GetError());
        SDL_FreeSurface(surface);
        return saved;
    }

    void SetFullscreen(bool on) override
    {
        if (m_window)
            SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }

private:
    /// A window nobody sees (SDL fell back to a driver without a screen when the display
    /// could not be reached) is refused, unless such a driver was asked for by name.
    static bool IsOnScreen()
    {
        const char* driver = SDL_GetCurrentVideoDriver();
        const std::string name = driver ? driver : "";
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if ((name == "offscreen" || name == "dummy" || name == "evdev") && !(asked && *asked))
        {
            Log::Error("SDL video: no display reached (the {} driver draws nowhere); set "
                       "DISPLAY or run with --headless",
                       name);
            return false;
        }
        return true;
    }

    /// The configured size, shrunk with its proportions kept when the screen is smaller.
    static std::pair<int, int> FitToDisplay(int width, int height)
    {
        width = std::max(width, 1);
        height = std::max(height, 1);
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
            return {width, height};
        const float margin = 0.92f; // room for the title bar and the panel
        const float scale = std::min({1.0f, usable.w * margin / width, usable.h * margin / height});
        return {std::max(1, static_cast<int>(width * scale)),
                std::max(1, static_cast<int>(height * scale))};
    }

    void UpdateScreenSize()
    {
        int width = 0;
        int height = 0;
        SDL_GetRendererOutputSize(m_renderer, &width, &height);
        if (width > 0 && height > 0)
            Screen::SetSize(width, height);
    }

    /// A window point (top-left origin, points) as a screen pixel (bottom-left origin).
    [[nodiscard]] Vec2 ToScreen(int x, int y) const
    {
        int windowWidth = 1;
        int windowHeight = 1;
        SDL_GetWindowSize(m_window, &windowWidth, &windowHeight);
        const float sx = static_cast<float>(Screen::Width()) / std::max(windowWidth, 1);
        const float sy = static_cast<float>(Screen::Height()) / std::max(windowHeight, 1);
        return {(x + 0.5f) * sx, static_cast<float>(Screen::Height()) - (y + 0.5f) * sy};
    }

    void PumpEvents()
    {
        SDL_Event event;
        while (SDL_PollEvent(&event))
        {
            switch (event.type)
            {
            case SDL_QUIT:
                Engine::Quit();
                break;
            case SDL_WINDOWEVENT:
                OnWindowEvent(event.window);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT)
                {
                    m_pointerDown = true;
                    Input::InjectPress(ToScreen(event.button.x, event.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (m_pointerDown)
                    Input::InjectMove(ToScreen(event.motion.x, event.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && m_pointerDown)
                {
                    m_pointerDown = false;
                    Input::InjectRelease(ToScreen(event.button.x, event.button.y));
                }
                break;
            case SDL_MOUSEWHEEL:
            {
                int x = 0;
                int y = 0;
                SDL_GetMouseState(&x, &y);
                const float steps = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED
                                        ? -event.wheel.preciseY
                                        : event.wheel.preciseY;
                Input::InjectWheel(ToScreen(x, y), steps);
                break;
            }
            case SDL_TEXTINPUT:
                InputField::TypeText(event.text.text);
                break;
            case SDL_KEYDOWN:
                if (OnEditingKey(event.key))
                    break;
                if (const std::optional<Key> key = GameKey(event.key.keysym);
                    key && (!event.key.repeat || IsRepeating(*key)) &&
                    (!InputField::Focused() || IsKeyWhileTyping(*key)))
                    Input::InjectKey(*key); // F11: the engine calls SetFullscreen
                break;
            default:
                m_pads.HandleEvent(event);
                break;
            }
        }
    }

    /// The game key of a keyboard key, if it has one.
    static std::optional<Key> GameKey(const SDL_Keysym& keysym)
    {
        switch (keysym.sym)
        {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
        case SDLK_BACKSPACE:
            return Key::Back;
        case SDLK_F11:
            return Key::Fullscreen;
        case SDLK_PAGEUP:
            return Key::Left;
        case SDLK_PAGEDOWN:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::West;
        case SDLK_RIGHT:
            return Key::East;
        case SDLK_TAB:
            return (keysym.mod & KMOD_SHIFT) != 0 ? Key::Previous : Key::Next;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            return Key::Activate;
        case SDLK_h:
        case SDLK_y:
            return Key::Hold;
        case SDLK_n:
            return Key::Switch;
        case SDLK_c:
        case SDLK_DELETE:
            return Key::Cancel;
        case SDLK_r:
            return Key::RollBack;
        case SDLK_s:
            return Key::Skip;
        case SDLK_i:
            return Key::Hint;
        default:
            return std::nullopt;
        }
    }

    /// Keys held down step again (the arrows and Tab walk on); the others act once a press.
    static bool IsRepeating(Key key)
    {
        return key == Key::Up || key == Key::Down || key == Key::West || key == Key::East ||
               key == Key::Next || key == Key::Previous;
    }

    /// While a field is edited letters and Space are text; these keys still leave it.
    static bool IsKeyWhileTyping(Key key)
    {
        return key == Key::Back || key == Key::Fullscreen || key == Key::Next ||
               key == Key::Previous;
    }

    /// The window takes typing only while a field is being edited (on phones this brings up
    /// the keyboard).
    static void FollowTextInput()
    {
        const bool wanted = InputField::Focused() != nullptr;
        if (wanted != (SDL_IsTextInputActive() == SDL_TRUE))
        {
            if (wanted)
                SDL_StartTextInput();
            else
                SDL_StopTextInput();
        }
    }

    /// Keys that edit the field being typed in; true when the key was used so.
    static bool OnEditingKey(const SDL_KeyboardEvent& key)
    {
        if (!InputField::Focused())
            return false;
        switch (key.keysym.sym)
        {
        case SDLK_BACKSPACE:
            InputField::TypeBackspace();
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            InputField::TypeEnter();
            return true;
        case SDLK_v:
            if ((key.keysym.mod & KMOD_CTRL) != 0 && SDL_HasClipboardText())
            {
                char* pasted = SDL_GetClipboardText();
                InputField::TypeText(pasted ? pasted : "");
                SDL_free(pasted);
                return true;
            }
            return false;
        default:
            return false;
        }
    }

    void OnWindowEvent(const SDL_WindowEvent& window)
    {
        switch (window.event)
        {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            UpdateScreenSize();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            Engine::SetWindowHidden(true); // said twice, paused once
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            Engine::SetWindowHidden(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (m_focused)
            {
                m_focused = false;
                Engine::SendApplicationFocus(false);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!m_focused)
            {
                m_focused = true;
                Engine::SendApplicationFocus(true);
            }
            break;
        case SDL_WINDOWEVENT_LEAVE:
            // A drag that leaves the window ends there, as a finger leaving the screen.
            if (m_pointerDown && !(SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK))
            {
                m_pointerDown = false;
                int x = 0;
                int y = 0;
                SDL_GetMouseState(&x, &y);
                Input::InjectRelease(ToScreen(x, y));
            }
            break;
        default:
            break;
        }
    }

    /// Waits out the rest of the frame when it ran faster than the target frame rate. Also
    /// with vsync: some drivers (virtual displays) claim it and return at once.
    void HoldFrameRate()
    {
        const int rate = Device::TargetFrameRate();
        const double shortest = rate > 0 ? 1.0 / rate : (m_vsync ? 0.0 : kFastestFrameSeconds);
        if (m_lastCounter == 0 || shortest <= 0.0)
            return;
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - m_lastCounter) /
                             static_cast<double>(SDL_GetPerformanceFrequency());
        if (spent < shortest)
            SDL_Delay(static_cast<Uint32>((shortest - spent) * 1000.0));
    }

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<SdlRenderer> m_drawing;
    bool m_videoStarted = false;
    bool m_ttfStarted = false;
    SdlGamepads m_pads;
    bool m_vsync = false;
    bool m_pointerDown = false;
    bool m_focused = true;
    Uint64 m_lastCounter = 0;
    bool m_measured = false;
    DrawCost m_cost;
};

} // namespace

std::unique_ptr<Backend> CreateSdlBackend()
{
    return std::make_unique<SdlBackend>();
}

std::vector<std::string> SystemPreferredLocales()
{
    std::vector<std::string> locales;
    SDL_Locale* list = SDL_GetPreferredLocales();
    if (!list)
        return locales;
    for (const SDL_Locale* locale = list; locale->language; ++locale)
    {
        std::string name = locale->language;
        if (locale->country)
            name += std::string("_") + locale->country;
        locales.push_back(std::move(name));
    }
    SDL_free(list);
    return locales;
}

} // namespace bv
