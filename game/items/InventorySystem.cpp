/*
 * Keeps one counted entry per item kind in a flat list, with adding, removing and reading all
 * going through the same linear search by asset address.
 */
#include "game/items/InventorySystem.h"

#include <algorithm>

InventoryItem* InventorySystem::Find(const InventoryItemDataSO* referenceData)
{
    for (InventoryItem& item : inventory)
    {
        if (item.InventoryItemDataSO().get() == referenceData)
        {
            return &item;
        }
    }
    return nullptr;
}

void InventorySystem::Add(const std::shared_ptr<InventoryItemDataSO>& referenceData)
{
    if (InventoryItem* item = Find(referenceData.get()))
    {
        item->AddToStack();
        return;
    }
    // A new entry starts with a count of 1, so it needs no AddToStack.
    inventory.emplace_back(referenceData);
}

void InventorySystem::Remove(const InventoryItemDataSO* referenceData)
{
    InventoryItem* item = Find(referenceData);
    if (!item)
    {
        return;
    }
    item->RemoveFromStack();
    if (item->StackSize() <= 0)
    {
        // Entries lie contiguously, so subtracting the list's start from the pointer gives the
        // index; erasing there keeps the others in order.
        inventory.erase(inventory.begin() + (item - inventory.data()));
    }
}

const InventoryItem* InventorySystem::Get(const InventoryItemDataSO* referenceData) const
{
    return const_cast<InventorySystem*>(this)->Find(referenceData);
}

std::int32_t InventorySystem::GetStackedValue(const InventoryItemDataSO* referenceData) const
{
    const InventoryItem* item = Get(referenceData);
    return item ? item->StackSize() : 0;
}
