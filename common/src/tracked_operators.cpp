// The tracking build's global operator new and delete. Linked with --exclude-libs, so they stay
// local to the component library that compiles the layer in: every release in that library
// forgets its block in that library's registry, and nothing else in the process is affected.
#include <cstdlib>
#include <new>

#include "pelk/common/tracked_alloc.h"

namespace {

void* Allocate(std::size_t size) {
    if (void* block = std::malloc(size ? size : 1)) {
        return block;
    }
    throw std::bad_alloc();
}

void Release(void* block) noexcept {
    if (block) {
        pelk::common::ForgetTrackedBlock(block);
        std::free(block);
    }
}

}  // namespace

namespace pelk::common {
void TrackedOperatorsLinked() {}
}  // namespace pelk::common

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size ? size : 1);
}
void operator delete(void* block) noexcept {
    Release(block);
}
void operator delete[](void* block) noexcept {
    Release(block);
}
void operator delete(void* block, std::size_t) noexcept {
    Release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    Release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    Release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    Release(block);
}
