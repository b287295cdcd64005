/*
 * Keeps released blocks on per-thread lists, one for each 64-byte size class, and hands them out
 * last in, first out. Allocate and Release derive the class from the size, so both must be given
 * the same one.
 */
#include "engine/core/FramePool.h"

#include <array>
#include <new>

namespace engine
{

namespace
{
struct FreeBlock
{
    // The link is stored in the freed block's own memory, so the lists need no extra storage.
    FreeBlock* next;
};

constexpr std::size_t kClasses = FramePool::kMaxPooledSize / FramePool::kGranularity;

struct ThreadLists
{
    std::array<FreeBlock*, kClasses> heads{};
    ~ThreadLists()
    {
        for (FreeBlock*& head : heads)
        {
            while (head)
            {
                FreeBlock* next = head->next;
                ::operator delete(head);
                head = next;
            }
        }
    }
};

ThreadLists& Lists()
{
    thread_local ThreadLists lists;
    return lists;
}

std::size_t ClassOf(std::size_t size)
{
    // Sizes 1 to 64 give class 0, 65 gives 1 and 4096 gives 63; zero must be handled before this.
    return (size + FramePool::kGranularity - 1) / FramePool::kGranularity - 1;
}
} // namespace

void* FramePool::Allocate(std::size_t size)
{
    if (size == 0 || size > kMaxPooledSize)
    {
        return ::operator new(size == 0 ? 1 : size);
    }
    const std::size_t c = ClassOf(size);
    FreeBlock*& head = Lists().heads[c];
    if (head)
    {
        FreeBlock* block = head;
        head = block->next;
        return block;
    }
    // Rounded up to the full class size, so the block can later serve any request of its class.
    return ::operator new((c + 1) * kGranularity);
}

void FramePool::Release(void* block, std::size_t size) noexcept
{
    if (!block)
    {
        return;
    }
    if (size == 0 || size > kMaxPooledSize)
    {
        ::operator delete(block);
        return;
    }
    FreeBlock*& head = Lists().heads[ClassOf(size)];
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = head;
    head = freed;
}

} // namespace engine
