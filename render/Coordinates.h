#pragma once

#include <QString>

// Shortens the coordinates line: every character followed by five or more digits
// keeps that character and four digits, so decimals end at four places. Each
// match is taken from the text as given, passed through the ANSI code page and
// replaced wherever it stands, letters compared without case, unless it stands
// inside a longer run of digits there.
QString ShortenCoordinates(QString text);
