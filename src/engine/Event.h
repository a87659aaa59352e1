#pragma once
// Static multicast callbacks that connect the parts of the game without them calling each
// other. Listeners run synchronously in subscription order; a listener subscribed twice runs
// twice; removing a listener removes its most recent subscription. A listener is identified
// either by its object and member function or by the token its subscription returned.
//
// Raising works on a snapshot of the listeners, so a listener may subscribe, unsubscribe or
// raise further events while the raise runs: listeners added meanwhile wait for the next
// raise, and listeners removed meanwhile are not called any more (their objects may be
// gone). An exception thrown by a listener reaches the raiser; later listeners do not run.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace bv
{

/// Names one subscription made with a callable; 0 is no subscription.
struct EventToken
{
    uint64_t id = 0;
    [[nodiscard]] bool IsValid() const { return id != 0; }
    bool operator==(const EventToken&) const = default;
};

namespace detail
{
/// Who a listener is: its object and member function, or a token for plain callables.
struct ListenerKey
{
    const void* object = nullptr;
    unsigned char method[16] = {};
    uint64_t token = 0;

    bool operator==(const ListenerKey& o) const
    {
        return object == o.object && token == o.token &&
               std::memcmp(method, o.method, sizeof(method)) == 0;
    }

    template <class C, class M> static ListenerKey ForMember(const C* object, M method)
    {
        static_assert(sizeof(M) <= sizeof(ListenerKey::method),
                      "member function pointer larger than expected");
        ListenerKey key;
        key.object = object;
        std::memcpy(key.method, &method, sizeof(M));
        return key;
    }

    static uint64_t NextToken()
    {
        static uint64_t s_lastToken = 0;
        return ++s_lastToken;
    }
};
} // namespace detail

template <class... Args> class Event
{
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    /// An event that starts with one listener.
    explicit Event(Handler first) { Subscribe(std::move(first)); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Adds a member function of `object`; remove it with Unsubscribe(object, method).
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    void Subscribe(C* object, M method)
    {
        Add(detail::ListenerKey::ForMember(object, method),
            [object, method](Args... args) { (object->*method)(args...); });
    }
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    void Unsubscribe(C* object, M method)
    {
        Remove(detail::ListenerKey::ForMember(object, method));
    }

    /// Adds any callable; the token removes exactly this subscription.
    EventToken Subscribe(Handler handler)
    {
        detail::ListenerKey key;
        key.token = detail::ListenerKey::NextToken();
        Add(key, std::move(handler));
        return EventToken{key.token};
    }
    void Unsubscribe(EventToken& token)
    {
        if (!token.IsValid())
            return;
        detail::ListenerKey key;
        key.token = token.id;
        Remove(key);
        token = EventToken{};
    }

    /// No listener at all (a raise does nothing).
    [[nodiscard]] bool IsEmpty() const { return m_listeners.empty(); }
    [[nodiscard]] int ListenerCount() const { return static_cast<int>(m_listeners.size()); }
    void Clear()
    {
        for (auto& listener : m_listeners)
            listener->removed = true;
        m_listeners.clear();
    }

    /// Calls every listener in subscription order; does nothing without listeners.
    void SafeInvoke(Args... args) const
    {
        if (m_listeners.empty())
            return;
        const std::vector<std::shared_ptr<Listener>> snapshot = m_listeners;
        for (const auto& listener : snapshot)
            if (!listener->removed)
                listener->handler(args...);
    }

private:
    struct Listener
    {
        detail::ListenerKey key;
        Handler handler;
        bool removed = false;
    };

    void Add(const detail::ListenerKey& key, Handler handler)
    {
        auto listener = std::make_shared<Listener>();
        listener->key = key;
        listener->handler = std::move(handler);
        m_listeners.push_back(std::move(listener));
    }
    void Remove(const detail::ListenerKey& key)
    {
        for (auto it = m_listeners.rbegin(); it != m_listeners.rend(); ++it)
        {
            if ((*it)->key == key)
            {
                (*it)->removed = true;
                m_listeners.erase(std::next(it).base());
                return;
            }
        }
    }

    std::vector<std::shared_ptr<Listener>> m_listeners;
};

/// A subscription that ends with its owner's scope (or on Reset).
class ScopedSubscription
{
public:
    ScopedSubscription() = default;
    template <class... Args>
    ScopedSubscription(Event<Args...>& event, typename Event<Args...>::Handler handler)
    {
        EventToken token = event.Subscribe(std::move(handler));
        m_leave = [&event, token]() mutable { event.Unsubscribe(token); };
    }
    ScopedSubscription(ScopedSubscription&& o) noexcept : m_leave(std::move(o.m_leave))
    {
        o.m_leave = nullptr;
    }
    ScopedSubscription& operator=(ScopedSubscription&& o) noexcept
    {
        if (this != &o)
        {
            Reset();
            m_leave = std::move(o.m_leave);
            o.m_leave = nullptr;
        }
        return *this;
    }
    ScopedSubscription(const ScopedSubscription&) = delete;
    ScopedSubscription& operator=(const ScopedSubscription&) = delete;
    ~ScopedSubscription() { Reset(); }

    void Reset()
    {
        if (m_leave)
            m_leave();
        m_leave = nullptr;
    }

private:
    std::function<void()> m_leave;
};

/// Raising helpers: every event of the game is raised through these, so that an event
/// nobody listens to costs nothing and does nothing.
struct DelegateExtensions
{
    template <class... Args, class... Values>
    static void SafeInvoke(const Event<Args...>& event, Values&&... values)
    {
        event.SafeInvoke(std::forward<Values>(values)...);
    }
};

} // namespace bv
