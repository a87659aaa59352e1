#pragma once
// The player's settings: music, sounds, hint, notifications and assistant toggles (each with
// an "off" mark shown while it is off), vibration, the language, privacy consent, the help
// mail, the privacy policy and terms pages, rating and sharing. Development builds add the
// developer commands: delete every stored value, download the configuration again, and send
// or delete the profile on the server.
#include "engine/Ref.h"
#include "hud/DlgAbstract.h"

#include "engine/Math.h"

#include <functional>
#include <vector>

namespace bv
{

class GameObject;
class Text;
class UIRect;
class UISwitcher;

class DlgSettings : public Behaviour<DlgSettings, DlgAbstract>
{
public:
    /// The five toggles, in this order.
    enum class ToggleKind
    {
        Music,
        Sounds,
        Hint,
        Notifications,
        Assistant,
        Analytics,
    };
    static constexpr int kToggleCount = 6;

    Ref<Text> m_title;
    /// The developer group, shown only in development builds; the iOS and Android groups
    /// only on those platforms (never on the desktop).
    Ref<GameObject> m_debugModeBtns;
    Ref<GameObject> m_iosBtns;
    Ref<GameObject> m_androidBtns;
    bool m_isDevelopmentBuild = false;
    Ref<Text> m_balanceVersionText;
    Ref<Text> m_appVersionText;
    Ref<Text> m_idText;
    /// Each toggle's "off" mark (its button's first child), by ToggleKind.
    Ref<GameObject> m_offMarks[kToggleCount];
    /// The music and sounds toggles' switchers, kept equal to the settings.
    Ref<UISwitcher> m_musicSwitcher;
    Ref<UISwitcher> m_soundsSwitcher;
    Ref<UISwitcher> m_vibrationSwitcher;
    Ref<GameObject> m_consentBtn;
    Ref<GameObject> m_languageBtn;
    /// The keys-and-buttons page.
    Ref<DlgAbstract> m_keysDlg;
    /// The link buttons in order, and the cells they fill (the shown ones, in order).
    std::vector<Ref<GameObject>> m_linkBtns;
    std::vector<Vec2> m_linkCells;
    /// The panel grows by a row of links for each row beyond m_linkRows that the shown links
    /// fill (the consent button adds one where the region needs it); what lies below the
    /// links, the developer group, moves down with it.
    Ref<UIRect> m_panelRect;
    float m_panelHeight = 0.0f;
    float m_linkRowStep = 0.0f;
    int m_linkRows = 0;

    /// Whether the advertising platform says the player's region needs privacy consent;
    /// none: no advertising platform, no consent button.
    std::function<bool()> m_isConsentRequired;

    void Awake() override;
    void OpenDlg() override;

    /// Flips the setting, then shows its mark (music raises MusicStateWasChanged first).
    void Toggle(ToggleKind kind);
    void ToggleVibration();
    [[nodiscard]] static bool IsOn(ToggleKind kind);

    void OnConsentBtnDown();
    void OnHelpBtnDown();
    void OnPrivacyPolicyBtnDown();
    void OnTermsBtnDown();
    void OnRateBtnDown();
    void OnShareBtnDown();
    /// Opens the language dialog when the menu has one.
    void OnLanguageBtnDown();
    /// Opens the keys-and-buttons page over the settings.
    void OnKeysBtnDown();

    void DeleteData();
    void UpdateBalance();
    void UpdateProfile();
    void DeleteProfile();
    /// Developer commands that show the menu's other dialogs as a player meets them: the
    /// next level with its level-up dialog, the name, the rating prompt, Korvid's help, the
    /// games preview, an interstitial (under its cadence, whatever the profile) and the
    /// free pack for an advert.
    void AddLevel();
    void ShowInputName();
    void ShowRateUs();
    void ShowHelp();
    void ShowPreviewGames();
    void ShowInterstitial();
    void ShowRewardedVideo();

private:
    void RefreshMarks();
    void LayOutLinks();
    void RefreshLabels();
};

} // namespace bv
