#pragma once

#include <QByteArray>
#include <QString>

// 8-bit text in the system ANSI code page, which is Windows-1252 here.
using AnsiString = QByteArray;

// A character the code page cannot hold becomes "?".
AnsiString ToAnsi(const QString& text);
QString FromAnsi(const AnsiString& text);
