#pragma once

#include "platform/Graphics.h"  // TFontStyles

#include <QString>

#include <limits>

// Exactly the given bold/italic style: underline and strike-out cleared.
TFontStyles RunStyle(bool bold, bool italic);

// Draws text on PageBitmap's canvas at size (points) in exactly the given
// bold/italic style, each doubled quote mark drawn as one. A run draws no more
// characters than PageBitmap has pixels across; the rest is left off. Returns the x
// just after what was drawn (x itself for an empty text). The font keeps the size,
// and the style unless the text was empty.
int DrawTextRun(QString text, int x, int y, int size, bool bold, bool italic);

// The part of text a run draws: with the combining marks past 30 in a row left off
// (see WithinMarksInARow), its first characters, as many as PageBitmap has pixels
// across (a character pair is not split).
QString DrawnPart(QString text);

// Draws text bold or plain, broken greedily at blanks so that each broken line
// ends strictly before rightLimit; continuation lines start at LabelIndent, one
// lineStep lower. On return x is just after the last text drawn and y the top of
// the last line drawn. Draws nothing, and moves neither, for an empty text or
// when x lies beyond rightLimit. A line whose cell would reach below bottom lands
// on the next label: it and all after it are not drawn, nor are further lines
// when lineStep would not move them down.
void DrawWrappedText(QString text, int& x, int& y, int lineStep, int rightLimit, int size, bool bold,
                     int bottom = std::numeric_limits<int>::max());

// Where the lines of DrawWrappedText would go for these arguments, drawing nothing:
// the top of the last line drawn, and the rightmost x a line reaches (x itself when
// nothing would be drawn). A word wider than its line takes that x past rightLimit.
struct WrappedExtent {
    int lastTop = 0;
    int right = 0;
};
WrappedExtent WrappedTextExtent(const QString& text, int x, int y, int lineStep, int rightLimit, int size, bool bold,
                                int bottom = std::numeric_limits<int>::max());

// One line of runs as the label composer draws it, run after run from x. A run
// that would pass the limit continues on the next line at LabelIndent, broken at
// its rightmost blank that lets the line end strictly before the limit; a run
// whose first word has no room left goes to the next line whole (also from the
// first line's start when lines further down have more room), and a word wider
// than any line is drawn whole. Every further line lies lineStep lower, and a
// broken run keeps at most a thousand characters after its break, as wrapped text
// does. A run that fits is drawn exactly as DrawTextRun draws it. A line whose
// cell would reach below bottom is not drawn, nor is anything after it on this
// line (top is then that line's top), nor a further line when lineStep does not
// move it down.
class FlowingLine {
public:
    FlowingLine(int x, int top, int lineStep, int limit, int bottom)
        : x(x), top(top), lineStep_(lineStep), limit_(limit), bottom_(bottom), belowLimit_(limit)
    {
    }

    // Lines whose top lies at or below y continue up to limit instead.
    void LimitFrom(int y, int limit)
    {
        belowY_ = y;
        belowLimit_ = limit;
    }

    // Draws text from x with its top dy below the line's top; returns the x after it.
    int Run(QString text, int dy, int size, bool bold, bool italic);

    int x = 0;    // where the next run starts
    int top = 0;  // top of the line being drawn

private:
    void nextLine();
    int limit() const { return top >= belowY_ ? belowLimit_ : limit_; }
    int lineStep_ = 0;
    int limit_ = 0;
    int bottom_ = 0;
    int belowY_ = std::numeric_limits<int>::max();
    int belowLimit_;
    bool continued_ = false;  // a line after the first has begun
    bool stopped_ = false;    // a line was left undrawn: nothing more is drawn
};
