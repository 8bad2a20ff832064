#include "engine/routines/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Debug.h"

// Rethrows the exception in flight to learn its type; catching it here keeps it from reaching
// whoever resumed the routine.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Debug::LogError("routine ended by an unknown exception");
    }
}
