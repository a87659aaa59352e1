/*
 * Covers the hold zone when it is open and the refusals given while the aids are closed. With the
 * zone open, taps on the current figure move names between the next, current and hold slots, which
 * are compared after each tap. With no features opened, each aid is tried through its overlay or
 * footer button, and the popup must give either the required level or the shop. The player's level
 * and the shipped balance data decide which of the two is expected.
 */
#include "AidsSceneFixture.h"

#include "core/GameController.h"
#include "core/GameHeader.h"
#include "core/HoldZone.h"
#include "core/NextFigureZone.h"
#include "core/UseRollbackBtn.h"
#include "engine/GameObject.h"
#include "progression/Balance.h"
#include "progression/Feature.h"
#include "progression/User.h"

namespace bv::test
{
namespace
{

class HoldSwitchTest : public AidsSceneTest
{
protected:
    std::vector<FeatureLevel> OpenedFeatures() const override
    {
        return {{"NextFigure", 1}, {"HoldZone", 1}};
    }
};

TEST_F(HoldSwitchTest, FirstTapParksTheFigureAndTheSecondSwapsIt)
{
    // Open zones hide their overlays (and inactive objects are not found by name).
    EXPECT_FALSE(GameHeader::instance->m_holdZone->m_blockLayer->ActiveSelf());
    EXPECT_FALSE(GameHeader::instance->m_nextFigureZone->m_blockLayer->ActiveSelf());
    DealLine("Figure_O_0", "Figure_T_0");

    Tap(*GameController::CurrentFigure);
    WaitAtRest(GameController::CurrentFigure);
    // The tap passes figures along: T goes from current to hold, O from next to current, and next
    // is filled afresh.
    const std::vector<std::string> parked = SlotNames();
    EXPECT_EQ(parked[2], "Figure_T_0");
    EXPECT_EQ(parked[1], "Figure_O_0");
    EXPECT_FALSE(parked[0].empty()); // a new next figure was dealt

    Tap(*GameController::CurrentFigure);
    WaitAtRest(GameController::CurrentFigure);
    const std::vector<std::string> swapped = SlotNames();
    // With hold occupied, the tap exchanges current and hold. The next slot keeps its figure, so
    // nothing is dealt.
    EXPECT_EQ(swapped[0], parked[0]);
    EXPECT_EQ(swapped[1], "Figure_T_0");
    EXPECT_EQ(swapped[2], "Figure_O_0");
}

// ---- closed features ----------------------------------------------------------------

/// Every aid of a new player is closed; each refusal names what opens it.
class ClosedAidsTest : public AidsSceneTest
{
};

// A case sets either the overlay or the button and leaves the other null; the null test on the
// overlay picks how the aid is tried.
struct RefusalCase
{
    const char* feature;
    const char* overlay; // tapped on the board; or
    const char* button;  // pressed in the footer
};

TEST_F(ClosedAidsTest, EachClosedAidTellsTheLevelOrTheShop)
{
    const RefusalCase cases[] = {
        {"HoldZone", "HoldZoneOverlay", nullptr},
        {"NextFigure", "NextFigureZoneOverlay", nullptr},
        {"RollBack", nullptr, "btn_rollBack"},
        {"SkipFigure", nullptr, "btn_skipFigure"},
    };
    // Read once before the loop: trying a closed aid is not expected to change the player's level.
    const int playerLevel = User::Instance().CurrentLevel().levelValue;
    bool sawLevel = false;
    bool sawShop = false;
    for (const RefusalCase& c : cases)
    {
        SCOPED_TRACE(c.feature);
        const Feature* feature = Balance::Instance().FindFeature(1, c.feature);
        ASSERT_NE(feature, nullptr);
        const int required = feature->GetTierValues().levelRequired;
        // A message still up from the case before could pass for this one, so the popup must be
        // empty before the aid is tried.
        StepSeconds(3.0); // the previous message has gone
        ASSERT_EQ(ShownMessageKey(), "");

        if (c.overlay)
        {
            // Finding the overlay already shows that the zone is closed, since an inactive object
            // is not found by name.
            const GameObject* overlay = GameObject::Find(c.overlay).Get();
            ASSERT_TRUE(overlay && overlay->ActiveSelf());
            TapWorld(overlay->transform().Position().XY());
        }
        else
        {
            ClickUi(c.button);
        }

        const AidMessage* popUp = AidMessage::instance.Get();
        ASSERT_TRUE(popUp && popUp->Shown());
        // Too low a level is reported first, with the level needed. A player who has reached it is
        // sent to the shop, and that message carries no number.
        if (playerLevel < required)
        {
            sawLevel = true;
            EXPECT_EQ(*popUp->Shown(), (AidMessageText{"feature_notAvailable_text", required}));
        }
        else
        {
            sawShop = true;
            EXPECT_EQ(*popUp->Shown(), (AidMessageText{"feature_needBuyInShop", std::nullopt}));
        }
        EXPECT_TRUE(popUp->m_panel->ActiveSelf());
    }
    // At least one aid must be refused for the player's level with the shipped tiers.
    EXPECT_TRUE(sawLevel);
    (void)sawShop;
}

TEST_F(ClosedAidsTest, AClosedHoldZoneNeverSwitches)
{
    DealLine("Figure_O_0", "Figure_T_0");
    Tap(*GameController::CurrentFigure);
    // T stays current and hold stays empty: the tap is refused without touching any slot.
    EXPECT_EQ(SlotNames(), (std::vector<std::string>{"Figure_O_0", "Figure_T_0", ""}));
}

TEST_F(ClosedAidsTest, ThePopUpSaysTheLevelInWords)
{
    EXPECT_EQ(AidMessage::DisplayText({"feature_notAvailable_text", 6}), "Opens at level 6");
    // A key without wording of its own is shown as it is.
    EXPECT_EQ(AidMessage::DisplayText({"some_other_key", std::nullopt}), "some_other_key");
}

} // namespace
} // namespace bv::test
