// SPDX-License-Identifier: MIT
#include "platform/MemoireLibre.h"

// Any C library header defines __GLIBC__ on glibc: the test below needs one included first.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(Q_OS_UNIX)
#include <sys/mman.h>
#endif

void MemoireLibre::rendre()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

QImage MemoireLibre::imageAPart(QSize taille, QImage::Format format)
{
#if defined(Q_OS_UNIX)
    // glibc serves a block below its mapping threshold from its heap, and raises that threshold
    // to the size of any mapped block freed: a picture made now and then would end up in the
    // heap, whose top stays resident once the picture is gone.
    const int octetsParPixel = QImage::toPixelFormat(format).bitsPerPixel() / 8;
    const qsizetype parLigne = qsizetype(taille.width()) * octetsParPixel;
    const size_t octets = size_t(parLigne) * size_t(taille.height());
    if (taille.isEmpty() || octetsParPixel == 0 || parLigne % 4 != 0)
        return QImage(taille, format);
    void *pages = mmap(nullptr, octets, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED)
        return QImage(taille, format);
    struct Zone
    {
        void *debut;
        size_t octets;
    };
    auto *zone = new Zone{pages, octets};
    return QImage(
        static_cast<uchar *>(pages), taille.width(), taille.height(), parLigne, format,
        [](void *z) {
            auto *zone = static_cast<Zone *>(z);
            munmap(zone->debut, zone->octets);
            delete zone;
        },
        zone);
#else
    return QImage(taille, format);
#endif
}
