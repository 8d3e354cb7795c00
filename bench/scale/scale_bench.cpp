// One specimen file through the windows as a user would take it: opened (its first
// Packets page shown), switched to Labels, that page printed into a PDF file, back
// to Packets and that page printed too. Prints each step's milliseconds as it ends,
// so a run stopped for taking too long still tells how far it came, then:
//   records: R open_ms: A labels_ms: B labels_pdf_ms: C packets_ms: D packets_pdf_ms: E peak_mb: M
//
// usage: scale_bench FILE OUT_DIR
#include "bench/BenchWindows.h"

#include "data/Globals.h"
#include "data/Seams.h"
#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

// Runs one step with the repaint that follows it and reports it at once.
double Step(const char* name, const std::function<void()>& step)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    step();
    QApplication::processEvents();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::fprintf(stderr, "%s: %.1f ms, peak %.0f MB\n", name, ms, PeakMegabytes());
    return ms;
}

// Prints the page as last built into pdf.
void PrintPage(const QString& pdf)
{
    dynamic_cast<TQtPrinter*>(Printer())->Device().setOutputFileName(pdf);
    Form1->PrintButton->click();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: scale_bench FILE OUT_DIR\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    const QString file = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const QDir out(QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath());

    SetMessageBoxHandler([](const QString& text) { std::fprintf(stderr, "message: %s\n", qPrintable(text)); });
    SetExceptionBoxHandler([](const QString& text) { std::fprintf(stderr, "error: %s\n", qPrintable(text)); });

    QTemporaryDir folder;
    if (!StartWindowsOn(folder, file))
        return 1;
    // As after a confirmed print dialog that chose "Print to File".
    PrinterChosen = true;

    const double open = Step("open", [] { Form1->Open1Click(); });
    const double labels = Step("labels page", [] { Form1->FormatRadio->SetItemIndex(1); });
    const double labelsPdf = Step("labels pdf", [&] { PrintPage(out.filePath(QStringLiteral("labels.pdf"))); });
    const double packets = Step("packets page", [] { Form1->FormatRadio->SetItemIndex(0); });
    const double packetsPdf = Step("packets pdf", [&] { PrintPage(out.filePath(QStringLiteral("packets.pdf"))); });

    std::printf("records: %lld open_ms: %.0f labels_ms: %.0f labels_pdf_ms: %.0f packets_ms: %.0f packets_pdf_ms: %.0f "
                "peak_mb: %.0f\n",
                static_cast<long long>(AllRecords.size()), open, labels, labelsPdf, packets, packetsPdf,
                PeakMegabytes());
    std::fflush(stdout);
    delete Form1;
    return 0;
}
