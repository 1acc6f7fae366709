// SPDX-License-Identifier: MIT
// A small watcher of the end-to-end tests: prints "pret" once it watches FOLDER, then one line
// "sauvegarde MS" each time a file named NAME is written there, as a new file renamed over it or
// rewritten in place, MS being the wall-clock time in milliseconds since the epoch. A new file
// may be closed after it was renamed over NAME: that close, with no write under NAME since, is
// the same save.
// Usage: compteur-sauvegardes FOLDER NAME
#include <sys/inotify.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: compteur-sauvegardes DOSSIER NOM\n");
        return 2;
    }
    const int fd = inotify_init1(IN_CLOEXEC);
    if (fd < 0 || inotify_add_watch(fd, argv[1], IN_MOVED_TO | IN_MODIFY | IN_CLOSE_WRITE) < 0) {
        std::perror("inotify");
        return 1;
    }
    std::printf("pret\n");
    std::fflush(stdout);
    alignas(inotify_event) char tampon[8192];
    bool ecrit = false; // NAME written to since the last save counted
    for (;;) {
        const ssize_t lus = read(fd, tampon, sizeof tampon);
        if (lus <= 0)
            return 1;
        for (ssize_t i = 0; i < lus;) {
            const auto *e = reinterpret_cast<const inotify_event *>(tampon + i);
            bool sauvegarde = false;
            if (e->len > 0 && std::strcmp(e->name, argv[2]) == 0) {
                if (e->mask & IN_MODIFY)
                    ecrit = true;
                sauvegarde = (e->mask & IN_MOVED_TO) || ((e->mask & IN_CLOSE_WRITE) && ecrit);
                if (sauvegarde)
                    ecrit = false;
            }
            if (sauvegarde) {
                timeval maintenant{};
                gettimeofday(&maintenant, nullptr);
                std::printf("sauvegarde %lld\n",
                            maintenant.tv_sec * 1000LL + maintenant.tv_usec / 1000);
                std::fflush(stdout);
            }
            i += ssize_t(sizeof(inotify_event) + e->len);
        }
    }
}
