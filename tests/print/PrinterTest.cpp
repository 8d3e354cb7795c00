// The real printer object printing to a PDF file, as the print dialog's "Print to
// File" sets it up.
#include "PrintTestSupport.h"
#include "support/Barcodes.h"

#include "data/Exception.h"
#include "data/Messages.h"
#include "platform/Printer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

namespace {

constexpr int PageW = 4320;
constexpr int PageH = 5580;

// The message of the Exception that call throws; empty when it throws none.
QString MessageOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const Exception& e) {
        return e.Message;
    }
    return {};
}

class PdfPrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        pdf = dir.filePath(QStringLiteral("labels.pdf"));
        printer.Device().setOutputFileName(pdf);
        printer.Device().setPageSize(QPageSize(QPageSize::Letter));
        ASSERT_EQ(printer.Device().outputFormat(), QPrinter::PdfFormat);
    }

    // Files in the output folder other than the PDF: leftovers of a job.
    QStringList Leftovers() const
    {
        QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        files.removeAll(QStringLiteral("labels.pdf"));
        return files;
    }

    // Where a page-bitmap point lands on a page rendered at dpi, for a bitmap stretched
    // over the whole printable area.
    QPoint OnPage(int x, int y, int dpi)
    {
        const QRect area = printer.Device().pageLayout().paintRectPixels(printer.Device().resolution());
        const double scale = double(dpi) / printer.Device().resolution();
        return QPoint(int((area.left() + double(x) * area.width() / PageW) * scale),
                      int((area.top() + double(y) * area.height() / PageH) * scale));
    }

    QTemporaryDir dir;
    QString pdf;
    TQtPrinter printer;
};

TEST_F(PdfPrinterTest, PageSizeIsThePrintableAreaInTheOrientationJustSet)
{
    EXPECT_EQ(printer.Device().resolution(), 1200);  // high resolution
    printer.SetOrientation(poPortrait);
    EXPECT_EQ(printer.Orientation(), poPortrait);
    const int w = printer.PageWidth();
    const int h = printer.PageHeight();
    EXPECT_LT(w, h);
    // Letter is 8.5 x 11 inches; the printable area lies within it.
    EXPECT_GT(w, 8 * 1200);
    EXPECT_LE(w, 10200);
    EXPECT_LE(h, 13200);

    printer.SetOrientation(poLandscape);
    EXPECT_EQ(printer.Orientation(), poLandscape);
    EXPECT_EQ(printer.PageWidth(), h);
    EXPECT_EQ(printer.PageHeight(), w);

    // The painter's surface is exactly that area.
    printer.BeginDoc();
    EXPECT_EQ(printer.Device().width(), printer.PageWidth());
    EXPECT_EQ(printer.Device().height(), printer.PageHeight());
    printer.EndDoc();
}

TEST_F(PdfPrinterTest, JobStateIsChecked)
{
    // Without a job.
    EXPECT_FALSE(printer.Printing());
    EXPECT_EQ(MessageOf([&] { printer.NewPage(); }), Msg::NotPrinting);
    EXPECT_EQ(MessageOf([&] { printer.EndDoc(); }), Msg::NotPrinting);
    EXPECT_EQ(MessageOf([&] { printer.Canvas(); }), Msg::NotPrinting);
    EXPECT_EQ(MessageOf([&] { printer.Abort(); }), QString());  // nothing to drop

    // With a job open.
    printer.SetOrientation(poPortrait);
    printer.BeginDoc();
    EXPECT_TRUE(printer.Printing());
    EXPECT_EQ(MessageOf([&] { printer.SetOrientation(poLandscape); }), Msg::PrintingInProgress);
    EXPECT_EQ(MessageOf([&] { printer.SetOrientation(poPortrait); }), Msg::PrintingInProgress);
    EXPECT_EQ(MessageOf([&] { printer.BeginDoc(); }), Msg::PrintingInProgress);
    EXPECT_EQ(printer.Orientation(), poPortrait);
    printer.EndDoc();

    EXPECT_FALSE(printer.Printing());
    EXPECT_EQ(PdfPageCount(pdf), 1);
    EXPECT_EQ(Leftovers(), QStringList());
}

TEST_F(PdfPrinterTest, AbortClosesTheJobAndLeavesTheFileAsItWas)
{
    {
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier printout");
    }
    printer.BeginDoc();
    printer.Canvas().Brush.Color = clBlack;
    printer.Canvas().Rectangle(0, 0, 1000, 1000);
    printer.NewPage();
    printer.Abort();

    EXPECT_FALSE(printer.Printing());
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("earlier printout"));
    EXPECT_EQ(Leftovers(), QStringList());
    EXPECT_EQ(printer.Device().outputFileName(), pdf);

    // The printer is free again: a later command sets the orientation and prints.
    printer.SetOrientation(poLandscape);
    printer.BeginDoc();
    printer.EndDoc();
    EXPECT_EQ(PdfPageCount(pdf), 1);
    EXPECT_EQ(Leftovers(), QStringList());
}

TEST_F(PdfPrinterTest, StretchedPagesLandWhereTheBitmapPutThem)
{
    TBitmap page;
    auto drawPage = [&](const TRect& box) {
        DrawBoxPage(page, PageW, PageH, box);
        TCanvas& c = page.Canvas();
        c.Brush.Color = clWhite;
        c.Font.Size = 100;
        c.Font.Style = fsBold;
        c.TextOut(400, 2000, QStringLiteral("Zorvane 123"));
        DrawSymbol(c, 400, 4000, 8, 600);
    };
    const TRect first{400, 600, 1400, 1200};
    const TRect second{2600, 3000, 3800, 3600};

    printer.SetOrientation(poPortrait);
    printer.BeginDoc();
    const TRect target{0, 0, printer.PageWidth(), printer.PageHeight()};
    drawPage(first);
    printer.Canvas().StretchDraw(target, page);
    printer.NewPage();
    drawPage(second);
    printer.Canvas().StretchDraw(target, page);
    printer.EndDoc();

    ASSERT_EQ(PdfPageCount(pdf), 2);
    const QList<QImage> pages = RasterisePdf(pdf, 300);
    ASSERT_EQ(pages.size(), 2);
    auto ink = [&](const QImage& image, int x, int y) { return qGray(image.pixel(OnPage(x, y, 300))) < 128; };
    auto inside = [](const TRect& r) { return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i + 1);
        const QImage& image = pages[i];
        const TRect& shown = i == 0 ? first : second;
        const TRect& other = i == 0 ? second : first;
        EXPECT_TRUE(ink(image, inside(shown).x(), inside(shown).y()));
        EXPECT_FALSE(ink(image, inside(other).x(), inside(other).y()));
        // Just outside each edge of the box the page is white.
        EXPECT_FALSE(ink(image, shown.Left - 30, inside(shown).y()));
        EXPECT_FALSE(ink(image, shown.Right + 30, inside(shown).y()));
        EXPECT_FALSE(ink(image, inside(shown).x(), shown.Top - 30));
        EXPECT_FALSE(ink(image, inside(shown).x(), shown.Bottom + 30));
        // The text leaves ink on its line and none above it.
        const QRect line(OnPage(400, 2000, 300), OnPage(1400, 2130, 300));
        const QRect above(OnPage(400, 1850, 300), OnPage(1400, 1990, 300));
        auto inkIn = [&](const QRect& r) {
            int n = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    n += qGray(image.pixel(x, y)) < 128;
            return n;
        };
        EXPECT_GT(inkIn(line), 500);
        EXPECT_EQ(inkIn(above), 0);
        EXPECT_EQ(DecodeBarcodes(image), QStringList{SymbolText});
    }
    EXPECT_EQ(Leftovers(), QStringList());
}

// The pages are written behind the caller, a few waiting at a time: a long job comes
// out whole, each page with its own drawing, in the order given.
TEST_F(PdfPrinterTest, ALongJobComesOutWholeAndInOrder)
{
    constexpr int Pages = 40;
    // Page i has a black box in a cell of its own, 8 rows by 5 columns.
    auto box = [](int i) {
        const int left = 300 + (i / 8) * 800, top = 300 + (i % 8) * 650;
        return TRect{left, top, left + 500, top + 400};
    };
    TBitmap page;
    printer.SetOrientation(poPortrait);
    printer.BeginDoc();
    const TRect target{0, 0, printer.PageWidth(), printer.PageHeight()};
    for (int i = 0; i < Pages; ++i) {
        DrawBoxPage(page, PageW, PageH, box(i));
        printer.Canvas().StretchDraw(target, page);
        if (i + 1 < Pages)
            printer.NewPage();
    }
    printer.EndDoc();

    const QList<QImage> pages = RasterisePdf(pdf, 30);
    ASSERT_EQ(pages.size(), Pages);
    auto inkAt = [&](const QImage& image, const TRect& r) {
        return qGray(image.pixel(OnPage((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, 30))) < 128;
    };
    for (int i = 0; i < Pages; ++i) {
        SCOPED_TRACE(i + 1);
        int boxes = 0;
        for (int j = 0; j < Pages; ++j)
            boxes += inkAt(pages[i], box(j));
        EXPECT_TRUE(inkAt(pages[i], box(i)));
        EXPECT_EQ(boxes, 1);
    }
    EXPECT_EQ(Leftovers(), QStringList());
}

TEST_F(PdfPrinterTest, AJobThatCannotStartLeavesNoJobOpen)
{
    const QString nowhere = dir.filePath(QStringLiteral("missing/labels.pdf"));
    printer.Device().setOutputFileName(nowhere);
    EXPECT_EQ(MessageOf([&] { printer.BeginDoc(); }), Msg::UnableToStartPrinting(nowhere));
    EXPECT_FALSE(printer.Printing());
    EXPECT_EQ(printer.Device().outputFileName(), nowhere);
    printer.SetOrientation(poLandscape);  // not "Printing in progress"
}

// A job's pages are written by a thread of its own: when the system cannot give it
// one, the job does not start, and the caller is told instead of waiting for ever.
// Run in a fresh process, where no thread of an earlier job left a stack to reuse.
TEST_F(PdfPrinterTest, AJobWithoutAThreadToWriteItDoesNotStart)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto beginWithoutRoomForAThread = [&] {
        // Address space for small allocations, not for a thread's stack.
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly))
            std::_Exit(2);
        const long pages = statm.readAll().split(' ').value(0).toLong();
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(2) << 20);
        if (pages <= 0 || setrlimit(RLIMIT_AS, &limit) != 0)
            std::_Exit(2);
        const QString message = MessageOf([&] { printer.BeginDoc(); });
        const bool asBefore = message == Msg::UnableToStartPrinting(pdf) && !printer.Printing()
            && printer.Device().outputFileName() == pdf && Leftovers().isEmpty();
        std::_Exit(asBefore ? 0 : 1);
    };
    EXPECT_EXIT(beginWithoutRoomForAThread(), ::testing::ExitedWithCode(0), "");
}

TEST(PrinterWithoutOutput, BeginDocFailsWhenNoPrinterIsChosen)
{
    // A PDF printer with no file: what QPrinter falls back to when there is no queue.
    TQtPrinter printer;
    printer.Device().setOutputFormat(QPrinter::PdfFormat);
    printer.Device().setOutputFileName(QString());
    printer.Device().setOutputFormat(QPrinter::PdfFormat);
    ASSERT_TRUE(printer.Device().outputFileName().isEmpty());
    ASSERT_EQ(printer.Device().outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(MessageOf([&] { printer.BeginDoc(); }), Msg::NoDefaultPrinter);
    EXPECT_FALSE(printer.Printing());
}

class FakePrinter : public TPrinter {
public:
    void SetOrientation(TPrinterOrientation) override {}
    TPrinterOrientation Orientation() const override { return poPortrait; }
    int PageWidth() const override { return 1; }
    int PageHeight() const override { return 1; }
    void SetTitle(const QString&) override {}
    void BeginDoc() override {}
    void NewPage() override {}
    void EndDoc() override {}
    void Abort() override {}
    bool Printing() const override { return false; }
    TCanvas& Canvas() override { return page.Canvas(); }
    TBitmap page;
};

TEST(PrinterObject, ReplacingItKeepsTheRealOnesSettings)
{
    auto* real = dynamic_cast<TQtPrinter*>(Printer());
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(Printer(), real);  // made once
    real->Device().setDocName(QStringLiteral("chosen"));

    auto fake = std::make_unique<FakePrinter>();
    TPrinter* replacement = fake.get();
    SetPrinter(std::move(fake));
    EXPECT_EQ(Printer(), replacement);
    // The dialog chooses for the real printer only.
    EXPECT_FALSE(TPrintDialog().Execute());

    SetPrinter(nullptr);
    EXPECT_EQ(Printer(), real);
    EXPECT_EQ(real->Device().docName(), QStringLiteral("chosen"));
}

TEST(PrintDialog, OffersNoChoiceOfPages)
{
    QPrinter printer(QPrinter::HighResolution);
    const std::unique_ptr<QPrintDialog> dialog = MakePrintDialog(printer);
    dialog->show();
    // Its options pane, where Qt puts the choice of pages, opened as its button does.
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text().contains(QStringLiteral("Options")))
            button->click();
    }
    QApplication::processEvents();
    const auto shown = [&](const char* name) {
        const auto* control = dialog->findChild<QWidget*>(QLatin1String(name));
        return control && control->isVisibleTo(dialog.get());
    };
    ASSERT_TRUE(shown("printers"));
    ASSERT_TRUE(shown("copies"));
    for (const char* pageChoice : {"gbPrintRange", "printAll", "printRange", "from", "to", "pagesRadioButton",
                                   "pagesLineEdit", "printCurrentPage", "printSelection", "pageSetCombo"}) {
        SCOPED_TRACE(pageChoice);
        EXPECT_FALSE(shown(pageChoice));
    }
    EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintPageRange));
    EXPECT_EQ(dialog->printRange(), QAbstractPrintDialog::AllPages);

    // Shown again, it still offers none.
    dialog->hide();
    dialog->show();
    QApplication::processEvents();
    EXPECT_FALSE(shown("gbPrintRange"));
    dialog->hide();
}

}  // namespace
