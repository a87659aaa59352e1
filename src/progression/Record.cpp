#include "progression/Record.h"

#include "engine/Log.h"
#include "store/Data.h"

namespace bv
{

namespace
{

Record::StoreRecordFunction s_storeRecord;

} // namespace

std::string Record::RecordKey() const
{
    return std::to_string(GameID) + "GameRecord";
}

std::string Record::NewRecordKey() const
{
    return std::to_string(GameID) + "newRecord";
}

int Record::RecordValue() const
{
    return Data::GetInt(RecordKey());
}

void Record::SetRecordValue(int value)
{
    Data::SetInt(value, RecordKey());
    SetIsNewRecord(true);
}

bool Record::IsNewRecord() const
{
    return Data::GetBool(NewRecordKey());
}

void Record::SetIsNewRecord(bool isNew)
{
    Data::SetBool(isNew, NewRecordKey());
}

void Record::Submit(SubmitCallback callback) const
{
    PostRecordEvent.SafeInvoke(*this);
    if (!s_storeRecord)
    {
        Log::Info("Record: no records service to send the record of game {} to", GameID);
        return;
    }
    s_storeRecord(*this, std::move(callback));
}

void Record::SetStoreRecord(StoreRecordFunction storeRecord)
{
    s_storeRecord = std::move(storeRecord);
}

} // namespace bv
