// tests/support/every_allocation.cpp: while every allocation counts (CountEveryAllocation), the
// allocation fault switch makes any C++ allocation of this test program fail as if memory had
// run out.
#include "platform/allocation.h"
#include "support/failing_operator_new.h"

namespace pixelfold::test {

bool NextAllocationFails() noexcept {
    return OtherAllocationFaultDue();
}

}  // namespace pixelfold::test
