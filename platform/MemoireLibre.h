// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QSize>

/// Handing memory the program no longer uses back to the system.
namespace MemoireLibre {

/// Returns to the system the free pages the C library's allocator still holds (glibc keeps the
/// memory freed below the top of its heaps: a window destroyed leaves its pages resident).
/// Takes about a millisecond; a no-op where the C library offers no such call.
void rendre();

/// An image of that size in device pixels whose pixels lie in pages of their own, given back to
/// the system when the last copy of the image goes: a short-lived picture then leaves nothing
/// behind in the allocator's heaps. Its pixels are not initialised. A plain image where the
/// system offers no such pages.
QImage imageAPart(QSize taille, QImage::Format format);

} // namespace MemoireLibre
