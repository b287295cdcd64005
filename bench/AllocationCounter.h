#pragma once

#include <cstdint>

/// Counts global operator new calls made by this process (benchmarks only: it replaces the
/// global allocation functions for the executable that links it).
namespace alloc_counter
{
/// Allocations since the process started.
std::uint64_t Count();
} // namespace alloc_counter
