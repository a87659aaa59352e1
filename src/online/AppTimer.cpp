/*
 * Keeps a clock that is set by a signed answer and then advanced by Update. InitData and a gain of
 * focus both go through StartTimer, which runs GetTimeRoutine; that loop hands each finished
 * request to AcceptAnswer, and ReadSignedTime decides whether its text may set the clock. The
 * connected flag ties the parts together: it ends the fetch loop, lets Update tick and is cleared
 * when focus is lost.
 */
#include "online/AppTimer.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"
#include "online/AnswerLimits.h"
#include "online/OnlineSettings.h"
#include "online/SHA1Tool.h"

#include <charconv>
#include <memory>

namespace bv
{

namespace
{

/// Made outside the co_await: g++ 12 destroys the captures of a lambda written inside a
/// co_await expression twice.
[[nodiscard]] auto IsDone(const std::shared_ptr<WebRequest>& request)
{
    return [request] { return request->IsDone(); };
}

} // namespace

void AppTimer::InitData()
{
    SingletonComponent<AppTimer>::InitData();
    StartTimer();
}

void AppTimer::Update()
{
    if (Time::GameTime() > m_timeDelay)
    {
        if (m_isConnectedState)
            ++m_appUnixTime;
        // The deadline moves on while unsynchronised too, so a newly fetched time is not advanced
        // at once by a deadline long past.
        m_timeDelay = Time::GameTime() + 1.0;
    }
}

void AppTimer::OnApplicationFocus(bool focused)
{
    if (focused)
    {
        StartTimer();
        return;
    }
    m_isConnectedState = false;
    m_appUnixTime = 0;
    // A desktop keeps running frames without focus; a fetch still retrying must not
    // synchronise the clock in the background.
    StopRoutine(m_getTimeRoutine);
}

int64_t AppTimer::AppTime()
{
    return Instance().m_appUnixTime;
}

bool AppTimer::IsConnectedToServer()
{
    return Instance().m_isConnectedState;
}

void AppTimer::StartTimer()
{
    // Without this stop a second start would leave two fetch loops running, each able to set the
    // clock.
    StopRoutine(m_getTimeRoutine);
    m_getTimeRoutine = StartRoutine(GetTimeRoutine());
}

std::optional<int64_t> AppTimer::ReadSignedTime(std::string_view answer,
                                                std::string_view serverSalt)
{
    const size_t colon = answer.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const std::string_view timeText = answer.substr(0, colon);
    std::string_view signature = answer.substr(colon + 1);
    // A further colon ends the signature: "100:ab:x" gives "ab". Without one, find returns npos
    // and substr keeps the whole rest.
    signature = signature.substr(0, signature.find(':'));
    // The hash covers the time text exactly as received, before it is read as a number, so "0100"
    // and "100" need different signatures.
    if (signature != SHA1Tool::GetTimeHash(timeText, serverSalt))
        return std::nullopt;
    int64_t seconds = 0;
    const auto [end, error] =
        std::from_chars(timeText.data(), timeText.data() + timeText.size(), seconds);
    // The whole text must be one number: "12x" stops early at the "x", and empty or overflowing
    // text sets the error.
    if (error != std::errc() || end != timeText.data() + timeText.size())
        return std::nullopt;
    // Signed or not, a time outside the calendar is no time: every timer adds to it.
    if (seconds < 0 || seconds > kLatestServerTime)
        return std::nullopt;
    return seconds;
}

bool AppTimer::AcceptAnswer(const WebRequest& request)
{
    if (!request.Error().empty())
    {
        Log::Info("Server time: Error - {}", request.Error());
        return false;
    }
    const std::optional<int64_t> seconds =
        ReadSignedTime(request.Text(), OnlineSettings::Current().serverSalt);
    if (!seconds)
    {
        Log::Info("Server time: the answer is not signed");
        return false;
    }
    m_appUnixTime = *seconds;
    m_isConnectedState = true;
    return true;
}

Routine AppTimer::GetTimeRoutine()
{
    double retryDelay = kFirstRetryDelay;
    while (!m_isConnectedState)
    {
        // The settings are read again on each round, so a replaced address takes effect at the
        // next retry.
        const std::shared_ptr<WebRequest> request = WebRequest::Get(
            OnlineSettings::Current().TimeUrl(), {.maxAnswerBytes = AnswerLimits::kTime});
        co_await Wait::Until(IsDone(request));
        if (AcceptAnswer(*request))
            co_return;
        co_await Wait::Seconds(retryDelay);
        retryDelay *= 2.0;
    }
}

} // namespace bv
