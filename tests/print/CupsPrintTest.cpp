// End to end through a real spooler: the printer object sends its job to the cups-pdf
// queue that scripts/cups.sh sets up, and the PDF the queue writes is read back.
// ZL_PDF_QUEUE and ZL_PDF_DIR name another queue and its output folder.
#include "PrintTestSupport.h"
#include "support/Barcodes.h"

#include "data/Exception.h"
#include "data/Messages.h"
#include "platform/Printer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QTransform>

#include <gtest/gtest.h>

namespace {

constexpr int PageW = 4320;
constexpr int PageH = 5580;

class CupsPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only a missing scheduler skips; a scheduler without the queue is a failure.
        if (!CupsQueue::SchedulerAnswers())
            GTEST_SKIP() << CupsQueue::NoSchedulerText().toStdString();
        ASSERT_TRUE(queue.Ready());
        printer.Device().setPrinterName(queue.name);
        ASSERT_EQ(printer.Device().outputFormat(), QPrinter::NativeFormat);
        ASSERT_EQ(printer.Device().printerName(), queue.name);
    }

    // A title no other job has, so this test finds its own job and file.
    static QString UniqueTitle(const char* what)
    {
        return QStringLiteral("zl-%1-%2-%3")
            .arg(QLatin1String(what))
            .arg(QCoreApplication::applicationPid())
            .arg(QDateTime::currentMSecsSinceEpoch());
    }

    void TearDown() override { queue.RemoveWritten(); }

    CupsQueue queue;
    TQtPrinter printer;
};

// A white page bitmap with a black box at the given corner and the symbol below it.
void DrawPage(TBitmap& page, int width, int height, const TRect& box, int symbolY)
{
    DrawBoxPage(page, width, height, box);
    TCanvas& c = page.Canvas();
    c.Brush.Color = clWhite;
    c.Font.Size = 40;
    c.TextOut(400, symbolY - 200, QStringLiteral("KVB Zorvane Herbarium"));
    DrawSymbol(c, 400, symbolY, 5, 400);
}

int InkIn(const QImage& image, const QRect& r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

TEST_F(CupsPrintTest, TwoPortraitPagesComeOutOfTheQueueAndScan)
{
    const QString title = UniqueTitle("portrait");
    printer.Device().setDocName(title);
    printer.SetOrientation(poPortrait);
    printer.BeginDoc();
    const TRect target{0, 0, printer.PageWidth(), printer.PageHeight()};
    TBitmap page;
    DrawPage(page, PageW, PageH, TRect{200, 200, 800, 800}, 1500);
    printer.Canvas().StretchDraw(target, page);
    printer.NewPage();
    DrawPage(page, PageW, PageH, TRect{3400, 4600, 4000, 5200}, 3000);
    printer.Canvas().StretchDraw(target, page);
    printer.EndDoc();
    ASSERT_GT(printer.LastJobId(), 0);

    const QString pdf = queue.WaitForPdf(printer.LastJobId());
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(queue.JobTitles().contains(title));  // the queue's history knows jobs by title
    EXPECT_EQ(PdfPageCount(pdf), 2);
    const QList<QImage> pages = RasterisePdf(pdf, 300);
    ASSERT_EQ(pages.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i + 1);
        const QImage& image = pages[i];
        EXPECT_LT(image.width(), image.height());
        EXPECT_EQ(DecodeBarcodes(image), QStringList{SymbolText});
        // Page 1 has its box at the top left, page 2 at the bottom right.
        const QRect topLeft(0, 0, image.width() / 4, image.height() / 5);
        const QRect bottomRight(image.width() * 3 / 4, image.height() * 4 / 5, image.width() / 4, image.height() / 5);
        EXPECT_GT(InkIn(image, i == 0 ? topLeft : bottomRight), 10000);
        EXPECT_EQ(InkIn(image, i == 0 ? bottomRight : topLeft), 0);
    }
}

TEST_F(CupsPrintTest, ALandscapeJobComesOutTurnedOntoThePaper)
{
    printer.Device().setDocName(UniqueTitle("landscape"));
    printer.SetOrientation(poLandscape);
    ASSERT_GT(printer.PageWidth(), printer.PageHeight());
    printer.BeginDoc();
    TBitmap page;
    DrawPage(page, PageH, PageW, TRect{200, 200, 800, 800}, 2500);
    printer.Canvas().StretchDraw(TRect{1, 1, printer.PageWidth() - 1, printer.PageHeight() - 1}, page);
    printer.EndDoc();

    const QString pdf = queue.WaitForPdf(printer.LastJobId());
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(PdfPageCount(pdf), 1);
    const QList<QImage> pages = RasterisePdf(pdf, 300);
    ASSERT_EQ(pages.size(), 1);
    // The queue prints on upright paper: the landscape page lies turned a quarter to
    // the left, its top edge along the sheet's left edge. Turn it back to read it.
    ASSERT_LT(pages[0].width(), pages[0].height());
    const QImage image = pages[0].transformed(QTransform().rotate(90));
    EXPECT_EQ(DecodeBarcodes(image), QStringList{SymbolText});
    EXPECT_GT(InkIn(image, QRect(0, 0, image.width() / 5, image.height() / 4)), 10000);
}

TEST_F(CupsPrintTest, AnAbortedJobNeverReachesTheQueue)
{
    const QString title = UniqueTitle("aborted");
    printer.Device().setDocName(title);
    printer.BeginDoc();
    TBitmap page;
    DrawPage(page, PageW, PageH, TRect{200, 200, 800, 800}, 1500);
    printer.Canvas().StretchDraw(TRect{0, 0, printer.PageWidth(), printer.PageHeight()}, page);
    printer.NewPage();
    printer.Abort();
    EXPECT_FALSE(printer.Printing());
    EXPECT_EQ(printer.LastJobId(), 0);

    // The next job goes through, and the aborted one is nowhere in the queue's history.
    // This one has no title, as the print commands set none.
    printer.Device().setDocName(QString());
    printer.BeginDoc();
    printer.EndDoc();
    const QString pdf = queue.WaitForPdf(printer.LastJobId());
    EXPECT_EQ(PdfPageCount(pdf), 1);
    EXPECT_FALSE(queue.JobTitles().contains(title));
    EXPECT_TRUE(QDir(queue.outDir).entryList({title + QLatin1Char('*')}, QDir::Files).isEmpty());
}

// A second queue of the same kind, named after this process and what it is for, and
// gone again at the end of the test. Adding one needs the rights of a CUPS administrator.
struct ExtraQueue {
    explicit ExtraQueue(const char* what)
        : name(QStringLiteral("Zorvane%1%2").arg(QLatin1String(what)).arg(QCoreApplication::applicationPid()))
    {
    }
    ~ExtraQueue() { Remove(); }

    static bool Run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
    }
    bool Add() const
    {
        return Run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                                               QStringLiteral("cups-pdf:/") + name, QStringLiteral("-P"),
                                               QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd")});
    }
    bool Remove() const { return Run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name}); }

    QString name;
};

// The message of the Exception EndDoc throws for an empty job; empty when it throws none.
QString EndDocMessage(TQtPrinter& printer)
{
    printer.BeginDoc();
    try {
        printer.EndDoc();
    } catch (const Exception& e) {
        return e.Message;
    }
    return {};
}

TEST_F(CupsPrintTest, AJobTheSpoolerRefusesIsReportedAndClosed)
{
    const ExtraQueue refusing("Refusing");
    if (!refusing.Add())
        GTEST_SKIP() << "Adding a CUPS queue needs the rights of a CUPS administrator.";
    ASSERT_TRUE(ExtraQueue::Run(QStringLiteral("cupsreject"), {refusing.name}));

    printer.Device().setPrinterName(refusing.name);
    ASSERT_EQ(printer.Device().printerName(), refusing.name);
    const QString message = EndDocMessage(printer);
    EXPECT_TRUE(message.startsWith(Msg::UnableToSendPrintJob(refusing.name, QString()))) << message.toStdString();
    EXPECT_FALSE(printer.Printing());
    EXPECT_EQ(printer.LastJobId(), 0);
}

TEST_F(CupsPrintTest, AJobForADeletedQueueGivesTheSpoolersReason)
{
    const ExtraQueue deleted("Deleted");
    if (!deleted.Add())
        GTEST_SKIP() << "Adding a CUPS queue needs the rights of a CUPS administrator.";
    // Chosen in the dialog while it was there, deleted before the job.
    printer.Device().setPrinterName(deleted.name);
    ASSERT_EQ(printer.Device().printerName(), deleted.name);
    ASSERT_TRUE(deleted.Remove());

    // The scheduler's reason, not the C library's "No such file or directory".
    EXPECT_EQ(EndDocMessage(printer),
              Msg::UnableToSendPrintJob(deleted.name, QStringLiteral("The printer or class does not exist.")));
    EXPECT_FALSE(printer.Printing());
    EXPECT_EQ(printer.LastJobId(), 0);
}

}  // namespace
