#pragma once
// A dictionary that keeps its entries in the order they were added: configuration sections
// are listed to the player in the order the designer wrote them. Sections hold tens of
// entries, so a linear search beats hashing here.
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bv
{

/// A look-up by a key the configuration must hold, and does not.
class ConfigurationError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

template <class T> class OrderedDictionary
{
public:
    using Entry = std::pair<std::string, T>;

    /// Adds at the end; a key already present keeps its place and takes the new value.
    T& Set(std::string key, T value)
    {
        if (T* existing = Find(key))
        {
            *existing = std::move(value);
            return *existing;
        }
        m_entries.emplace_back(std::move(key), std::move(value));
        return m_entries.back().second;
    }

    [[nodiscard]] T* Find(std::string_view key)
    {
        for (Entry& entry : m_entries)
        {
            if (entry.first == key)
            {
                return &entry.second;
            }
        }
        return nullptr;
    }
    [[nodiscard]] const T* Find(std::string_view key) const
    {
        return const_cast<OrderedDictionary*>(this)->Find(key);
    }
    [[nodiscard]] bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    /// The entry under key; throws ConfigurationError naming the key when there is none.
    [[nodiscard]] T& At(std::string_view key)
    {
        if (T* value = Find(key))
        {
            return *value;
        }
        throw ConfigurationError("the configuration has no entry \"" + std::string(key) + "\"");
    }
    [[nodiscard]] const T& At(std::string_view key) const
    {
        return const_cast<OrderedDictionary*>(this)->At(key);
    }

    [[nodiscard]] std::size_t Count() const { return m_entries.size(); }
    [[nodiscard]] bool IsEmpty() const { return m_entries.empty(); }
    [[nodiscard]] const std::vector<Entry>& Entries() const { return m_entries; }

    auto begin() { return m_entries.begin(); }
    auto end() { return m_entries.end(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    std::vector<Entry> m_entries;
};

} // namespace bv
