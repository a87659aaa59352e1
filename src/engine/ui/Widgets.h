#pragma once
// UI widgets: Text, Image and Button. Each sits on an object with a UIRect; a widget is
// found by its object's name ("btn_ok"), which the automation and the tests use.
#include "engine/Component.h"
#include "engine/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bv
{

class Sprite;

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
    float fontSize = 48.0f; // reference units
    TextAlign align = TextAlign::Center;
    bool bold = false;
    /// Wraps at the rect's width when set.
    bool wrap = true;
    void SetText(const std::string& t) { text = t; }
};

class Image : public Behaviour<Image, Graphic>
{
public:
    std::shared_ptr<Sprite> sprite; // none: a plain rectangle of `color`
    /// Rounded corner radius in reference units (plain rectangles only).
    float cornerRadius = 0.0f;
};

class Button : public Behaviour<Button>
{
public:
    bool interactable = true;
    Color normalColor = Color::White();
    Color pressedColor = Color::Rgb(200, 200, 200);
    Color disabledColor = Color::Rgb(150, 150, 150, 200);
    /// Called when a press that began on the button ends on it.
    std::vector<std::function<void()>> onClick;

    void AddListener(std::function<void()> f) { onClick.push_back(std::move(f)); }
    void RemoveAllListeners() { onClick.clear(); }
    /// What a click does, also for tests and the automation.
    void Click();
    [[nodiscard]] bool IsPressed() const { return m_pressed; }

    void OnEnable() override;
    void OnDisable() override;
    [[nodiscard]] static const std::vector<Button*>& All();

private:
    friend class EventSystem;
    bool m_pressed = false;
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
    /// The active, interactable button with this object name, or nullptr.
    [[nodiscard]] static Button* FindButton(const std::string& name);
};

} // namespace bv
