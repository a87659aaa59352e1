/*
 * Keeps the removed-rows label current, writes the result when a game is over, and starts the HUD
 * controller once the game runs. The label is polled in LateUpdate and rewritten only when the
 * count differs from m_lines, while the result comes through an event subscribed only while the
 * component is enabled.
 */
#include "hud/GameHud.h"

#include "core/GameController.h"
#include "core/GameInitializer.h"
#include "core/Grid.h"
#include "engine/ui/Widgets.h"
#include "hud/GameUIController.h"
#include "progression/GameStatistics.h"
#include "services/Localization.h"

#include <string>

namespace bv
{

void GameHud::OnEnable()
{
    GameController::EndOfGameEvent.Subscribe(this, &GameHud::OnEnd);
}

void GameHud::OnDisable()
{
    GameController::EndOfGameEvent.Unsubscribe(this, &GameHud::OnEnd);
}

void GameHud::Start()
{
    // The score belongs to GameController as a static, so it is set back here when the HUD starts.
    GameController::SetCurrScore(0);
}

int GameHud::Record() const
{
    return GameStatistics::Instance().CurrGameRecord();
}

void GameHud::OnCloned(const CloneMap& map)
{
    m_linesText = map.Remap(m_linesText);
    m_finalText = map.Remap(m_finalText);
}

void GameHud::LateUpdate()
{
    if (!m_linesText)
        return;
    const int lines = GameStatistics::Instance().CurrentDeletedRowsCount();
    if (lines != m_lines)
        ShowLines(lines);
}

void GameHud::ShowLines(int count)
{
    m_lines = count;
    if (Text* text = m_linesText.Get())
        text->SetText(Localization::GetWithFormat("lbl_lines", std::to_string(m_lines)));
}

void GameHud::OnEnd(bool isGameOver)
{
    // The event can also carry false; the final text then stays as it was.
    if (!isGameOver)
        return;
    const int score = GameController::CurrScore();
    const int record = Record();
    // With a record of 500, a score of 620 is announced as new and 500 is not. A record of 0 never
    // counts as beaten, so the plain score is shown.
    if (Text* text = m_finalText.Get())
        text->SetText(record > 0 && score > record
                          ? Localization::GetWithFormat("lbl_newRecord", std::to_string(score))
                          : Localization::GetWithFormat("lbl_score", std::to_string(score)));
}

void GameUIStarter::LateUpdate()
{
    GameUIController* ui = GameUIController::instance.Get();
    // Tried again each frame until the controller exists and the game has started.
    if (!ui || !GameInitializer::IsRunningGameStarted())
        return;
    ui->Init();
    // Switching itself off stops the polling, so Init is not called again on the next frame.
    SetEnabled(false);
}

} // namespace bv
