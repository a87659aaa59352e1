/*
 * Drives AppTimer on simulated frames against scripted answers for Route::Time. The clock tests
 * set an answer first, touch AppTimer, then step frames until it is synchronised or a fixed span
 * has passed. They judge the result by the time shown, by the connected state and by how many
 * requests were received and when. The signature check is also tested directly, as a function of a
 * text and a salt.
 */
#include "OnlineFixture.h"

#include "engine/Engine.h"
#include "engine/Time.h"
#include "online/AppTimer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace bv::test
{
namespace
{

// AcceptsOnlyTheServerSaltsSignature repeats this number as a literal, so the two must change
// together.
constexpr int64_t kTime = 1766484000;
// An answer reaches the clock a frame or two after the wait that asked for it ended.
constexpr double kFrameSlack = 3.0 / 60.0;

class AppTimerTest : public OnlineTest
{
protected:
    /// Creates the clock against a signed answer and waits until it is synchronised.
    void Synchronise(int64_t time = kTime)
    {
        // Set before the clock is created, so that its first request already finds a good answer.
        AnswerWith(Route::Time, Answer::Ok(SignedTime(std::to_string(time))));
        (void)AppTimer::Instance();
        ASSERT_TRUE(StepUntil([] { return AppTimer::IsConnectedToServer(); }));
    }
};

TEST_F(AppTimerTest, ASignedAnswerSetsTheClock)
{
    AnswerWith(Route::Time, Answer::Ok(SignedTime(std::to_string(kTime))));
    // The answer is scripted but no frame has been stepped since, so the clock still reads 0.
    EXPECT_EQ(AppTimer::AppTime(), 0);
    EXPECT_FALSE(AppTimer::IsConnectedToServer());

    ASSERT_TRUE(StepUntil([] { return AppTimer::IsConnectedToServer(); }));
    EXPECT_EQ(AppTimer::AppTime(), kTime);
    const auto requests = Received(Route::Time);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]->Url(), "http://records.test/r/timetimetime.php");

    // Synchronised: no more asking.
    StepSeconds(60.0);
    EXPECT_EQ(Received(Route::Time).size(), 1u);
}

TEST_F(AppTimerTest, TicksOncePerSecondOfGameTime)
{
    Synchronise();
    int64_t last = AppTimer::AppTime();
    // -1 means no tick seen yet. The first tick has no earlier one to measure from, so its gap is
    // not checked.
    int64_t lastTickFrame = -1;
    int ticks = 0;
    for (int frame = 0; frame < 5 * 60; ++frame)
    {
        StepFrames(1);
        const int64_t now = AppTimer::AppTime();
        if (now == last)
            continue;
        EXPECT_EQ(now, last + 1) << "at frame " << frame;
        if (lastTickFrame >= 0)
        {
            // One second of 60 frames, plus the frame in which the tick was found due.
            EXPECT_GE(frame - lastTickFrame, 60);
            EXPECT_LE(frame - lastTickFrame, 61);
        }
        lastTickFrame = frame;
        last = now;
        ++ticks;
    }
    // 300 frames hold five ticks at 60 frames apart, but only four at 61 (61, 122, 183, 244), as
    // the fifth would fall on 305.
    EXPECT_GE(ticks, 4);
    EXPECT_LE(ticks, 5);
}

TEST_F(AppTimerTest, LosingFocusResetsTheClockUntilANewTimeArrives)
{
    Synchronise();
    StepSeconds(3.0);
    ASSERT_GT(AppTimer::AppTime(), kTime);

    Engine::SendApplicationFocus(false);
    EXPECT_EQ(AppTimer::AppTime(), 0);
    EXPECT_FALSE(AppTimer::IsConnectedToServer());
    // Without focus no request may go out however long the wait, so the count below stays at the
    // one made by Synchronise.
    StepSeconds(30.0);
    EXPECT_EQ(AppTimer::AppTime(), 0);
    EXPECT_EQ(Received(Route::Time).size(), 1u);

    // The old clock, had it kept running, would be only some 33 seconds past kTime. A jump of 600
    // proves that the time comes from the new answer.
    const int64_t later = kTime + 600;
    AnswerWith(Route::Time, Answer::Ok(SignedTime(std::to_string(later))));
    Engine::SendApplicationFocus(true);
    // Regaining focus does not bring the old time back; the clock stays at 0 until the second
    // answer arrives.
    EXPECT_EQ(AppTimer::AppTime(), 0);
    ASSERT_TRUE(StepUntil([] { return AppTimer::IsConnectedToServer(); }));
    EXPECT_EQ(AppTimer::AppTime(), later);
    EXPECT_EQ(Received(Route::Time).size(), 2u);
}

TEST_F(AppTimerTest, AFetchStillRetryingStopsWhenFocusIsLost)
{
    AnswerWith(Route::Time, Answer::Ok("garbage"));
    (void)AppTimer::Instance();
    ASSERT_TRUE(StepUntil([this] { return Received(Route::Time).size() == 1; }));

    Engine::SendApplicationFocus(false);
    // A good answer now waits for any retry, so one that slipped through would show both as a
    // second request and as a synchronised clock.
    AnswerWith(Route::Time, Answer::Ok(SignedTime(std::to_string(kTime))));
    // Far longer than the 5 seconds after which the first retry would be due.
    StepSeconds(40.0);
    EXPECT_EQ(Received(Route::Time).size(), 1u);
    EXPECT_FALSE(AppTimer::IsConnectedToServer());

    Engine::SendApplicationFocus(true);
    ASSERT_TRUE(StepUntil([] { return AppTimer::IsConnectedToServer(); }));
    EXPECT_EQ(Received(Route::Time).size(), 2u);
    EXPECT_EQ(AppTimer::AppTime(), kTime);
}

// Every kind of unusable answer keeps the clock at 0 and asks again after 5, 10, 20 seconds.
struct RejectedAnswer
{
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    /// Made when the test runs (signing needs the openssl command).
    std::function<MemoryWebTransport::Answer()> make;
};

class AppTimerRetryTest : public AppTimerTest, public ::testing::WithParamInterface<RejectedAnswer>
{
};

TEST_P(AppTimerRetryTest, StaysUnsynchronisedAndRetriesAfter5Then10Then20Seconds)
{
    AnswerWith(Route::Time, GetParam().make());
    (void)AppTimer::Instance();
    // Requests fall at about 0, 5, 15 and 35 seconds. The extra second absorbs the frames lost at
    // each wait, and the fifth is not due until about 75.
    StepSeconds(5.0 + 10.0 + 20.0 + 1.0);

    EXPECT_FALSE(AppTimer::IsConnectedToServer());
    EXPECT_EQ(AppTimer::AppTime(), 0);
    const std::vector<double> at = ReceivedAt(Route::Time);
    ASSERT_EQ(at.size(), 4u);
    const double expectedGaps[] = {5.0, 10.0, 20.0};
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        // A retry may never come early, but may be up to three frames late: the first gap must lie
        // between 5.0 and 5.05 seconds.
        EXPECT_GE(at[i + 1] - at[i], expectedGaps[i]);
        EXPECT_LE(at[i + 1] - at[i], expectedGaps[i] + kFrameSlack);
    }

    // The next attempt, 40 seconds on, gets a good answer.
    AnswerWith(Route::Time, Answer::Ok(SignedTime(std::to_string(kTime))));
    // Runs from 36 to 77 seconds, past the fifth request at about 75.
    StepSeconds(40.0 + 1.0);
    ASSERT_TRUE(AppTimer::IsConnectedToServer());
    const std::vector<double> after = ReceivedAt(Route::Time);
    ASSERT_EQ(after.size(), 5u);
    EXPECT_GE(after[4] - after[3], 40.0);
    EXPECT_LE(after[4] - after[3], 40.0 + kFrameSlack);
    // The clock has been running since the fifth answer and may have ticked once by now, so an
    // exact match would be too strict.
    EXPECT_GE(AppTimer::AppTime(), kTime);
    EXPECT_LE(AppTimer::AppTime(), kTime + 1);
}

std::string BadSignatureAnswer()
{
    // The number and the separator are well formed, which leaves the signature as the only reason
    // to refuse it.
    return std::to_string(kTime) + ":" + std::string(40, '0');
}

using Reply = MemoryWebTransport::Answer;

// Each case breaks one thing and keeps the rest valid where it can: ErrorStatus carries a
// correctly signed time, so only the status 500 can cause the refusal, and SignedButNotANumber
// passes the signature check but fails as a number.
INSTANTIATE_TEST_SUITE_P(
    Answers, AppTimerRetryTest,
    ::testing::Values(
        RejectedAnswer{"WrongSignature", [] { return Reply::Ok(BadSignatureAnswer()); }},
        RejectedAnswer{"SignedWithAnotherSalt",
                       [] { return Reply::Ok(SignedTime(std::to_string(kTime), kScoreSalt)); }},
        RejectedAnswer{"NoSeparator", [] { return Reply::Ok(std::to_string(kTime)); }},
        RejectedAnswer{"SignedButNotANumber", [] { return Reply::Ok(SignedTime("soon")); }},
        RejectedAnswer{"Empty", [] { return Reply::Ok(""); }},
        RejectedAnswer{"ErrorStatus",
                       [] { return Reply::WithStatus(500, SignedTime(std::to_string(kTime))); }},
        RejectedAnswer{"NoConnection", [] { return Reply::Failed("Could not connect"); }}),
    [](const ::testing::TestParamInfo<RejectedAnswer>& info) { return info.param.name; });

TEST(AppTimerSignedTimeTest, AcceptsOnlyTheServerSaltsSignature)
{
    const std::string signedTime = SignedTime("1766484000");
    EXPECT_EQ(AppTimer::ReadSignedTime(signedTime, kServerSalt), std::optional<int64_t>(kTime));
    EXPECT_FALSE(AppTimer::ReadSignedTime(signedTime, kScoreSalt).has_value());
    // The added character lands in the signature part, which must match as a whole and not just at
    // its start.
    EXPECT_FALSE(AppTimer::ReadSignedTime(signedTime + "x", kServerSalt).has_value());
    // Signed, but not a time any clock can run on: each timer adds to it.
    for (const char* outside : {"9223372036854775807", "253402300800", "-1"})
        EXPECT_FALSE(AppTimer::ReadSignedTime(SignedTime(outside), kServerSalt).has_value())
            << outside;
    // The upper limit is inclusive: 253402300799 is accepted, while 253402300800 is refused in the
    // loop above.
    EXPECT_EQ(AppTimer::ReadSignedTime(SignedTime("253402300799"), kServerSalt),
              std::optional<int64_t>(AppTimer::kLatestServerTime));
    // A part after a second separator is not part of the signature.
    EXPECT_EQ(AppTimer::ReadSignedTime(signedTime + ":extra", kServerSalt),
              std::optional<int64_t>(kTime));
}

} // namespace
} // namespace bv::test
