#include "services/Texts.h"

#include "services/Localization.h"

namespace bv
{

std::string Translate(const std::string& key)
{
    return Localization::Get(key);
}

std::string Translate(const std::string& key, const std::string& value)
{
    return Localization::GetWithFormat(key, value);
}

} // namespace bv
