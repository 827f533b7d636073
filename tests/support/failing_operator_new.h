// tests/support/failing_operator_new.h: a test program's own operator new and delete
// (failing_operator_new.cpp), which fail an allocation, as if memory had run out, whenever
// the program's NextAllocationFails says so.
#pragma once

namespace pixelfold::test {

// Defined once by each program that links failing_operator_new.cpp; asked before every
// allocation through operator new.
bool NextAllocationFails() noexcept;

}  // namespace pixelfold::test
