#pragma once
// Gold bought with gems ("GoldPacks" → "Gold1" … "Gold3").
#include "engine/JsonFwd.h"
#include "progression/FieldBounds.h"

#include <string>

namespace bv
{

struct GoldPack
{
    std::string nameKey;
    double price = 0.0; // gems
    int addGold = 0;

    /// What a configuration may hold (BalanceCheck).
    static constexpr FieldBound kBounds[] = {{"price", 0, bounds::kCurrency},
                                             {"addGold", 0, bounds::kCurrency}};

    template <class Self, class Visit> static void Fields(Self& self, Visit&& visit)
    {
        visit("nameKey", self.nameKey);
        visit("price", self.price);
        visit("addGold", self.addGold);
    }
    /// The pack's name in the player's language.
    [[nodiscard]] std::string GetNameTranslate() const;
    [[nodiscard]] static GoldPack FromJson(const Json& json);
    [[nodiscard]] Json ToJson() const;
};

} // namespace bv
