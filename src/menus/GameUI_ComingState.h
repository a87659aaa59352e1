#pragma once
// The face of an announced game: the placeholder icon, the name and "coming soon".
#include "engine/Component.h"
#include "engine/Ref.h"
#include "menus/IGameUIState.h"

namespace bv
{

class Image;
class Text;

class GameUI_ComingState : public Behaviour<GameUI_ComingState>, public IGameUIState
{
public:
    Ref<Image> m_gameIcon;
    Ref<Text> m_gameName;
    Ref<Text> m_coming;

    void Init(const Game& game) override;
    void OnCloned(const CloneMap& map) override;
};

} // namespace bv
