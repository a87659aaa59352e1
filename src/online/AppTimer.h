#pragma once
// The server clock every timer of the game runs on. On creation it fetches the signed time
// "T:S" from the time service and accepts it only when S is the signature of T; until then
// (and after a failed or forged answer) it is unsynchronised and reads 0, and it asks again
// after 5, 10, 20, 40 ... seconds of game time. Once synchronised it advances one second per
// second of game time. Losing the application's focus drops it back to unsynchronised at 0;
// regaining focus fetches a new time.
#include "engine/Routine.h"
#include "foundation/SingletonComponent.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace bv
{

class WebRequest;

class AppTimer : public SingletonComponent<AppTimer>
{
public:
    /// Starts the fetch.
    void InitData() override;
    /// Ticks the clock once per elapsed second.
    void Update() override;
    void OnApplicationFocus(bool focused) override;

    /// Server time in whole seconds since 1970; 0 while unsynchronised. Makes the clock on
    /// first use.
    [[nodiscard]] static int64_t AppTime();
    /// Whether a verified time arrived since the last loss of focus.
    [[nodiscard]] static bool IsConnectedToServer();

    /// Stops a running fetch and starts a new one (which ends at once when synchronised).
    void StartTimer();

    /// Whether a time answer "T:S" is signed with the server salt; gives T's seconds then,
    /// when they lie between 1970 and the end of the year 9999.
    [[nodiscard]] static std::optional<int64_t> ReadSignedTime(std::string_view answer,
                                                               std::string_view serverSalt);

    static constexpr double kFirstRetryDelay = 5.0;
    /// The last second of the year 9999: later (or negative) signed times are refused.
    static constexpr int64_t kLatestServerTime = 253'402'300'799;

private:
    Routine GetTimeRoutine();
    /// Takes the time from a finished request; false (logged) when it brought none.
    bool AcceptAnswer(const WebRequest& request);

    int64_t m_appUnixTime = 0;
    double m_timeDelay = 0.0; // game time at which the next tick is due
    bool m_isConnectedState = false;
    RoutineHandle m_getTimeRoutine;
};

} // namespace bv
