/*
 * Checks that one purchase request runs at a time and that a payment's answer finds its way back
 * to the caller. Request passes the product to the current provider's Purchase and tells whether
 * it was taken up; the caller's function runs once the provider answers. LaterPayments holds the
 * answers back so that a test can leave a request open, while SetCurrent(nullptr) brings in the
 * desktop provider, which answers before Request returns.
 */
#include "services/PaymentsProvider.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace bv
{
namespace
{

/// Keeps each request's answer for the test to give.
class LaterPayments : public PaymentsProvider
{
public:
    // Shared, so a test keeps its hold on the answers after the provider itself has moved into
    // SetCurrent.
    std::shared_ptr<std::vector<Callback>> answers = std::make_shared<std::vector<Callback>>();

protected:
    void Purchase(const std::string& /*productId*/, double /*price*/, Callback onDone) override
    {
        answers->push_back(std::move(onDone));
    }
};

class PaymentsProviderTest : public ::testing::Test
{
protected:
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override
    {
        PaymentsProvider::SetCurrent(nullptr);
        Log::SetEcho(true);
    }
};

TEST_F(PaymentsProviderTest, TheDesktopGrantsAtOnceLogsThePurchaseAndChargesNothing)
{
    PaymentsProvider::SetCurrent(nullptr);
    (void)Log::TakeRecent();
    std::vector<bool> answers;
    EXPECT_TRUE(PaymentsProvider::Current().Request("Pack1", 0.99,
                                                    [&](bool paid) { answers.push_back(paid); }));
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(PaymentsProvider::Current().IsPending());
    // The log was emptied before the request, so the single line expected here is the purchase's
    // own.
    const std::vector<std::string> lines = Log::TakeRecent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Purchase Pack1 (0.99$)"), std::string::npos);
    EXPECT_NE(lines[0].find("nothing charged"), std::string::npos);
}

TEST_F(PaymentsProviderTest, ARequestWhileAnotherWaitsAsksNothingUntilTheAnswerCame)
{
    auto later = std::make_unique<LaterPayments>();
    auto answers = later->answers;
    PaymentsProvider::SetCurrent(std::move(later));
    PaymentsProvider& payments = PaymentsProvider::Current();
    int granted = 0;
    const auto grant = [&](bool paid) { granted += paid ? 1 : 0; };
    EXPECT_TRUE(payments.Request("SuperGold", 1.99, grant));
    // Refused while the first answer is outstanding: one callback is stored, and granted ends at
    // 1, not 2.
    EXPECT_FALSE(payments.Request("SuperGold", 1.99, grant));
    EXPECT_TRUE(payments.IsPending());
    ASSERT_EQ(answers->size(), 1u);
    (*answers)[0](true);
    EXPECT_EQ(granted, 1);
    EXPECT_TRUE(payments.Request("SuperGold", 1.99, grant));
    EXPECT_EQ(answers->size(), 2u);
}

TEST_F(PaymentsProviderTest, AnAnswerAfterTheProviderWasReplacedStillReachesItsRequest)
{
    auto later = std::make_unique<LaterPayments>();
    auto answers = later->answers;
    PaymentsProvider::SetCurrent(std::move(later));
    bool paid = false;
    ASSERT_TRUE(PaymentsProvider::Current().Request("Pack2", 1.99, [&](bool p) { paid = p; }));
    // The callback is held past its provider's replacement and must still set paid.
    PaymentsProvider::SetCurrent(nullptr);
    (*answers)[0](true);
    EXPECT_TRUE(paid);
    EXPECT_FALSE(PaymentsProvider::Current().IsPending());
}

} // namespace
} // namespace bv
