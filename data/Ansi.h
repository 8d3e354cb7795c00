#pragma once

#include <QByteArray>
#include <QString>

// 8-bit text in the system ANSI code page, which is Windows-1252 here.
using AnsiString = QByteArray;

// A character the code page cannot hold becomes "?".
AnsiString ToAnsi(const QString& text);
QString FromAnsi(const AnsiString& text);

// Decodes bytes into out, moving out past what it writes: every valid UTF-8
// sequence as UTF-8, every byte that is not part of one as its code page
// character, so one stray Latin-1 byte costs no more than itself. With more to
// come, a sequence that the end of bytes cuts short is left for the next call.
// Gives how many bytes were decoded; each gives at most one UTF-16 code unit.
qsizetype DecodeUtf8OrAnsi(QByteArrayView bytes, bool more, QChar*& out);
