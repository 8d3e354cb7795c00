#pragma once

#include <QString>

// Draws text on PageBitmap's canvas at size (points) in exactly the given
// bold/italic style, each doubled quote mark drawn as one. Returns the x just
// after the text (x itself for an empty text). The font keeps the size, and the
// style unless the text was empty.
int DrawTextRun(QString text, int x, int y, int size, bool bold, bool italic);

// Draws text bold or plain, broken greedily at blanks so that each broken line
// ends strictly before rightLimit; continuation lines start at LabelIndent, one
// lineStep lower. On return x is just after the last text drawn and y the top of
// the last line drawn. Draws nothing, and moves neither, for an empty text or
// when x lies beyond rightLimit.
void DrawWrappedText(QString text, int& x, int& y, int lineStep, int rightLimit, int size, bool bold);
