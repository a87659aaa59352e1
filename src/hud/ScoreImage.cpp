/*
 * Shows the current score and the record to beat. Init reads the record once, and OnChangeScore
 * compares each new score with that kept value, so a record stored during the game does not move
 * the mark. Score changes are followed only while the component is enabled.
 */
#include "hud/ScoreImage.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "progression/GameStatistics.h"
#include "services/Localization.h"

#include <string>

namespace bv
{

namespace
{
constexpr Color kRecordColor{0.0f, 1.0f, 0.0f, 1.0f};
} // namespace

void ScoreImage::Init()
{
    m_gameRecord = GameStatistics::Instance().CurrGameRecord();
    m_isHightscore = false;
    // 0 in a new game; a game put back after a restart shows the points it had.
    const int score = GameStatistics::Instance().CurrScore();
    if (Text* text = m_scoreText.Get())
    {
        text->SetText(std::to_string(score));
        text->color = Color::White();
        text->minFontSize = 0.0f;
    }
    if (Text* text = m_hightScoreText.Get())
        text->SetText(Localization::GetWithFormat("lbl_best", std::to_string(m_gameRecord)));
}

void ScoreImage::OnChangeScore(int score)
{
    // A first game sets no record to beat: nothing to celebrate.
    const bool pastRecord = m_gameRecord > 0 && score > m_gameRecord;
    // Unlike `pastRecord`, this also holds in a first game. With a record of 0, a score of 10 may
    // shrink its font but stays white; with a record of 500, a score of 500 changes nothing and
    // 501 turns green and triggers the animation.
    m_isHightscore = score > m_gameRecord;
    if (Text* text = m_scoreText.Get())
    {
        text->color = pastRecord ? kRecordColor : Color::White();
        text->minFontSize = m_isHightscore ? m_shrinkMinFontSize : 0.0f;
        text->SetText(std::to_string(score));
    }
    if (pastRecord)
        if (Animator* animator = m_animator.Get())
            animator->SetTrigger("Hightscore");
}

void ScoreImage::OnEnable()
{
    EventManager::ChangeScoreEvent.Subscribe(this, &ScoreImage::OnChangeScore);
}

void ScoreImage::OnDisable()
{
    EventManager::ChangeScoreEvent.Unsubscribe(this, &ScoreImage::OnChangeScore);
}

void ScoreImage::OnCloned(const CloneMap& map)
{
    m_scoreText = map.Remap(m_scoreText);
    m_hightScoreText = map.Remap(m_hightScoreText);
    m_animator = map.Remap(m_animator);
}

} // namespace bv
