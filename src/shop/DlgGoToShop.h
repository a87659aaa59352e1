#pragma once
// Said when a purchase finds the balance short: what is missing, with a button that switches
// the menu to the shop tab and closes every dialog.
#include "engine/Ref.h"
#include "hud/DlgAbstract.h"

#include <memory>
#include <string>

namespace bv
{

class Button;
class Image;
class Sprite;
class Text;

class DlgGoToShop : public Behaviour<DlgGoToShop, DlgAbstract>
{
public:
    Ref<Image> m_resourceImage;
    Ref<Text> m_description;
    Ref<Button> m_goToShopBtn;
    std::shared_ptr<Sprite> m_goldSprite;
    std::shared_ptr<Sprite> m_gemsSprite;

    void OpenDlg(const std::string& shopSection, const std::string& source);
    [[nodiscard]] const std::string& Section() const { return m_section; }

private:
    std::string m_section;
};

} // namespace bv
