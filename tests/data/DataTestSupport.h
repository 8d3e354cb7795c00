#pragma once

#include "data/Seams.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable failure output for Qt texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QByteArray& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// Catches every message box, and turns the end of the process into a ProcessExit
// exception, for as long as it lives.
class SeamRecorder {
public:
    SeamRecorder()
    {
        SetMessageBoxHandler([this](const QString& text) { messages.append(text); });
        SetExitHandler([](int code) { throw ProcessExit{code}; });
    }
    ~SeamRecorder()
    {
        SetMessageBoxHandler({});
        SetExitHandler({});
    }
    SeamRecorder(const SeamRecorder&) = delete;
    SeamRecorder& operator=(const SeamRecorder&) = delete;

    QStringList messages;
};

inline const char* ExamplesDir()
{
    return ZL_SOURCE_DIR "/examples";
}
