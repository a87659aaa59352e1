#pragma once
// The registry of the main menu's dialogs. It opens them from the hub's events (a game's help,
// the name, the records, buying a game, gold or a task pack, speeding up a box, a game's features
// and one feature's description) and handles the back key: the top dialog closes, and with none
// open the exit dialog asks. During a tutorial the back key does nothing. A dialog the scene does
// not have is not opened.
#include "engine/Component.h"
#include "engine/Ref.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace bv
{

class DlgAbstract;
class DlgAchievements;
class DlgBuyGame;
class DlgBuyGold;
class DlgBuyTaskPack;
class DlgSpeedUpTimerTask;
class DlgGoToShop;
class DlgExitApp;
class DlgFeatureDescription;
class DlgHelp;
class DlgInputName;
class DlgLvlUp;
class DlgPreviewGames;
class DlgRecords;
class DlgRateUs;
class DlgRemoveTask;
class DlgRewardedVideo;
class DlgSettings;
class FeatureList;
class FeatureScreen;
struct Feature;
struct Game;
struct GoldPack;
struct TaskPack;
class Sprite;
enum class TutorialScenario;

class MainMenuDialogs : public Behaviour<MainMenuDialogs>
{
public:
    static inline Ref<MainMenuDialogs> instance;

    Ref<DlgHelp> m_dlgHelp;
    Ref<DlgRecords> m_dlgRecords;
    Ref<DlgGoToShop> m_dlgGoToShop;
    Ref<DlgSettings> m_dlgSettings;
    Ref<DlgRewardedVideo> m_rewardedDlg;
    Ref<DlgRemoveTask> m_dlgRemoveTask;
    Ref<DlgAchievements> m_dlgAchievement;
    Ref<DlgBuyGame> m_dlgAddGame;
    Ref<DlgInputName> m_dlgInputName;
    Ref<DlgLvlUp> m_dlgLvlUp;
    Ref<DlgRateUs> m_rateUsDlg;
    Ref<DlgAbstract> m_localizationDlg;
    Ref<DlgExitApp> m_exitAppDlg;
    Ref<DlgPreviewGames> m_previewGamesDlg;
    Ref<DlgBuyGold> m_dlgBuyGold;
    Ref<DlgBuyTaskPack> m_dlgBuyTaskPack;
    Ref<DlgSpeedUpTimerTask> m_dlgSpeedUpTimerTask;
    Ref<DlgFeatureDescription> m_featureDescription;
    Ref<FeatureList> m_featureScreens;

    [[nodiscard]] DlgHelp* Help() const;
    [[nodiscard]] DlgRecords* Records() const;
    [[nodiscard]] DlgGoToShop* GoToShop() const;
    [[nodiscard]] DlgAchievements* Achievements() const;
    [[nodiscard]] DlgBuyGame* AddGame() const;
    [[nodiscard]] DlgSettings* Settings() const;
    [[nodiscard]] DlgRewardedVideo* RewardedDlg() const;
    [[nodiscard]] DlgRemoveTask* RemoveTask() const;
    [[nodiscard]] DlgInputName* InputNameDlg() const;
    [[nodiscard]] DlgLvlUp* LvlUpDlg() const;
    [[nodiscard]] DlgRateUs* RateUsDlg() const;
    [[nodiscard]] DlgAbstract* LocalizationDlg() const;
    [[nodiscard]] DlgExitApp* ExitAppDlg() const;
    [[nodiscard]] DlgPreviewGames* PreviewGamesDlg() const;
    [[nodiscard]] DlgBuyGold* BuyGoldDlg() const;
    [[nodiscard]] DlgBuyTaskPack* BuyTaskPackDlg() const;
    [[nodiscard]] DlgSpeedUpTimerTask* SpeedUpTimerTaskDlg() const;
    [[nodiscard]] DlgFeatureDescription* FeatureDescription() const;
    /// The features screen of a game, or null.
    [[nodiscard]] FeatureScreen* GetFeatureScreen(int gameId) const;
    /// The dialogs present, in the registry's order.
    [[nodiscard]] std::vector<DlgAbstract*> Dialogs() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    /// What the back key does in the menu.
    void OnBackKey();

    /// The free task pack for an advert (the shop's video pack, the assistant's offer).
    void OpenRewardedVideo(const TaskPack& pack, bool isAssistant);
    /// The achievements of a game; `onClosed` runs when that dialog closes.
    void OpenAchievements(const Game& game, std::function<void()> onClosed);
    /// Whether `dialog` is the records dialog, and the game it was last opened for.
    [[nodiscard]] bool IsRecordsDialog(const DlgAbstract& dialog) const;
    [[nodiscard]] std::optional<int> RecordsGameId() const { return m_recordsGameId; }

private:
    void OnGameHelp(const Game& game);
    void OnAddGame(const Game& game, int price, bool isAssistant);
    void OnBuyGold(const GoldPack& goldPack, std::shared_ptr<Sprite> icon, bool isAssistant);
    void OnBuyTaskPack(const TaskPack& pack, bool isAssistant);
    void OnSpeedUpTimerTask(const TaskPack& pack);
    void OnFeatures(const Game& game);
    void OnFeatureDescription(const Feature& feature, bool isAssistant);
    void OnInputName();
    void OnRecord(const Game& game);
    void OnTutorialStart(TutorialScenario scenario);
    void OnTutorialEnd(TutorialScenario scenario);

    bool m_isAnyTutorialRun = false;
    std::optional<int> m_recordsGameId;
};

} // namespace bv
