#include "AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// Every heap allocation of the process is counted, not only C++ ones: Bullet, Detour and
// SQLite allocate through malloc directly. The C allocation functions are replaced by thin
// forwards to glibc's own, which glibc supports for exactly this purpose; operator new goes
// through them too, so each allocation counts once.
extern "C"
{
    void* __libc_malloc(std::size_t size);
    void* __libc_calloc(std::size_t count, std::size_t size);
    void* __libc_realloc(void* p, std::size_t size);
    void __libc_free(void* p);
}

namespace
{
std::atomic<std::uint64_t> g_Allocations{0};
}

std::uint64_t alloc_counter::Count()
{
    return g_Allocations.load(std::memory_order_relaxed);
}

extern "C"
{

    void* malloc(std::size_t size)
    {
        g_Allocations.fetch_add(1, std::memory_order_relaxed);
        return __libc_malloc(size);
    }

    void* calloc(std::size_t count, std::size_t size)
    {
        g_Allocations.fetch_add(1, std::memory_order_relaxed);
        return __libc_calloc(count, size);
    }

    void* realloc(void* p, std::size_t size)
    {
        g_Allocations.fetch_add(1, std::memory_order_relaxed);
        return __libc_realloc(p, size);
    }

    void free(void* p)
    {
        __libc_free(p);
    }

} // extern "C"

void* operator new(std::size_t size)
{
    if (void* p = std::malloc(size == 0 ? 1 : size))
    {
        return p;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
