// The profile snapshot restore: a snapshot text written back into an in-memory store.
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "progression/snapshot/ProfileMap.h"
#include "progression/snapshot/RestoreProfile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

// Runs each input through the snapshot parser alone, then through the full restore, ignoring both
// results: rejected text is a normal outcome.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Initialised on the first input only; a failure is remembered too.
    static const bool s_engine = []
    {
        bv::EngineConfig config;
        config.headless = true;
        config.seed = 1;
        return bv::Engine::Init(config);
    }();
    if (!s_engine)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A fresh store per input keeps one input's keys from reaching the next.
    bv::KeyValueStore::Install(std::make_unique<bv::MemoryKeyValueStore>());
    std::string error;
    (void)bv::ProfileMap::FromText(text, &error);
    (void)bv::RestoreProfile::RestoreUser(text);
    return 0;
}
