/*
 * Requests a game's leader list and feeds it to a pooled list. Opening clears the old rows, shows
 * the loading text and submits the record; the answer comes back in a callback. Once parsed, the
 * records move into m_records, which the list reads row by row through ShowItemEvent.
 */
#include "menus/DlgRecords.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/WebRequest.h"
#include "engine/ui/Widgets.h"
#include "menus/DlgHelp.h"
#include "menus/RecordUIItem.h"
#include "menus/SliderPoolController.h"
#include "progression/GameOperations.h"
#include "services/Localization.h"

namespace bv
{

void DlgRecords::OpenDlg(const Game& game)
{
    m_game = game;
    if (Text* title = m_title.Get())
        title->SetText(Localization::GetWithFormat("dlg_records_title", TranslatedGameName(game)));
    ShowMessage("lbl_loading");
    m_records.clear();
    if (SliderPoolController* list = m_sliderPoolContoller.Get())
    {
        // Detached before the size changes, so that resizing cannot ask this dialog for rows of
        // the list just cleared.
        list->ShowItemEvent = nullptr;
        list->SetContentSize(0);
    }
    DlgAbstract::OpenDlg();
    // The callback keeps its own copy of this number. If the first game's answer arrives after a
    // second game was opened, it carries 1 while m_opening is 2, and is dropped.
    const int opening = ++m_opening;
    // The answer may come after the dialog is gone, so the callback holds a Ref and resolves it
    // then instead of keeping a pointer.
    const Ref<DlgRecords> self = RefAs<DlgRecords>();
    GetGameRecord(game).Submit(
        [self, opening](const std::shared_ptr<WebRequest>& request)
        {
            DlgRecords* dialog = self.Get();
            if (!dialog || !request || opening != dialog->m_opening || !dialog->IsOpened())
                return;
            dialog->OnRecordsAnswer(*request);
        });
}

void DlgRecords::OnRecordsAnswer(const WebRequest& request)
{
    if (!request.Error().empty())
    {
        ShowMessage("dlg_records_error");
        return;
    }
    const std::string answer = request.Text();
    Log::Info("Records answer: {}", answer);
    std::optional<std::vector<RecordItem>> records = RecordItem::ParseList(answer);
    if (!records)
    {
        // A list the game cannot read tells the player no more than a failed request.
        ShowMessage("dlg_records_error");
        return;
    }
    if (Text* loading = m_loadingMessage.Get())
        loading->gameObject().SetActive(false);
    ShowList(std::move(*records));
}

void DlgRecords::ShowMessage(const std::string& key)
{
    if (Text* loading = m_loadingMessage.Get())
    {
        loading->SetText(Localization::Get(key));
        loading->gameObject().SetActive(true);
    }
}

void DlgRecords::ShowList(std::vector<RecordItem> records)
{
    // Stored before the handler is set and the size is given, because OnShowItem indexes
    // m_records.
    m_records = std::move(records);
    SliderPoolController* list = m_sliderPoolContoller.Get();
    if (!list)
        return;
    const Ref<DlgRecords> self = RefAs<DlgRecords>();
    list->ShowItemEvent = [self](int itemIndex, SliderElemet& element)
    {
        if (DlgRecords* dialog = self.Get())
            dialog->OnShowItem(itemIndex, element);
    };
    list->SetContentSize(static_cast<int>(m_records.size()));
    list->ResetContentPosition();
    list->SetElementsToBegin();
}

void DlgRecords::OnShowItem(int itemIndex, SliderElemet& element)
{
    // An index outside the current records leaves the pooled row as it was.
    if (itemIndex < 0 || itemIndex >= static_cast<int>(m_records.size()))
        return;
    if (auto* row = dynamic_cast<RecordUIItem*>(&element))
        row->InitData(m_records[itemIndex]);
}

void DlgRecords::OnDisable()
{
    // No rows are served while disabled; ShowList sets the handler again with the next list.
    if (SliderPoolController* list = m_sliderPoolContoller.Get())
        list->ShowItemEvent = nullptr;
}

} // namespace bv
