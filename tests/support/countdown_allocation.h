// tests/support/countdown_allocation.h: a countdown that makes a test program's own operator new
// (failing_operator_new.cpp) fail, as if memory had run out, when it reaches zero.
#pragma once

namespace pixelfold::test {

// After `successes` more allocations succeed, the next one fails; the fault is then spent.
void ArmAllocationCountdown(long successes) noexcept;
// Disarms the countdown; true when its fault came.
bool DisarmAllocationCountdown() noexcept;

}  // namespace pixelfold::test
