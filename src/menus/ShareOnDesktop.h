#pragma once
// What the share buttons of the settings dialog and the assistant share: the game's name and
// the player's best score, in the player's language, put on the clipboard; the scene's short
// message says it is there (or that the clipboard would not take it).
#include "engine/Component.h"

#include <string>

namespace bv
{

class ShareOnDesktop : public Behaviour<ShareOnDesktop>
{
public:
    void OnEnable() override;
    void OnDisable() override;

    /// The text shared now: with the best score of all the player's games, or the invitation
    /// alone before any score.
    [[nodiscard]] static std::string ShareText();
    /// The player's best score over every game; 0 before the first.
    [[nodiscard]] static int BestScore();
    /// Shares the text and tells the player how it went.
    static void Share();

    static constexpr const char* kGameName = "Brickvale";
    static constexpr const char* kTextKey = "share_text";                // {0} score, {1} game
    static constexpr const char* kNoScoreTextKey = "share_text_noScore"; // {0} game
    static constexpr const char* kCopiedKey = "message_shareCopied";
    static constexpr const char* kRefusedKey = "message_cannotShare";

private:
    void OnShareBtnDown(bool fromAssistant);
};

} // namespace bv
