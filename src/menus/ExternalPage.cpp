#include "menus/ExternalPage.h"

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "hud/PopUpText.h"
#include "services/SupportEmail.h"
#include "services/Texts.h"

namespace bv
{

void ShowShortMessage(const std::string& key, Transform* near)
{
    PopUpText* popUp = PopUpText::instance.Get();
    if (!popUp)
    {
        Log::Info("Message without a place to show it: {}", key);
        return;
    }
    if (near)
        popUp->Show(Translate(key), *near);
    else
        popUp->Show(Translate(key), Vec2{});
}

bool OpenExternalPage(const std::string& url, Transform* near)
{
    if (!url.empty() && Device::OpenUrl(url))
        return true;
    Log::Info("Page not opened: {}", url.empty() ? "no address is set" : url);
    ShowShortMessage("message_cannotOpenPage", near);
    return false;
}

bool SendSupportMail(Transform* near)
{
    if (SupportEmail::Send())
        return true;
    ShowShortMessage("message_cannotOpenMail", near);
    return false;
}

} // namespace bv
