// The store's value decoding: what a damaged or edited store hands back for the encoded
// currencies and for the lists of records kept as JSON.
#include "progression/Feature.h"
#include "progression/Game.h"
#include "progression/Task.h"
#include "progression/TaskPack.h"
#include "store/B64X.h"
#include "store/Data.h"
#include "store/DataJson.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)bv::B64X::TryDecodeToString(text);
    (void)bv::B64X::Decrypt(text, "key");
    try
    {
        (void)bv::B64X::DecodeToInt(text);
        (void)bv::B64X::DecodeToBool(text);
    }
    catch (const std::exception&)
    {
        // Not base64: the decoder says so by throwing, which its callers expect.
    }
    (void)bv::Data::DeserialiseObject<std::vector<bv::Task>>(text);
    (void)bv::Data::DeserialiseObject<std::vector<bv::Game>>(text);
    (void)bv::Data::DeserialiseObject<std::vector<bv::Feature>>(text);
    (void)bv::Data::DeserialiseObject<std::vector<bv::TaskPack>>(text);
    return 0;
}
