#include "platform/core/Memory.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void TuneAllocator()
{
#if defined(__GLIBC__)
    // The editor builds page texts of some hundred thousand characters and
    // reads record tables of several megabytes, drops them and builds them
    // again at every edit. By default the allocator maps every block above
    // 128 KiB afresh and gives the free top of the heap back once it exceeds
    // 128 KiB, so each build faults the same pages in again, which costs more
    // than the build itself on a virtual machine. Blocks up to 32 MiB (the
    // largest threshold the allocator takes) now come from the heap, and up to
    // 64 MiB of free heap stay in the process for the next build.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}
