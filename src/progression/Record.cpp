#include "progression/Record.h"

#include "foundation/RunState.h"

#include "engine/Log.h"
#include "store/Data.h"

namespace bv
{

namespace
{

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
    // The score rides in the batch and the flag's own set, which waits for the device, takes
    // the batch with it: both are on disk when this returns, in the order they always landed
    // (a kill between them can leave the score without its flag, never the flag alone), for
    // one device wait at the end of a game instead of two.
    Data::SetCounter(value, RecordKey());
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
    const auto& storeRecord = RunState::Current().records.storeRecord;
    if (!storeRecord)
    {
        Log::Info("Record: no records service to send the record of game {} to", GameID);
        return;
    }
    storeRecord(*this, std::move(callback));
}

} // namespace bv
