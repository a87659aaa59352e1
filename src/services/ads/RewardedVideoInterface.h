#pragma once
// What the advert manager asks of the rewarded kind; it knows no platform behind it.
namespace bv
{

class RewardedVideoInterface
{
public:
    virtual ~RewardedVideoInterface() = default;
    /// Clears the state and asks for a new advert.
    virtual void Preload() = 0;
    /// Shows the loaded advert (clearing the reward and the close first); nothing when none
    /// is loaded.
    virtual void Show() = 0;
    [[nodiscard]] virtual bool IsReady() const = 0;
    [[nodiscard]] virtual bool IsFailed() const = 0;
    [[nodiscard]] virtual bool IsClosed() const = 0;
    [[nodiscard]] virtual bool IsRewarded() const = 0;
    /// Seconds to wait before a new request after a failed load.
    [[nodiscard]] virtual float TimeRequest() const = 0;
};

} // namespace bv
