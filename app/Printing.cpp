// Printing: the printer check, Setup, Print Current and Print All.
#include "Main.h"

#include "data/Globals.h"
#include "data/Messages.h"
#include "data/Seams.h"
#include "platform/Application.h"
#include "platform/Graphics.h"
#include "render/PageView.h"
#include "render/Pages.h"

#include <QFileInfo>
#include <QPushButton>

namespace {

enum Format { Packets = 0, Labels = 1 };

// Asks for a printer until one print dialog has been confirmed (or Setup was used).
// False when the user cancels: the command then ends and nothing changes.
bool PrinterCheck(TPrintDialog& dialog)
{
    if (PrinterChosen)
        return true;
    if (!dialog.Execute())
        return false;
    PrinterChosen = true;
    return true;
}

// Portrait for Packets, landscape for Labels; set before the page size is read.
void SetOrientationFor(TPrinter& printer, int format)
{
    printer.SetOrientation(format == Labels ? poLandscape : poPortrait);
}

// The name the spooler lists a job under: the open file's, or the program's own
// before any file was opened.
QString JobTitle(const QString& openedFile)
{
    return openedFile.isEmpty() ? ApplicationTitle() : QFileInfo(openedFile).fileName();
}

// Drops the job a failure left open, so that nothing half-printed is sent and the
// next print command does not find the printer busy. The failure being handled is
// what gets reported, not a second one from the abort.
void AbortOpenJob(TPrinter& printer) noexcept
{
    try {
        if (printer.Printing())
            printer.Abort();
    } catch (...) {
    }
}

}  // namespace

void TForm1::SetupPrinterClick()
{
    PrintDialog1.Execute();
    // Cancelled or not: the print commands no longer ask.
    PrinterChosen = true;
}

void TForm1::PrintButtonClick()
{
    if (!PrinterCheck(PrintDialog1))
        return;
    TPrinter& printer = *Printer();
    SetOrientationFor(printer, FormatRadio->ItemIndex());
    printer.SetTitle(JobTitle(OpenedFile));
    const TRect target{0, 0, printer.PageWidth(), printer.PageHeight()};
    bool failed = false;
    {
        // A second click while the job is sent must not print the page again.
        UserInputBlock inputBlock;
        try {
            // The page as last built, not redrawn.
            printer.BeginDoc();
            printer.Canvas().StretchDraw(target, *PageBitmap);
            printer.EndDoc();
        } catch (...) {
            AbortOpenJob(printer);
            failed = true;
        }
    }
    // Shown once input is back, so that the box can be answered.
    if (failed)
        ShowMessage(Msg::ErrorPrinting);
}

void TForm1::PrintAllButtonClick()
{
    // No record shown: no page to draw, so no dialog and no job.
    if (ShownRecords.empty())
        return;
    if (!PrinterCheck(PrintDialog1))
        return;
    TPrinter& printer = *Printer();
    const int format = FormatRadio->ItemIndex();
    SetOrientationFor(printer, format);
    printer.SetTitle(JobTitle(OpenedFile));
    // One pixel in from every edge of the printable area.
    const TRect target{1, 1, printer.PageWidth() - 1, printer.PageHeight() - 1};

    // The windows repaint as the pages are built, at most at the screen's rate, so
    // the preview and the counter follow the job (the printer writes the pages a few
    // behind, in a thread of its own); clicks and keys meanwhile are dropped:
    // one could move CurrentIndex under the job or start a second one, and held back
    // they would act once it ends.
    UserInputBlock inputBlock;

    // A failure inside the job drops the job and goes on to the exception box. The
    // screen stays at the page that was being printed.
    try {
        printer.BeginDoc();
        CurrentIndex = 0;
        if (format == Labels) {
            while (CurrentIndex < ShownRecords.size()) {
                ShowLabelsPage();  // advances CurrentIndex past the page
                printer.Canvas().StretchDraw(target, *PageBitmap);
                inputBlock.ProcessEventsAtScreenRate();
                if (CurrentIndex < ShownRecords.size())
                    printer.NewPage();
            }
        } else {
            while (CurrentIndex < ShownRecords.size()) {
                ShowPacketPage();
                printer.Canvas().StretchDraw(target, *PageBitmap);
                inputBlock.ProcessEventsAtScreenRate();
                if (CurrentIndex < ShownRecords.size() - 1)
                    printer.NewPage();
                ++CurrentIndex;
            }
        }
        printer.EndDoc();
    } catch (...) {
        AbortOpenJob(printer);
        throw;
    }

    // Back to the first page.
    CurrentIndex = 0;
    if (format == Labels) {
        ShowLabelsPage();
    } else {
        PreviousButton->setEnabled(false);
        ShowPacketPage();
    }
}
