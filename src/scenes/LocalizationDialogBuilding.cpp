#include "scenes/LocalizationDialogBuilding.h"

#include "art/Catalogue.h"
#include "art/Colors.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "menus/DlgLocalization.h"
#include "scenes/MenuBuilding.h"
#include "scenes/SceneBuilding.h"
#include "services/Localization.h"
#include "services/OnButtonClickTrigger.h"

namespace bv
{

namespace
{

// ---- Scene settings -------------------------------------------------------------------
// The panel, and the language buttons: size, gap between centres, where the first one sits
// below the panel's top, and how far their labels may shrink.
constexpr Vec2 kPanelSize{860.0f, 1420.0f};
constexpr Vec2 kLanguageButtonSize{600.0f, 124.0f};
constexpr float kLanguageButtonSpacing = 150.0f;
constexpr float kListTop = 220.0f;
constexpr float kLabelSize = 56.0f;
constexpr float kLabelMinSize = 32.0f;
// ----------------------------------------------------------------------------------------

Ref<GameObject> AddLanguageButtonTemplate()
{
    Ref<GameObject> button = GameObject::CreateTemplate("btn_language");
    UIRect rect = TopRect({0.0f, -kListTop}, kLanguageButtonSize);
    button->AddComponentInstance(std::make_shared<UIRect>(rect));
    auto& face = button->AddComponent<Image>();
    face.sprite = art::ButtonBackground();
    face.color = art::kAccent;
    button->AddComponent<Button>();
    button->AddComponent<OnButtonClickTrigger>();
    Text& label = AddText(*AddUi("txt_language", &button->transform(), StretchedRect()), "",
                          kLabelSize, art::kText, true);
    label.wrap = false;
    label.minFontSize = kLabelMinSize;
    return button;
}

} // namespace

Ref<DlgLocalization> AddLocalizationDialog()
{
    // Its own layer, built after the scene's dialogs: drawn above them and above the backdrop
    // the scene's layer holds.
    Ref<GameObject> layer = AddCanvas("LanguageDialogLayer", kDialogsOrder);
    DialogParts parts = AddDialogPanel(
        "DlgLocalization", &layer->transform(),
        {.size = kPanelSize, .buttonColor = art::kNegative, .buttonName = "btn_close"});
    if (Text* close = parts.buttonText.Get())
    {
        close->SetText(Localization::Get("btn_close"));
        close->wrap = false;
        close->minFontSize = kLabelMinSize;
    }
    if (Text* title = parts.title.Get())
        title->minFontSize = kLabelMinSize;
    // The list takes the message's place.
    Ref<GameObject> content = AddUi("LanguagesList", &parts.panel->transform(), StretchedRect());

    auto& dialog = parts.root->AddComponent<DlgLocalization>();
    dialog.m_title = parts.title;
    dialog.m_Content = content;
    dialog.m_LocalizationButton = AddLanguageButtonTemplate();
    dialog.m_buttonSpacing = kLanguageButtonSpacing;
    Ref<DlgLocalization> ref = dialog.RefAs<DlgLocalization>();
    // The dialog starts hidden, so its Awake waits for the first opening; the scene's language
    // buttons find it through the instance from the start.
    DlgLocalization::instance = ref;
    if (Button* close = parts.button.Get())
        close->AddListener(
            [ref]
            {
                if (DlgLocalization* shown = ref.Get())
                    shown->CloseDlg();
            });
    return ref;
}

} // namespace bv
