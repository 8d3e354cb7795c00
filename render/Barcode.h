#pragma once

#include "Code128.h"  // HasDigitPairAt

#include <QList>
#include <QString>
#include <QStringList>

// Width of one module of the symbol, in page pixels.
inline constexpr int BarcodeModule = 5;
// The clear space a symbol needs on each side to be read: ten modules.
inline constexpr int BarcodeQuietZone = 10 * BarcodeModule;

// The part of the page a barcode block stays within: its label's left and right
// limits, and the bottom its number caption may not pass.
struct BarcodeArea {
    int left = 0;
    int right = 0;
    int bottom = 0;
};

// The barcode block of a catalogue number as placed on its label: the Code 128
// symbol from (x, top), BarcodeHeight high, the number below it (with "- TYPE"
// when the shown record has a typeStatus) and Herbarium above it, both centred on
// the symbol without its final bar, drawn or not, or on x when the symbol is wider
// than its area. An empty number stands as "(No Number)".
struct BarcodeBlock {
    QString text;             // the number as encoded
    Code128Symbol symbol;
    bool bars = false;        // whether the symbol is drawn
    int x = 0;
    int top = 0;
    int centre = 0;           // the captions' centre
    QStringList numberLines;  // the number caption, line by line
    QList<int> numberWidths;
    int captionHeight = 0;    // of one caption line
    QString herbarium;        // the institution line
    int herbariumWidth = 0;
    // What the label lays out around: the leftmost x any part reaches, the leftmost
    // x of the number caption, and how far below top the number caption ends.
    int left = 0;
    int captionLeft = 0;
    int bottom = 0;
};

// Places the block of number, drawn from top, at barcodeX, moved left just enough
// that no part of it passes the area's right and its bars end a quiet zone before
// it, and moved right as far as any part would pass the area's left: a block whose
// symbol and quiet zone cannot both fit starts at the area's left and keeps what
// remains of the zone (the symbol staying inside the right comes first). A number
// holding a character that code set B cannot carry gets no bars, so that no
// symbol reads back as another number, and its captions keep their place; nor
// does a symbol wider than the area, since a cut symbol cannot be read: its
// captions are then centred on x. The number caption holds the lines of at most
// the area's width that fit between the bars and the area's bottom; an
// institution line wider than the area is cut to it. Measures the captions in
// FontSize plain, as they are drawn, and leaves the canvas font as it found it.
BarcodeBlock PlaceBarcodeBlock(const QString& number, int barcodeX, int top, const BarcodeArea& area);

// Draws a placed block on PageBitmap's canvas: its bars, its number caption and
// its institution line, which stands one text height above the bars, measured in
// the font the label left. Leaves pen black, brush white and the font at
// FontSize, plain.
void DrawBarcode(const BarcodeBlock& block);

// Draws one six-digit width pattern (bar, space, bar, space, bar, space) from x
// and returns the x after its last space.
int DrawBarcodeSymbol(const char* pattern, int x, int top);
