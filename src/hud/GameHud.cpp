#include "hud/GameHud.h"

#include "core/GameController.h"
#include "core/GameInitializer.h"
#include "core/Grid.h"
#include "engine/ui/Widgets.h"
#include "hud/GameUIController.h"
#include "progression/GameStatistics.h"
#include "services/Texts.h"

#include <fmt/format.h>

#include <string>

namespace bv
{

void GameHud::OnEnable()
{
    GameController::EndOfGameEvent.Subscribe(this, &GameHud::OnEnd);
    Grid::DeleteRowsEvent.Subscribe(this, &GameHud::OnLines);
}

void GameHud::OnDisable()
{
    GameController::EndOfGameEvent.Unsubscribe(this, &GameHud::OnEnd);
    Grid::DeleteRowsEvent.Unsubscribe(this, &GameHud::OnLines);
}

void GameHud::Start()
{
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
    if (m_startShown || !GameInitializer::IsRunningGameStarted())
        return;
    // A game put back after a restart starts with the lines it had.
    m_lines = GameStatistics::Instance().CurrentDeletedRowsCount();
    ShowLines();
    m_startShown = true;
}

void GameHud::OnLines(int count)
{
    m_lines += count;
    ShowLines();
}

void GameHud::ShowLines()
{
    if (Text* text = m_linesText.Get())
        text->SetText(fmt::format("LINES {}", m_lines));
}

void GameHud::OnEnd(bool isGameOver)
{
    if (!isGameOver)
        return;
    const int score = GameController::CurrScore();
    const int record = Record();
    if (Text* text = m_finalText.Get())
        text->SetText(record > 0 && score > record
                          ? Translate("lbl_newRecord", std::to_string(score))
                          : Translate("lbl_score", std::to_string(score)));
}

void GameUIStarter::LateUpdate()
{
    GameUIController* ui = GameUIController::instance.Get();
    if (!ui || !GameInitializer::IsRunningGameStarted())
        return;
    ui->Init();
    SetEnabled(false);
}

} // namespace bv
