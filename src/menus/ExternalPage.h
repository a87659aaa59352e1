#pragma once
// Pages and mail the dialogs hand to the desktop. When the desktop cannot open one, the
// player is told so on the scene's short message (PopUpText) instead of nothing happening.
#include <string>

namespace bv
{

class Transform;

/// Opens `url` (a page of the settings); false, with a message at `near`, when it cannot.
bool OpenExternalPage(const std::string& url, Transform* near);
/// Sends the support mail; false, with a message at `near`, when no mail program starts.
bool SendSupportMail(Transform* near);
/// Shows the text of `key` on the scene's short message at `near` (or the screen's centre).
void ShowShortMessage(const std::string& key, Transform* near);

} // namespace bv
