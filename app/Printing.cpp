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

#include <algorithm>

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

// After a failed Print All: the job's position and the buttons follow the page
// last built whole, whose preview and counter are on screen, so that Previous and
// Next step from it as from any page. Before the first page was built whole the
// screen still shows the page from before the job.
void StayAtPageShown(TForm1& form, int format, int pageStart, int indexBefore)
{
    if (pageStart < 0) {
        CurrentIndex = indexBefore;
        return;
    }
    const int shown = int(ShownRecords.size());
    const int pageEnd = format == Labels ? std::min(pageStart + LabelsPerPage, shown) : pageStart + 1;
    // Packets stand on their record, Labels past their page.
    CurrentIndex = format == Labels ? pageEnd : pageStart;
    form.PreviousButton->setEnabled(pageStart > 0);
    form.NextButton->setEnabled(pageEnd < shown);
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
    // screen stays at the page that was being printed, or at the one before it when
    // that page could not be built.
    const int indexBefore = CurrentIndex;
    int pageShown = -1;  // the first record of the page last built whole
    try {
        printer.BeginDoc();
        CurrentIndex = 0;
        if (format == Labels) {
            while (CurrentIndex < ShownRecords.size()) {
                const int pageStart = CurrentIndex;
                ShowLabelsPage();  // advances CurrentIndex past the page
                pageShown = pageStart;
                printer.Canvas().StretchDraw(target, *PageBitmap);
                inputBlock.ProcessEventsAtScreenRate();
                if (CurrentIndex < ShownRecords.size())
                    printer.NewPage();
            }
        } else {
            while (CurrentIndex < ShownRecords.size()) {
                ShowPacketPage();
                pageShown = CurrentIndex;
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
        StayAtPageShown(*this, format, pageShown, indexBefore);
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
