#pragma once
// Texts of the UI: setting them from strings or any printable value, and the regular font
// of the current language.
#include <fmt/format.h>

#include <functional>
#include <memory>
#include <string>

namespace bv
{

class Font;
class Text;

struct TextExtensions
{
    static void SetText(Text& text, const std::string& value);
    static void SetText(Text& text, const char* value) { SetText(text, std::string(value)); }
    /// The value's string form.
    template <class T> static void SetText(Text& text, const T& value)
    {
        SetText(text, fmt::format("{}", value));
    }

    /// The regular font: "Fonts/" + the localized value of "font_regular", loaded on first
    /// use and again when the cached one was released.
    [[nodiscard]] static std::shared_ptr<Font> GetFont();
    /// Drops the cached font, so that the next GetFont reads the run's text lookup again (the
    /// language changed).
    static void ForgetFont();

    static constexpr const char* kFontKey = "font_regular";

private:
    static inline std::weak_ptr<Font> m_currFont;
};

} // namespace bv
