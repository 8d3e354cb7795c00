#include "TextDraw.h"

#include "PageView.h"

#include "data/Globals.h"
#include "data/Misc.h"
#include "platform/Graphics.h"
#include "platform/Saturate.h"

#include <algorithm>

namespace {

// The specimen file keeps doubled quote marks; they are drawn as one.
QString UndoubleQuotes(QString text)
{
    return text.replace(QStringLiteral("\"\""), QStringLiteral("\""), Qt::CaseInsensitive);
}

// A broken line keeps at most this many characters, counted from the break blank.
constexpr qsizetype RestLimit = 1000;

// The first word of text with the blank after it (leading blanks included), or
// the whole text when no blank follows its first word.
qsizetype FirstWordLength(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    const qsizetype blank = text.indexOf(u' ', i);
    return blank < 0 ? text.size() : blank + 1;
}

// x plus a width, kept inside the int range.
int EndOf(int x, qint64 width)
{
    return SaturatedInt(qint64(x) + width);
}

// The pixels from x to limit. A text of more characters than that is taken not to
// end before limit, and is not measured whole: no letter is narrower than a pixel
// (a run of marks or zero-width characters then breaks before its width would).
qsizetype RoomBetween(int x, int limit)
{
    return qsizetype(std::max<qint64>(qint64(limit) - x, 0));
}

// The 1-based position of the rightmost blank whose head, the blank included,
// ends strictly before limit when drawn from x; 0 when none does. A longer head
// is never narrower, so the heads that fit come first and halving finds the
// last of them: a long text costs a few measurements, not one per blank.
template <class Width>
qsizetype RightmostFittingBreak(const QString& text, int x, int limit, qsizetype searched, const Width& width)
{
    QList<qsizetype> blanks;
    for (qsizetype i = 0; i < std::min(text.size(), searched); ++i)
        if (text[i] == u' ')
            blanks.push_back(i + 1);
    qsizetype fitting = 0;
    qsizetype tooWide = blanks.size();
    while (fitting < tooWide) {
        const qsizetype mid = (fitting + tooWide) / 2;
        if (qint64(x) + width(text.left(blanks[mid])) < limit)
            fitting = mid + 1;
        else
            tooWide = mid;
    }
    return fitting == 0 ? 0 : blanks[fitting - 1];
}

// Blanks, tabs and line ends at the start of a continued run go with the break.
QString TrimLeading(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].unicode() < 33)
        ++i;
    return text.mid(i);
}

// How a text drawn from x goes on when its line ends at limit.
struct LineBreak {
    enum Kind {
        Whole,      // the text is drawn whole on this line
        AtBlank,    // head characters on this line, rest on the next
        FreshLine,  // nothing on this line: the next one may hold the first word
    };
    Kind kind = Whole;
    qsizetype head = 0;
    QString rest;  // leading blanks and line ends dropped
};

// The break decision of wrapped text and flowing lines alike. A text fits when it
// ends at or before limit; otherwise it breaks at its rightmost blank whose head
// ends strictly before limit. With no such blank, a fresh line is tried when the
// caller says one may hold the first word; otherwise that word is wider than any
// line and is drawn whole, running past the limit, rather than lost. After a break
// the rest keeps at most RestLimit characters from the break blank: a long text
// then costs a few hundred lines, not one per word. width measures a text as it
// is drawn.
template <class Width>
LineBreak BreakLine(const QString& text, int x, int limit, bool freshLineMayHold, const Width& width)
{
    const qsizetype room = RoomBetween(x, limit);
    if (text.size() <= room && qint64(x) + width(text) <= limit)
        return {};
    if (const qsizetype e = RightmostFittingBreak(text, x, limit, room + 1, width); e > 0)
        return {LineBreak::AtBlank, e, TrimLeading(text.mid(e - 1, RestLimit))};
    if (freshLineMayHold)
        return {LineBreak::FreshLine, 0, {}};
    const qsizetype word = FirstWordLength(text);
    QString rest = word < text.size() ? TrimLeading(text.mid(word - 1, RestLimit)) : QString();
    if (rest.isEmpty())
        return {};  // the word ends the text
    return {LineBreak::AtBlank, word, std::move(rest)};
}

}  // namespace

TFontStyles RunStyle(bool bold, bool italic)
{
    return (bold ? TFontStyles(fsBold) : 0) | (italic ? TFontStyles(fsItalic) : 0);
}

// As the number caption, a run holds no more characters than the page has pixels
// across. The caps above rest on no glyph being narrower than a pixel, which
// combining marks and zero-width characters are. Marks past 30 in a row are left
// off first, as the canvas leaves them off, so they neither count here nor push the
// letters after them off the run; composing then sorts runs of 30 marks at most.
// Through opening, both pages and both PDFs (Release scale_bench, medians of 5 to
// 7 rounds), a letter and a million acute accents costs 1.3 to 1.6 times a locality
// of a million characters of words (2.9 times before the bound), and six fields of
// a letter and 4,400 marks of two classes in turn cost no more than six of words
// as long (0.9 times; 28 times before). Any character cut off stands past the
// page's right edge, unless zero-width characters or marks (30 a letter at most)
// come before it.
QString DrawnPart(QString text)
{
    const qsizetype most = std::max(PageBitmap->Width(), 1);
    text = WithinMarksInARow(text, most);  // no marks are looked up past most kept
    if (text.size() > most)
        text.truncate(text[most - 1].isHighSurrogate() ? most - 1 : most);
    return text;
}

int DrawTextRun(QString text, int x, int y, int size, bool bold, bool italic)
{
    PageCanvas().Font.Size = size;
    if (text.isEmpty())
        return x;
    text = DrawnPart(UndoubleQuotes(std::move(text)));
    PageCanvas().Font.Style = RunStyle(bold, italic);
    PageCanvas().TextOut(x, y, text);
    return EndOf(x, PageCanvas().TextWidth(text));
}

namespace {

// The greedy wrap of DrawWrappedText; with draw unset it only works out where the
// lines would go. Returns the rightmost x a drawn line reaches.
int WrapText(QString text, int& x, int& y, int lineStep, int rightLimit, int size, bool bold, int bottom, bool draw)
{
    int widest = x;
    TCanvas& canvas = PageCanvas();
    canvas.Font.Size = size;
    if (text.isEmpty() || x > rightLimit)
        return widest;
    canvas.Font.Style = RunStyle(bold, false);
    text = UndoubleQuotes(std::move(text));
    const qint64 height = canvas.TextHeight(text);
    if (qint64(y) + height > bottom)
        return widest;

    auto run = [&](const QString& line) {
        const int end = draw ? DrawTextRun(line, x, y, size, bold, false)
                             : line.isEmpty() ? x : EndOf(x, canvas.TextWidth(DrawnPart(UndoubleQuotes(line))));
        widest = std::max(widest, end);
        return end;
    };
    // Moves to the next line; false when that line is not drawn.
    auto nextLine = [&](const QString& rest) {
        const qint64 next = qint64(y) + lineStep;
        if (lineStep <= 0 || next + height > bottom)
            return false;
        text = rest;
        y = int(next);
        x = LabelIndent;
        return true;
    };
    auto width = [&](const QString& t) { return canvas.TextWidth(t); };

    for (;;) {
        // A fresh line further left may hold the first word; blanks alone end the
        // line they stand on.
        const LineBreak cut = BreakLine(text, x, rightLimit, x > LabelIndent && !TrimView(text).isEmpty(), width);
        if (cut.kind == LineBreak::Whole)
            break;
        if (cut.kind == LineBreak::AtBlank)
            x = run(text.left(cut.head));
        if (!nextLine(TrimText(cut.kind == LineBreak::AtBlank ? cut.rest : text)))
            return widest;
    }
    x = run(text);
    return widest;
}

}  // namespace

void DrawWrappedText(QString text, int& x, int& y, int lineStep, int rightLimit, int size, bool bold, int bottom)
{
    WrapText(std::move(text), x, y, lineStep, rightLimit, size, bold, bottom, true);
}

WrappedExtent WrappedTextExtent(const QString& text, int x, int y, int lineStep, int rightLimit, int size, bool bold,
                                int bottom)
{
    const int right = WrapText(text, x, y, lineStep, rightLimit, size, bold, bottom, false);
    return {y, right};
}

void FlowingLine::nextLine()
{
    top = EndOf(top, lineStep_);
    x = LabelIndent;
    continued_ = true;
}

int FlowingLine::Run(QString text, int dy, int size, bool bold, bool italic)
{
    TCanvas& canvas = PageCanvas();
    if (text.isEmpty())
        return x = DrawTextRun(text, x, top, size, bold, italic);
    // Measured in the font the run is drawn in; a blank never stands inside a doubled
    // quote mark, so the pieces between blanks un-double as the whole text would.
    canvas.Font.Size = size;
    canvas.Font.Style = RunStyle(bold, italic);
    const qint64 height = canvas.TextHeight(text);
    auto width = [&](const QString& t) { return canvas.TextWidth(UndoubleQuotes(t)); };
    while (!stopped_) {
        // Below the label, or on or above the line before, a line would land on other text.
        if (qint64(top) + dy + height > bottom_ || (continued_ && lineStep_ <= 0)) {
            stopped_ = true;
            break;
        }
        const int y = top + dy;
        // A fresh line may hold the first word: one further left, or one below where
        // the line has more room.
        const bool freshLineMayHold = x > LabelIndent || (top < belowY_ && belowLimit_ > limit_);
        const LineBreak cut = BreakLine(text, x, limit(), freshLineMayHold, width);
        if (cut.kind == LineBreak::Whole)
            return x = DrawTextRun(text, x, y, size, bold, italic);
        if (cut.kind == LineBreak::AtBlank) {
            DrawTextRun(text.left(cut.head), x, y, size, bold, italic);
            text = cut.rest;
        }
        nextLine();
        if (text.isEmpty())
            return x;
    }
    return x;
}
