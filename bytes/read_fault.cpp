// bytes/read_fault.cpp: the countdown of the test-only read fault.
#include "bytes/read_fault.h"

#include <atomic>

namespace pixelfold {
namespace {

// The reads that may still succeed, plus one; 0 when disarmed.
std::atomic<unsigned> readsBeforeFaultPlusOne{0};

}  // namespace

void ArmReadFault(unsigned successes) noexcept {
    readsBeforeFaultPlusOne.store(successes + 1);
}

void DisarmReadFault() noexcept {
    readsBeforeFaultPlusOne.store(0);
}

bool ReadFaultArmed() noexcept {
    return readsBeforeFaultPlusOne.load() != 0;
}

unsigned ReadsBeforeFault() noexcept {
    const unsigned left = readsBeforeFaultPlusOne.load();
    return left == 0 ? 0 : left - 1;
}

bool ReadFaultDue() noexcept {
    unsigned left = readsBeforeFaultPlusOne.load(std::memory_order_relaxed);
    while (left != 0) {
        if (readsBeforeFaultPlusOne.compare_exchange_weak(left, left - 1)) return left == 1;
    }
    return false;
}

}  // namespace pixelfold
