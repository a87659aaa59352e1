#pragma once
// The games list of the main menu until the real tabs come: one card per game in build-index
// order. A card of a game the profile owns loads that game; the others are greyed, show the
// level from which the game can be had, and do nothing.
#include "engine/Ref.h"
#include "menus/TabAbstract.h"

#include <memory>
#include <vector>

namespace bv
{

class Button;
class GameObject;
class Image;
class Sprite;
class Text;

class GamesListTab : public Behaviour<GamesListTab, TabAbstract>
{
public:
    /// The parts of one game's card, made by the scene.
    struct Card
    {
        int gameId = 0;
        Ref<Button> button;
        Ref<Image> face;
        Ref<Image> icon;
        Ref<Text> name;
        Ref<Text> status; // "PLAY", or the level the game needs
        Ref<Image> lockIcon;
    };
    std::vector<Card> m_cards;

    void Init() override;

    /// Loads a game the profile owns, in free play.
    static void PlayGame(int gameId);
};

} // namespace bv
