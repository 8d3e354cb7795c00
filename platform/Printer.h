#pragma once

#include "Graphics.h"

#include <functional>
#include <memory>

enum TPrinterOrientation { poPortrait, poLandscape };

// The process's printer object. The real one prints through Qt's QPrinter at high
// resolution on the printer chosen in the print dialog (a CUPS queue or a PDF file).
class TPrinter {
public:
    virtual ~TPrinter() = default;

    // Fails with "Printing in progress" while a job is open.
    virtual void SetOrientation(TPrinterOrientation orientation) = 0;
    virtual TPrinterOrientation Orientation() const = 0;
    // The printable area in device pixels, in the orientation last set.
    virtual int PageWidth() const = 0;
    virtual int PageHeight() const = 0;

    // The name the spooler lists the next job under.
    virtual void SetTitle(const QString& title) = 0;

    virtual void BeginDoc() = 0;  // opens a job and starts its first page
    virtual void NewPage() = 0;   // ends the current page and starts the next
    virtual void EndDoc() = 0;    // ends the last page and sends the job
    virtual void Abort() = 0;     // drops an open job; nothing of it is sent
    virtual bool Printing() const = 0;

    // The current page's drawing surface.
    virtual TCanvas& Canvas() = 0;
};

class QPrintDialog;
class QPrinter;
class QWidget;

// The real printer object, on Qt's QPrinter at high resolution. A job is written to a
// temporary file first. EndDoc then moves it into place as the chosen PDF file or
// hands it to the CUPS queue; Abort deletes it, so nothing of an aborted job reaches
// the printer or replaces the file.
// The pages are drawn and written in a thread of the job's own while the caller
// builds the next ones, a few pages behind it at most: a page that fails to be
// written is reported by the next NewPage, or by EndDoc.
class TQtPrinter : public TPrinter {
public:
    TQtPrinter();
    ~TQtPrinter() override;

    void SetOrientation(TPrinterOrientation orientation) override;
    TPrinterOrientation Orientation() const override;
    int PageWidth() const override;
    int PageHeight() const override;
    void SetTitle(const QString& title) override;
    void BeginDoc() override;
    void NewPage() override;
    void EndDoc() override;
    void Abort() override;
    bool Printing() const override;
    TCanvas& Canvas() override;

    // Qt's printer, as the print dialog sets it up: a CUPS queue (setPrinterName) or
    // a PDF file (setOutputFileName). Change it only while no job is open.
    QPrinter& Device();
    // The CUPS job number of the last job sent to a queue; 0 when it went to a file.
    int LastJobId() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

TPrinter* Printer();
// Replaces the printer object (tests, benchmarks); null restores the real one.
void SetPrinter(std::unique_ptr<TPrinter> printer);

// The print dialog on the printer object. Execute shows it modally and returns true
// when the user confirms; the chosen printer then becomes the printer object's.
class TPrintDialog {
public:
    bool Execute();
};
// Replaces the real dialog (tests). An empty handler restores the real one.
void SetPrintDialogHandler(std::function<bool()> handler);

// The dialog Execute shows, for printer: it offers the printer, its settings, copies
// and printing to a file, but no choice of pages, as every command prints all of its
// pages.
std::unique_ptr<QPrintDialog> MakePrintDialog(QPrinter& printer, QWidget* parent = nullptr);
