/*
 * Assembles the start-up scene: a camera, a backdrop with the logo blocks, name and loading text,
 * two dialogs, and the StartGame object that is given those dialogs. The dialogs are made first
 * because the controller holds Refs to them. Registration ties the builder to the scene's name and
 * build index.
 */
#include "scenes/StartUpScene.h"

#include "art/Catalogue.h"
#include "art/Colors.h"
#include "engine/Camera.h"
#include "engine/SceneManager.h"
#include "engine/ui/Widgets.h"
#include "menus/DlgUpdateGame.h"
#include "menus/DlgUpdateTerms.h"
#include "scenes/MenuBuilding.h"
#include "scenes/MenuDialogsBuilding.h"
#include "scenes/SceneBuilding.h"
#include "services/Localization.h"
#include "services/SceneLoader.h"
#include "startup/StartGame.h"

#include <fmt/format.h>

namespace bv
{

namespace
{

// ---- Scene settings -------------------------------------------------------------------
// The name's row of blocks: one per game, in the games' colours.
constexpr int kLogoBlocks = 6;
constexpr float kLogoBlockSize = 120.0f;
constexpr float kLogoBlockGap = 14.0f;
constexpr float kLogoY = 160.0f;
constexpr float kNameY = -40.0f;
constexpr float kStatusY = -260.0f;
// ----------------------------------------------------------------------------------------

void BuildBackdrop()
{
    Ref<GameObject> canvas = AddCanvas("Canvas", kSceneUiOrder);
    Transform* root = &canvas->transform();
    // Six blocks and five gaps: 6 * 120 + 5 * 14 = 790. Half of this is taken off below to centre
    // the row on x = 0.
    const float width = kLogoBlocks * kLogoBlockSize + (kLogoBlocks - 1) * kLogoBlockGap;
    for (int i = 0; i < kLogoBlocks; ++i)
    {
        UIRect rect;
        rect.size = {kLogoBlockSize, kLogoBlockSize};
        // Positions are block centres, hence the added half block: the first is at -395 + 60 =
        // -335, each next one is 134 further, and the last is at 335.
        rect.position = {
            -width / 2.0f + kLogoBlockSize / 2.0f + i * (kLogoBlockSize + kLogoBlockGap), kLogoY};
        Ref<GameObject> block = AddUi(fmt::format("img_logoBlock_{}", i), root, rect);
        // Game colours are asked for from 1, not 0, so the six blocks use 1 to 6.
        block->AddComponent<Image>().sprite = art::Block(art::GameColor(i + 1));
    }
    UIRect name;
    name.size = {1000.0f, 180.0f};
    name.position = {0.0f, kNameY};
    AddText(*AddUi("txt_gameName", root, name), Localization::Get("app_name"), 124.0f, art::kText,
            true);
    UIRect status;
    status.size = {900.0f, 90.0f};
    status.position = {0.0f, kStatusY};
    AddText(*AddUi("txt_status", root, status), Localization::Get("lbl_loading"), 52.0f,
            art::kTextDim, false)
        .minFontSize = 32.0f;
}

} // namespace

void BuildStartUpScene(Scene& /*scene*/)
{
    Ref<GameObject> cameraObject = GameObject::Create("Main Camera");
    cameraObject->AddComponent<Camera>().backgroundColor = art::kBackground;
    BuildBackdrop();

    Ref<GameObject> layer = AddDialogsLayer(false);
    DialogParts update = AddDialogPanel(
        "DlgUpdateGame", &layer->transform(),
        {.size = {900.0f, 820.0f}, .buttonColor = art::kAccent, .buttonName = "btn_update"});
    // The panel helper returns loose parts; the dialog component goes on the panel's root and
    // needs each of them assigned, here and for the terms dialog.
    auto& updateGame = update.root->AddComponent<DlgUpdateGame>();
    updateGame.m_title = update.title;
    updateGame.m_message = update.message;
    updateGame.m_updateBtnText = update.buttonText;
    updateGame.m_updateBtn = update.button;
    updateGame.m_shadow = update.shadow;

    DialogParts terms = AddDialogPanel("DlgUpdateTerms", &layer->transform(),
                                       {.size = {900.0f, 900.0f}, .buttonName = "btn_accept"});
    auto& updateTerms = terms.root->AddComponent<DlgUpdateTerms>();
    updateTerms.m_title = terms.title;
    updateTerms.m_message = terms.message;
    updateTerms.m_acceptBtnText = terms.buttonText;
    updateTerms.m_acceptBtn = terms.button;
    updateTerms.m_shadow = terms.shadow;
    // Takes both the panel's parts and the finished component, so it runs after the component
    // exists.
    AddUpdateTermsLinks(terms, updateTerms);
    AddOpeningAnimation(*update.root);
    AddOpeningAnimation(*terms.root);

    Ref<GameObject> controller = GameObject::Create("StartGame");
    auto& startGame = controller->AddComponent<StartGame>();
    // Both dialogs must exist by now: StartGame gets them only through these Refs.
    startGame.m_dlgUpdateGame = updateGame.RefAs<DlgUpdateGame>();
    startGame.m_dlgUpdateTerms = updateTerms.RefAs<DlgUpdateTerms>();

    AddShortMessage();
    AddLoadingScreen();
}

void RegisterStartUpScene()
{
    SceneManager::Register(SceneLoader::kStartUpScene, SceneLoader::kStartUpBuildIndex,
                           BuildStartUpScene);
}

} // namespace bv
