#pragma once
#include "foundation/Event.h"

#include <functional>
#include <type_traits>
#include <utility>

namespace bv
{

/// One subscription that remembers how to leave its event, for a holder that attaches to
/// one event or another at run time and leaves it without naming it again (the task and
/// achievement counters). Attaching anew leaves the old event first.
class EventAttachment
{
public:
    /// Subscribes `handler` to `event`; subscribe false only leaves what was attached.
    template <class... Args>
    void Attach(Event<Args...>& event, bool subscribe,
                std::type_identity_t<std::function<void(Args...)>> handler)
    {
        Detach();
        if (!subscribe)
            return;
        m_token = event.Subscribe(std::move(handler));
        m_detach = [&event](EventToken& token) { event.Unsubscribe(token); };
    }

    void Detach()
    {
        if (m_detach && m_token.IsValid())
            m_detach(m_token);
        m_detach = nullptr;
        m_token = EventToken{};
    }

private:
    EventToken m_token;
    std::function<void(EventToken&)> m_detach;
};

} // namespace bv
