#pragma once
// Our own adverts, in the place of a network's: a full-screen page for one of Brickvale's six
// games (its picture, name and line, in the player's language), drawn over whatever scene is
// up and kept across scene loads, since an interstitial goes up just as a game is left. Its
// close button shows after a few seconds; the rewarded kind counts down and pays only when
// the count ends, so closing it earlier earns nothing. It also draws the platform's privacy
// consent form. The advert platform puts both up through the presenter Install registers.
#include "engine/AdProvider.h"
#include "engine/Component.h"
#include "engine/Ref.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace bv
{

class Button;
class GameObject;
class Image;
class Text;

class HouseAdScreen : public Behaviour<HouseAdScreen>
{
public:
    static constexpr const char* kObjectName = "HouseAdScreen";
    static constexpr int kCanvasOrder = 200; // over the dialogs and the loading overlay

    /// Makes the screen (once per run) and registers it with the advert platform.
    static void Install();
    /// The screen of the run, or null before Install.
    [[nodiscard]] static HouseAdScreen* Current();

    /// Puts an advert up; false while one is up already.
    bool Present(AdKind kind, bool muted);
    bool PresentConsent(std::function<void(bool consented)> onAnswer);

    /// Whether the back key is the screen's this frame: an advert or the form is up, or the
    /// key has just closed an advert (the scene beneath must not act on it too).
    [[nodiscard]] static bool HoldsBackKey();

    [[nodiscard]] bool IsShowingAd() const { return m_showing; }
    [[nodiscard]] bool IsShowingConsent() const;
    /// The game whose page is up (or was up last).
    [[nodiscard]] int ShownGameId() const { return m_gameId; }
    [[nodiscard]] float SecondsLeft() const { return m_rewardLeft; }

    void Update() override;
    void OnDestroy() override;

    void OnCloseBtnDown();
    void OnPictureDown();
    void OnConsentAnswer(bool consented);

    Ref<GameObject> m_adPage;
    Ref<Image> m_picture;
    Ref<Text> m_badge;
    Ref<Text> m_gameName;
    Ref<Text> m_gameLine;
    Ref<Text> m_callToAction;
    Ref<Text> m_stripTitle;
    std::vector<Ref<Image>> m_stripIcons;
    Ref<Text> m_countdown;
    Ref<Image> m_progress;
    Ref<GameObject> m_progressBack;
    Ref<GameObject> m_closeBtn;
    Ref<GameObject> m_consentPage;
    Ref<Text> m_consentTitle;
    Ref<Text> m_consentMessage;
    Ref<Text> m_consentAccept;
    Ref<Text> m_consentDecline;

private:
    void Build();
    void FillPage();
    void RefreshCountdown();

    AdKind m_kind = AdKind::Interstitial;
    bool m_showing = false;
    bool m_rewardPaid = false;
    float m_shownFor = 0.0f;
    float m_rewardLeft = 0.0f;
    int m_gameId = 0;
    int64_t m_backKeyFrame = -1;
    std::function<void(bool)> m_onConsent;

    static inline Ref<HouseAdScreen> s_instance;
};

} // namespace bv
