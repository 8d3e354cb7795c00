#pragma once

#include <QString>

#include <limits>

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

// One line of runs as the label composer draws it, run after run from x. A run
// that would pass the limit continues on the next line at LabelIndent, broken at
// its rightmost blank that lets the line end strictly before the limit; a run
// whose first word has no room left goes to the next line whole, and a word wider
// than any line is drawn whole. Every further line lies lineStep lower. A run
// that fits is drawn exactly as DrawTextRun draws it. Lines that start below the
// page are not drawn: nothing there can land on it.
class FlowingLine {
public:
    FlowingLine(int x, int top, int lineStep, int limit) : x(x), top(top), lineStep_(lineStep), limit_(limit) {}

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
    int belowY_ = std::numeric_limits<int>::max();
    int belowLimit_ = 0;
};
