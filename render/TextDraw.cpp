#include "TextDraw.h"

#include "PageView.h"

#include "data/Globals.h"
#include "data/Misc.h"
#include "platform/Graphics.h"

#include <algorithm>

namespace {

// The specimen file keeps doubled quote marks; they are drawn as one.
QString UndoubleQuotes(QString text)
{
    return text.replace(QStringLiteral("\"\""), QStringLiteral("\""), Qt::CaseInsensitive);
}

TFontStyles RunStyle(bool bold, bool italic)
{
    return (bold ? TFontStyles(fsBold) : 0) | (italic ? TFontStyles(fsItalic) : 0);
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

// The 1-based position of the rightmost blank whose head, the blank included,
// ends strictly before limit when drawn from x; 0 when none does. A longer head
// is never narrower, so the heads that fit come first and halving finds the
// last of them: a long text costs a few measurements, not one per blank.
qsizetype RightmostFittingBreak(const QString& text, int x, int limit, qsizetype searched)
{
    QList<qsizetype> blanks;
    for (qsizetype i = 0; i < std::min(text.size(), searched); ++i)
        if (text[i] == u' ')
            blanks.push_back(i + 1);
    qsizetype fitting = 0;
    qsizetype tooWide = blanks.size();
    while (fitting < tooWide) {
        const qsizetype mid = (fitting + tooWide) / 2;
        if (x + PageBitmap->Canvas().TextWidth(text.left(blanks[mid])) < limit)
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

}  // namespace

int DrawTextRun(QString text, int x, int y, int size, bool bold, bool italic)
{
    PageBitmap->Canvas().Font.Size = size;
    if (text.isEmpty())
        return x;
    text = UndoubleQuotes(std::move(text));
    PageBitmap->Canvas().Font.Style = RunStyle(bold, italic);
    PageBitmap->Canvas().TextOut(x, y, text);
    return x + PageBitmap->Canvas().TextWidth(text);
}

void DrawWrappedText(QString text, int& x, int& y, int lineStep, int rightLimit, int size, bool bold)
{
    PageBitmap->Canvas().Font.Size = size;
    if (text.isEmpty() || x > rightLimit)
        return;
    PageBitmap->Canvas().Font.Style = RunStyle(bold, false);
    text = UndoubleQuotes(std::move(text));

    auto nextLine = [&](const QString& rest) {
        text = rest;
        y += lineStep;
        x = LabelIndent;
    };

    while (x + PageBitmap->Canvas().TextWidth(text) > rightLimit) {
        const qsizetype e = RightmostFittingBreak(text, x, rightLimit, text.size());
        if (e > 0) {
            DrawTextRun(text.left(e), x, y, size, bold, false);
            nextLine(TrimText(text.mid(e - 1, RestLimit)));
            continue;
        }

        // No head fits. A fresh line further left may hold the first word: go
        // there without drawing. Otherwise the word is wider than any line and is
        // drawn whole, running past the limit, rather than lost.
        const QString trimmed = TrimText(text);
        if (trimmed.isEmpty())
            break;  // only blanks are left: they end the line they stand on
        if (x > LabelIndent) {
            nextLine(trimmed);
            continue;
        }
        // The rest keeps at most RestLimit characters from the blank, as after any
        // break: a long text then costs a few hundred lines, not one per word.
        const qsizetype word = FirstWordLength(text);
        const QString rest = word < text.size() ? TrimText(text.mid(word - 1, RestLimit)) : QString();
        if (rest.isEmpty())
            break;  // the word ends the text: it is the last line
        DrawTextRun(text.left(word), x, y, size, bold, false);
        nextLine(rest);
    }
    x = DrawTextRun(text, x, y, size, bold, false);
}

void FlowingLine::nextLine()
{
    top += lineStep_;
    x = LabelIndent;
}

int FlowingLine::Run(QString text, int dy, int size, bool bold, bool italic)
{
    TCanvas& canvas = PageBitmap->Canvas();
    if (text.isEmpty())
        return x = DrawTextRun(text, x, top + dy, size, bold, italic);
    // Measured in the font the run is drawn in; a blank never stands inside a doubled
    // quote mark, so the pieces between blanks un-double as the whole text would.
    canvas.Font.Size = size;
    canvas.Font.Style = RunStyle(bold, italic);
    auto width = [&](const QString& t) { return canvas.TextWidth(UndoubleQuotes(t)); };
    while (top <= PageBitmap->Height()) {
        if (x + width(text) <= limit())
            return x = DrawTextRun(text, x, top + dy, size, bold, italic);
        // A head of more characters than the room has pixels cannot fit.
        const qsizetype room = std::max<qsizetype>(qsizetype(limit()) - x, 0);
        if (const qsizetype e = RightmostFittingBreak(text, x, limit(), room + 1); e > 0) {
            DrawTextRun(text.left(e), x, top + dy, size, bold, italic);
            text = TrimLeading(text.mid(e));
            nextLine();
            if (text.isEmpty())
                return x;
            continue;
        }
        if (x > LabelIndent) {
            nextLine();  // a fresh line may hold the first word
            continue;
        }
        const qsizetype word = FirstWordLength(text);
        if (word >= text.size())
            return x = DrawTextRun(text, x, top + dy, size, bold, italic);
        DrawTextRun(text.left(word), x, top + dy, size, bold, italic);
        text = TrimLeading(text.mid(word));
        nextLine();
        if (text.isEmpty())
            return x;
    }
    return x;
}
