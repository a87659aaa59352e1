#pragma once
// A first-run profile on the shipped configuration with the events journal running, its
// uploads caught by the test instead of the server client.
#include "engine/WebRequest.h"
#include "foundation/RunState.h"
#include "progression/User.h"
#include "progression/profile/ProfileFixture.h"
#include "progression/snapshot/ProfileEventsMonitor.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace bv::test
{

class JournalTest : public ProfileTest
{
protected:
    void SetUp() override
    {
        ProfileTest::SetUp();
        RunState::Current().profileUpload.upload =
            [this](ProfileUploadService::UploadCallback onSuccess)
        { m_uploads.push_back(std::move(onSuccess)); };
        User::Instance(); // which starts the journal too
        ProfileEventsMonitor::Instance();
        ASSERT_TRUE(ProfileEventsMonitor::Events().empty()) << "a journal left by another run";
    }

    void TearDown() override { ProfileTest::TearDown(); }

    /// The service accepts upload number `index` (from 0).
    void Accept(size_t index)
    {
        ASSERT_LT(index, m_uploads.size());
        const WebRequest request(WebMethod::Put, "http://profile.test/", {}, "", {});
        m_uploads[index](request);
    }

    static void AddEvents(int count)
    {
        for (int i = 0; i < count; ++i)
            ProfileEventsMonitor::Instance().AddEvent("test", std::to_string(i));
    }

    static std::vector<int> Numbers()
    {
        std::vector<int> numbers;
        for (const ProfileEvent& event : ProfileEventsMonitor::Events())
            numbers.push_back(event.num);
        return numbers;
    }

    std::vector<ProfileUploadService::UploadCallback> m_uploads;
};

} // namespace bv::test
