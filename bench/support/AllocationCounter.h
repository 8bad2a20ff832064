#pragma once
// Counts the program's heap allocations. Every benchmark program is built
// with AllocationCounter.cpp, which replaces each form of the global
// operator new; a steady state that allocates nothing reads the same count
// before and after.

class AllocationCounter {
public:
    // Allocations through operator new (any form) since the program started.
    static long long Count();
};
