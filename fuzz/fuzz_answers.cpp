// The answers the client parses from the web services: the leader list, the signed time,
// the encrypted yes/no, the minimum version and the terms switch. The first byte picks which.
#include "online/AppTimer.h"
#include "online/ApplicationInfo.h"
#include "online/RecordItem.h"
#include "online/ServerConnector.h"
#include "startup/StartGame.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view answer(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 5)
    {
    case 0:
        (void)bv::RecordItem::ParseList(answer);
        break;
    case 1:
        (void)bv::AppTimer::ReadSignedTime(answer, "salt");
        break;
    case 2:
        (void)bv::ServerConnector::ReadYesNo(answer, "pass phrase");
        break;
    case 3:
        (void)bv::ApplicationInfo::ParseVersion(answer);
        break;
    default:
        (void)bv::StartGame::IsTermsSwitchOn(answer);
        break;
    }
    return 0;
}
