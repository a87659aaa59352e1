#pragma once
// The strip above the board with the next and hold slots. Input reaches the hold switch
// through it. Also here: the short message the aids pop up when a use is refused, and the
// refusal text of a feature that is not open, shared by the zones and the feature buttons.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <optional>
#include <string>

namespace bv
{

class HoldZone;
class NextFigureZone;
class Text;
struct Feature;

class GameHeader : public Behaviour<GameHeader>
{
public:
    static inline Ref<GameHeader> instance;

    // Settings of the scene.
    Ref<HoldZone> m_holdZone;
    Ref<NextFigureZone> m_nextFigureZone; // or none

    /// Sets up the header's zones when the game starts.
    void Init();
    /// The hold switch (tap on a figure, drag onto the other slot, swipe on the header).
    void SwitchFigures();

    void OnCloned(const CloneMap& map) override;
    void Awake() override;
    void OnDestroy() override;
};

/// A refusal shown to the player: a localization key and the number it is filled with.
struct AidMessageText
{
    std::string key;
    std::optional<int> argument; // fills "{0}" of the key's text

    bool operator==(const AidMessageText&) const = default;
};

/// "feature_notAvailable_text" with the required level while the player's level is below
/// it, else "feature_needBuyInShop". A missing feature asks for the shop.
[[nodiscard]] AidMessageText FeatureNotAvailableMessage(const Feature* feature);
/// The player level a feature's price tier requires; 0 for a missing feature.
[[nodiscard]] int FeatureRequiredLevel(const Feature* feature);

/// The popup of the game scene: shows one message for a while at a world point. Until the
/// translations exist it writes the English text of the aids' own keys (the key itself for
/// any other).
class AidMessage : public Behaviour<AidMessage>
{
public:
    static inline Ref<AidMessage> instance;

    // Settings of the scene.
    Ref<Text> m_text;        // a UI text on a canvas
    Ref<GameObject> m_panel; // shown while a message is up and placed at its point; none:
                             // the text's own object
    float m_showSeconds = 2.0f;

    /// Shows the message of the scene's popup, if it has one.
    static void Show(const AidMessageText& message, Vec2 worldPosition);
    void ShowMessage(const AidMessageText& message, Vec2 worldPosition);
    /// The message on screen, or none once it has gone.
    [[nodiscard]] const std::optional<AidMessageText>& Shown() const { return m_shown; }
    /// What the player reads for a message.
    [[nodiscard]] static std::string DisplayText(const AidMessageText& message);

    void OnCloned(const CloneMap& map) override;
    void Awake() override;
    void OnDestroy() override;

private:
    Routine HideLater();
    void Hide();
    [[nodiscard]] GameObject* ShownObject() const;

    std::optional<AidMessageText> m_shown;
    RoutineHandle m_hide;
};

/// True on the frame a press begins inside the object's 2-D collider (the zones' overlays).
[[nodiscard]] bool IsPressBeganOn(const GameObject& object);
/// The main camera's position: where the aids pop their messages up.
[[nodiscard]] Vec2 ScreenCenterInWorld();

} // namespace bv
