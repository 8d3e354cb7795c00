/*
 * Support code for the print tests: it runs poppler's pdfinfo and pdftoppm as child processes to
 * count and render PDF pages, draws a fixed Code 128 symbol and a one-box page onto the platform
 * canvas, and wraps a CUPS queue. CupsQueue takes its queue name and output folder from the
 * environment, polls job states through the CUPS job list, and picks the job's PDF by its job
 * number and by a modification time no earlier than `started`. Each PDF that WaitForPdf finds goes
 * into `written`, so RemoveWritten can delete it later.
 */
#include "PrintTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <cups/cups.h>

namespace {

// Bar and space widths of each symbol character, from the Code 128 table.
const char* const SymbolPatterns[] = {
    "211214",   // 104 Start B
    "113141",   // 99 Code C
    "112232",   // 12
    "131123",   // 34
    "114131",   // 100 Code B
    "213212",   // 21 "5"
    "221312",   // 10 check: (104 + 1*99 + 2*12 + 3*34 + 4*100 + 5*21) mod 103
    "2331112",  // stop with its final bar
};
// The ten-module quiet zone is counted on both sides in SymbolModules, and DrawSymbol starts its
// first bar after one of them.
constexpr int QuietModules = 10;

// The output is returned even when the run fails, so callers must check ok before trusting it. The
// run only counts as good if it finishes within 120 s, exits normally and returns exit code 0.
QString Run(const QString& program, const QStringList& arguments, bool* ok)
{
    QProcess process;
    process.start(program, arguments);
    *ok = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// An unset variable and an empty one both give the fallback.
QString Setting(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

struct Job {
    int id = 0;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    QString title;
};

// Every job in the queue's history, finished ones included.
QList<Job> Jobs(const QString& queue)
{
    // A user filter of 0 with CUPS_WHICHJOBS_ALL asks for every user's jobs, finished ones
    // included. The titles are copied into QStrings before cupsFreeJobs releases the array.
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toLocal8Bit().constData(), 0, CUPS_WHICHJOBS_ALL);
    QList<Job> result;
    for (int i = 0; i < count; ++i)
        result.append({jobs[i].id, jobs[i].state, QString::fromUtf8(jobs[i].title)});
    cupsFreeJobs(count, jobs);
    return result;
}

// A job the scheduler does not list yet counts as pending.
ipp_jstate_t JobState(const QString& queue, int id)
{
    // A linear search over a fresh job list, made on each call.
    for (const Job& job : Jobs(queue))
        if (job.id == id)
            return job.state;
    // Treating an unlisted job as pending keeps WaitForPdf polling, rather than stopping before
    // the scheduler has listed the job.
    return IPP_JSTATE_PENDING;
}

}  // namespace

int PdfPageCount(const QString& pdf)
{
    bool ok = false;
    const QString info = Run(QStringLiteral("pdfinfo"), {pdf}, &ok);
    // MultilineOption lets ^ and $ match at each line of pdfinfo's report, not only at the ends of
    // the whole text.
    const auto match = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption)
                           .match(info);
    return ok && match.hasMatch() ? match.captured(1).toInt() : -1;
}

QList<QImage> RasterisePdf(const QString& pdf, int dpi)
{
    // The directory and its files are deleted on return. QImage reads each file as it is built, so
    // the pages outlive the directory.
    QTemporaryDir dir;
    bool ok = false;
    // -gray makes pdftoppm write PGM files, named from the "page" prefix as page-N.pgm.
    Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), pdf,
                                     dir.filePath(QStringLiteral("page"))},
        &ok);
    QList<QImage> pages;
    if (!ok)
        return pages;
    // pdftoppm numbers the pages with as many digits as the last page needs.
    QStringList files = QDir(dir.path()).entryList({QStringLiteral("page-*.pgm")}, QDir::Files, QDir::Name);
    for (const QString& file : files)
        pages << QImage(dir.filePath(file));
    return pages;
}

QImage RasterisePdfPage(const QString& pdf, int page, int dpi)
{
    QTemporaryDir dir;
    bool ok = false;
    const QString number = QString::number(page);
    // With -f and -l set to the same page, -singlefile drops the page-number suffix, so the output
    // is exactly page.pgm.
    Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                                     QStringLiteral("-f"), number, QStringLiteral("-l"), number,
                                     QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))},
        &ok);
    return ok ? QImage(dir.filePath(QStringLiteral("page.pgm"))) : QImage();
}

int SymbolModules()
{
    // Each six-digit pattern in the table sums to 11 modules and the stop pattern to 13, so 20 + 7
    // × 11 + 13 = 110.
    int modules = 2 * QuietModules;
    for (const char* pattern : SymbolPatterns)
        for (const char* p = pattern; *p; ++p)
            modules += *p - '0';
    return modules;
}

void DrawBoxPage(TBitmap& page, int width, int height, const TRect& box)
{
    // The page is painted white first, then the box in black. The pen and brush are left black.
    page.SetSize(width, height);
    TCanvas& c = page.Canvas();
    c.Pen.Color = clWhite;
    c.Brush.Color = clWhite;
    c.Rectangle(0, 0, width, height);
    c.Pen.Color = clBlack;
    c.Brush.Color = clBlack;
    c.Rectangle(box.Left, box.Top, box.Right, box.Bottom);
}

void DrawSymbol(TCanvas& canvas, int x, int y, int module, int height)
{
    canvas.Pen.Color = clWhite;
    canvas.Brush.Color = clWhite;
    // The whole width, quiet zones included, is cleared to white, so nothing under the symbol can
    // show between its bars.
    canvas.Rectangle(x, y, x + SymbolModules() * module, y + height);
    canvas.Pen.Color = clBlack;
    canvas.Brush.Color = clBlack;
    int at = x + QuietModules * module;
    for (const char* pattern : SymbolPatterns) {
        // Each pattern starts with a bar and alternates. A six-digit pattern ends on a space, so
        // the next one starts on a bar again. For example, with module 8, "211214" gives a 16 px
        // bar at x + 80, then an 8 px gap and an 8 px bar.
        bool bar = true;
        for (const char* p = pattern; *p; ++p) {
            const int width = (*p - '0') * module;
            if (bar)
                canvas.Rectangle(at, y, at + width, y + height);
            at += width;
            bar = !bar;
        }
    }
    // The brush is left white and the pen black.
    canvas.Brush.Color = clWhite;
}

CupsQueue::CupsQueue()
    : name(Setting("ZL_PDF_QUEUE", QStringLiteral("ZorvanePDF")))
    , outDir(Setting("ZL_PDF_DIR", QStringLiteral("/var/spool/cups-pdf/ZorvanePDF")))
{
}

bool CupsQueue::SchedulerAnswers()
{
    // This only checks that a connection opens within 5000 ms at the configured server and IPP
    // port; the connection is then closed.
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (!http)
        return false;
    httpClose(http);
    return true;
}

QString CupsQueue::NoSchedulerText()
{
    return QStringLiteral("No CUPS scheduler answers at %1; scripts/cups.sh starts one.")
        .arg(QString::fromLocal8Bit(cupsServer()));
}

::testing::AssertionResult CupsQueue::Ready() const
{
    // Whether the queue exists is judged from Qt's list of printer names.
    if (!QPrinterInfo::availablePrinterNames().contains(name))
        return ::testing::AssertionFailure()
               << "CUPS runs but has no queue " << name.toStdString() << "; run scripts/cups.sh.";
    if (!QDir(outDir).exists())
        return ::testing::AssertionFailure() << "no output folder " << outDir.toStdString();
    return ::testing::AssertionSuccess();
}

QStringList CupsQueue::JobTitles() const
{
    QStringList titles;
    for (const Job& job : Jobs(name))
        titles << job.title;
    return titles;
}

QString CupsQueue::JobTitle(int jobId) const
{
    for (const Job& job : Jobs(name))
        if (job.id == jobId)
            return job.title;
    return {};
}

QString CupsQueue::WaitForPdf(int jobId)
{
    QElapsedTimer timer;
    timer.start();
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    // The loop stops at the first state at or above canceled (canceled, aborted or completed), or
    // after 120 s, in which case state keeps its last polled value.
    while (timer.elapsed() < 120000 && (state = JobState(name, jobId)) < IPP_JSTATE_CANCELED)
        QThread::msleep(100);
    EXPECT_EQ(state, IPP_JSTATE_COMPLETED) << "job " << jobId << " did not complete; see /var/log/cups/error_log";
    // cups-pdf names the file after the title and ends it with the job number; a
    // file older than this test comes from an earlier scheduler that numbered alike.
    QStringList files;
    const QFileInfoList candidates =
        QDir(outDir).entryInfoList({QStringLiteral("*-job_%1.pdf").arg(jobId)}, QDir::Files);
    for (const QFileInfo& file : candidates)
        if (file.lastModified() >= started)
            files << file.filePath();
    EXPECT_EQ(files.size(), 1) << "no PDF of job " << jobId << " in " << outDir.toStdString();
    // Every match is recorded, even when there is more than one, so RemoveWritten deletes them
    // all. value(0) gives an empty path when nothing matched.
    written << files;
    return files.value(0);
}

void CupsQueue::RemoveWritten()
{
    for (const QString& file : written)
        QFile::remove(file);
    // Clearing the list stops a second call from deleting files again.
    written.clear();
}
