/*
 * Tells the player which balance is short and offers the way to the shop. OpenDlg picks the
 * picture and text by section name and gives the button an action carrying that section and the
 * source of the request. The press uses those copies, not the dialog's fields.
 */
#include "shop/DlgGoToShop.h"

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "menus/TabsController.h"
#include "services/Localization.h"

#include <functional>

namespace bv
{

namespace
{

/// The button's one action; a named type so that the next opening replaces it and leaves the
/// button's click sound alone.
struct GoToShopAction
{
    std::string section;
    std::string source;

    void operator()() const
    {
        if (TabsController* tabs = TabsController::instance.Get())
            tabs->OpenShopTab(section);
        EventManager::GoToShopEvenet.SafeInvoke(source);
        DlgAbstract::CloseAllScreens();
    }
};

} // namespace

void DlgGoToShop::OpenDlg(const std::string& shopSection, const std::string& source)
{
    m_section = shopSection;
    DlgAbstract::OpenDlg();
    // These defaults stand for a section other than Gems or Gold: no picture and the general
    // message.
    std::shared_ptr<Sprite> picture;
    std::string key = "dlg_goToShop_default";
    if (shopSection == "Gems")
    {
        picture = m_gemsSprite;
        key = "dlg_goToShop_gems";
    }
    else if (shopSection == "Gold")
    {
        picture = m_goldSprite;
        key = "dlg_goToShop_gold";
    }
    if (Image* image = m_resourceImage.Get())
    {
        image->sprite = picture;
        // An empty image object is hidden, which also covers a gems or gold sprite that was never
        // set.
        image->gameObject().SetActive(picture != nullptr);
    }
    if (Text* description = m_description.Get())
        description->SetText(Localization::Get(key));
    if (Button* button = m_goToShopBtn.Get())
    {
        // An action left from an earlier opening would run as well, opening its old section and
        // reporting its old source.
        std::erase_if(button->onClick, [](const std::function<void()>& listener)
                      { return listener.target<GoToShopAction>() != nullptr; });
        button->AddListener(GoToShopAction{shopSection, source});
    }
}

} // namespace bv
