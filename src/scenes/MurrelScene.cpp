#include "scenes/MurrelScene.h"

#include "engine/SceneManager.h"
#include "scenes/ZibbaScene.h"

namespace bv
{

namespace
{

// ---- Scene settings -------------------------------------------------------------------
// The board size is in MurrelSceneSettings.
constexpr int kColourShift = 3;
// The tutorial's figures in the order it asks for them; the names key its target cells.
constexpr PentominoTutorialFigure kTutorialFigures[] = {
    {"FigureMurrel_Y", ZibbaShape::Figure_Y},
    {"FigureMurrel_V", ZibbaShape::Figure_V},
    {"FigureMurrel_V_2", ZibbaShape::Figure_V},
    {"FigureMurrel_I", ZibbaShape::Figure_I},
};
// ----------------------------------------------------------------------------------------

} // namespace

void BuildMurrelScene(Scene& scene)
{
    BuildMurrelScene(scene, MurrelSceneSettings{});
}

void BuildMurrelScene(Scene& /*scene*/, const MurrelSceneSettings& settings)
{
    BuildPentominoScene(PentominoSceneSettings{
        .game = GameName::Murrel,
        .columns = settings.columns,
        .rows = settings.rows,
        .templatePrefix = "FigureMurrel_",
        .colourShift = kColourShift,
        .tutorialFigures = kTutorialFigures,
    });
}

void RegisterMurrelScene()
{
    SceneManager::Register("Murrel", static_cast<int>(GameName::Murrel),
                           [](Scene& scene) { BuildMurrelScene(scene); });
}

} // namespace bv
