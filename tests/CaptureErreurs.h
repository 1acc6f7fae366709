// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

/// What standard error received while it lives (through a pipe, which no file-size limit
/// stops).
class CaptureErreurs
{
public:
    CaptureErreurs()
    {
        std::fflush(stderr);
        ancien_ = ::dup(STDERR_FILENO);
        // Without O_NONBLOCK the read loop in lignes() would wait forever once the pipe is empty,
        // since this process itself keeps the write end open.
        if (::pipe2(tube_, O_NONBLOCK | O_CLOEXEC) == 0)
            ::dup2(tube_[1], STDERR_FILENO);
    }
    ~CaptureErreurs()
    {
        std::fflush(stderr);
        ::dup2(ancien_, STDERR_FILENO);
        ::close(ancien_);
        ::close(tube_[0]);
        ::close(tube_[1]);
    }
    CaptureErreurs(const CaptureErreurs &) = delete;
    CaptureErreurs &operator=(const CaptureErreurs &) = delete;

    // Each call returns all the lines since construction, not just the new ones: what was read
    // from the pipe is kept in recu_. A last line without its newline counts as a line too.
    QStringList lignes()
    {
        std::fflush(stderr);
        char tampon[4096];
        ssize_t n = 0;
        while ((n = ::read(tube_[0], tampon, sizeof tampon)) > 0)
            recu_.append(tampon, n);
        return QString::fromLocal8Bit(recu_).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    int ancien_ = -1;
    int tube_[2] = {-1, -1};
    QByteArray recu_;
};
