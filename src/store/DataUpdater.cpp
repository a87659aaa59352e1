#include "store/DataUpdater.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "store/B64X.h"
#include "store/Data.h"

namespace bv
{

namespace
{

constexpr const char* kPlainKeys[] = {"Gold", "Gems", "Exp"};

/// Whether the key holds an integer (and not a text). A store killed half-way through an
/// earlier migration holds some of these keys already encoded; those must stay as they are.
bool HoldsInteger(const std::string& key)
{
    const KeyValueStore& store = KeyValueStore::Current();
    return store.HasKey(key) && store.GetInt(key, 0) == store.GetInt(key, 1);
}

} // namespace

void DataUpdater::UpdateData()
{
    const int version = Data::GetInt(m_key);
    if (version >= kCurrentVersion)
        return;
    Log::Info("Update Data: Current Version {}", version);
    for (const char* key : kPlainKeys)
    {
        if (HoldsInteger(key))
            Data::SetString(B64X::EncodeFrom(Data::GetInt(key)), key);
        else if (Data::ContainsKey(key))
            Log::Info("Update Data: \"{}\" is stored as a text already; kept as it is", key);
    }
    Data::SetInt(kCurrentVersion, m_key);
    Data::Save();
    Log::Info("Update Data: New Version {}", kCurrentVersion);
}

} // namespace bv
