#pragma once
// The JSON type by name only, for headers that take or return it and leave the work to their
// .cpp: the whole library costs every file that includes it about two seconds of compiling.
// engine/Json.h has the definition and the helpers.
#include <nlohmann/json_fwd.hpp>

namespace bv
{

using Json = nlohmann::ordered_json;

} // namespace bv
