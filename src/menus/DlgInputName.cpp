/*
 * Takes the player's name and cleans it before it is stored. CleanName decodes the typed bytes one
 * code point at a time with DecodeAt, and both the OK button's state and the final press rely on
 * its result, so what enables the button is what gets saved. A game given to OpenDlg is held until
 * CloseDlg; an accepted name sends it on through the record event.
 */
#include "menus/DlgInputName.h"

#include "engine/Transform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "menus/ExternalPage.h"
#include "progression/User.h"
#include "services/Localization.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace bv
{

namespace
{

/// The code point starting at `i` and its length in bytes; none for a broken sequence
/// (overlong forms, surrogates and values past U+10FFFF included).
struct Decoded
{
    char32_t codePoint = 0;
    size_t length = 0;
};

// Needs `i` below the text's size. The lead byte gives the length and the first bits, and each
// following byte adds six more: C3 A9 starts with 3, then (3 << 6) | 0x29 makes E9, two bytes
// long.
std::optional<Decoded> DecodeAt(std::string_view text, size_t i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    char32_t value = 0;
    if (lead < 0x80)
        return Decoded{lead, 1};
    if ((lead & 0xE0) == 0xC0)
    {
        length = 2;
        value = lead & 0x1F;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        length = 3;
        value = lead & 0x0F;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        length = 4;
        value = lead & 0x07;
    }
    else
        return std::nullopt;
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + length > text.size())
        return std::nullopt;
    for (size_t k = 1; k < length; ++k)
    {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        value = (value << 6) | (next & 0x3F);
    }
    // Indexed by length: the smallest value that needs that many bytes. C0 AF decodes to 2F, below
    // the 0x80 of two-byte forms, so it is refused.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    return Decoded{value, length};
}

/// The leader list refuses names holding these.
bool IsControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Just these three count as spaces for trimming; tabs and line breaks are already dropped as
// control characters.
bool IsSpace(char32_t c)
{
    return c == U' ' || c == 0xA0 || c == 0x3000;
}

} // namespace

std::string DlgInputName::CleanName(std::string_view typed)
{
    std::string kept;
    std::vector<size_t> starts; // byte offset of each kept code point
    for (size_t i = 0; i < typed.size();)
    {
        const std::optional<Decoded> decoded = DecodeAt(typed, i);
        if (!decoded)
        {
            // Skips one byte only, so a valid character right behind a broken lead byte is still
            // found.
            ++i;
            continue;
        }
        // While nothing has been kept yet, a space is a leading one and is dropped; later spaces
        // stay, including those inside the name.
        if (!IsControl(decoded->codePoint) && !(starts.empty() && IsSpace(decoded->codePoint)))
        {
            starts.push_back(kept.size());
            kept.append(typed.substr(i, decoded->length));
        }
        i += decoded->length;
    }
    if (starts.size() > static_cast<size_t>(kMaxNameLength))
    {
        // With more than 20 code points, starts[20] is the offset of the 21st, so cutting there
        // never splits a character.
        kept.resize(starts[kMaxNameLength]);
        starts.resize(kMaxNameLength);
    }
    // Spaces at the end: cut back code point by code point.
    while (!starts.empty())
    {
        // Trimming follows the length cut, because the cut can leave a space as the last
        // character.
        const std::optional<Decoded> last = DecodeAt(kept, starts.back());
        if (!last || !IsSpace(last->codePoint))
            break;
        kept.resize(starts.back());
        starts.pop_back();
    }
    return kept;
}

void DlgInputName::Awake()
{
    DlgAbstract::Awake();
    if (InputField* field = m_inputField.Get())
    {
        field->characterLimit = kMaxNameLength;
        // The callback holds a Ref and looks the dialog up at each change, rather than keeping a
        // bare pointer to it.
        Ref<DlgInputName> self = RefAs<DlgInputName>();
        field->onValueChanged.push_back(
            [self](const std::string& text)
            {
                if (DlgInputName* dialog = self.Get())
                    dialog->RefreshOkButton(text);
            });
    }
}

void DlgInputName::OpenDlg()
{
    if (Text* text = m_title.Get())
        text->SetText(Localization::Get("dlg_inputName_title"));
    if (Text* text = m_notice.Get())
        text->SetText(Localization::Get("dlg_inputName_notice"));
    if (Text* text = m_placeholder.Get())
        text->SetText(Localization::Get("dlg_inputName_placeholder"));
    const std::string name = User::UserName();
    if (InputField* field = m_inputField.Get())
        field->SetTextWithoutNotify(name);
    // Called by hand because the text was set without notifying the listener that normally does
    // it.
    RefreshOkButton(name);
    DlgAbstract::OpenDlg();
}

void DlgInputName::OpenDlg(const Game& game)
{
    m_game = game;
    OpenDlg();
}

void DlgInputName::CloseDlg()
{
    // Closing a dialog that is not open shows no message.
    if (IsOpened() && User::UserName().empty())
        ShowShortMessage("message_needForRecords");
    m_game.reset();
    if (InputField* field = m_inputField.Get())
        field->DeactivateInputField();
    DlgAbstract::CloseDlg();
}

void DlgInputName::OnOkBtnDown()
{
    if (!IsOpened() || !m_inputField)
        return;
    const std::string name = CleanName(m_inputField->GetText());
    if (name.empty() || name == User::UserName())
        return;
    // Stored before CloseDlg, which checks the stored name and would otherwise warn that one is
    // missing.
    User::SetUserName(name);
    // A local copy, so the event's handlers keep a valid game even if m_game is reset while they
    // run.
    const std::optional<Game> game = m_game;
    if (game)
        EventManager::OpenDlgRecordBtnDown.SafeInvoke(*game);
    CloseDlg();
}

bool DlgInputName::IsOkEnabled() const
{
    const Button* button = m_okBtn.Get();
    return button && button->interactable;
}

// Judges the cleaned text, so a field of spaces alone leaves OK disabled. A name equal to the
// stored one is turned away at the press instead.
void DlgInputName::RefreshOkButton(const std::string& typed)
{
    const bool enabled = !CleanName(typed).empty();
    if (Button* button = m_okBtn.Get())
        button->interactable = enabled;
    // A sprite that is not set leaves the button's present image in place.
    if (Image* image = m_okBtnImage.Get())
        if (const auto& sprite = enabled ? m_enableBtnSprite : m_disableBtnSprite)
            image->sprite = sprite;
}

} // namespace bv
