// The configuration reader: a download or a stored copy, as any text.
#include "engine/Json.h"
#include "progression/BalanceCheck.h"
#include "progression/BalanceRecords.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (const auto records = bv::BalanceRecords::FromText(text, &error))
    {
        // A document that is kept answers the look-ups the game makes without failing.
        (void)records->FindMissingKeys();
        (void)records->GetLevelFor(0);
        (void)records->GetLevelFor(1'000'000);
    }
    if (const auto document = bv::ParseJson(text))
        (void)bv::CheckBalanceValues(*document);
    return 0;
}
