#pragma once
// The language dialog of the menu: one button per enabled language, labelled with the
// language's own name and ordered by it. Choosing one stores it, makes it current and builds
// the scene again, so that every text is looked up anew.
#include "engine/Ref.h"
#include "hud/DlgAbstract.h"

#include <string>
#include <utility>
#include <vector>

namespace bv
{

class GameObject;
class Text;

class DlgLocalization : public Behaviour<DlgLocalization, DlgAbstract>
{
public:
    /// The button copied for each language: a Button with a Text below it.
    Ref<GameObject> m_LocalizationButton;
    /// Where the buttons go; its children are removed when the list is built.
    Ref<GameObject> m_Content;
    Ref<Text> m_title;
    /// Distance between two buttons' centres (reference units), top to bottom.
    float m_buttonSpacing = 150.0f;
    /// The list is built on the first opening only.
    bool needToUpdateButtons = true;
    /// Language name → its display name, in display order.
    std::vector<std::pair<std::string, std::string>> languages;

    /// The scene's dialog (set by the scene, which builds it hidden).
    static inline Ref<DlgLocalization> instance;

    void Awake() override;
    void OnDestroy() override;
    void OpenDlg() override;
    /// Stores `language` as the player's choice, makes it current, closes and reloads the
    /// active scene.
    void ChangeLocalization(const std::string& language);

    /// Opens the scene's language dialog; false when the scene has none. The menu's language
    /// buttons call it.
    static bool OpenSceneDialog();

private:
    void BuildButtons();
};

} // namespace bv
