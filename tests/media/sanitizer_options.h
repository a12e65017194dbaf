// For a test program that plays movies, under AddressSanitizer. Include in one file of the
// program.
//
// GStreamer and PulseAudio keep allocations for the life of the process; the leak
// suppressions recognise them by library name, which the fast unwinder (no frame pointers in
// system libraries) cannot see, so allocation stacks are taken the slow, complete way.
//
// Qt's media plugin has thread-local storage, which glibc allocates with malloc on first use in
// a thread. GCC 12's runtime takes a block that starts 16 bytes into a page for one of glibc
// before 2.25 and reads its bounds from the allocator's chunk header before it; the leak check
// then scans a wild range and crashes at exit. Whether a machine puts the block there depends
// on the libraries it has. Not intercepted, the block is still scanned, as heap that the
// thread's own storage points to.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0:intercept_tls_get_addr=0";
}
#endif
