// The language dialog: one button per shipped language in the order of their own names, and
// a choice that is stored, made current and shown at once by building the menu again.
#include "menus/DlgLocalization.h"
#include "menus/DlgSettings.h"
#include "menus/MainMenuDialogs.h"

#include "app/Application.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/Widgets.h"
#include "games/common/GameFixture.h"
#include "hud/DlgAbstract.h"
#include "scenes/MainMenuScene.h"
#include "services/Localization.h"
#include "services/LocalizationPackage.h"
#include "services/SceneLoader.h"
#include "store/Data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bv
{
namespace
{

class DlgLocalizationTest : public test::GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        LocalizationPackage::Reset();
        Localization::SetLanguage("English");
        InitRunServices();
        RegisterMainMenuScene();
        SceneLoader::LoadScene(SceneLoader::kMainMenuScene);
        ASSERT_TRUE(StepUntilMenuIsBuilt());
    }
    void TearDown() override
    {
        LocalizationPackage::Reset();
        GameTest::TearDown();
    }

    static bool StepUntilMenuIsBuilt()
    {
        for (int frame = 0; frame < 120; ++frame)
        {
            StepFrames(1);
            if (!SceneManager::IsLoadPending() &&
                SceneManager::ActiveScene().Name() == SceneLoader::kMainMenuScene &&
                GameObject::Find("MainMenu").IsValid())
                return true;
        }
        return false;
    }

    static std::string TextOf(const std::string& name)
    {
        const Ref<GameObject> object = GameObject::Find(name);
        const Text* text = object ? object->GetComponent<Text>() : nullptr;
        return text ? text->text : "<none>";
    }

    // The labels of the dialog's buttons, top to bottom.
    static std::vector<std::string> ButtonLabels(const DlgLocalization& dialog)
    {
        std::vector<std::string> labels;
        if (const GameObject* content = dialog.m_Content.Get())
            for (const Transform* child : content->transform().Children())
                if (const Text* label = child->gameObject().GetComponentInChildren<Text>(true))
                    labels.push_back(label->text);
        return labels;
    }
};

TEST_F(DlgLocalizationTest, TheSettingsButtonOpensOneButtonPerLanguageInTheOrderOfTheirNames)
{
    Button* settings = EventSystem::FindButton("btn_settings");
    ASSERT_NE(settings, nullptr);
    settings->Click();
    Button* open = EventSystem::FindButton("btn_language");
    ASSERT_NE(open, nullptr);
    open->Click();
    DlgLocalization* dialog = DlgLocalization::instance.Get();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsOpened());
    const std::vector<std::string> expected = {"Deutsch",  "English",   "Español",
                                               "Français", "Português", "Русский"};
    EXPECT_EQ(ButtonLabels(*dialog), expected);

    // The list is built once: a second opening finds the same buttons.
    // Closing it goes back to the settings it was opened from.
    dialog->CloseDlg();
    ASSERT_NE(MainMenuDialogs::instance->Settings(), nullptr);
    EXPECT_TRUE(MainMenuDialogs::instance->Settings()->IsOpened());
    DlgAbstract::CloseAllScreens();
    ASSERT_TRUE(DlgLocalization::OpenSceneDialog());
    StepFrames(1);
    EXPECT_EQ(ButtonLabels(*dialog), expected);
}

TEST_F(DlgLocalizationTest, ChoosingALanguageStoresItAndBuildsTheMenuAgainInIt)
{
    EXPECT_EQ(TextOf("txt_btn_play"), "PLAY");
    ASSERT_TRUE(DlgLocalization::OpenSceneDialog());
    StepFrames(1);
    const Ref<GameObject> oldMenu = GameObject::Find("MainMenu");
    Button* russian = EventSystem::FindButton("btn_language_russian");
    ASSERT_NE(russian, nullptr);
    russian->Click();

    EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen());
    EXPECT_EQ(Data::GetString(Localization::kStoreKey), "Russian");
    EXPECT_EQ(Localization::CurrentLanguage(), "Russian");
    ASSERT_TRUE(SceneManager::IsLoadPending());
    ASSERT_TRUE(StepUntilMenuIsBuilt());
    EXPECT_FALSE(oldMenu.IsValid());
    EXPECT_EQ(TextOf("txt_btn_play"), "ИГРАТЬ");
    EXPECT_EQ(TextOf("txt_gameTitle"), "Корвид");
    // The next launch starts in it too.
    Localization::SetLanguage("English");
    Localization::SetLanguage(Localization::GameLocalization());
    EXPECT_EQ(Localization::CurrentLanguage(), "Russian");
}

} // namespace
} // namespace bv
