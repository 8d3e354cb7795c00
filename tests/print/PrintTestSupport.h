#pragma once

#include "platform/Graphics.h"

#include <QImage>
#include <QList>
#include <QString>

// Helpers for checking printed output: poppler's command-line tools read the PDF,
// and a known Code 128 symbol gives the pages something to scan.

// The page count pdfinfo reports; -1 when pdfinfo fails.
int PdfPageCount(const QString& pdf);
// Every page of the PDF rendered by pdftoppm at dpi, in grey; empty on failure.
QList<QImage> RasterisePdf(const QString& pdf, int dpi);
// One page (counted from 1) of the PDF, as RasterisePdf renders it; null on failure.
// Long documents are read this way, so that only one page at a time is in memory.
QImage RasterisePdfPage(const QString& pdf, int page, int dpi);

// Draws the Code 128 symbol of "12345" (Start B, Code C, 12, 34, Code B, "5", check 10,
// stop) with its top-left at (x, y): black bars of module pixels per module, with
// ten white modules of quiet zone either side.
inline const QString SymbolText = QStringLiteral("12345");
void DrawSymbol(TCanvas& canvas, int x, int y, int module, int height);
// The symbol's width with its quiet zones, in modules.
int SymbolModules();
