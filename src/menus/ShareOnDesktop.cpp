/*
 * Answers the share event while enabled: builds the text from the best stored score, hands it to
 * ShareAndroid and shows a message chosen by whether that succeeded.
 */
#include "menus/ShareOnDesktop.h"

#include "foundation/EventManager.h"
#include "menus/ExternalPage.h"
#include "progression/User.h"
#include "services/Localization.h"
#include "services/ShareAndroid.h"

#include <algorithm>

namespace bv
{

namespace
{
// The search resumes behind each inserted text, so a replacement that contains `from` is not
// replaced again; `from` must not be empty, or the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}
} // namespace

void ShareOnDesktop::OnEnable()
{
    EventManager::ShareBtnDownEvent.Subscribe(this, &ShareOnDesktop::OnShareBtnDown);
}

void ShareOnDesktop::OnDisable()
{
    EventManager::ShareBtnDownEvent.Unsubscribe(this, &ShareOnDesktop::OnShareBtnDown);
}

std::string ShareOnDesktop::ShareText()
{
    const int best = BestScore();
    if (best <= 0)
        return ReplaceAll(Localization::Get(kNoScoreTextKey), "{0}", kGameName);
    // The score goes in first and {1} has to survive that step, since the game's name is put in
    // afterwards.
    const std::string text = Localization::GetWithFormat(kTextKey, best);
    return ReplaceAll(text, "{1}", kGameName);
}

int ShareOnDesktop::BestScore()
{
    int best = 0;
    for (const Record& record : User::Instance().UserRecords())
        best = std::max(best, record.RecordValue());
    return best;
}

void ShareOnDesktop::Share()
{
    ShowShortMessage(ShareAndroid::Share(ShareText()) ? kCopiedKey : kRefusedKey);
}

void ShareOnDesktop::OnShareBtnDown(bool /*fromAssistant*/)
{
    Share();
}

} // namespace bv
