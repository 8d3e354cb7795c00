#include "PrintTestSupport.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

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
constexpr int QuietModules = 10;

QString Run(const QString& program, const QStringList& arguments, bool* ok)
{
    QProcess process;
    process.start(program, arguments);
    *ok = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

}  // namespace

int PdfPageCount(const QString& pdf)
{
    bool ok = false;
    const QString info = Run(QStringLiteral("pdfinfo"), {pdf}, &ok);
    const auto match = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption)
                           .match(info);
    return ok && match.hasMatch() ? match.captured(1).toInt() : -1;
}

QList<QImage> RasterisePdf(const QString& pdf, int dpi)
{
    QTemporaryDir dir;
    bool ok = false;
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
    Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                                     QStringLiteral("-f"), number, QStringLiteral("-l"), number,
                                     QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))},
        &ok);
    return ok ? QImage(dir.filePath(QStringLiteral("page.pgm"))) : QImage();
}

int SymbolModules()
{
    int modules = 2 * QuietModules;
    for (const char* pattern : SymbolPatterns)
        for (const char* p = pattern; *p; ++p)
            modules += *p - '0';
    return modules;
}

void DrawSymbol(TCanvas& canvas, int x, int y, int module, int height)
{
    canvas.Pen.Color = clWhite;
    canvas.Brush.Color = clWhite;
    canvas.Rectangle(x, y, x + SymbolModules() * module, y + height);
    canvas.Pen.Color = clBlack;
    canvas.Brush.Color = clBlack;
    int at = x + QuietModules * module;
    for (const char* pattern : SymbolPatterns) {
        bool bar = true;
        for (const char* p = pattern; *p; ++p) {
            const int width = (*p - '0') * module;
            if (bar)
                canvas.Rectangle(at, y, at + width, y + height);
            at += width;
            bar = !bar;
        }
    }
    canvas.Brush.Color = clWhite;
}
