#pragma once

#include <QString>
#include <QStringView>

// Removes every character below code 33 from both ends; nothing else.
QString TrimText(const QString& text);
QStringView TrimView(QStringView text);
// The same, but tabs at the ends stay: in a tab-separated line they separate empty values.
QStringView TrimViewKeepingTabs(QStringView text);

// Reads a whole file as UTF-8 text, each byte that is not part of a UTF-8 sequence
// as its Windows-1252 character (the ANSI code page); in a file that starts with a
// UTF-8 byte order mark such a byte becomes U+FFFD. A file that cannot be opened
// (missing, a folder, unreadable, locked by another process, 2 GiB or more, or cut
// short) is reported with "Unable to open file: " and the name, and gives empty text.
QString ReadTextFile(QString fileName);

// Takes the next field off the front of source, up to separator, under the quote
// rule for "," and "\t" fields: a tab field is quoted only when its closing quote
// stands right before the next tab or the end of source. source keeps what follows
// the field and its separator.
QString ExtractField(QString& source, QString separator, bool trim);

// The same on a view, which is moved past the field: linear over a whole file.
QString ExtractField(QStringView& source, QStringView separator, bool trim);

// The same with trimming on, giving the field as a view into source's text: no copy
// is made, so a caller that takes a file apart field by field stays linear.
QStringView ExtractTrimmedField(QStringView& source, QStringView separator);
