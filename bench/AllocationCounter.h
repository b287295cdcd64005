#pragma once

#include <cstdint>

/// Counts heap allocations made by this process — malloc, calloc, realloc and operator new,
/// from our code and from every library (benchmarks only: it replaces the allocation functions
/// of the executable that links it).
namespace alloc_counter
{
/// Allocations since the process started.
std::uint64_t Count();
} // namespace alloc_counter
