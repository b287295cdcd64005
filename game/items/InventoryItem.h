#pragma once

#include <cstdint>
#include <memory>
#include <utility>

class InventoryItemDataSO;

/// One entry of an inventory: an item kind and how many of it are held. A plain value.
class InventoryItem
{
public:
    /// An entry of one item of `kind`.
    explicit InventoryItem(std::shared_ptr<::InventoryItemDataSO> kind) : inventoryItemDataSO(std::move(kind))
    {
    }

    /// The item kind.
    const std::shared_ptr<::InventoryItemDataSO>& InventoryItemDataSO() const { return inventoryItemDataSO; }
    /// How many items of the kind are held.
    std::int32_t StackSize() const { return stackSize; }
    /// One more.
    void AddToStack() { ++stackSize; }
    /// One fewer (no bound).
    void RemoveFromStack() { --stackSize; }

private:
    std::shared_ptr<::InventoryItemDataSO> inventoryItemDataSO;
    std::int32_t stackSize = 1;
};
