// Print All of a generated specimen file into a PDF file, once in Packets and once
// in Labels, through the program's own windows and the printer object the print
// dialog sets up. Prints the figures of each run, then on its last line:
//   packets_labels_per_s: X labels_labels_per_s: Y pdf_kb_per_label: Z peak_mb: M
// pdf_kb_per_label is the larger of the two formats'.
//
// usage: print_bench [--records N] [--out DIR]
// The PDF files (packets.pdf, labels.pdf) and the catalogue numbers printed
// (numbers.txt, one a line) are left in DIR when it is given; run.sh reads them
// back and decodes every barcode.
#include "app/Main.h"
#include "app/StartUp.h"

#include "data/Globals.h"
#include "data/Seams.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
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
#include <cstring>
#include <random>

namespace {

const char* const Columns =
    "catalogNumber,scientificName,scientificNameAuthorship,identificationQualifier,identifiedBy,dateIdentified,"
    "typeStatus,recordedBy,recordNumber,eventDate,verbatimEventDate,country,stateProvince,county,municipality,"
    "locality,decimalLatitude,decimalLongitude,minimumElevationInMeters,habitat,substrate,occurrenceRemarks";

template <size_t N>
const char* Pick(std::mt19937& rng, const char* const (&items)[N])
{
    return items[std::uniform_int_distribution<size_t>(0, N - 1)(rng)];
}

// Darwin Core records of invented specimens, each with its own catalogue number, so
// every label carries a barcode. The same count always gives the same file.
QByteArray GenerateSpecimens(int records, QStringList& numbers)
{
    static const char* const genera[] = {"Quercus", "Pinus", "Salvia", "Usnea", "Arbutus", "Lupinus", "Abies", "Sedum"};
    static const char* const epithets[] = {"rugosa", "hartwegii", "elegans", "florida", "xalapensis", "religiosa"};
    static const char* const authors[] = {"Kunth", "Lindl.", "(L.) Weber ex F.H.Wigg.", "Benth.", "Née"};
    static const char* const qualifiers[] = {"", "", "", "cf.", "aff."};
    static const char* const people[] = {"A. R. Vantel", "M. Ostrowen", "L. Darquin", "T. Huvard", "J. Korrin"};
    static const char* const places[] = {"Marrow Ford", "Quellen", "Hollin Bridge", "Tavisk", "Brenhold"};
    static const char* const provinces[] = {"Alta Veyra", "Lunmor", "Osk Valley"};
    static const char* const habitats[] = {"Oak-pine forest on a north-facing slope", "Open grassland",
                                           "\"Fir forest, deep shade\"", "Rocky outcrop in dry scrub"};
    static const char* const substrates[] = {"", "volcanic soil", "on bark of Quercus", "limestone scree"};
    static const char* const types[] = {"", "", "", "", "", "", "", "Isotype"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::mt19937 rng(20241107);
    const auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    const auto real = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(rng); };

    QByteArray file = QByteArray(Columns) + "\r\n";
    for (int i = 1; i <= records; ++i) {
        const int year = between(1950, 2024), month = between(1, 12), day = between(1, 28);
        const QString number = QStringLiteral("KVB%1").arg(i, 7, 10, QLatin1Char('0'));
        numbers << number;
        const char* place = Pick(rng, places);
        const QStringList fields = {
            number,
            QStringLiteral("%1 %2").arg(QLatin1String(Pick(rng, genera)), QLatin1String(Pick(rng, epithets))),
            QString::fromUtf8(Pick(rng, authors)),
            QLatin1String(Pick(rng, qualifiers)),
            QLatin1String(Pick(rng, people)),
            QStringLiteral("%1-%2-%3").arg(year + 1).arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0')),
            QLatin1String(Pick(rng, types)),
            QLatin1String(Pick(rng, people)),
            QString::number(between(1, 9999)),
            QStringLiteral("%1-%2-%3").arg(year).arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0')),
            QStringLiteral("%1 %2 %3").arg(day).arg(QLatin1String(months[month - 1])).arg(year),
            QStringLiteral("Kestria"),
            QLatin1String(Pick(rng, provinces)),
            QLatin1String(Pick(rng, places)),
            QLatin1String(place),
            QStringLiteral("\"%1 km N of %2, trail to the upper pastures\"").arg(between(1, 30)).arg(QLatin1String(place)),
            QString::number(real(-25, -18), 'f', 7),
            QString::number(real(-72, -64), 'f', 7),
            QString::number(between(200, 4200)),
            QLatin1String(Pick(rng, habitats)),
            QLatin1String(Pick(rng, substrates)),
            QString(),
        };
        file += fields.join(QLatin1Char(',')).toUtf8() + "\r\n";
    }
    return file;
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

bool WriteFile(const QString& name, const QByteArray& contents)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

struct RunResult {
    double seconds = 0;
    qint64 bytes = 0;
};

// Print All in one format into pdf, timed from the click to the job's end.
RunResult PrintAll(int format, const QString& pdf)
{
    auto* printer = dynamic_cast<TQtPrinter*>(Printer());
    printer->Device().setOutputFileName(pdf);
    Form1->FormatRadio->SetItemIndex(format);
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    Form1->PrintAllButton->click();
    const auto end = Clock::now();
    return {std::chrono::duration<double>(end - start).count(), QFileInfo(pdf).size()};
}

}  // namespace

int main(int argc, char** argv)
{
    int records = 1000;
    QString outDir;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--records") == 0 && i + 1 < argc) {
            records = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            outDir = QString::fromLocal8Bit(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: print_bench [--records N] [--out DIR]\n");
            return 2;
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);

    QTemporaryDir work;
    if (outDir.isEmpty())
        outDir = work.path();
    QDir().mkpath(outDir);
    outDir = QFileInfo(outDir).absoluteFilePath();

    // Any message or exception box means the run is not what it claims to be.
    int boxes = 0;
    SetMessageBoxHandler([&](const QString& text) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        ++boxes;
    });
    SetExceptionBoxHandler([&](const QString& text) {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
        ++boxes;
    });

    // The examples configuration, read from the current directory as at start.
    QFile config(QStringLiteral(ZL_SOURCE_DIR "/examples/ZorvaneLabelConfig.txt"));
    if (!config.open(QIODevice::ReadOnly) || !WriteFile(work.filePath("ZorvaneLabelConfig.txt"), config.readAll()))
        return 1;
    QStringList numbers;
    const QString csv = work.filePath("specimens.csv");
    if (!WriteFile(csv, GenerateSpecimens(records, numbers)))
        return 1;
    WriteFile(QDir(outDir).filePath("numbers.txt"), numbers.join(QLatin1Char('\n')).toUtf8() + '\n');
    QDir::setCurrent(work.path());
    if (!CreateForms())
        return 1;
    Form1->show();

    SetOpenDialogHandler([&](TOpenDialog& dialog) {
        dialog.FileName = csv;
        return true;
    });
    Form1->OpenFileButton->click();
    if (ShownRecords.size() != records) {
        std::fprintf(stderr, "opened %lld records of %d\n", static_cast<long long>(ShownRecords.size()), records);
        return 1;
    }
    // As after a confirmed print dialog that chose "Print to File".
    PrinterChosen = true;

    const RunResult packets = PrintAll(0, QDir(outDir).filePath("packets.pdf"));
    const RunResult labels = PrintAll(1, QDir(outDir).filePath("labels.pdf"));
    if (boxes > 0 || packets.bytes == 0 || labels.bytes == 0)
        return 1;

    const double packetsRate = records / packets.seconds;
    const double labelsRate = records / labels.seconds;
    const double packetsKb = packets.bytes / 1024.0 / records;
    const double labelsKb = labels.bytes / 1024.0 / records;
    std::printf("records: %d\n", records);
    std::printf("packets: %.3f s, %d pages, %.1f KB of PDF (%.2f KB a label)\n", packets.seconds, records,
                packets.bytes / 1024.0, packetsKb);
    std::printf("labels: %.3f s, %d pages, %.1f KB of PDF (%.2f KB a label)\n", labels.seconds, (records + 3) / 4,
                labels.bytes / 1024.0, labelsKb);
    std::printf("packets_labels_per_s: %.0f labels_labels_per_s: %.0f pdf_kb_per_label: %.2f peak_mb: %.0f\n",
                packetsRate, labelsRate, std::max(packetsKb, labelsKb), PeakMegabytes());
    std::fflush(stdout);
    // The windows go before the application object.
    delete Form1;
    return 0;
}
