/*
 * Joins title and body into one text and returns the clipboard's answer; title "A" and body "B"
 * give "A\nB".
 */
#include "services/ShareAndroid.h"

#include "engine/Device.h"
#include "engine/Log.h"

namespace bv
{

bool ShareAndroid::Share(const std::string& title, const std::string& body)
{
    const std::string text = title.empty() ? body : title + "\n" + body;
    if (Device::SetClipboardText(text))
        return true;
    Log::Info("Share: the clipboard did not take the text; nothing was shared");
    return false;
}

} // namespace bv
