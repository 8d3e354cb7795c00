#include "Barcode.h"

#include "PageView.h"
#include "TextDraw.h"

#include "data/Globals.h"
#include "platform/Graphics.h"
#include "platform/Saturate.h"

#include <algorithm>

namespace {

TCanvas& Page() { return PageBitmap->Canvas(); }

QString NumberText(const QString& number)
{
    return number.isEmpty() ? QStringLiteral("(No Number)") : number;
}

// The caption under the bars: the suffix marks the caption only; it is never encoded.
// A caption holds no more characters than the page has pixels across: no glyph is
// narrower than a pixel, so the rest could never land on the page.
QString NumberCaption(const QString& text)
{
    QString caption = text.left(std::max(PageBitmap->Width(), 1));
    if (CurrentIndex >= 0 && CurrentIndex < ShownRecords.size() && !ShownRecords[CurrentIndex].read(QStringLiteral("typeStatus")).isEmpty())
        caption += QStringLiteral("- TYPE");
    return caption;
}

// The symbol's geometry, in 64-bit arithmetic: a number of any length has a width.
struct SymbolSize {
    qint64 span = 0;   // start to the end of the stop pattern
    qint64 width = 0;  // with the final bar
    bool encodable = false;
};

SymbolSize SizeOf(const Code128Symbol& symbol)
{
    const qint64 width = BarcodeModule * symbol.Modules();
    return {width - BarcodeModule * Code128FinalBarModules, width, symbol.encodable};
}

// The longest heads of text, one after another, that are no wider than width,
// at most lines of them; each holds a character at least, and a text that fits is
// one line. Measured in the current font.
QStringList LinesWithin(const QString& text, int width, qint64 lines)
{
    QStringList result;
    for (qsizetype start = 0; start < text.size() && result.size() < lines;) {
        const QStringView rest = QStringView(text).mid(start);
        // No glyph is narrower than a pixel: a head of more characters than width cannot fit.
        qsizetype fitting = 1;
        qsizetype tooWide = std::min<qsizetype>(rest.size(), std::max(width, 1));
        if (Page().TextWidth(rest.left(tooWide).toString()) <= width) {
            fitting = tooWide;
        } else {
            while (fitting + 1 < tooWide) {
                const qsizetype mid = (fitting + tooWide) / 2;
                (Page().TextWidth(rest.left(mid).toString()) <= width ? fitting : tooWide) = mid;
            }
        }
        if (fitting < rest.size() && fitting > 1 && rest[fitting].isLowSurrogate())
            --fitting;  // a character outside the BMP stays whole
        result << rest.left(fitting).toString();
        start += fitting;
    }
    return result;
}

// The captions as the block draws them, in FontSize plain: the number caption in
// lines that fit the area's width, as many as fit between the bars and the area's
// bottom, and the institution line cut to the width.
struct Captions {
    QStringList number;
    QList<int> numberWidths;
    int numberWidth = 0;  // the widest line
    QString herbarium;
    int herbariumWidth = 0;
    int height = 0;
};

Captions MeasureCaptions(const QString& caption, int top, const BarcodeArea& area)
{
    Page().Font.Size = FontSize;
    Page().Font.Style = 0;
    Captions c;
    c.height = Page().TextHeight(caption);
    const int width = std::max(0, SaturatedInt(qint64(area.right) - area.left));
    const qint64 lines = (qint64(area.bottom) - top - BarcodeHeight) / std::max(c.height, 1);
    c.number = LinesWithin(caption, width, lines);
    for (const QString& line : c.number) {
        c.numberWidths << Page().TextWidth(line);
        c.numberWidth = std::max(c.numberWidth, c.numberWidths.back());
    }
    c.herbarium = Herbarium;
    if (Page().TextWidth(Herbarium) > width)
        c.herbarium = LinesWithin(Herbarium, width, 1).value(0);
    c.herbariumWidth = Page().TextWidth(c.herbarium);
    return c;
}

}  // namespace

int DrawBarcodeSymbol(const char* pattern, int x, int top)
{
    for (int k = 0; k < 6 && pattern[k] != '\0'; ++k) {
        const int width = BarcodeModule * (pattern[k] - '0');
        if (k % 2 == 0)
            Page().Rectangle(x, top, x + width, top + BarcodeHeight);
        x += width;
    }
    return x;
}

void DrawBarcode(QString text, int x, int top)
{
    DrawBarcode(std::move(text), x, top, {0, PageBitmap->Width(), PageBitmap->Height()});
}

void DrawBarcode(QString text, int x, int top, const BarcodeArea& area)
{
    text = NumberText(text);
    // Taken in the font the label left, before anything here changes it.
    const int h = Page().TextHeight(text);
    Page().Pen.Color = clBlack;
    Page().Brush.Color = clBlack;

    const Code128Symbol symbol = EncodeCode128(text);
    const SymbolSize size = SizeOf(symbol);
    // Bars that read back as a different number, or cut at the edge, would be worse than none.
    const bool fits = x + size.width <= area.right;
    if (size.encodable && fits) {
        int bx = x;
        for (int value : symbol.values)
            bx = DrawBarcodeSymbol(Code128Pattern(value), bx, top);
        bx = DrawBarcodeSymbol(Code128StopPattern, bx, top);
        Page().Rectangle(bx, top, bx + BarcodeModule * Code128FinalBarModules, top + BarcodeHeight);
    }
    const qint64 centre = x + (fits ? size.span / 2 : 0);

    Page().Brush.Color = clWhite;
    const Captions captions = MeasureCaptions(NumberCaption(text), top, area);
    qint64 lineTop = qint64(top) + BarcodeHeight;
    for (qsizetype i = 0; i < captions.number.size(); ++i, lineTop += captions.height)
        DrawTextRun(captions.number[i], SaturatedInt(centre - captions.numberWidths[i] / 2), SaturatedInt(lineTop), FontSize, false, false);
    DrawTextRun(captions.herbarium, SaturatedInt(centre - captions.herbariumWidth / 2), top - h, FontSize, false, false);
}

BarcodeBlockPlace PlaceBarcodeBlock(const QString& number, int barcodeX, int top, const BarcodeArea& area)
{
    const QString text = NumberText(number);
    const SymbolSize size = SizeOf(EncodeCode128(text));
    const bool fits = size.width <= qint64(area.right) - area.left;

    const TFont font = Page().Font;
    const Captions captions = MeasureCaptions(NumberCaption(text), top, area);
    Page().Font = font;

    // Extents around the symbol's x; without bars the captions stand centred on x.
    const qint64 centre = fits ? size.span / 2 : 0;
    qint64 left = fits ? 0 : centre;
    qint64 right = fits ? size.width : centre;
    for (int w : {captions.numberWidth, captions.herbarium.isEmpty() ? 0 : captions.herbariumWidth}) {
        if (w == 0)
            continue;
        left = std::min(left, centre - w / 2);
        right = std::max(right, centre - w / 2 + w);
    }

    // Only what passes a limit moves, and only toward the inside of the area.
    qint64 x = std::min<qint64>(barcodeX, area.right - right);
    x = std::max<qint64>(x, std::min<qint64>(barcodeX, area.left - left));
    if (fits)
        x = std::min<qint64>(x, area.right - size.width);
    const qint64 captionLeft = x + centre - captions.numberWidth / 2;
    return {SaturatedInt(x), SaturatedInt(x + left), SaturatedInt(captions.number.isEmpty() ? x : captionLeft),
            SaturatedInt(qint64(BarcodeHeight) + captions.height * qint64(captions.number.size())), size.encodable && fits};
}
