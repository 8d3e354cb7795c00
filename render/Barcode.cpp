#include "Barcode.h"

#include "PageView.h"
#include "TextDraw.h"

#include "data/Globals.h"
#include "platform/Graphics.h"

int DrawBarcodeSymbol(const char* pattern, int x, int top)
{
    for (int k = 0; k < 6 && pattern[k] != '\0'; ++k) {
        const int width = BarcodeModule * (pattern[k] - '0');
        if (k % 2 == 0)
            PageBitmap->Canvas().Rectangle(x, top, x + width, top + BarcodeHeight);
        x += width;
    }
    return x;
}

void DrawBarcode(QString text, int x, int top)
{
    if (text.isEmpty())
        text = QStringLiteral("(No Number)");
    // Taken in the font the label left, before anything here changes it.
    const int h = PageBitmap->Canvas().TextHeight(text);
    PageBitmap->Canvas().Pen.Color = clBlack;
    PageBitmap->Canvas().Brush.Color = clBlack;

    const int x0 = x;
    const Code128Symbol symbol = EncodeCode128(text);
    if (symbol.encodable) {
        for (int value : symbol.values)
            x = DrawBarcodeSymbol(Code128Pattern(value), x, top);
        x = DrawBarcodeSymbol(Code128StopPattern, x, top);
        PageBitmap->Canvas().Rectangle(x, top, x + BarcodeModule * Code128FinalBarModules, top + BarcodeHeight);
    } else {
        // Bars that read back as a different number would be worse than none.
        x += BarcodeModule * 11 * int(symbol.values.size() + 1);
    }
    const int centre = x0 + (x - x0) / 2;

    // The suffix marks the caption only; it is never encoded.
    if (CurrentIndex >= 0 && CurrentIndex < ShownRecords.size() && !ShownRecords[CurrentIndex].read(QStringLiteral("typeStatus")).isEmpty())
        text += QStringLiteral("- TYPE");

    PageBitmap->Canvas().Font.Size = FontSize;
    PageBitmap->Canvas().Font.Style = 0;  // the captions are measured as they are drawn
    PageBitmap->Canvas().Brush.Color = clWhite;
    const int numberWidth = PageBitmap->Canvas().TextWidth(text);
    DrawTextRun(text, centre - numberWidth / 2, top + BarcodeHeight, FontSize, false, false);
    const int herbariumWidth = PageBitmap->Canvas().TextWidth(Herbarium);
    DrawTextRun(Herbarium, centre - herbariumWidth / 2, top - h, FontSize, false, false);
}
