#pragma once
// The score under the header with the game's record beside it. The record is the one the
// game started with, so beating it mid-game turns the score green and keeps it there.
#include "engine/Component.h"
#include "engine/Ref.h"

namespace bv
{

class Animator;
class Text;

class ScoreImage : public Behaviour<ScoreImage>
{
public:
    // Settings of the scene.
    Ref<Text> m_scoreText;
    Ref<Text> m_hightScoreText; // or none
    Ref<Animator> m_animator;   // or none; trigger "Hightscore" on every score past the record
    /// The smallest font the score shrinks to while it is past the record (it grows wider).
    float m_shrinkMinFontSize = 60.0f;

    /// Takes the game's record as it stands now, shows 0 as the score and the record as the
    /// best score.
    void Init();
    void OnChangeScore(int score);

    [[nodiscard]] int GameRecord() const { return m_gameRecord; }
    [[nodiscard]] bool IsHightscore() const { return m_isHightscore; }

    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

private:
    int m_gameRecord = 0;
    bool m_isHightscore = false;
};

} // namespace bv
