#pragma once

#include "engine/scene/Component.h"
#include "game/items/InventoryItem.h"

#include <cstdint>
#include <memory>
#include <vector>

class InventoryItemDataSO;

/// Counts the items a character holds, one entry per item kind (kinds compare by the identity
/// of their data asset); entries keep the order in which their kinds were first added, and an
/// entry whose count drops to zero leaves. It only counts: carrying limits are the
/// character's business. Entries are stored by value in one reserved list, so picking up and
/// spending items never allocates. Ownership: a component owning its entries; a pointer from
/// Get stays valid until the next Add or Remove.
class InventorySystem : public engine::Component
{
public:
    InventorySystem() { inventory.reserve(4); }

    /// One more item of `referenceData` (a new entry at the end for a kind not held).
    void Add(const std::shared_ptr<InventoryItemDataSO>& referenceData);
    /// One item of `referenceData` fewer; nothing when the kind is not held.
    void Remove(const InventoryItemDataSO* referenceData);
    /// The entry of a kind, or null when not held.
    const InventoryItem* Get(const InventoryItemDataSO* referenceData) const;
    /// The count of a kind; 0 when not held.
    std::int32_t GetStackedValue(const InventoryItemDataSO* referenceData) const;
    /// The entries in order of first addition.
    const std::vector<InventoryItem>& Inventory() const { return inventory; }
    /// The entries for enumeration (the same list: a match holds two kinds at most).
    const std::vector<InventoryItem>& ItemDictionary() const { return inventory; }

private:
    InventoryItem* Find(const InventoryItemDataSO* referenceData);

    std::vector<InventoryItem> inventory;
};
