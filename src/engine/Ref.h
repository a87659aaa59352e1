#pragma once
// Handles to scene objects and components that know when their target is gone.
#include <memory>
#include <type_traits>

namespace bv
{

/// A weak handle. Reads as none once the target was destroyed (at the end of the frame in
/// which Destroy was called) or never set. Game code keeps these across frames, never raw
/// pointers.
template <class T> class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& ptr) : m_ptr(ptr) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : m_ptr(other.Weak()) {}

    [[nodiscard]] bool IsValid() const
    {
        auto p = m_ptr.lock();
        return p && !p->IsDestroyed();
    }
    explicit operator bool() const { return IsValid(); }

    /// The target for immediate use, or nullptr. Do not keep the pointer across frames.
    [[nodiscard]] T* Get() const
    {
        auto p = m_ptr.lock();
        return (p && !p->IsDestroyed()) ? p.get() : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    void Reset() { m_ptr.reset(); }
    [[nodiscard]] const std::weak_ptr<T>& Weak() const { return m_ptr; }

    template <class U> bool operator==(const Ref<U>& o) const
    {
        return !m_ptr.owner_before(o.Weak()) && !o.Weak().owner_before(m_ptr);
    }
    bool operator==(std::nullptr_t) const { return !IsValid(); }
    /// Same target, for use in search loops.
    bool Is(const T* p) const { return Get() == p && p != nullptr; }

private:
    std::weak_ptr<T> m_ptr;
};

} // namespace bv
