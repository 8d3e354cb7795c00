#include "Barcode.h"

#include "PageView.h"
#include "TextDraw.h"

#include "data/Globals.h"
#include "platform/Graphics.h"

#include <algorithm>
#include <limits>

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

// The caption measures, in FontSize plain as the block draws them.
struct CaptionWidths {
    int number = 0;
    int herbarium = 0;
    int height = 0;
};

CaptionWidths MeasureCaptions(const QString& caption)
{
    Page().Font.Size = FontSize;
    Page().Font.Style = 0;
    return {Page().TextWidth(caption), Page().TextWidth(Herbarium), Page().TextHeight(caption)};
}

int ToInt(qint64 v)
{
    return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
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
    DrawBarcode(std::move(text), x, top, PageBitmap->Width());
}

void DrawBarcode(QString text, int x, int top, int rightLimit)
{
    text = NumberText(text);
    // Taken in the font the label left, before anything here changes it.
    const int h = Page().TextHeight(text);
    Page().Pen.Color = clBlack;
    Page().Brush.Color = clBlack;

    const Code128Symbol symbol = EncodeCode128(text);
    const SymbolSize size = SizeOf(symbol);
    // Bars that read back as a different number, or cut at the edge, would be worse than none.
    const bool fits = x + size.width <= rightLimit;
    if (size.encodable && fits) {
        int bx = x;
        for (int value : symbol.values)
            bx = DrawBarcodeSymbol(Code128Pattern(value), bx, top);
        bx = DrawBarcodeSymbol(Code128StopPattern, bx, top);
        Page().Rectangle(bx, top, bx + BarcodeModule * Code128FinalBarModules, top + BarcodeHeight);
    }
    const qint64 centre = x + (fits ? size.span / 2 : 0);

    const QString caption = NumberCaption(text);
    Page().Brush.Color = clWhite;
    const CaptionWidths widths = MeasureCaptions(caption);
    DrawTextRun(caption, ToInt(centre - widths.number / 2), top + BarcodeHeight, FontSize, false, false);
    DrawTextRun(Herbarium, ToInt(centre - widths.herbarium / 2), top - h, FontSize, false, false);
}

BarcodeBlockPlace PlaceBarcodeBlock(const QString& number, int barcodeX, int labelLeft, int rightLimit)
{
    const QString text = NumberText(number);
    const SymbolSize size = SizeOf(EncodeCode128(text));
    const bool fits = size.width <= qint64(rightLimit) - labelLeft;

    const TFont font = Page().Font;
    const CaptionWidths widths = MeasureCaptions(NumberCaption(text));
    Page().Font = font;

    // Extents around the symbol's x; without bars the captions stand centred on x.
    const qint64 centre = fits ? size.span / 2 : 0;
    qint64 left = fits ? 0 : centre;
    qint64 right = fits ? size.width : centre;
    for (int w : {widths.number, Herbarium.isEmpty() ? 0 : widths.herbarium}) {
        if (w == 0)
            continue;
        left = std::min(left, centre - w / 2);
        right = std::max(right, centre - w / 2 + w);
    }

    qint64 x = std::min<qint64>(barcodeX, rightLimit - right);
    x = std::max<qint64>(x, labelLeft - left);
    if (fits)
        x = std::min<qint64>(x, rightLimit - size.width);
    return {ToInt(x), ToInt(x + left), ToInt(qint64(BarcodeHeight) + widths.height), size.encodable && fits};
}
