#pragma once

#include "data/Seams.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// What every fuzz target shares: the input as text, a folder of its own for the
// files it writes, and seams that never end the process or wait for a user.

inline QString FuzzText(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// A folder for this process's files, made the current one (where the program looks
// for its configuration), removed at exit.
inline const QString& FuzzFolder()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        if (!folder.isValid() || !QDir::setCurrent(folder.path()))
            std::abort();
        return folder.path();
    }();
    return path;
}

inline QString WriteFuzzFile(const QString& name, const uint8_t* data, size_t size)
{
    const QString path = FuzzFolder() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
        std::abort();
    return path;
}

// Messages are dropped and an exit becomes a ProcessExit thrown to the target.
inline void QuietSeams()
{
    SetMessageBoxHandler([](const QString&) {});
    SetExitHandler([](int code) { throw ProcessExit{code}; });
}

// Fails the run with a message the fuzzer's report carries.
#define FUZZ_CHECK(condition)                                                       \
    do {                                                                            \
        if (!(condition)) {                                                         \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                           \
        }                                                                           \
    } while (false)
