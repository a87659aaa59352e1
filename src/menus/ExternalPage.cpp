/*
 * Hands pages and support mail to the desktop and reports failures on screen. Both senders go
 * through ShowShortMessage, which takes a localization key, not finished text, and only logs it
 * when the scene has no PopUpText.
 */
#include "menus/ExternalPage.h"

#include "engine/Camera.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "hud/PopUpText.h"
#include "services/Localization.h"
#include "services/SupportEmail.h"

namespace bv
{

void ShowShortMessage(const std::string& key)
{
    PopUpText* popUp = PopUpText::instance.Get();
    if (!popUp)
    {
        Log::Info("Message without a place to show it: {}", key);
        return;
    }
    // The camera looks at the screen's middle.
    const Camera* camera = Camera::Main();
    // Without a main camera the message is placed at the origin.
    popUp->Show(Localization::Get(key), camera ? camera->transform().Position().XY() : Vec2{});
}

bool OpenExternalPage(const std::string& url)
{
    if (!url.empty() && Device::OpenUrl(url))
        return true;
    Log::Info("Page not opened: {}", url.empty() ? "no address is set" : url);
    ShowShortMessage("message_cannotOpenPage");
    return false;
}

bool SendSupportMail()
{
    if (SupportEmail::Send())
        return true;
    ShowShortMessage("message_cannotOpenMail");
    return false;
}

} // namespace bv
