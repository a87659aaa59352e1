#pragma once
// A game's leader list: opening submits the player's record to the records service and shows
// the list it answers in a recycling list, the player's own row in yellow. A failed request
// or an unreadable answer leaves the error text in the list's place.
#include "engine/Ref.h"
#include "hud/DlgAbstract.h"
#include "online/RecordItem.h"
#include "progression/Game.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bv
{

class SliderElemet;
class SliderPoolController;
class Text;
class WebRequest;

class DlgRecords : public Behaviour<DlgRecords, DlgAbstract>
{
public:
    Ref<Text> m_title;
    Ref<Text> m_loadingMessage;
    Ref<SliderPoolController> m_sliderPoolContoller;

    /// Opens for `game` and asks for its leader list.
    void OpenDlg(const Game& game);
    using DlgAbstract::OpenDlg;
    /// The game the dialog was last opened for (the games tab clears its new-record mark).
    [[nodiscard]] const std::optional<Game>& CurrentGame() const { return m_game; }
    [[nodiscard]] const std::vector<RecordItem>& Records() const { return m_records; }

    /// Fills a pooled row with item `itemIndex`.
    void OnShowItem(int itemIndex, SliderElemet& element);
    /// What the records service answered (the opening's submission calls it).
    void OnRecordsAnswer(const WebRequest& request);

    void OnDisable() override;

private:
    void ShowMessage(const std::string& key);
    void ShowList(std::vector<RecordItem> records);

    std::optional<Game> m_game;
    std::vector<RecordItem> m_records;
    /// Counts openings, so that an answer to an earlier opening (another game's) is dropped.
    int m_opening = 0;
};

} // namespace bv
