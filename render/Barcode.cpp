#include "Barcode.h"

#include "PageView.h"
#include "TextDraw.h"

#include "data/Globals.h"
#include "platform/Graphics.h"
#include "platform/Saturate.h"

#include <algorithm>

namespace {

QString NumberText(const QString& number)
{
    return number.isEmpty() ? QStringLiteral("(No Number)") : number;
}

// The caption under the bars: the suffix marks the caption only; it is never encoded.
// A caption holds no more of the number than a run draws.
QString NumberCaption(const QString& text)
{
    QString caption = DrawnPart(text);
    if (CurrentIndex >= 0 && CurrentIndex < ShownRecords.size() && !ShownRecords[CurrentIndex].read(QStringLiteral("typeStatus")).isEmpty())
        caption += QStringLiteral("- TYPE");
    return caption;
}

// The longest heads of text, one after another, that are no wider than width,
// at most lines of them; each holds a character at least, and a text that fits is
// one line. Measured in the current font.
QStringList LinesWithin(const QString& text, int width, qint64 lines)
{
    QStringList result;
    for (qsizetype start = 0; start < text.size() && result.size() < lines;) {
        const QStringView rest = QStringView(text).mid(start);
        // A head holds at most width characters: no letter is narrower than a pixel.
        qsizetype fitting = 1;
        qsizetype tooWide = std::min<qsizetype>(rest.size(), std::max(width, 1));
        if (PageCanvas().TextWidth(rest.left(tooWide).toString()) <= width) {
            fitting = tooWide;
        } else {
            while (fitting + 1 < tooWide) {
                const qsizetype mid = (fitting + tooWide) / 2;
                (PageCanvas().TextWidth(rest.left(mid).toString()) <= width ? fitting : tooWide) = mid;
            }
        }
        if (fitting < rest.size() && fitting > 1 && rest[fitting].isLowSurrogate())
            --fitting;  // a character outside the BMP stays whole
        result << rest.left(fitting).toString();
        start += fitting;
    }
    return result;
}

}  // namespace

BarcodeBlock PlaceBarcodeBlock(const QString& number, int barcodeX, int top, const BarcodeArea& area)
{
    BarcodeBlock block;
    block.text = NumberText(number);
    block.symbol = EncodeCode128(block.text);
    block.top = top;
    // In 64-bit arithmetic: a number of any length has a width.
    const qint64 width = BarcodeModule * block.symbol.Modules();          // with the final bar
    const qint64 span = width - BarcodeModule * Code128FinalBarModules;  // to the end of the stop pattern
    // Bars cut at a limit cannot be read: a symbol wider than its area gets none.
    const bool fits = width <= qint64(area.right) - area.left;

    // The captions as they are drawn, in FontSize plain.
    const TFont font = PageCanvas().Font;
    PageCanvas().Font.Size = FontSize;
    PageCanvas().Font.Style = 0;
    const QString caption = NumberCaption(block.text);
    block.captionHeight = PageCanvas().TextHeight(caption);
    const int areaWidth = std::max(0, SaturatedInt(qint64(area.right) - area.left));
    const qint64 lines = (qint64(area.bottom) - top - BarcodeHeight) / std::max(block.captionHeight, 1);
    block.numberLines = LinesWithin(caption, areaWidth, lines);
    int numberWidth = 0;  // the widest line
    for (const QString& line : block.numberLines) {
        block.numberWidths << PageCanvas().TextWidth(line);
        numberWidth = std::max(numberWidth, block.numberWidths.back());
    }
    // A setting of any length: only as much of it as a run draws is measured.
    block.herbarium = DrawnPart(Herbarium);
    if (PageCanvas().TextWidth(block.herbarium) > areaWidth)
        block.herbarium = LinesWithin(block.herbarium, areaWidth, 1).value(0);
    block.herbariumWidth = PageCanvas().TextWidth(block.herbarium);
    PageCanvas().Font = font;

    // Extents around the symbol's x; without room for the symbol the captions stand
    // centred on x.
    // Drawn bars keep their right quiet zone inside the area, so that a label cut at
    // its edge still reads.
    block.bars = block.symbol.encodable && fits;
    const qint64 centre = fits ? span / 2 : 0;
    qint64 left = fits ? 0 : centre;
    qint64 right = fits ? width + (block.bars ? BarcodeQuietZone : 0) : centre;
    for (int w : {numberWidth, block.herbarium.isEmpty() ? 0 : block.herbariumWidth}) {
        if (w == 0)
            continue;
        left = std::min(left, centre - w / 2);
        right = std::max(right, centre - w / 2 + w);
    }

    // Only what passes a limit moves: left as far as the right needs, but never to
    // start left of the area, where the quiet zone gives way; the symbol itself
    // staying inside the right comes first.
    qint64 x = std::min<qint64>(barcodeX, area.right - right);
    x = std::max<qint64>(x, area.left - left);
    if (fits)
        x = std::min<qint64>(x, area.right - width);

    block.x = SaturatedInt(x);
    block.centre = SaturatedInt(x + centre);
    block.left = SaturatedInt(x + left);
    block.captionLeft = block.numberLines.isEmpty() ? block.x : SaturatedInt(x + centre - numberWidth / 2);
    block.bottom = SaturatedInt(qint64(BarcodeHeight) + block.captionHeight * qint64(block.numberLines.size()));
    return block;
}

int DrawBarcodeSymbol(const char* pattern, int x, int top)
{
    for (int k = 0; k < 6 && pattern[k] != '\0'; ++k) {
        const int width = BarcodeModule * (pattern[k] - '0');
        if (k % 2 == 0)
            PageCanvas().Rectangle(x, top, x + width, top + BarcodeHeight);
        x += width;
    }
    return x;
}

void DrawBarcode(const BarcodeBlock& block)
{
    // Taken in the font the label left, before anything here changes it.
    const int h = PageCanvas().TextHeight(block.text);
    PageCanvas().Pen.Color = clBlack;
    PageCanvas().Brush.Color = clBlack;
    if (block.bars) {
        int bx = block.x;
        for (int value : block.symbol.values)
            bx = DrawBarcodeSymbol(Code128Pattern(value), bx, block.top);
        bx = DrawBarcodeSymbol(Code128StopPattern, bx, block.top);
        PageCanvas().Rectangle(bx, block.top, bx + BarcodeModule * Code128FinalBarModules, block.top + BarcodeHeight);
    }

    PageCanvas().Brush.Color = clWhite;
    PageCanvas().Font.Size = FontSize;
    PageCanvas().Font.Style = 0;
    qint64 lineTop = qint64(block.top) + BarcodeHeight;
    for (qsizetype i = 0; i < block.numberLines.size(); ++i, lineTop += block.captionHeight)
        DrawTextRun(block.numberLines[i], SaturatedInt(qint64(block.centre) - block.numberWidths[i] / 2),
                    SaturatedInt(lineTop), FontSize, false, false);
    DrawTextRun(block.herbarium, SaturatedInt(qint64(block.centre) - block.herbariumWidth / 2),
                SaturatedInt(qint64(block.top) - h), FontSize, false, false);
}
