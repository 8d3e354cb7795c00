/*
 * Prepares the print benchmarks. It parses the command line, then writes a reproducible specimen
 * CSV or takes the given one. It starts the windows in a temporary folder, opens the file through
 * the Open File button, selects the format and writes the catalogue numbers to numbers.txt before
 * running the benchmark body. Message and exception boxes are printed to stderr and counted
 * instead of shown, and any box before the body runs fails the run.
 */
#include "PrintSetup.h"

#include "app/Main.h"
#include "bench/BenchWindows.h"

#include "data/Globals.h"
#include "data/Seams.h"
#include "platform/Controls.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QPushButton>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

// Counts the boxes seen since OpenSpecimenFile installed its handlers; the body reads it through
// BoxesShown.
int boxes = 0;

// The header row, 22 columns; GenerateSpecimens fills each row's fields in this order.
const char* const Columns =
    "catalogNumber,scientificName,scientificNameAuthorship,identificationQualifier,identifiedBy,dateIdentified,"
    "typeStatus,recordedBy,recordNumber,eventDate,verbatimEventDate,country,stateProvince,county,municipality,"
    "locality,decimalLatitude,decimalLongitude,minimumElevationInMeters,habitat,substrate,occurrenceRemarks";

template <size_t N>
const char* Pick(std::mt19937& rng, const char* const (&items)[N])
{
    return items[std::uniform_int_distribution<size_t>(0, N - 1)(rng)];
}

bool WriteFile(const QString& name, const QByteArray& contents)
{
    QFile file(name);
    // True only when the file opened and every byte was written; an empty array counts as written.
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

}  // namespace

// numbers gets one catalogue number per distinct record, and a duplicate row repeats the last
// number. For example, with 3 records where row 2 is a duplicate, the list is KVB0000001,
// KVB0000002, and rows 1 and 2 share the first.
QByteArray GenerateSpecimens(int records, QStringList& numbers)
{
    static const char* const genera[] = {"Quercus", "Pinus", "Salvia", "Usnea", "Arbutus", "Lupinus", "Abies", "Sedum"};
    static const char* const epithets[] = {"rugosa", "hartwegii", "elegans", "florida", "xalapensis", "religiosa"};
    static const char* const authors[] = {"Kunth", "Lindl.", "(L.) Weber ex F.H.Wigg.", "Benth.", "Née", "Sessé & Moç."};
    // Repeated empty entries weight the draw: a qualifier is blank 3 times in 5, and a type status
    // 7 times in 8.
    static const char* const qualifiers[] = {"", "", "", "cf.", "aff."};
    static const char* const people[] = {"A. R. Vantel", "M. Ostrowen", "L. Darquin", "T. Huvard", "J. Korrin",
                                         "Á. Núñez Peña", "Ø. Brænde", "Z. Müller-Łęcka"};
    static const char* const places[] = {"Marrow Ford", "Quellen", "Hollin Bridge", "Tavisk", "Brenhold",
                                         "Río Añil", "São Bento", "Gärdsjö"};
    static const char* const provinces[] = {"Alta Veyra", "Lunmor", "Osk Valley", "Côte-Élise"};
    static const char* const habitats[] = {"Oak-pine forest on a north-facing slope", "Open grassland",
                                           "\"Fir forest, deep shade\"", "Rocky outcrop in dry scrub",
                                           "Páramo with Espeletia, near the laguna"};
    static const char* const substrates[] = {"", "volcanic soil", "on bark of Quercus", "limestone scree"};
    static const char* const types[] = {"", "", "", "", "", "", "", "Isotype"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // A fixed seed, so the same record count always gives the same file.
    std::mt19937 rng(20241107);
    const auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    const auto real = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(rng); };

    QByteArray file = QByteArray(Columns) + "\r\n";
    int number = 0;
    for (int i = 1; i <= records; ++i) {
        // About 1 row in 20 is a duplicate; the first row never is, because number is still 0.
        const bool duplicate = number > 0 && between(1, 20) == 1;
        if (!duplicate)
            numbers << QStringLiteral("KVB%1").arg(++number, 7, 10, QLatin1Char('0'));
        // Days stop at 28 so that every month holds them; the identification date falls a year
        // after the event.
        const int year = between(1950, 2024), month = between(1, 12), day = between(1, 28);
        // Drawn once, so municipality and the locality text name the same place, while county
        // draws its own.
        const QString place = QString::fromUtf8(Pick(rng, places));
        const QStringList fields = {
            numbers.back(),
            QStringLiteral("%1 %2").arg(QLatin1String(Pick(rng, genera)), QLatin1String(Pick(rng, epithets))),
            QString::fromUtf8(Pick(rng, authors)),
            QLatin1String(Pick(rng, qualifiers)),
            QString::fromUtf8(Pick(rng, people)),
            QStringLiteral("%1-%2-%3").arg(year + 1).arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0')),
            QLatin1String(Pick(rng, types)),
            QString::fromUtf8(Pick(rng, people)),
            QString::number(between(1, 9999)),
            QStringLiteral("%1-%2-%3").arg(year).arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0')),
            QStringLiteral("%1 %2 %3").arg(day).arg(QLatin1String(months[month - 1])).arg(year),
            QStringLiteral("Kestria"),
            QString::fromUtf8(Pick(rng, provinces)),
            QString::fromUtf8(Pick(rng, places)),
            place,
            QStringLiteral("\"%1 km N of %2, trail to the upper pastures\"").arg(between(1, 30)).arg(place),
            QString::number(real(-25, -18), 'f', 7),
            QString::number(real(-72, -64), 'f', 7),
            QString::number(between(200, 4200)),
            QString::fromUtf8(Pick(rng, habitats)),
            QLatin1String(Pick(rng, substrates)),
            QString(),
        };
        // Lines end in CR LF, as the header does.
        file += fields.join(QLatin1Char(',')).toUtf8() + "\r\n";
    }
    return file;
}

namespace {

// Writes the generated file into folder (or takes the given file), starts the
// windows there with the examples configuration and opens the file.
bool OpenSpecimenFile(const QTemporaryDir& folder, BenchArguments& arguments, QStringList& numbers)
{
    // Any message or exception box means the run is not what it claims to be.
    SetMessageBoxHandler([](const QString& text) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        ++boxes;
    });
    SetExceptionBoxHandler([](const QString& text) {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
        ++boxes;
    });

    // An empty file argument means the file is generated.
    const bool generated = arguments.file.isEmpty();
    const QString csv = generated ? folder.filePath(QStringLiteral("specimens.csv")) : arguments.file;
    if (generated && !WriteFile(csv, GenerateSpecimens(arguments.records, numbers)))
        return false;
    if (!StartWindowsOn(folder, csv))
        return false;
    // click() emits clicked, so Open runs through RunHandler as it does for a user, with its
    // dialog answered with csv by StartWindowsOn's handler.
    Form1->OpenFileButton->click();
    // A given file takes its expected count from what opened, so for it the check below only
    // requires at least one record; a generated file must show exactly the rows written.
    if (!generated)
        arguments.records = int(ShownRecords.size());
    if (ShownRecords.size() != arguments.records || ShownRecords.empty()) {
        std::fprintf(stderr, "opened %lld records of %d\n", static_cast<long long>(ShownRecords.size()),
                     arguments.records);
        return false;
    }
    // Any box shown during start or Open fails the run.
    return boxes == 0;
}

// False, after the usage line on stderr, when the command line is not of the
// form the header gives. Sets QT_QPA_PLATFORM to offscreen when it is not set.
bool ParseArguments(int argc, char** argv, BenchArguments& arguments)
{
    // Stops at the first unknown argument or at an option that is missing its value.
    bool valid = true;
    for (int i = 1; i < argc && valid; ++i) {
        if (std::strcmp(argv[i], "--records") == 0 && i + 1 < argc) {
            // atoi gives 0 for text that is not a number, which the records check below rejects.
            arguments.records = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--format") == 0 && i + 1 < argc) {
            const char* name = argv[++i];
            arguments.format = std::strcmp(name, "packets") == 0 ? 0 : std::strcmp(name, "labels") == 0 ? 1 : -1;
        } else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            arguments.outDir = QString::fromLocal8Bit(argv[++i]);
        } else if (std::strcmp(argv[i], "--file") == 0 && i + 1 < argc) {
            arguments.file = QFileInfo(QString::fromLocal8Bit(argv[++i])).absoluteFilePath();
        } else {
            valid = false;
        }
    }
    if (!valid || arguments.format < 0 || arguments.records < 1) {
        std::fprintf(stderr, "usage: %s --format packets|labels [--records N] [--out DIR] [--file CSV]\n", argv[0]);
        return false;
    }
    if (!arguments.outDir.isEmpty()) {
        QDir().mkpath(arguments.outDir);
        // Made absolute so that it still names the same folder after StartWindowsOn changes the
        // current folder.
        arguments.outDir = QFileInfo(arguments.outDir).absoluteFilePath();
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}

}  // namespace

int RunBench(int argc, char** argv,
             const std::function<int(const BenchArguments& arguments, const QString& outDir)>& body)
{
    BenchArguments arguments;
    if (!ParseArguments(argc, argv, arguments))
        return 2;
    // Made after parsing, because Qt reads QT_QPA_PLATFORM when the application object is created.
    TApplication application(argc, argv);
    QTemporaryDir work;
    // Without --out, output goes to the temporary folder, which is removed when work goes out of
    // scope.
    const QString outDir = arguments.outDir.isEmpty() ? work.path() : arguments.outDir;
    QStringList numbers;
    if (!work.isValid() || !OpenSpecimenFile(work, arguments, numbers))
        return 1;
    // A write from code runs FormatRadioClick, so choosing labels resizes the page bitmap and
    // shows the first Labels page.
    Form1->FormatRadio->SetItemIndex(arguments.format);
    // One number per line; with --file, numbers stays empty and the file holds a single newline.
    if (!WriteFile(QDir(outDir).filePath("numbers.txt"), numbers.join(u'\n').toUtf8() + '\n') || boxes > 0)
        return 1;
    const int result = body(arguments, outDir);
    // The windows go before the application object.
    delete Form1;
    return result;
}

int BoxesShown()
{
    return boxes;
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

