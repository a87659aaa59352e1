#pragma once
// The game's access to the device store: integers, booleans, texts, and whole records or
// lists kept as the JSON text of their fields under one key. Every write goes to the store
// at once; nothing here holds a copy. Counters written many times a move and the game in
// progress go in the store's batch (SetCounter, SetStringBatched): read back at once, in the
// file with the batch's commit at the end of the move.
//
// How records and lists map to JSON text is told in store/DataJson.h.
#include "engine/KeyValueStore.h"

#include <optional>
#include <string>
#include <string_view>

namespace bv
{

class Data
{
public:
    Data() = delete;

    /// The stored integer; 0 when the key is missing.
    [[nodiscard]] static int GetInt(const std::string& key);
    static void SetInt(int value, const std::string& key);
    /// Stores a counter the game writes many times a move: read back at once, durable with the
    /// frame's one commit (or the next write that is not a counter).
    static void SetCounter(int value, const std::string& key);
    /// Makes the counters written so far durable now.
    static void Commit();
    /// Whether the stored integer is not 0; false when the key is missing.
    [[nodiscard]] static bool GetBool(const std::string& key);
    /// Stores 1 or 0.
    static void SetBool(bool value, const std::string& key);
    /// The stored text; empty when the key is missing.
    [[nodiscard]] static std::string GetString(const std::string& key);
    static void SetString(const std::string& value, const std::string& key);
    /// Stores a text the game writes after every move (the game in progress) in the batch the
    /// counters go in: read back at once, durable with the batch's next commit.
    static void SetStringBatched(const std::string& value, const std::string& key);
    [[nodiscard]] static bool ContainsKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    /// Removes a key written with SetStringBatched in the same batch: gone at once, in the file
    /// with the batch's next commit.
    static void DeleteKeyBatched(const std::string& key);
    /// Removes every key of the game.
    static void DeleteAllData();
    /// Flushes the store to the device (every set is already durable).
    static void Save();

    // Records and lists. Their definitions are in store/DataJson.h, which a caller includes:
    // they need the whole JSON library, which most users of the store do not.
    /// The JSON text of a record or list.
    template <class T> [[nodiscard]] static std::string SerialiseObject(const T& value);
    /// A new record read from a JSON text; none (with the reason in `error`) when the text is
    /// not JSON or does not fit T.
    template <class T>
    [[nodiscard]] static std::optional<T> DeserialiseObject(std::string_view text,
                                                            std::string* error = nullptr);
    /// Stores the record's JSON text under the key.
    template <class T> static void SetObject(const T& value, const std::string& key);
    /// The stored record; none when the key is missing or its text is unusable (logged).
    template <class T> [[nodiscard]] static std::optional<T> GetObject(const std::string& key);
    /// The stored record, or a new default-constructed T (an empty list for lists) when the
    /// key is missing or unusable. The new record is not stored.
    template <class T> [[nodiscard]] static T GetObjectOrNew(const std::string& key);

private:
    static void LogUnusable(const std::string& key, const std::string& reason);
};

} // namespace bv
