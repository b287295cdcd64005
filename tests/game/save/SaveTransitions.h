#pragma once

// The rule every stored state of a session must keep: from one commit to the next, the saves
// move by one whole game event or not at all. Used by the tests that record a session's
// commits (in process, or through the executable's crash test: a store left by a kill must be
// one of an uninterrupted run's commits, and each commit one whole event), so that a state
// that no uninterrupted run passes through between two events is caught whatever the moment.
//
// The events and what each may change (anything else is a half-saved event):
//   win       the number grows by one; the progress moves to the next level (or stays, for a
//             level replayed from the level select); gold grows or stays; no upgrade rises
//   loss      gold grows or stays; nothing else changes
//   purchase  one upgrade's level (as the menu reads it) rises by one, gold falls by exactly
//             its price; nothing else changes
//   other     nothing the game reads changes (settings, the menu's exit re-writing levels)
// Levels are read as the menu reads them: the stored level counts only while the marker
// equals the progress, else it is 1.

#include "engine/store/KeyValueStore.h"
#include "game/economy/UpgradeButtonUI.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace gbtest
{

struct SaveState
{
    int progress = 0;
    int number = 1;
    int gold = 0;
    std::map<std::string, int> levels; // as the menu reads them

    bool operator==(const SaveState&) const = default;

    static SaveState Of(const std::vector<std::pair<std::string, engine::StoreValue>>& entries,
                        const std::vector<std::string>& upgrades)
    {
        std::map<std::string, int> ints;
        for (const auto& [key, value] : entries)
        {
            if (const auto* i = std::get_if<std::int32_t>(&value))
            {
                ints[key] = *i;
            }
        }
        auto get = [&](const std::string& key, int absent)
        {
            const auto it = ints.find(key);
            return it == ints.end() ? absent : it->second;
        };
        SaveState s;
        s.progress = get("LevelProgress", 0);
        s.number = get("DummyLevelNumber", 1);
        s.gold = get("Currency", 0);
        const bool current = get(std::string(UpgradeButtonUI::k_CurrentGameplayLevel), 0) == s.progress;
        for (const std::string& name : upgrades)
        {
            const int stored = get(name, 1);
            s.levels[name] = current && stored > 1 ? stored : 1;
        }
        return s;
    }

    std::string Describe() const
    {
        std::string text = "progress " + std::to_string(progress) + ", number " + std::to_string(number) +
                           ", gold " + std::to_string(gold);
        for (const auto& [name, level] : levels)
        {
            text += ", " + name + " " + std::to_string(level);
        }
        return text;
    }
};

// "" when `after` follows `before` by one whole event (or none); else what is wrong. Every win
// of the session pays at least `minWinGold` (a loss may pay too, so gold alone cannot tell a
// half-saved win from a loss; the win's own commit must then carry gold).
inline std::string CheckTransition(const SaveState& before, const SaveState& after, int minWinGold = 0)
{
    if (after == before)
    {
        return {};
    }
    std::vector<std::string> risen;
    bool levelsFellOrJumped = false;
    for (const auto& [name, level] : after.levels)
    {
        const int old = before.levels.at(name);
        if (level == old + 1)
        {
            risen.push_back(name);
        }
        else if (level != old)
        {
            levelsFellOrJumped = true;
        }
    }
    const bool progressMoved = after.progress != before.progress;
    if (after.number == before.number + 1)
    {
        // A win: upgrade levels reset when the progress moved (the marker is the old one).
        const bool levelsOk = progressMoved ? std::all_of(after.levels.begin(), after.levels.end(),
                                                          [](const auto& l) { return l.second == 1; })
                                            : after.levels == before.levels;
        if (after.gold >= before.gold + minWinGold && levelsOk)
        {
            return {};
        }
        return "a win stored without its gold or with upgrade levels of its own";
    }
    if (after.number != before.number || progressMoved)
    {
        return "the level progress or number moved without a whole win";
    }
    if (risen.empty() && !levelsFellOrJumped)
    {
        return after.gold >= before.gold ? std::string() : "gold was taken without a purchase";
    }
    if (risen.size() == 1 && !levelsFellOrJumped)
    {
        const int price = UpgradeButtonUI::CalculateUpgradeCost(before.levels.at(risen[0]));
        if (after.gold == before.gold - price)
        {
            return {};
        }
        return "\"" + risen[0] + "\" rose without its price of " + std::to_string(price) + " being paid";
    }
    return "upgrade levels changed in a way no single purchase makes";
}

} // namespace gbtest
