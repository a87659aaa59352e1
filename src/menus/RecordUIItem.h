#pragma once
// One row of the records dialog's leader list: place, name, score and level, a medal for the
// first three places, and the player's own row in yellow.
#include "engine/Math.h"
#include "engine/Ref.h"
#include "menus/SliderElemet.h"
#include "online/RecordItem.h"

#include <memory>

namespace bv
{

class Image;
class Sprite;
class Text;

class RecordUIItem : public Behaviour<RecordUIItem, SliderElemet>
{
public:
    struct PrizeSprites
    {
        std::shared_ptr<Sprite> firstRecordSprite;
        std::shared_ptr<Sprite> secondRecordSprite;
        std::shared_ptr<Sprite> thirdRecordprite;
        std::shared_ptr<Sprite> normalRecordSprite;
    };

    Ref<Text> m_userPosition;
    Ref<Text> m_userName;
    Ref<Text> m_userScore;
    Ref<Text> m_userLvl;
    Ref<Image> m_prizePlaceIcon;
    PrizeSprites m_prizeSprites;

    /// The colour of the player's own row (RGB 255, 235, 4).
    static constexpr Color kOwnRowColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    /// Longest name shown, in characters; a longer one ends in "...".
    static constexpr size_t kMaxShownNameLength = 16;

    void InitData(const RecordItem& item);

    /// A name as a row shows it: control characters dropped, at most kMaxShownNameLength
    /// characters (UTF-8 kept whole).
    [[nodiscard]] static std::string ShownName(const std::string& name);
};

} // namespace bv
