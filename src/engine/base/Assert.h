#pragma once
/// Programmer-mistake checks. A failed FB_ASSERT prints the condition, the place and a message that
/// says how to fix the call, then aborts. Bad data or failing devices are never asserted: they are
/// logged and handled with a sound default.
#include <cstdio>
#include <cstdlib>

#define FB_ASSERT(cond, msg)                                                                                 \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            std::fprintf(stderr, "%s:%d: assertion '%s' failed: %s\n", __FILE__, __LINE__, #cond, msg);      \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)
