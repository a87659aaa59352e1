#pragma once
// Brings stored data of an older layout to the current one, once per start before the
// profile is first used. Layout 0 (or none recorded) kept gold, gems and experience as plain
// integers; layout 1 keeps them encoded (B64X).
namespace bv
{

class DataUpdater
{
public:
    DataUpdater() = delete;

    /// The store key of the layout version.
    static constexpr const char* m_key = "DataVersion";
    static constexpr int kCurrentVersion = 1;

    /// Converts the values of an older layout and records the current one; a store already
    /// at the current layout is left alone.
    static void UpdateData();
};

} // namespace bv
