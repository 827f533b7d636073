// tools/pixelfold/standard_output.h: standard output written through one place, which keeps
// the system's reason of the first write that fails (a full disk) before a later call can
// change it.
#pragma once

#include <string>
#include <string_view>

namespace pixelfold::host {

// Writes `text`; after a failure nothing more is written.
void WriteOutput(std::string_view text);
// Writes what is buffered; false when any write has failed.
bool FlushOutput();
bool OutputFailed();
// "standard output cannot be written: no space left on device".
std::string OutputFailure();

}  // namespace pixelfold::host
