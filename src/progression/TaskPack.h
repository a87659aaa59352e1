#pragma once
// A pack of tasks: sold for gems, handed out for a video or a level, or a timer box
// ("TasksPacks" → pack key).
#include "engine/JsonFwd.h"
#include "progression/FieldBounds.h"

#include <string>

namespace bv
{

struct TaskPack
{
    int id = 0;
    int lvlRequired = 0; // player level from which it is bought or its box opened
    std::string name;    // part of a timer box's stored timer key
    std::string nameKey;
    double price = 0.0; // gems, or dollars for a real-money timer box
    int cooldown = 0;   // seconds between two openings of a timer box
    int skipPrice = 0;
    double hardLvl = 0.0;        // difficulty on a 0..5 bar
    int dropChanceTaskLvl_1 = 0; // percent chances of drawing a task of level 1..5
    int dropChanceTaskLvl_2 = 0;
    int dropChanceTaskLvl_3 = 0;
    int dropChanceTaskLvl_4 = 0;
    int dropChanceTaskLvl_5 = 0;
    bool resetTimer = false;
    int minGold = 0; // award ranges shown in the purchase dialog
    int maxGold = 0;
    int minXP = 0;
    int maxXP = 0;
    int tasksCount = 0;

    /// What a configuration may hold (BalanceCheck); the five drop chances must not all be 0
    /// in a pack that yields tasks.
    static constexpr FieldBound kBounds[] = {
        {"id", 0, bounds::kId},
        {"lvlRequired", 0, bounds::kLevel},
        {"price", 0, bounds::kCurrency},
        {"cooldown", 0, bounds::kSeconds},
        {"skipPrice", 0, bounds::kCurrency},
        {"hardLvl", 0, 5},
        {"dropChanceTaskLvl_1", 0, bounds::kPercent},
        {"dropChanceTaskLvl_2", 0, bounds::kPercent},
        {"dropChanceTaskLvl_3", 0, bounds::kPercent},
        {"dropChanceTaskLvl_4", 0, bounds::kPercent},
        {"dropChanceTaskLvl_5", 0, bounds::kPercent},
        {"minGold", 0, bounds::kCurrency},
        {"maxGold", 0, bounds::kCurrency},
        {"minXP", 0, bounds::kExperience},
        {"maxXP", 0, bounds::kExperience},
        {"tasksCount", 0, bounds::kTasksPerPack},
    };
    static constexpr OrderedFields kOrdered[] = {{"minGold", "maxGold"}, {"minXP", "maxXP"}};

    static constexpr int kTaskLevels = 5;
    /// Percent chance of a task of level 1..5; 0 for any other level.
    [[nodiscard]] int DropChanceFor(int taskLevel) const;

    template <class Self, class Visit> static void Fields(Self& self, Visit&& visit)
    {
        visit("id", self.id);
        visit("lvlRequired", self.lvlRequired);
        visit("name", self.name);
        visit("nameKey", self.nameKey);
        visit("price", self.price);
        visit("cooldown", self.cooldown);
        visit("skipPrice", self.skipPrice);
        visit("hardLvl", self.hardLvl);
        visit("dropChanceTaskLvl_1", self.dropChanceTaskLvl_1);
        visit("dropChanceTaskLvl_2", self.dropChanceTaskLvl_2);
        visit("dropChanceTaskLvl_3", self.dropChanceTaskLvl_3);
        visit("dropChanceTaskLvl_4", self.dropChanceTaskLvl_4);
        visit("dropChanceTaskLvl_5", self.dropChanceTaskLvl_5);
        visit("resetTimer", self.resetTimer);
        visit("minGold", self.minGold);
        visit("maxGold", self.maxGold);
        visit("minXP", self.minXP);
        visit("maxXP", self.maxXP);
        visit("tasksCount", self.tasksCount);
    }
    /// The pack's name in the player's language.
    [[nodiscard]] std::string GetNameTranslate() const;
    [[nodiscard]] static TaskPack FromJson(const Json& json);
    [[nodiscard]] Json ToJson() const;
};

} // namespace bv
