#pragma once

namespace plataforma {

// Keeps freed memory in the process instead of handing it back to the system at once. Writing
// a PDF allocates and frees the same large buffers for every page; with the allocator's
// defaults each of those becomes a pair of system calls, about half the time of a long PDF.
// Call once at start, before the program allocates much. Returns false where the allocator
// cannot be tuned (the program then runs as before, only slower).
bool ajustarMemoria();

}  // namespace plataforma
