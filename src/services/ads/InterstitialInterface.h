#pragma once
// What the advert manager asks of the interstitial kind; it knows no platform behind it.
namespace bv
{

class InterstitialInterface
{
public:
    virtual ~InterstitialInterface() = default;
    /// Clears the state and asks for a new advert.
    virtual void Preload() = 0;
    /// Shows the loaded advert; nothing when none is loaded.
    virtual void Show() = 0;
    /// Shows it in place of a rewarded video: its close counts as the reward.
    virtual void ShowRewarded() = 0;
    [[nodiscard]] virtual bool IsReady() const = 0;
    [[nodiscard]] virtual bool IsFailed() const = 0;
    [[nodiscard]] virtual bool IsClosed() const = 0;
    [[nodiscard]] virtual bool IsOpened() const = 0;
    /// Seconds to wait before a new request after a failed load.
    [[nodiscard]] virtual float TimeRequest() const = 0;
};

} // namespace bv
