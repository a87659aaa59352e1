#pragma once
// One face of a game's card in the games tab: it fills itself from the game it shows.

namespace bv
{

struct Game;

class IGameUIState
{
public:
    virtual ~IGameUIState() = default;
    virtual void Init(const Game& game) = 0;
};

} // namespace bv
