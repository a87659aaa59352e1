#pragma once
// A headless engine with an empty in-memory store and the shipped configuration read
// afresh, so that every test starts as a first run; and a recorder of one event's raises.
#include "engine/Log.h"
#include "foundation/Event.h"
#include "foundation/RunState.h"
#include "games/common/GameFixture.h"
#include "progression/Balance.h"
#include "progression/snapshot/ProfileEventsMonitor.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace bv::test
{

class ProfileTest : public GameTest
{
protected:
    void SetUp() override
    {
        Log::SetEcho(false);
        Balance::Shutdown();
        GameTest::SetUp();
        // Journalled changes reach ten within one test; uploads go nowhere.
        RunState::Current().profileUpload.upload = [](ProfileUploadService::UploadCallback) {};
        Log::Clear();
    }
    void TearDown() override
    {
        GameTest::TearDown();
        Log::SetEcho(true);
    }

    static bool LogHas(const std::string& part)
    {
        const std::vector<std::string> lines = Log::Recent();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line)
                           { return line.find(part) != std::string::npos; });
    }
};

/// Keeps a copy of the arguments of every raise while it lives.
template <class... Args> class EventRecorder
{
public:
    explicit EventRecorder(Event<Args...>& event) : m_event(event)
    {
        m_token = event.Subscribe([this](Args... args) { calls.emplace_back(args...); });
    }
    ~EventRecorder() { m_event.Unsubscribe(m_token); }
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    std::vector<std::tuple<std::decay_t<Args>...>> calls;

private:
    Event<Args...>& m_event;
    EventToken m_token;
};

} // namespace bv::test
