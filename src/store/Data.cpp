/*
 * Forwards each read and write to the current key-value store and keeps no state of its own. The
 * setters here take the value first and the key second, while the store takes the key first, so
 * the arguments swap places on the way. Booleans travel through the integer calls.
 */
#include "store/Data.h"

#include "engine/Log.h"

namespace bv
{

int Data::GetInt(const std::string& key)
{
    return KeyValueStore::Current().GetInt(key, 0);
}

void Data::SetInt(int value, const std::string& key)
{
    KeyValueStore::Current().SetInt(key, value);
}

void Data::SetCounter(int value, const std::string& key)
{
    KeyValueStore::Current().SetIntBatched(key, value);
}

void Data::Commit()
{
    KeyValueStore::Current().Commit();
}

bool Data::GetBool(const std::string& key)
{
    // SetBool writes only 1 or 0, but another stored integer such as 5 also reads as true.
    return GetInt(key) != 0;
}

void Data::SetBool(bool value, const std::string& key)
{
    SetInt(value ? 1 : 0, key);
}

std::string Data::GetString(const std::string& key)
{
    return KeyValueStore::Current().GetString(key, {});
}

void Data::SetString(const std::string& value, const std::string& key)
{
    KeyValueStore::Current().SetString(key, value);
}

void Data::SetStringBatched(const std::string& value, const std::string& key)
{
    KeyValueStore::Current().SetStringBatched(key, value);
}

bool Data::ContainsKey(const std::string& key)
{
    return KeyValueStore::Current().HasKey(key);
}

void Data::DeleteKey(const std::string& key)
{
    KeyValueStore::Current().DeleteKey(key);
}

void Data::DeleteKeyBatched(const std::string& key)
{
    KeyValueStore::Current().DeleteKeyBatched(key);
}

void Data::DeleteAllData()
{
    KeyValueStore::Current().DeleteAll();
}

void Data::Save()
{
    KeyValueStore::Current().Save();
}

// GetObject calls this when a stored text fails to parse or to fit its type; it only logs and
// writes nothing back.
void Data::LogUnusable(const std::string& key, const std::string& reason)
{
    Log::Warning("Data: the value stored under \"{}\" cannot be read ({}); the default is used "
                 "and the stored text is kept",
                 key, reason);
}

} // namespace bv
