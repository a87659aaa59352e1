/*
 * Passes strings on to the widget and shares one regular font through a weak cache.
 */
#include "foundation/TextExtensions.h"

#include "foundation/RunState.h"

#include "engine/Resources.h"
#include "engine/ui/Widgets.h"

#include <utility>

namespace bv
{

namespace
{
// Without a text lookup the regular font is the bundled face.
constexpr const char* kDefaultFont = "DejaVuSans";
} // namespace

void TextExtensions::SetText(Text& text, const std::string& value)
{
    text.SetText(value);
}

std::shared_ptr<Font> TextExtensions::GetFont()
{
    // The cache does not own the font: once nobody else holds it, lock yields null and the font is
    // loaded again.
    if (auto cached = m_currFont.lock())
        return cached;
    const auto& translate = RunState::Current().texts.translate;
    auto font = Resources::LoadFont("Fonts/" + (translate ? translate(kFontKey) : kDefaultFont));
    m_currFont = font;
    return font;
}

void TextExtensions::ForgetFont()
{
    m_currFont.reset();
}

} // namespace bv
