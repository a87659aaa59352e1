/*
 * Holds the text of one-line fields and routes typing to the one being edited. A single reference
 * shared by all fields names that one; the static typing functions look it up and change its text
 * through SetText, which cuts to the limit, refreshes the label and then tells the listeners. Text
 * is UTF-8, so the limit and backspace work on whole code points, not bytes.
 */
#include "engine/ui/InputField.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

#include <cmath>

namespace bv
{

namespace
{

constexpr double kCaretBlinkSeconds = 0.53;

Ref<InputField> s_focused;

bool IsContinuationByte(char c)
{
    // The top two bits of a continuation byte are 10. An é is C3 A9: C3 counts as a character, A9
    // does not.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

size_t CodePoints(std::string_view text)
{
    size_t count = 0;
    for (char c : text)
        if (!IsContinuationByte(c))
            ++count;
    return count;
}

/// The longest start of `text` with at most `limit` code points.
std::string CutToLimit(std::string text, int limit)
{
    if (limit <= 0)
        return text;
    size_t count = 0;
    // The cut falls on the first byte of the first code point too many, never inside one: "aéb"
    // with limit 2 stops at byte 3 and keeps "aé".
    for (size_t i = 0; i < text.size(); ++i)
        if (!IsContinuationByte(text[i]) && ++count > static_cast<size_t>(limit))
            return text.substr(0, i);
    return text;
}

/// Typed text keeps to one line and drops control characters.
std::string Printable(std::string_view text)
{
    std::string out;
    // Without the unsigned cast, bytes from 0x80 up could be negative and be dropped with the
    // control characters.
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)
            out += c;
    return out;
}

} // namespace

void InputField::SetText(const std::string& text)
{
    const std::string before = m_text;
    SetTextWithoutNotify(text);
    // Compared after the cut, so typing that is cut away again notifies nobody.
    if (m_text == before)
        return;
    // Iterates over a copy, so a listener may add or remove listeners.
    const auto listeners = onValueChanged;
    for (const auto& listener : listeners)
        if (listener)
            listener(m_text);
}

void InputField::SetTextWithoutNotify(const std::string& text)
{
    m_text = CutToLimit(text, characterLimit);
    Show();
}

bool InputField::IsFocused() const
{
    return s_focused.Is(this);
}

void InputField::ActivateInputField()
{
    if (!interactable || !IsActiveAndEnabled() || IsFocused())
        return;
    // The other field must end first: once s_focused names this one, DeactivateInputField would
    // return early there and its onEndEdit would be skipped.
    if (InputField* other = Focused())
        other->DeactivateInputField();
    s_focused = RefAs<InputField>();
    Show();
}

void InputField::DeactivateInputField()
{
    if (!IsFocused())
        return;
    // Cleared before Show and the listeners, so the caret goes and a listener may already activate
    // another field.
    s_focused.Reset();
    Show();
    const auto listeners = onEndEdit;
    for (const auto& listener : listeners)
        if (listener)
            listener(m_text);
}

InputField* InputField::Focused()
{
    InputField* field = s_focused.Get();
    return field && field->IsActiveAndEnabled() ? field : nullptr;
}

void InputField::TypeText(std::string_view utf8)
{
    InputField* field = Focused();
    if (!field)
        return;
    const std::string typed = Printable(utf8);
    if (typed.empty())
        return;
    // A full field is left alone, even one whose limit was lowered below its present length.
    if (field->characterLimit > 0 &&
        CodePoints(field->m_text) >= static_cast<size_t>(field->characterLimit))
        return;
    field->SetText(field->m_text + typed);
}

void InputField::TypeBackspace()
{
    InputField* field = Focused();
    if (!field || field->m_text.empty())
        return;
    std::string text = field->m_text;
    // Strips trailing continuation bytes, then the lead byte: "aé" loses A9, then C3, and leaves
    // "a".
    while (!text.empty() && IsContinuationByte(text.back()))
        text.pop_back();
    if (!text.empty())
        text.pop_back();
    field->SetText(text);
}

void InputField::TypeEnter()
{
    if (InputField* field = Focused())
        field->DeactivateInputField();
}

void InputField::OnEnable()
{
    Show();
}

void InputField::OnDisable()
{
    // Works on a field that is no longer active, since DeactivateInputField tests IsFocused and
    // not Focused.
    DeactivateInputField();
}

// The caret blinks while editing.
void InputField::LateUpdate()
{
    if (IsFocused())
        Show();
}

void InputField::OnCloned(const CloneMap& map)
{
    textComponent = map.Remap(textComponent);
    placeholder = map.Remap(placeholder);
}

void InputField::OnPointerDown(Vec2 /*screen*/)
{
    ActivateInputField();
}

void InputField::Show()
{
    const bool editing = IsFocused();
    if (Text* label = textComponent.Get())
    {
        // On for the first half of each 1.06 s: at 10.0 s the remainder is 0.46, so it shows; at
        // 10.2 s it is 0.66, so it does not. The caret goes only into the label, never into
        // m_text.
        const bool caretOn =
            editing && std::fmod(Time::RealTime(), 2.0 * kCaretBlinkSeconds) < kCaretBlinkSeconds;
        label->SetText(m_text + (caretOn ? "|" : ""));
    }
    if (Text* hint = placeholder.Get())
        hint->SetEnabled(m_text.empty() && !editing);
}

} // namespace bv
