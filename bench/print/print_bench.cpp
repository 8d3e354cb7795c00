// Print All of a generated specimen file into a PDF file, in one format, through the
// program's own windows and the printer object the print dialog sets up: what a user
// waits for after clicking Print All in a program just started. Run one process a
// format. Prints the run's figures, then on its last line:
//   format: F seconds: S cpu_seconds: C labels_per_s: X pdf_kb_per_label: Z peak_mb: M
//   growth_kb_per_record: G steady_kb_per_record: H  (one line)
// cpu_seconds is the processor time of all the program's threads during the job:
// the pages are written in a thread of their own while the next are built.
// growth_kb_per_record is the resident memory the job added, a printed record;
// steady_kb_per_record the same from a quarter of the job to its end ("-" for a
// job too short to sample).
//
// usage: print_bench --format packets|labels [--records N] [--out DIR] [--file CSV]
// The PDF file (FORMAT.pdf) and the catalogue numbers that print as barcodes
// (numbers.txt, one a line) are left in DIR when it is given; run.sh reads them back
// and decodes every barcode.
#include "PrintSetup.h"

#include "app/Main.h"

#include "data/Globals.h"
#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Processor time of the whole process so far, its threads included.
double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Resident memory now, from /proc/self/statm.
double ResidentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return RunBench(argc, argv, [](const BenchArguments& arguments, const QString& outDir) {
        const int records = arguments.records;
        const int format = arguments.format;
        // As after a confirmed print dialog that chose "Print to File".
        PrinterChosen = true;
        const char* const name = arguments.FormatName();
        const QString pdf = QDir(outDir).filePath(QString::fromLatin1(name) + QStringLiteral(".pdf"));
        auto* printer = dynamic_cast<TQtPrinter*>(Printer());
        printer->Device().setOutputFileName(pdf);

        // Resident memory sampled as the job goes (timers run between its pages).
        // From a quarter of the job to its end, the growth leaves out what the
        // first pages set up once (fonts, caches, Qt's buffers).
        struct Sample {
            int index;
            double megabytes;
        };
        std::vector<Sample> samples;
        QTimer sampler;
        sampler.setInterval(100);
        QObject::connect(&sampler, &QTimer::timeout,
                         [&] { samples.push_back({CurrentIndex, ResidentMegabytes()}); });

        const double before = ResidentMegabytes();
        using Clock = std::chrono::steady_clock;
        sampler.start();
        const double cpuBefore = CpuSeconds();
        const auto start = Clock::now();
        Form1->PrintAllButton->click();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpu = CpuSeconds() - cpuBefore;
        sampler.stop();
        const double after = ResidentMegabytes();
        // The job ends back at the first page, where a last sample may be taken: the
        // job's own samples end at its last page.
        const auto end = std::max_element(samples.begin(), samples.end(),
                                          [](const Sample& a, const Sample& b) { return a.index < b.index; });
        if (end != samples.end())
            samples.erase(end + 1, samples.end());
        const auto quarter = std::find_if(samples.begin(), samples.end(),
                                          [&](const Sample& s) { return s.index >= records / 4; });
        const bool steady = quarter != samples.end() && samples.back().index > quarter->index;
        double steadyKb = 0;
        if (steady) {
            const int printed = samples.back().index - quarter->index;
            steadyKb = (samples.back().megabytes - quarter->megabytes) * 1024.0 / printed;
        }
        const qint64 bytes = QFileInfo(pdf).size();
        if (BoxesShown() > 0 || bytes == 0)
            return 1;

        const int pages = format == 0 ? records : (records + 3) / 4;
        const double kbPerLabel = bytes / 1024.0 / records;
        std::printf("%s: %d records, %.3f s, %d pages, %.1f KB of PDF; resident %.1f MB before the job, %.1f MB after\n",
                    name, records, seconds, pages, bytes / 1024.0, before, after);
        if (steady)
            std::printf("%s: resident %.1f MB at record %d, %.1f MB at record %d\n", name, quarter->megabytes,
                        quarter->index, samples.back().megabytes, samples.back().index);
        std::printf("format: %s seconds: %.4f cpu_seconds: %.4f labels_per_s: %.0f pdf_kb_per_label: %.2f peak_mb: %.0f "
                    "growth_kb_per_record: %.3f steady_kb_per_record: %s\n",
                    name, seconds, cpu, records / seconds, kbPerLabel, PeakMegabytes(), (after - before) * 1024.0 / records,
                    steady ? qPrintable(QString::number(steadyKb, 'f', 3)) : "-");
        std::fflush(stdout);
        return 0;
    });
}
