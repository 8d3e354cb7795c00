// Print All of the sample file, in both formats, through the program's windows and
// its real printer object to the cups-pdf queue that scripts/cups.sh sets up. The
// PDF the queue writes is read back: its pages, and every barcode on them.
// ZL_PDF_QUEUE and ZL_PDF_DIR name another queue and its output folder.
#include "app/AppFixture.h"
#include "PrintTestSupport.h"
#include "support/Barcodes.h"

#include "data/DuplicateFilter.h"
#include "platform/Dialogs.h"
#include "platform/Printer.h"

#include <QPrinter>
#include <QPushButton>

#include <gtest/gtest.h>

#include <iostream>

namespace {

// What the label of a shown record must read as: its catalogue number, "(No Number)"
// for an empty one, nothing for a duplicate (it has the duplicate text instead).
QString ExpectedBarcode(int index)
{
    if (IsDuplicateRecord(index))
        return {};
    const QString number = ShownRecords[index].value(QStringLiteral("catalogNumber"));
    return number.isEmpty() ? QStringLiteral("(No Number)") : number;
}

class PrintAllEndToEnd : public StartUpFixture {
protected:
    void SetUp() override
    {
        StartUpFixture::SetUp();
        // Only a missing scheduler skips; a scheduler without the queue is a failure.
        if (!CupsQueue::SchedulerAnswers())
            GTEST_SKIP() << CupsQueue::NoSchedulerText().toStdString();
        ASSERT_TRUE(queue.Ready());

        QFile config(QStringLiteral(ZL_SOURCE_DIR "/examples/ZorvaneLabelConfig.txt"));
        ASSERT_TRUE(config.open(QIODevice::ReadOnly));
        writeConfig(config.readAll());
        ASSERT_TRUE(CreateForms());

        // The printer as the print dialog leaves it after choosing the queue.
        printer = dynamic_cast<TQtPrinter*>(Printer());
        ASSERT_NE(printer, nullptr);
        printer->Device().setPrinterName(queue.name);
        ASSERT_EQ(printer->Device().outputFormat(), QPrinter::NativeFormat);
        PrinterChosen = false;
        SetPrintDialogHandler([] { return true; });

        SetOpenDialogHandler([](TOpenDialog& dialog) {
            dialog.FileName = QStringLiteral(ZL_SOURCE_DIR "/examples/specimens.csv");
            return true;
        });
        Form1->OpenFileButton->click();
        SetOpenDialogHandler(nullptr);
        ASSERT_EQ(ShownRecords.size(), 37);
    }

    void TearDown() override
    {
        queue.RemoveWritten();
        SetPrintDialogHandler(nullptr);
        SetOpenDialogHandler(nullptr);
        PrinterChosen = false;
        StartUpFixture::TearDown();
    }

    CupsQueue queue;
    TQtPrinter* printer = nullptr;
};

TEST_F(PrintAllEndToEnd, TheSampleFileComesOutOfTheQueueAndEveryBarcodeScans)
{
    struct Run {
        const char* name;
        int format;
        int recordsPerPage;
        int pages;
    };
    for (const Run& run : {Run{"Packets", 0, 1, 37}, Run{"Labels", 1, 4, 10}}) {
        SCOPED_TRACE(run.name);
        Form1->FormatRadio->SetItemIndex(run.format);
        ASSERT_EQ((ShownRecords.size() + run.recordsPerPage - 1) / run.recordsPerPage, run.pages);

        Form1->PrintAllButton->click();
        ASSERT_TRUE(exceptionBoxes.isEmpty()) << exceptionBoxes.join('\n').toStdString();
        ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        EXPECT_TRUE(PrinterChosen);
        ASSERT_GT(printer->LastJobId(), 0);

        const QString pdf = queue.WaitForPdf(printer->LastJobId());
        ASSERT_FALSE(pdf.isEmpty());
        // The spooler lists the job, and the queue names its PDF, after the open file.
        EXPECT_EQ(queue.JobTitle(printer->LastJobId()), "specimens.csv");
        EXPECT_EQ(PdfPageCount(pdf), run.pages);
        int decoded = 0;
        for (int i = 0; i < run.pages; ++i) {
            SCOPED_TRACE(i + 1);
            const QImage page = RasterisePdfPage(pdf, i + 1, 300);
            ASSERT_FALSE(page.isNull());
            // The queue puts landscape pages turned onto upright paper; zbar reads
            // bars either way.
            QStringList found = DecodeBarcodes(page);
            QStringList wanted;
            for (int k = 0; k < run.recordsPerPage && i * run.recordsPerPage + k < ShownRecords.size(); ++k) {
                const int index = i * run.recordsPerPage + k;
                const QString barcode = ExpectedBarcode(index);
                if (!barcode.isEmpty())
                    wanted << barcode;
            }
            found.sort();
            wanted.sort();
            EXPECT_EQ(found, wanted);
            decoded += int(found.size());
        }
        std::cout << "[ " << run.name << " ] " << run.pages << " pages, " << decoded << " barcodes decoded" << std::endl;
    }
}

}  // namespace
