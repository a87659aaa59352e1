#pragma once
// A store for tests that tells the sets that would wait for the device (SetInt, SetString,
// DeleteKey) from those that ride in the batch; values live in a MemoryKeyValueStore.
#include "engine/KeyValueStore.h"

#include <string>
#include <vector>

namespace bv::test
{

class WaitingSetsStore final : public KeyValueStore
{
public:
    /// The keys of the sets that waited for the device, in order.
    std::vector<std::string> waited;
    /// The keys of the batched sets, in order.
    std::vector<std::string> batched;

    [[nodiscard]] int GetInt(const std::string& key, int defaultValue = 0) const override
    {
        return m_values.GetInt(key, defaultValue);
    }
    void SetInt(const std::string& key, int value) override
    {
        waited.push_back(key);
        m_values.SetInt(key, value);
    }
    void SetIntBatched(const std::string& key, int value) override
    {
        batched.push_back(key);
        m_values.SetInt(key, value);
    }
    void SetStringBatched(const std::string& key, const std::string& value) override
    {
        batched.push_back(key);
        m_values.SetString(key, value);
    }
    void DeleteKeyBatched(const std::string& key) override
    {
        batched.push_back(key);
        m_values.DeleteKey(key);
    }
    [[nodiscard]] bool HasOpenBatch() const override { return true; }
    [[nodiscard]] std::string GetString(const std::string& key,
                                        const std::string& defaultValue = {}) const override
    {
        return m_values.GetString(key, defaultValue);
    }
    void SetString(const std::string& key, const std::string& value) override
    {
        waited.push_back(key);
        m_values.SetString(key, value);
    }
    [[nodiscard]] bool HasKey(const std::string& key) const override
    {
        return m_values.HasKey(key);
    }
    void DeleteKey(const std::string& key) override
    {
        waited.push_back(key);
        m_values.DeleteKey(key);
    }
    void DeleteAll() override { m_values.DeleteAll(); }
    void Save() override {}

private:
    MemoryKeyValueStore m_values;
};

} // namespace bv::test
