#pragma once

#include "Code128.h"  // HasDigitPairAt

#include <QString>

// Width of one module of the symbol, in page pixels.
inline constexpr int BarcodeModule = 5;

// Draws the barcode block of a catalogue number on PageBitmap's canvas: the
// Code 128 symbol from (x, top), BarcodeHeight high, the number below it (with
// "- TYPE" when the shown record has a typeStatus) and Herbarium above it, both
// centred on the symbol without its final bar. An empty number is drawn as
// "(No Number)". A number holding a character that code set B cannot carry gets
// no bars, so that no symbol reads back as another number; its captions keep
// their place. Leaves pen black, brush white and the font at FontSize, plain.
void DrawBarcode(QString text, int x, int top);

// Draws one six-digit width pattern (bar, space, bar, space, bar, space) from x
// and returns the x after its last space.
int DrawBarcodeSymbol(const char* pattern, int x, int top);
