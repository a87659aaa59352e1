/*
 * Shows what a task pack holds and what it costs, then sends a confirmed purchase to
 * TabShop::BuyTaskPack. OpenDlg stores the pack, fills the widgets and connects the buy button to
 * OnBuyBtnDown, which takes the pack out again so that it is bought once per opening.
 */
#include "shop/DlgBuyTaskPack.h"

#include "engine/ui/Slider.h"
#include "engine/ui/Widgets.h"
#include "progression/User.h"
#include "services/Localization.h"
#include "shop/ShopColors.h"
#include "shop/TabShop.h"

#include <fmt/format.h>

#include <functional>

namespace bv
{

namespace
{

/// The button's one action; a named type so that the next opening replaces it and leaves the
/// button's click sound alone.
struct BuyTaskPackAction
{
    // The action holds a Ref and checks it at the press, so a dialog that no longer resolves is
    // skipped.
    Ref<DlgBuyTaskPack> dialog;

    void operator()() const
    {
        if (DlgBuyTaskPack* shown = dialog.Get())
            shown->OnBuyBtnDown();
    }
};

} // namespace

void DlgBuyTaskPack::OpenDlg(const TaskPack& pack, bool isAssistant)
{
    m_isAssistant = isAssistant;
    m_pack = pack;
    DlgAbstract::OpenDlg();
    if (Text* name = m_name.Get())
        name->SetText(pack.GetNameTranslate());
    if (Text* count = m_tasksCount.Get())
        count->SetText(fmt::format("X{}", pack.tasksCount));
    if (Slider* slider = m_hardLvlSlider.Get())
        slider->SetValue(static_cast<float>(pack.hardLvl));
    if (Text* price = m_price.Get())
    {
        price->SetText(fmt::format("{}", pack.price));
        // The whole price counts here: at 2.5 gems, a balance of 2 gives the red label and 3 the
        // white one.
        price->color = PriceColor(pack.price, User::Gems());
    }
    if (Text* caption = m_difficultyCaption.Get())
        caption->SetText(Localization::Get("dlg_buyTaskPack_averageDiffuculty"));
    if (Text* caption = m_awardCaption.Get())
        caption->SetText(Localization::Get("dlg_buyTaskPack_potentialAward"));
    if (Text* gold = m_potentialGold.Get())
        gold->SetText(fmt::format("{}-{}", pack.minGold, pack.maxGold));
    if (Text* xp = m_potentialXP.Get())
        xp->SetText(fmt::format("{}-{}", pack.minXP, pack.maxXP));
    if (Button* button = m_buyBtn.Get())
    {
        // target returns non-null only for a listener that holds exactly this type, so the others
        // survive. Without the removal, every opening would add one more action to the button.
        std::erase_if(button->onClick, [](const std::function<void()>& listener)
                      { return listener.target<BuyTaskPackAction>() != nullptr; });
        button->AddListener(BuyTaskPackAction{RefAs<DlgBuyTaskPack>()});
    }
}

void DlgBuyTaskPack::OnBuyBtnDown()
{
    // Taken at the first press: a second press before the dialog is gone buys nothing.
    if (!IsOpened() || !m_pack)
        return;
    // The copy keeps the pack alive for the purchase after the stored one is cleared.
    const TaskPack pack = *m_pack;
    m_pack.reset();
    TabShop::BuyTaskPack(pack, m_isAssistant);
    CloseDlg();
}

} // namespace bv
