// tests/support/countdown_allocation.cpp: the allocation countdown of a test program's own
// operator new.
#include "support/countdown_allocation.h"

#include <atomic>

#include "support/failing_operator_new.h"

namespace pixelfold::test {
namespace {

// Allocations left before the one that fails; negative while disarmed or once it failed.
std::atomic<long> allocationsLeft{-1};

}  // namespace

bool NextAllocationFails() noexcept {
    return allocationsLeft.load() >= 0 && allocationsLeft.fetch_sub(1) == 0;
}

void ArmAllocationCountdown(long successes) noexcept {
    allocationsLeft = successes;
}

bool DisarmAllocationCountdown() noexcept {
    return allocationsLeft.exchange(-1) < 0;
}

}  // namespace pixelfold::test
