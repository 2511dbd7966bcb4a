/*
 * Replaces malloc, calloc, realloc, free and every global operator new and delete with versions
 * that forward to glibc's internal allocator, counting each allocation made on a thread between
 * AllocationCounter::start and stop. Frees are never counted, so the result is the number of
 * allocating calls, with each realloc counting as one whatever it does.
 */
#include "tests/plugin/AllocationCounter.h"

#include <cstdlib>
#include <new>

// glibc's own allocator, which the replacements below forward to.
extern "C" void* __libc_malloc (size_t);
extern "C" void* __libc_calloc (size_t, size_t);
extern "C" void* __libc_realloc (void*, size_t);
extern "C" void* __libc_memalign (size_t, size_t);
extern "C" void __libc_free (void*);

namespace
{

// Per thread, so that the framework's timer and message threads do not count.
thread_local bool counting = false;
thread_local long allocations = 0;

void count()
{
    if (counting)
        ++allocations;
}

void* allocateOrThrow (std::size_t size)
{
    count();
    // A request for zero bytes asks for one, so operator new still returns a distinct non-null
    // pointer; a null result from the allocator becomes std::bad_alloc.
    if (void* p = __libc_malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAlignedOrThrow (std::size_t size, std::align_val_t alignment)
{
    count();
    // memalign takes the alignment first; the blocks it returns are released by the same
    // __libc_free that every delete form below calls.
    if (void* p = __libc_memalign (static_cast<size_t> (alignment), size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

} // namespace

void AllocationCounter::start()
{
    // Cleared before counting is switched on, so nothing from an earlier run on this thread enters
    // the new count.
    allocations = 0;
    counting = true;
}

long AllocationCounter::stop()
{
    counting = false;
    return allocations;
}

// The framework's heap blocks use the C allocator directly, so it is counted as well as operator new.
extern "C" void* malloc (size_t size)
{
    count();
    return __libc_malloc (size);
}

extern "C" void* calloc (size_t n, size_t size)
{
    count();
    return __libc_calloc (n, size);
}

extern "C" void* realloc (void* p, size_t size)
{
    // Counted on every call, including a null pointer or a shrink.
    count();
    return __libc_realloc (p, size);
}

extern "C" void free (void* p)
{
    __libc_free (p);
}

void* operator new (std::size_t size)
{
    return allocateOrThrow (size);
}

void* operator new[] (std::size_t size)
{
    return allocateOrThrow (size);
}

void* operator new (std::size_t size, std::align_val_t alignment)
{
    return allocateAlignedOrThrow (size, alignment);
}

void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    return allocateAlignedOrThrow (size, alignment);
}

void operator delete (void* p) noexcept
{
    __libc_free (p);
}

void operator delete[] (void* p) noexcept
{
    __libc_free (p);
}

void operator delete (void* p, std::size_t) noexcept
{
    __libc_free (p);
}

void operator delete[] (void* p, std::size_t) noexcept
{
    __libc_free (p);
}

void operator delete (void* p, std::align_val_t) noexcept
{
    __libc_free (p);
}

void operator delete[] (void* p, std::align_val_t) noexcept
{
    __libc_free (p);
}

void operator delete (void* p, std::size_t, std::align_val_t) noexcept
{
    __libc_free (p);
}

void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept
{
    __libc_free (p);
}
