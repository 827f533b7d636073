// tools/pixelfold/standard_output.cpp: std::cout, watched.
#include "tools/pixelfold/standard_output.h"

#include <atomic>
#include <cerrno>
#include <iostream>
#include <system_error>

#include "tools/pixelfold/system_text.h"

namespace pixelfold::host {
namespace {

// -1 while every write went through; else the errno of the first that failed (0 if the
// system gave none). Written by the printing thread, read by any.
std::atomic<int> firstError{-1};

void Check() {
    if (std::cout || firstError.load() != -1) return;
    const int error = errno;
    firstError.store(error > 0 ? error : 0);
}

}  // namespace

void WriteOutput(std::string_view text) {
    if (OutputFailed() || text.empty()) return;
    errno = 0;
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    Check();
}

bool FlushOutput() {
    if (!OutputFailed()) {
        errno = 0;
        std::cout.flush();
        Check();
    }
    return !OutputFailed();
}

bool OutputFailed() {
    return firstError.load() != -1;
}

std::string OutputFailure() {
    const int error = firstError.load();
    return std::string("standard output cannot be written") +
           (error > 0 ? ": " + SystemReason(std::generic_category().message(error)) : "");
}

}  // namespace pixelfold::host
