#pragma once
// A real-money gem pack of the shop ("GemsPacks" → "Pack1" … "Pack6").
#include "engine/JsonFwd.h"
#include "progression/FieldBounds.h"

#include <string>

namespace bv
{

struct GemsPack
{
    std::string nameKey;
    double price = 0.0; // dollars shown on the item
    int addGems = 0;

    /// What a configuration may hold (BalanceCheck).
    static constexpr FieldBound kBounds[] = {{"price", 0, bounds::kDollars},
                                             {"addGems", 0, bounds::kCurrency}};

    template <class Self, class Visit> static void Fields(Self& self, Visit&& visit)
    {
        visit("nameKey", self.nameKey);
        visit("price", self.price);
        visit("addGems", self.addGems);
    }
    /// The pack's name in the player's language.
    [[nodiscard]] std::string GetNameTranslate() const;
    [[nodiscard]] static GemsPack FromJson(const Json& json);
    [[nodiscard]] Json ToJson() const;
};

} // namespace bv
