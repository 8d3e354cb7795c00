#pragma once

#include "platform/Graphics.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

// Failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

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

// Makes page a white width x height bitmap with a black box, and leaves its canvas
// drawing black on black.
void DrawBoxPage(TBitmap& page, int width, int height, const TRect& box);

// The cups-pdf queue that scripts/cups.sh sets up, for printing end to end through a
// real spooler; ZL_PDF_QUEUE and ZL_PDF_DIR name another queue and its output folder.
// Make one a test: it keeps the test's start and the files its jobs wrote.
struct CupsQueue {
    CupsQueue();

    // Whether a CUPS scheduler answers at all; without one the spooler tests skip.
    static bool SchedulerAnswers();
    // Why they skip, naming the scheduler that did not answer.
    static QString NoSchedulerText();

    // Whether the scheduler has the queue and its output folder exists; a scheduler
    // without them is a failure, not a reason to skip.
    ::testing::AssertionResult Ready() const;
    // The titles of every job in the queue's history.
    QStringList JobTitles() const;
    // The title of one job of that history; empty when the queue does not list it.
    QString JobTitle(int jobId) const;
    // Waits for the job to finish and returns the PDF the queue wrote for it; empty
    // (with a test failure) when the job did not complete or wrote no single file.
    QString WaitForPdf(int jobId);
    // Deletes every PDF WaitForPdf found.
    void RemoveWritten();

    QString name;
    QString outDir;
    QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    QStringList written;
};
