// bytes/read_fault.h: a test-only way to make one read of a file fail as a failing disk or
// network share makes it fail: with an error, nothing read.
#pragma once

namespace pixelfold {

// Tests only: after `successes` more reads of a file succeed, the next one fails with an
// error; the fault is then spent. One process-wide countdown.
void ArmReadFault(unsigned successes) noexcept;
void DisarmReadFault() noexcept;
// True while an armed fault has not happened yet.
[[nodiscard]] bool ReadFaultArmed() noexcept;
// The reads that may still succeed before the armed fault; 0 when disarmed.
[[nodiscard]] unsigned ReadsBeforeFault() noexcept;
// True when the read about to be made is to fail. Every read of a file asks it.
[[nodiscard]] bool ReadFaultDue() noexcept;

}  // namespace pixelfold
