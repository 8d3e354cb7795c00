#pragma once

#include "Ansi.h"

#include <QChar>
#include <QString>

inline constexpr const char* ConfigFileName = "ZorvaneLabelConfig.txt";

// Reads ZorvaneLabelConfig.txt from the current directory into the settings and
// HeaderAliases. Ends the process when a numeric key is missing; lets EConvertError
// pass when a number is malformed or puts the page arithmetic out of range.
void ReadConfig();
// The same on a text already read (what ReadConfig does after reading the file).
void ReadConfigText(QString text);

int ConfigNumber(const QString& key, const QString& text);
QString ConfigText(const QString& key, const QString& text, const QString& defaultText);
AnsiString DarwinCoreAlias(const AnsiString& text, const AnsiString& term);

// The user's locale decimal separator (LC_NUMERIC).
QChar LocaleDecimalSeparator();
long double TextToReal(const QString& text, QChar decimalSeparator = LocaleDecimalSeparator());
int TextToInt(const QString& text);
