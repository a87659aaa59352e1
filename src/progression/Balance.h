#pragma once
// The run-wide configuration: the shipped copy, or the stored download when there is a
// usable one, read into typed records. Made and read on first Instance(); read again on
// demand after a download.
#include "foundation/SingletonComponent.h"
#include "progression/BalanceRecords.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace bv
{

class Balance : public SingletonComponent<Balance>, public BalanceRecords
{
public:
    /// Reads the current document again (ForcedInit); every record is replaced, so pointers
    /// and references taken before are gone.
    static void Reinitialise();
    /// Destroys the instance at once; the next Instance() makes and reads a new one.
    static void Shutdown();
    /// Reads the current document again at the next safe point, when nothing can hold a
    /// record: the next scene load once the previous scene is gone, an explicit
    /// ReinitialiseIfPending, or the next start. A download that ends while a game runs
    /// comes in here, so the records its objects point into stay as they are.
    static void ReinitialiseAtSafePoint();
    /// Reads the document again now when ReinitialiseAtSafePoint asked for it; for callers
    /// that know no scene holds a record (the start-up sequence before the profile loads).
    static void ReinitialiseIfPending();
    [[nodiscard]] static bool IsReinitialisePending();

    /// Reads the current document (stored copy, else shipped) into the records. A stored
    /// copy that is unusable is logged and the shipped one is read instead; an unusable
    /// shipped copy throws ConfigurationError.
    void InitData() override;

    /// Folder of the stored download instead of the engine's data folder (tools, tests).
    /// Empty: the download is kept in memory for the run.
    static void SetDataDirectory(std::filesystem::path directory);
    /// Back to the engine's data folder (EngineConfig::dataDir), the default.
    static void FollowEngineDataDirectory();
    [[nodiscard]] static std::filesystem::path DataDirectory();
    /// The stored download: the data directory followed by "/Balance.json"; empty without
    /// a data directory.
    [[nodiscard]] static std::filesystem::path PathToBalance();
    /// Text of the shipped configuration.
    [[nodiscard]] static std::string LoadShippedText();
    /// Replaces the shipped text for this run (tools and tests); none restores the resource.
    static void SetShippedTextOverride(std::optional<std::string> text);

    /// The stored copy's text when there is one, else the shipped text; remembered as the
    /// current document.
    [[nodiscard]] static std::string GetJsonString();
    /// "Version" of a document text; none when the text has no readable version.
    [[nodiscard]] static std::optional<double> GetVersionFromJson(std::string_view text);
    /// Version of the document the records were read from (reads them when needed).
    [[nodiscard]] static double GetCurrVersion();
    /// Keeps a downloaded document when it is usable and its version is at least the
    /// current one; true when it was stored. The caller then calls Reinitialise(). A
    /// download that is not JSON or lacks what the program asks for is logged and dropped,
    /// leaving the stored copy as it was.
    static bool TryUpdateBalance(std::string_view text);
    /// Deletes the stored download (first launch after an update compares downloads with
    /// the shipped copy again).
    static void DeleteStoredCopy();
    /// Whether a downloaded copy is stored (usable or not).
    [[nodiscard]] static bool HasStoredCopy();

    /// Whether the records came from the stored download.
    [[nodiscard]] bool IsFromStoredCopy() const { return m_fromStoredCopy; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSceneUnloaded();

    bool m_fromStoredCopy = false;
};

} // namespace bv
