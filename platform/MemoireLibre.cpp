// SPDX-License-Identifier: MIT
#include "platform/MemoireLibre.h"

// Any C library header defines __GLIBC__ on glibc: the test below needs one included first.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

void MemoireLibre::rendre()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
