#pragma once

#include <QString>
#include <QStringView>

// Removes every character below code 33 from both ends; nothing else.
QString TrimText(const QString& text);
QStringView TrimView(QStringView text);
// The same, but tabs at the ends stay: in a tab-separated line they separate empty values.
QStringView TrimViewKeepingTabs(QStringView text);

// Reads a whole file as UTF-8 text or, when its bytes are not valid UTF-8 as a
// whole and it does not start with a UTF-8 byte order mark, as Windows-1252 text
// (the ANSI code page). A file that cannot be opened
// (missing, a folder, unreadable, locked by another process, 2 GiB or more, or cut
// short) is reported with "Unable to open file: " and the name, and gives empty text.
QString ReadTextFile(QString fileName);

// Takes the next field off the front of source, up to separator, under the quote
// rule for "," and "\t" fields. source keeps what follows the field and its
// separator.
QString ExtractField(QString& source, QString separator, bool trim);

// The same on a view, which is moved past the field: linear over a whole file.
QString ExtractField(QStringView& source, QStringView separator, bool trim);

// The same with trimming on, giving the field as a view into source's text: no copy
// is made, so a caller that takes a file apart field by field stays linear.
QStringView ExtractTrimmedField(QStringView& source, QStringView separator);
