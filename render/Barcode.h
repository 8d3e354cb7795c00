#pragma once

#include "Code128.h"  // HasDigitPairAt

#include <QString>

// Width of one module of the symbol, in page pixels.
inline constexpr int BarcodeModule = 5;

// The part of the page a barcode block stays within: its label's left and right
// limits, and the bottom its number caption may not pass.
struct BarcodeArea {
    int left = 0;
    int right = 0;
    int bottom = 0;
};

// Draws the barcode block of a catalogue number on PageBitmap's canvas: the
// Code 128 symbol from (x, top), BarcodeHeight high, the number below it (with
// "- TYPE" when the shown record has a typeStatus) and Herbarium above it, both
// centred on the symbol without its final bar. An empty number is drawn as
// "(No Number)". A number holding a character that code set B cannot carry gets
// no bars, so that no symbol reads back as another number; its captions keep
// their place. A symbol that would pass the area's right (the page's right edge
// when no area is given) gets no bars either, since a cut symbol cannot be read:
// its captions are then centred on x. A number caption wider than the area
// continues on further lines below, as many as the area holds above its bottom;
// an institution line wider than the area is cut to it. Leaves pen black, brush
// white and the font at FontSize, plain.
void DrawBarcode(QString text, int x, int top);
void DrawBarcode(QString text, int x, int top, const BarcodeArea& area);

// Draws one six-digit width pattern (bar, space, bar, space, bar, space) from x
// and returns the x after its last space.
int DrawBarcodeSymbol(const char* pattern, int x, int top);

// Where the barcode block of a label goes: its symbol's x, the leftmost x that
// any part of it reaches, the leftmost x of its number caption, how far below its
// top the number caption ends, and whether its bars are drawn.
struct BarcodeBlockPlace {
    int x = 0;
    int left = 0;
    int captionLeft = 0;
    int bottom = 0;
    bool bars = false;
};

// Places the block of the shown record's number, drawn from top, at barcodeX,
// moved left just enough that no part of it passes the area's right, and moved
// right no further than barcodeX while any part would pass the area's left (the
// symbol staying inside the right comes first). A symbol wider than the area gets
// no bars. Measures the captions as DrawBarcode draws them and leaves the canvas
// font as it found it.
BarcodeBlockPlace PlaceBarcodeBlock(const QString& number, int barcodeX, int top, const BarcodeArea& area);
