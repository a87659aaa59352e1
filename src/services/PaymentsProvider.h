#pragma once
// Where real money is paid for the shop's real-money items (gem packs, premium timer boxes).
// The shop asks for a product; the provider answers once, on the main loop, whether it was
// paid, and only then is the item granted. The desktop build has no store: its provider
// grants every request at once, writes the purchase to the log and charges nothing.
#include <functional>
#include <memory>
#include <string>

namespace bv
{

class PaymentsProvider
{
public:
    /// Called once per request: true when the product was paid for.
    using Callback = std::function<void(bool paid)>;

    virtual ~PaymentsProvider() = default;

    /// Asks for `productId` at `price` (dollars, as the shop shows it). While an earlier
    /// request waits for its answer nothing is asked and false is returned: a second press
    /// must not pay twice.
    bool Request(const std::string& productId, double price, Callback onDone);
    [[nodiscard]] bool IsPending() const { return *m_pending; }

    /// The run's provider: the desktop one unless another was set.
    [[nodiscard]] static PaymentsProvider& Current();
    /// Replaces the run's provider; null puts the desktop one back.
    static void SetCurrent(std::unique_ptr<PaymentsProvider> provider);

protected:
    /// Asks the platform to charge; `onDone` must be called exactly once.
    virtual void Purchase(const std::string& productId, double price, Callback onDone) = 0;

private:
    // Shared with the answer, which may come after this provider was replaced.
    std::shared_ptr<bool> m_pending = std::make_shared<bool>(false);
};

/// No store: every request is granted at once, logged, and nothing is charged.
class DesktopPayments final : public PaymentsProvider
{
protected:
    void Purchase(const std::string& productId, double price, Callback onDone) override;
};

} // namespace bv
