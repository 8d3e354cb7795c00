#include "Printer.h"

#include "PageWriter.h"
#include "Spooler.h"

#include "data/Exception.h"
#include "data/Messages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryFile>

#include <sys/stat.h>

#include <cstdio>
#include <stdexcept>

namespace {

std::unique_ptr<TPrinter> realPrinter;
std::unique_ptr<TPrinter> replacedPrinter;
std::function<bool()> printDialogHandler;

// The printers hold Qt print engines that must go before the application object.
void DestroyPrinters()
{
    replacedPrinter.reset();
    realPrinter.reset();
}

void WatchApplicationEnd()
{
    static bool registered = false;
    if (!registered) {
        qAddPostRoutine(DestroyPrinters);
        registered = true;
    }
}

// A finished PDF ends with its end-of-file marker; a short write (full disk) does not.
bool IsCompletePdf(const QString& name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16)
        return false;
    file.seek(file.size() - 16);
    return file.read(16).contains("%%EOF");
}

// Read and write for everyone the umask allows, as a file created in place would be.
void GiveDefaultPermissions(const QString& name)
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(QFile::encodeName(name).constData(), 0666 & ~mask);
}

// The printer's page: what is drawn on it goes to the job's writer.
class JobCanvas : public TCanvas {
public:
    void SetTarget(PageWriter* writer, QSize size)
    {
        writer_ = writer;
        size_ = size;
    }

protected:
    void Apply(const DrawOp& op) override
    {
        if (writer_)
            writer_->Draw(op);
    }
    QSize SurfaceSize() const override { return size_; }

private:
    PageWriter* writer_ = nullptr;
    QSize size_;
};

}  // namespace

struct TQtPrinter::Impl {
    QPrinter printer{QPrinter::HighResolution};
    std::unique_ptr<PageWriter> writer;
    JobCanvas canvas;
    bool printing = false;
    // The open job: the temporary file it is written to, and where it goes at the end,
    // a PDF file (target) or a CUPS queue.
    QString jobFile;
    QString target;
    QString queue;
    int lastJobId = 0;

    QRect PrintableArea() const { return printer.pageLayout().paintRectPixels(printer.resolution()); }

    // What a failure names: the file or the queue.
    QString Destination() const { return target.isEmpty() ? queue : target; }

    // Ends the painter, after the steps that wait when written is given (else they
    // are dropped), and gives the printer back its own output file name. Returns the
    // temporary file that holds the job; written tells whether every step was done.
    QString CloseJob(bool* written = nullptr)
    {
        printing = false;
        canvas.SetTarget(nullptr, QSize());
        const bool done = writer->Stop(written == nullptr);
        if (written)
            *written = done;
        writer.reset();
        printer.setOutputFileName(target);
        QString file = jobFile;
        jobFile.clear();
        return file;
    }
};

TQtPrinter::TQtPrinter() : d(std::make_unique<Impl>()) {}

TQtPrinter::~TQtPrinter()
{
    Abort();
}

void TQtPrinter::SetOrientation(TPrinterOrientation orientation)
{
    if (d->printing)
        throw Exception(Msg::PrintingInProgress);
    const auto wanted = orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (!d->printer.setPageOrientation(wanted))
        throw Exception(Msg::OperationNotSupported);
}

TPrinterOrientation TQtPrinter::Orientation() const
{
    return d->printer.pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
}

int TQtPrinter::PageWidth() const
{
    return d->PrintableArea().width();
}

int TQtPrinter::PageHeight() const
{
    return d->PrintableArea().height();
}

void TQtPrinter::SetTitle(const QString& title)
{
    d->printer.setDocName(title);
}

void TQtPrinter::BeginDoc()
{
    if (d->printing)
        throw Exception(Msg::PrintingInProgress);

    // A PDF file as chosen in the dialog, or else the CUPS queue.
    d->target = d->printer.outputFileName();
    d->queue.clear();
    if (d->target.isEmpty()) {
        if (d->printer.outputFormat() != QPrinter::NativeFormat || d->printer.printerName().isEmpty())
            throw Exception(Msg::NoDefaultPrinter);
        // A queue name may carry an instance after a slash; CUPS takes the queue alone.
        d->queue = d->printer.printerName().section(QLatin1Char('/'), 0, 0);
    }

    // The job file sits beside the PDF file so that it can take its place in one step.
    // Its name must not end in .pdf: QPrinter would switch a CUPS printer to PDF output.
    const QString pattern = d->target.isEmpty()
        ? QDir::tempPath() + QStringLiteral("/zorvane-job-XXXXXX.part")
        : QFileInfo(d->target).absolutePath() + QStringLiteral("/.") + QFileInfo(d->target).fileName()
              + QStringLiteral(".XXXXXX.part");
    QTemporaryFile job(pattern);
    job.setAutoRemove(false);
    if (!job.open())
        throw Exception(Msg::UnableToStartPrinting(d->Destination()));
    d->jobFile = job.fileName();
    job.close();

    d->printer.setOutputFileName(d->jobFile);
    d->writer = std::make_unique<PageWriter>(d->printer);
    if (!d->writer->Begin()) {
        d->writer.reset();
        d->printer.setOutputFileName(d->target);
        QFile::remove(d->jobFile);
        d->jobFile.clear();
        throw Exception(Msg::UnableToStartPrinting(d->Destination()));
    }
    d->printing = true;
    d->canvas.Font.PixelsPerInch = d->printer.resolution();
    d->canvas.SetTarget(d->writer.get(), d->PrintableArea().size());
}

void TQtPrinter::NewPage()
{
    if (!d->printing)
        throw Exception(Msg::NotPrinting);
    // The pages are written behind the caller: a page that failed is told at the
    // next one.
    if (d->writer->Failed())
        throw Exception(Msg::UnableToWritePrintout(d->Destination()));
    d->writer->NewPage();
}

void TQtPrinter::EndDoc()
{
    if (!d->printing)
        throw Exception(Msg::NotPrinting);
    bool written = false;
    const QString job = d->CloseJob(&written);

    bool done = false;
    if (written && IsCompletePdf(job)) {
        if (!d->target.isEmpty()) {
            GiveDefaultPermissions(job);
            done = std::rename(QFile::encodeName(job).constData(), QFile::encodeName(d->target).constData()) == 0;
            d->lastJobId = 0;
        } else {
            d->lastJobId = SendToQueue(d->printer, d->queue, job);
            QFile::remove(job);
            if (d->lastJobId == 0)
                throw Exception(Msg::UnableToSendPrintJob(d->queue, RefusalReason(d->queue)));
            done = true;
        }
    }
    if (!done) {
        QFile::remove(job);
        throw Exception(Msg::UnableToWritePrintout(d->Destination()));
    }
}

// Qt's PDF and CUPS engines cannot abort (QPrinter::abort does nothing for them), so
// the job is ended into its temporary file and that file is deleted: no job reaches
// the queue and an existing PDF file of that name is left as it was.
void TQtPrinter::Abort()
{
    if (!d->printing)
        return;
    QFile::remove(d->CloseJob());
}

bool TQtPrinter::Printing() const
{
    return d->printing;
}

TCanvas& TQtPrinter::Canvas()
{
    if (!d->printing)
        throw Exception(Msg::NotPrinting);
    return d->canvas;
}

QPrinter& TQtPrinter::Device()
{
    return d->printer;
}

int TQtPrinter::LastJobId() const
{
    return d->lastJobId;
}

TPrinter* Printer()
{
    if (replacedPrinter)
        return replacedPrinter.get();
    if (!realPrinter) {
        // QPrinter ends the process when there is no application object yet.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            throw std::logic_error("The printer needs the application object");
        realPrinter = std::make_unique<TQtPrinter>();
        WatchApplicationEnd();
    }
    return realPrinter.get();
}

void SetPrinter(std::unique_ptr<TPrinter> printer)
{
    replacedPrinter = std::move(printer);
    WatchApplicationEnd();
}

bool TPrintDialog::Execute()
{
    if (printDialogHandler)
        return printDialogHandler();
    // Only the real printer has settings for the dialog to choose.
    auto* printer = dynamic_cast<TQtPrinter*>(Printer());
    if (!printer || printer->Printing())
        return false;
    const auto dialog = MakePrintDialog(printer->Device(), QApplication::activeWindow());
    return dialog->exec() == QDialog::Accepted;
}

namespace {

// Qt's dialog on CUPS shows its page range group whatever the options say, each time
// it is shown: it is hidden again here.
class PrintDialogWithoutPages : public QPrintDialog {
public:
    using QPrintDialog::QPrintDialog;

    void setVisible(bool visible) override
    {
        QPrintDialog::setVisible(visible);
        if (!visible)
            return;
        if (auto* pages = findChild<QWidget*>(QStringLiteral("gbPrintRange")))
            pages->hide();
    }
};

}  // namespace

std::unique_ptr<QPrintDialog> MakePrintDialog(QPrinter& printer, QWidget* parent)
{
    auto dialog = std::make_unique<PrintDialogWithoutPages>(&printer, parent);
    dialog->setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize
                       | QAbstractPrintDialog::PrintCollateCopies);
    return std::unique_ptr<QPrintDialog>(std::move(dialog));
}

void SetPrintDialogHandler(std::function<bool()> handler)
{
    printDialogHandler = std::move(handler);
}
