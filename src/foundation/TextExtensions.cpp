#include "foundation/TextExtensions.h"

#include "engine/Resources.h"
#include "engine/ui/Widgets.h"

#include <utility>

namespace bv
{

namespace
{
// Until the localization installs its lookup, the regular font is the bundled face.
std::function<std::string(const std::string&)>& Localizer()
{
    static std::function<std::string(const std::string&)> s_localize = [](const std::string&)
    { return std::string("DejaVuSans"); };
    return s_localize;
}
} // namespace

void TextExtensions::SetText(Text& text, const std::string& value)
{
    text.SetText(value);
}

std::shared_ptr<Font> TextExtensions::GetFont()
{
    if (auto cached = m_currFont.lock())
        return cached;
    auto font = Resources::LoadFont("Fonts/" + Localizer()(kFontKey));
    m_currFont = font;
    return font;
}

void TextExtensions::SetLocalizer(std::function<std::string(const std::string& key)> localize)
{
    Localizer() = std::move(localize);
    m_currFont.reset();
}

} // namespace bv
