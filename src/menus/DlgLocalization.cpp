/*
 * Builds the language buttons and switches the game's language. The scene's dialog registers
 * itself in Awake and is released in OnDestroy, which lets the static OpenSceneDialog reach it.
 * The first opening fills `languages` and copies the template button for each entry; a press ends
 * in ChangeLocalization, which restarts the scene.
 */
#include "menus/DlgLocalization.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "foundation/SingletonComponent.h"
#include "services/Localization.h"
#include "services/LocalizationPackage.h"
#include "services/SceneLoader.h"

#include <algorithm>
#include <cctype>

namespace bv
{

namespace
{

std::string Lower(std::string text)
{
    // The cast to unsigned char is required: tolower is undefined for negative values, which bytes
    // above 0x7F can give as plain char.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

void DlgLocalization::Awake()
{
    DlgAbstract::Awake();
    ClaimSceneInstance(instance, *this, false);
}

void DlgLocalization::OnDestroy()
{
    ReleaseSceneInstance(instance, *this);
}

void DlgLocalization::OpenDlg()
{
    if (Text* title = m_title.Get())
        title->SetText(Localization::Get("dlg_localization_title"));
    if (needToUpdateButtons)
    {
        needToUpdateButtons = false;
        BuildButtons();
    }
    DlgAbstract::OpenDlg();
}

void DlgLocalization::BuildButtons()
{
    GameObject* content = m_Content.Get();
    if (!content)
        return;
    // Walks a copy of the child list, since destroying a child changes the list it belongs to.
    for (Transform* child : std::vector<Transform*>(content->transform().Children()))
        DestroyImmediate(child->gameObject());

    languages.clear();
    for (const std::string& name : LocalizationPackage::EnabledLanguages())
        languages.emplace_back(name,
                               Localization::Get(Localization::kLanguageKeyPrefix + Lower(name)));
    // Compares the display names byte by byte, not by a language's own alphabet; equal names keep
    // the order in which they were enabled.
    std::stable_sort(languages.begin(), languages.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });

    const GameObject* original = m_LocalizationButton.Get();
    if (!original)
        return;
    Ref<DlgLocalization> self = RefAs<DlgLocalization>();
    for (size_t i = 0; i < languages.size(); ++i)
    {
        const auto& [name, display] = languages[i];
        Ref<GameObject> button = Instantiate(*original, &content->transform());
        button->SetName("btn_language_" + Lower(name));
        button->SetActive(true);
        // Offsets are measured from the copied button's own place: at a spacing of 150 the third
        // button, index 2, sits 300 lower.
        if (UIRect* rect = button->GetComponent<UIRect>())
            rect->position.y -= static_cast<float>(i) * m_buttonSpacing;
        if (Text* label = button->GetComponentInChildren<Text>(true))
            label->SetText(display);
        if (Button* press = button->GetComponent<Button>())
            press->AddListener(
                [self, name = name]
                {
                    if (DlgLocalization* dialog = self.Get())
                        dialog->ChangeLocalization(name);
                });
    }
}

void DlgLocalization::ChangeLocalization(const std::string& language)
{
    // Both calls come before the restart, because the rebuilt scene looks its texts up in the
    // language current at that time.
    Localization::SetGameLocalization(language);
    Localization::SetLanguage(language);
    CloseDlg();
    SceneLoader::RestartScene();
}

bool DlgLocalization::OpenSceneDialog()
{
    DlgLocalization* dialog = instance.Get();
    if (!dialog)
        return false;
    dialog->OpenDlg();
    return true;
}

} // namespace bv
