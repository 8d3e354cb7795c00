// The floor under Print All: the same pages, as the program draws them, written by a
// plain QPainter loop into a PDF file through QPrinter at high resolution, with no
// preview, no label composition and no program layers. The pages are built first,
// untimed; the loop then does only what a PDF job of these pages cannot avoid:
// fill the rectangles, set the fonts, draw the texts, start the pages, write the file.
// Run one process a format, like print_bench. Prints on its last line:
//   format: F seconds: S
//
// usage: print_floor --format packets|labels [--records N] [--out DIR]
#include "PrintSetup.h"

#include "app/Main.h"

#include "data/Globals.h"
#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "render/PageView.h"
#include "render/Pages.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// One drawing step ready for the painter.
struct Step {
    QRect rect;
    QColor fill;
    QColor outline;     // invalid: no outline
    int font = -1;      // index into the fonts; -1 for a rectangle
    QPointF baseline;
    QString text;
};

struct Page {
    int width = 0, height = 0;
    std::vector<Step> steps;
};

QColor Colour(TColor c)
{
    return QColor(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF));
}

void AddSteps(const QList<DrawOp>& ops, QList<QFont>& fonts, QList<TFont>& known, Page& page)
{
    for (const DrawOp& op : ops) {
        const QRect rect(op.rect.Left, op.rect.Top, op.rect.Width(), op.rect.Height());
        if (op.kind == DrawOp::Rectangle) {
            if (rect.isEmpty())
                continue;
            page.steps.push_back({rect, Colour(op.brushColor),
                                  op.penColor != op.brushColor ? Colour(op.penColor) : QColor(), -1, {}, {}});
        } else if (op.kind == DrawOp::Text && !op.text.isEmpty()) {
            qsizetype f = known.indexOf(op.font);
            if (f < 0) {
                known.append(op.font);
                fonts.append(QtFont(op.font));
                f = fonts.size() - 1;
            }
            const double ascent = QFontMetricsF(fonts[f]).ascent();
            page.steps.push_back({rect, Colour(op.brushColor), QColor(), int(f), QPointF(op.x, op.y + ascent), op.text});
        } else if (op.kind == DrawOp::Picture && op.picture) {
            AddSteps(*op.picture, fonts, known, page);
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    return RunBench(argc, argv, [](const BenchArguments& arguments, const QString& outDir) {
        const int format = arguments.format;

        // Every page as Print All builds it, built before the clock starts.
        QList<QFont> fonts;
        QList<TFont> known;
        std::vector<Page> pages;
        CurrentIndex = 0;
        while (CurrentIndex < ShownRecords.size()) {
            if (format == 1) {
                ShowLabelsPage();
            } else {
                ShowPacketPage();
                ++CurrentIndex;
            }
            Page page;
            page.width = PageBitmap->Width();
            page.height = PageBitmap->Height();
            AddSteps(PageBitmap->Ops(), fonts, known, page);
            pages.push_back(std::move(page));
        }
        const char* const name = arguments.FormatName();
        const QString pdf = QDir(outDir).filePath(QStringLiteral("floor-") + QString::fromLatin1(name) + QStringLiteral(".pdf"));

        // The printer is set up before the clock starts, as print_bench's is: Print All
        // does not build its printer during the job.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageOrientation(format == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
        const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());

        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        QPainter painter(&printer);
        for (size_t p = 0; p < pages.size(); ++p) {
            if (p > 0)
                printer.newPage();
            const Page& page = pages[p];
            painter.save();
            painter.translate(1, 1);
            painter.scale(double(area.width() - 2) / page.width, double(area.height() - 2) / page.height);
            painter.fillRect(QRect(0, 0, page.width, page.height), Qt::white);
            for (const Step& step : page.steps) {
                painter.fillRect(step.rect, step.fill);
                if (step.font >= 0) {
                    painter.setFont(fonts[step.font]);
                    painter.setPen(Qt::black);
                    painter.drawText(step.baseline, step.text);
                } else if (step.outline.isValid()) {
                    const QRect& r = step.rect;
                    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), step.outline);
                    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), step.outline);
                    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), step.outline);
                    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), step.outline);
                }
            }
            painter.restore();
        }
        painter.end();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (BoxesShown() > 0 || QFileInfo(pdf).size() == 0)
            return 1;
        std::printf("format: %s seconds: %.4f\n", name, seconds);
        std::fflush(stdout);
        return 0;
    });
}
