// SPDX-License-Identifier: MIT
#pragma once

/// Handing memory the program no longer uses back to the system.
namespace MemoireLibre {

/// Returns to the system the free pages the C library's allocator still holds (glibc keeps the
/// memory freed below the top of its heaps: a window destroyed leaves its pages resident).
/// Takes about a millisecond; a no-op where the C library offers no such call.
void rendre();

} // namespace MemoireLibre
