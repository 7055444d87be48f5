#include "Memoria.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace plataforma {

namespace {
// Blocks up to this size come from the heap and go back to it, not to the system.
constexpr int kUmbralMapeo = 32 * 1024 * 1024;
// Free memory at the top of the heap is returned once more than this lies unused; a run's
// buffers are far smaller, so they are reused from page to page.
constexpr int kUmbralRecorte = 128 * 1024 * 1024;
}  // namespace

bool ajustarMemoria() {
#if defined(__GLIBC__)
    return mallopt(M_MMAP_THRESHOLD, kUmbralMapeo) == 1 &&
           mallopt(M_TRIM_THRESHOLD, kUmbralRecorte) == 1;
#else
    return false;
#endif
}

}  // namespace plataforma
