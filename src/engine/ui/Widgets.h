#pragma once
// UI widgets: Text, Image and Button, and the event system that routes presses to them
// (Slider, Toggle, ScrollRect and InputField have headers of their own). Each sits on an
// object with a UIRect; a widget is found by its object's name ("btn_ok"), which the
// automation and the tests use.
#include "engine/Component.h"
#include "engine/Math.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bv
{

class Sprite;
class Button;

namespace detail
{
void UiProcessInput();
}

/// A font face by file; the backend opens it at the sizes it is drawn with.
class Font
{
public:
    explicit Font(std::string file) : m_file(std::move(file)) {}
    [[nodiscard]] const std::string& File() const { return m_file; }

private:
    std::string m_file;
};

enum class TextAlign
{
    Left,
    Center,
    Right,
};

/// Base of everything the UI draws; `raycastTarget` makes it block presses on the world.
class Graphic : public Component
{
public:
    Graphic() { AddUiRole(kUiGraphic); }
    Color color = Color::White();
    bool raycastTarget = true;
    void OnEnable() override;
    void OnDisable() override;
    /// Every enabled graphic (for the backend and the event system).
    [[nodiscard]] static const std::vector<Graphic*>& All();
};

class Text : public Behaviour<Text, Graphic>
{
public:
    Text() { raycastTarget = false; }
    std::string text;
    std::shared_ptr<Font> font; // none: the default face
    float fontSize = 48.0f;     // reference units
    TextAlign align = TextAlign::Center;
    bool bold = false;
    /// Wraps at the rect's width when set.
    bool wrap = true;
    /// When positive, the text shrinks as far as this size (reference units) to fit its rect.
    float minFontSize = 0.0f;
    void SetText(const std::string& t) { text = t; }

    /// Where the backend last drew the text: the block of its lines in screen pixels (origin
    /// bottom left) and one line's height in pixels. None until it was drawn, so never
    /// headless; set by the drawing (which sees the text as const).
    struct Layout
    {
        Rect block;
        float lineHeight = 0.0f;
    };
    mutable std::optional<Layout> drawnLayout;
};

class Image : public Behaviour<Image, Graphic>
{
public:
    std::shared_ptr<Sprite> sprite; // none: a plain rectangle of `color`
    /// Rounded corner radius in reference units (plain rectangles only).
    float cornerRadius = 0.0f;
    /// Keeps the sprite's proportions, centred in the rect.
    bool preserveAspect = false;
    /// Share drawn from the left edge, 0 to 1 (progress bars).
    float fillAmount = 1.0f;
};

class Button : public Behaviour<Button>
{
public:
    Button() { AddUiRole(kUiButton); }
    bool interactable = true;
    Color normalColor = Color::White();
    Color pressedColor = Color::Rgb(200, 200, 200);
    Color disabledColor = Color::Rgb(150, 150, 150, 200);
    /// Called when a press that began on the button ends on it (and did not turn into a drag
    /// of a scroll view or slider above it).
    std::vector<std::function<void()>> onClick;

    void AddListener(std::function<void()> f) { onClick.push_back(std::move(f)); }
    void RemoveAllListeners() { onClick.clear(); }
    /// What a click does, also for tests and the automation.
    virtual void Click();
    [[nodiscard]] bool IsPressed() const { return m_pressed; }

    void OnEnable() override;
    void OnDisable() override;
    [[nodiscard]] static const std::vector<Button*>& All();

private:
    friend class EventSystem;
    bool m_pressed = false;
};

/// Widgets that follow a press (a slider, a scroll view). The event system hands the nearest
/// one above the topmost graphic under a press: OnPointerDown at once, OnDrag for each move
/// once the press travelled past the drag threshold (a button under it then lets the press
/// go), OnPointerUp at the release. Points are screen pixels.
class PointerHandler
{
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(Vec2 /*screen*/) {}
    virtual void OnDrag(Vec2 /*screen*/, Vec2 /*delta*/) {}
    virtual void OnPointerUp(Vec2 /*screen*/) {}
};

/// Routes presses to buttons. Switched off, no widget reacts (tutorials and loading use it).
class EventSystem
{
public:
    static void SetEnabled(bool enabled);
    [[nodiscard]] static bool IsEnabled();
    /// True when the pointer is over a UI graphic that takes presses (so world input can
    /// ignore it).
    [[nodiscard]] static bool IsPointerOverUI();
    /// The topmost graphic that takes presses at a screen point, or nullptr.
    [[nodiscard]] static Graphic* Raycast(Vec2 screen);
    /// The active, interactable button with this object name, or nullptr.
    [[nodiscard]] static Button* FindButton(const std::string& name);

private:
    friend void detail::UiProcessInput();
    static void ProcessInput();
    static void ReleasePressed();
    static void BeginPress(Vec2 screen);
    static void FollowPress(Vec2 screen);
    static void EndPress(Vec2 screen);
    /// The button a press at this point goes to, or nullptr.
    static Button* ButtonAt(Vec2 screen);
};

} // namespace bv
