/*
 * Lets the delay pass in real time, then activates a target that is set.
 */
#include "tests/scenario/DelayedActivator.h"

Routine DelayedActivator::Activate() {
    co_await WaitForSecondsRealtime(delay);
    if (target) target->SetActive(true);
}
