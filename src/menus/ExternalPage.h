#pragma once
// Pages and mail the dialogs hand to the desktop. When the desktop cannot open one, the
// player is told so on the scene's short message (PopUpText) instead of nothing happening.
#include <string>

namespace bv
{

/// Opens `url` (a page of the settings); false, with a message, when it cannot.
bool OpenExternalPage(const std::string& url);
/// Sends the support mail; false, with a message, when no mail program starts.
bool SendSupportMail();
/// Shows the text of `key` on the scene's short message, in the middle of the screen and
/// over the dialogs: the dialog that asked may close at once, and the message must stay.
void ShowShortMessage(const std::string& key);

} // namespace bv
