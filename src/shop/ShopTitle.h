#pragma once
// The name on a shop tile: two lines when it has words to break between, else one line that
// shrinks (the text drawing would break a long single word between letters).
#include "engine/ui/Widgets.h"

#include <string>

namespace bv
{

inline void ShowShopTitle(Text& label, const std::string& name)
{
    label.wrap = name.find(' ') != std::string::npos;
    label.SetText(name);
}

} // namespace bv
