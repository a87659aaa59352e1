#pragma once
// The registry of the main menu's dialogs. It opens them from the hub's events (a game's help,
// the name, the records) and handles the back key: the top dialog closes, and with none open
// the exit dialog asks. During a tutorial the back key does nothing. The language dialog is
// hooked in by whoever builds it (LocalizationDlg stays empty until then).
#include "engine/Component.h"
#include "engine/Ref.h"

#include <vector>

namespace bv
{

class DlgAbstract;
class DlgAchievements;
class DlgExitApp;
class DlgHelp;
class DlgInputName;
class DlgLvlUp;
class DlgPreviewGames;
class DlgRecords;
class DlgRateUs;
class DlgRemoveTask;
class DlgSettings;
struct Game;
enum class TutorialScenario;

class MainMenuDialogs : public Behaviour<MainMenuDialogs>
{
public:
    static inline Ref<MainMenuDialogs> instance;

    Ref<DlgHelp> m_dlgHelp;
    Ref<DlgRecords> m_dlgRecords;
    Ref<DlgAchievements> m_dlgAchievement;
    Ref<DlgSettings> m_dlgSettings;
    Ref<DlgRemoveTask> m_dlgRemoveTask;
    Ref<DlgInputName> m_dlgInputName;
    Ref<DlgLvlUp> m_dlgLvlUp;
    Ref<DlgRateUs> m_rateUsDlg;
    Ref<DlgAbstract> m_localizationDlg;
    Ref<DlgExitApp> m_exitAppDlg;
    Ref<DlgPreviewGames> m_previewGamesDlg;

    [[nodiscard]] DlgHelp* Help() const;
    [[nodiscard]] DlgRecords* Records() const;
    [[nodiscard]] DlgAchievements* Achievements() const;
    [[nodiscard]] DlgSettings* Settings() const;
    [[nodiscard]] DlgRemoveTask* RemoveTask() const;
    [[nodiscard]] DlgInputName* InputNameDlg() const;
    [[nodiscard]] DlgLvlUp* LvlUpDlg() const;
    [[nodiscard]] DlgRateUs* RateUsDlg() const;
    [[nodiscard]] DlgAbstract* LocalizationDlg() const;
    [[nodiscard]] DlgExitApp* ExitAppDlg() const;
    [[nodiscard]] DlgPreviewGames* PreviewGamesDlg() const;
    /// The dialogs present, in the registry's order.
    [[nodiscard]] std::vector<DlgAbstract*> Dialogs() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    /// What the back key does in the menu.
    void OnBackKey();

private:
    void OnGameHelp(const Game& game);
    void OnInputName();
    void OnRecord(const Game& game);
    void OnTutorialStart(TutorialScenario scenario);
    void OnTutorialEnd(TutorialScenario scenario);

    bool m_isAnyTutorialRun = false;
};

} // namespace bv
