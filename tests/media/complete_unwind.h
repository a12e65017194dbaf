// For a test program that plays movies: GStreamer and PulseAudio keep allocations for the
// life of the process; the leak suppressions recognise them by library name, which the fast
// unwinder (no frame pointers in system libraries) cannot see, so under AddressSanitizer the
// allocation stacks are taken the slow, complete way. Include in one file of the program.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
#endif
