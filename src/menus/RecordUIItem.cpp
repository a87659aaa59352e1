#include "menus/RecordUIItem.h"

#include "engine/ui/Widgets.h"

#include <string>

namespace bv
{

namespace
{

/// Length of the UTF-8 sequence a lead byte starts; 0 for a byte that cannot lead one.
size_t SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 0;
}

void SetText(const Ref<Text>& label, const std::string& text, Color color)
{
    if (Text* t = label.Get())
    {
        t->SetText(text);
        t->color = color;
    }
}

} // namespace

std::string RecordUIItem::ShownName(const std::string& name)
{
    // Names come from other players through the server: a line break or a tab would break
    // the row, a broken byte sequence the font.
    std::string shown;
    size_t characters = 0;
    for (size_t i = 0; i < name.size();)
    {
        const auto lead = static_cast<unsigned char>(name[i]);
        const size_t length = SequenceLength(lead);
        if (length == 0 || i + length > name.size())
        {
            ++i;
            continue;
        }
        bool whole = true;
        for (size_t k = 1; k < length; ++k)
            whole = whole && (static_cast<unsigned char>(name[i + k]) & 0xC0) == 0x80;
        const bool control = length == 1 && (lead < 0x20 || lead == 0x7F);
        if (!whole || control)
        {
            i += whole ? length : 1;
            continue;
        }
        if (characters == kMaxShownNameLength)
            return shown + "...";
        shown.append(name, i, length);
        ++characters;
        i += length;
    }
    return shown;
}

void RecordUIItem::InitData(const RecordItem& item)
{
    const Color color = item.IsHighlighted() ? kOwnRowColor : Color::White();
    // The server gives a gap row no place (0); a "0" there would read as a place.
    const bool placeless = item.IsGap() && item.p <= 0;
    SetText(m_userPosition, placeless ? std::string(RecordItem::kGapName) : std::to_string(item.p),
            color);
    SetText(m_userName, item.IsGap() ? std::string(RecordItem::kGapName) : ShownName(item.n),
            color);
    SetText(m_userScore, item.IsGap() ? std::string(RecordItem::kGapName) : std::to_string(item.s),
            color);
    if (Text* level = m_userLvl.Get())
        level->SetText(item.IsGap() ? std::string(RecordItem::kGapName) : std::to_string(item.l));
    if (Image* icon = m_prizePlaceIcon.Get())
    {
        switch (item.p)
        {
        case 1:
            icon->sprite = m_prizeSprites.firstRecordSprite;
            break;
        case 2:
            icon->sprite = m_prizeSprites.secondRecordSprite;
            break;
        case 3:
            icon->sprite = m_prizeSprites.thirdRecordprite;
            break;
        default:
            icon->sprite = m_prizeSprites.normalRecordSprite;
            break;
        }
    }
}

} // namespace bv
