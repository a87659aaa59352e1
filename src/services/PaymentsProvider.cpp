/*
 * Lets each provider run one payment at a time: Request raises a pending flag and hands over to
 * Purchase, and the answer lowers the flag before the caller's callback hears the result.
 */
#include "services/PaymentsProvider.h"

#include "engine/Log.h"

namespace bv
{

namespace
{

std::unique_ptr<PaymentsProvider>& Slot()
{
    static std::unique_ptr<PaymentsProvider> provider = std::make_unique<DesktopPayments>();
    return provider;
}

} // namespace

PaymentsProvider& PaymentsProvider::Current()
{
    return *Slot();
}

void PaymentsProvider::SetCurrent(std::unique_ptr<PaymentsProvider> provider)
{
    // The previous provider is destroyed here, so a reference from Current() must not be kept
    // across this call.
    Slot() = provider ? std::move(provider) : std::make_unique<DesktopPayments>();
}

bool PaymentsProvider::Request(const std::string& productId, double price, Callback onDone)
{
    if (*m_pending)
    {
        Log::Info("Purchase {}: another payment is still pending", productId);
        return false;
    }
    *m_pending = true;
    Purchase(productId, price,
             [pending = m_pending, onDone = std::move(onDone)](bool paid)
             {
                 *pending = false;
                 if (onDone)
                     onDone(paid);
             });
    return true;
}

void DesktopPayments::Purchase(const std::string& productId, double price, Callback onDone)
{
    Log::Info("Purchase {} ({}$): granted at once, nothing charged (no store on the desktop)",
              productId, price);
    // The answer comes inside Request, so the caller's callback has run before Request returns
    // true.
    if (onDone)
        onDone(true);
}

} // namespace bv
