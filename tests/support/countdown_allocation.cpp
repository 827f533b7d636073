// tests/support/countdown_allocation.cpp: this test program's own operator new and delete,
// failing one allocation when the countdown reaches it. In a file of its own: the compiler
// must not see these next to code that allocates.
#include "support/countdown_allocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Allocations left before the one that fails; negative while disarmed or once it failed.
std::atomic<long> allocationsLeft{-1};

void* Allocate(std::size_t bytes) noexcept {
    if (allocationsLeft.load() >= 0 && allocationsLeft.fetch_sub(1) == 0) return nullptr;
    return std::malloc(bytes == 0 ? 1 : bytes);
}

void* AllocateOrThrow(std::size_t bytes) {
    void* block = Allocate(bytes);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

}  // namespace

namespace pixelfold::test {

void ArmAllocationCountdown(long successes) noexcept {
    allocationsLeft = successes;
}

bool DisarmAllocationCountdown() noexcept {
    return allocationsLeft.exchange(-1) < 0;
}

}  // namespace pixelfold::test

void* operator new(std::size_t bytes) {
    return AllocateOrThrow(bytes);
}
void* operator new[](std::size_t bytes) {
    return AllocateOrThrow(bytes);
}
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
    return Allocate(bytes);
}
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
    return Allocate(bytes);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
