// Every page of the real specimen exports, in both formats, checked from the drawing
// steps the page recorded: every barcode reads back as its catalogue number at the
// printer's 300 dots per inch from its label cut out at the label's own edges, keeps
// its right quiet zone inside the label, no text cell in the rows of its bars comes
// within its quiet zone on either side, no text cell lies on another text cell or
// on a bar, and no text cell or bar leaves its label's area or the page. Once with
// the examples' configuration, once with a taller title and tighter lines.
#include "RealExports.h"
#include "RoadFixture.h"

#include "support/Barcodes.h"

#include "data/DuplicateFilter.h"
#include "data/Globals.h"
#include "render/Barcode.h"
#include "render/Code128.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <iostream>

namespace {

constexpr int Packets = 0;
constexpr int Labels = 1;
// The pages go to the printer as letter-size paper (8.5 x 11 inches).
constexpr double PrintDpi = 300.0;
constexpr double PaperLongSideInches = 11.0;

QRect ToQRect(const TRect& r)
{
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

bool IsBar(const DrawOp& op)
{
    return op.kind == DrawOp::Rectangle && op.brushColor == clBlack;
}

bool IsTextCell(const DrawOp& op)
{
    return op.kind == DrawOp::Text && !op.text.isEmpty();
}

// A text that has a cell of no width or height was measured wrong.
bool IsEmptyCell(const DrawOp& op)
{
    return IsTextCell(op) && (op.rect.Width() <= 0 || op.rect.Height() <= 0);
}

// The drawing of one label and the part of the page that belongs to it.
struct LabelDrawing {
    qsizetype record = 0;
    QRect area;
    QList<DrawOp> ops;
};

struct Counts {
    int labels = 0;
    int barcodes = 0;      // labels that must carry a readable symbol
    int undecodable = 0;
    int nearLimit = 0;     // symbols whose last bar ends within the quiet zone of their label's right
    int nearText = 0;      // symbols with a text cell within their quiet zone, in the rows of their bars
    int leftClear = INT_MAX;  // the least clear space left of a symbol, to a text cell or the label's edge
    int overlaps = 0;      // pairs of text cells, or a text cell and a bar, that intersect
    int outside = 0;       // labels with a text cell or bar outside their area or the page
    int emptyCells = 0;    // texts drawn with a cell of no width or height
    QStringList details;   // the first faults found, for the failure message

    void note(const QString& fault)
    {
        if (details.size() < 20)
            details << fault;
    }
};

// Renders the page part area at the printer's resolution, as the printer would get it.
QImage PrintedCrop(const QList<DrawOp>& ops, const QRect& area, double scale)
{
    QImage image(int(std::ceil(area.width() * scale)), int(std::ceil(area.height() * scale)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.scale(scale, scale);
    painter.translate(-area.x(), -area.y());
    for (const DrawOp& op : ops)
        if (op.kind != DrawOp::Picture && ToQRect(op.rect).intersects(area))
            PaintOp(painter, op);
    painter.end();
    return image;
}

class RealLabels : public RoadFixture, public ::testing::WithParamInterface<const char*> {
protected:
    bool titleRun(const DrawOp& op) const
    {
        return op.kind == DrawOp::Text && op.font.Size == TitleFontSize
            && op.font.Style == (TitleBold ? TFontStyles(fsBold) : 0);
    }

    // Packets: the one label is everything between the white page and the four fold
    // crosses (two bars each), and its area is the page.
    QList<LabelDrawing> packetLabels(qsizetype record) const
    {
        const QList<DrawOp>& ops = PageBitmap->Ops();
        LabelDrawing label{record, QRect(0, 0, PageBitmap->Width(), PageBitmap->Height()), {}};
        label.ops = ops.mid(1, ops.size() - 1 - 8);
        EXPECT_TRUE(std::any_of(label.ops.begin(), label.ops.end(), [this](const DrawOp& op) { return titleRun(op); }))
            << "record " << record + 1 << " has its title";
        return {label};
    }

    // Labels: each label begins with its title; the quadrants are filled left to
    // right, top to bottom, and a label's area reaches the middle or the edge of the page.
    QList<LabelDrawing> quadrantLabels(qsizetype first, qsizetype count) const
    {
        const int w = PageBitmap->Width();
        const int h = PageBitmap->Height();
        const QList<DrawOp>& ops = PageBitmap->Ops();
        QList<LabelDrawing> labels;
        for (qsizetype i = 1; i < ops.size(); ++i) {
            if (titleRun(ops[i]) && !titleRun(ops[i - 1])) {
                const int k = int(labels.size());
                labels.push_back({first + k, QRect((k % 2) * (w / 2), (k / 2) * (h / 2), k % 2 ? w - w / 2 : w / 2,
                                                   k / 2 ? h - h / 2 : h / 2),
                                  {}});
            }
            if (labels.isEmpty()) {
                ADD_FAILURE() << "record " << first + 1 << ": a drawing step before the first title";
                continue;
            }
            labels.back().ops << ops[i];
        }
        EXPECT_EQ(labels.size(), count) << "records " << first + 1 << " to " << first + count
                                        << ": every label has its title";
        return labels;
    }

    void checkPage(const QList<LabelDrawing>& labels, Counts& counts) const
    {
        const QRect page(0, 0, PageBitmap->Width(), PageBitmap->Height());
        const double scale = PrintDpi * PaperLongSideInches / std::max(page.width(), page.height());
        QList<QRect> cells;
        QList<QRect> bars;
        for (const LabelDrawing& label : labels) {
            ++counts.labels;
            const QString record = QString::number(label.record + 1);
            const QRect inside = label.area & page;
            QRect symbol;
            QRect out;
            for (const DrawOp& op : label.ops) {
                if (!IsTextCell(op) && !IsBar(op))
                    continue;
                const QRect r = ToQRect(op.rect);
                if (IsEmptyCell(op)) {
                    ++counts.emptyCells;
                    counts.note(QStringLiteral("record %1: \"%2\" has a cell of no width").arg(record, op.text.left(40)));
                    continue;
                }
                if (!inside.contains(r)) {
                    if (out.isNull() && IsTextCell(op))
                        counts.note(QStringLiteral("record %1: \"%2\" leaves its label").arg(record, op.text));
                    out |= r;
                }
                if (IsBar(op)) {
                    bars << r;
                    symbol |= r;
                } else {
                    cells << r;
                }
            }

            if (!out.isNull()) {
                ++counts.outside;
                counts.note(QStringLiteral("record %1: drawn to x %2, y %3 in a label of x %4 to %5, y %6 to %7")
                                .arg(record)
                                .arg(out.left())
                                .arg(out.top())
                                .arg(inside.left())
                                .arg(inside.right())
                                .arg(inside.top())
                                .arg(inside.bottom()));
            }

            if (label.record >= ShownRecords.size() || IsDuplicateRecord(int(label.record)))
                continue;
            QString number = ShownRecords[label.record].value(QStringLiteral("catalogNumber"));
            if (number.isEmpty())
                number = QStringLiteral("(No Number)");
            if (!EncodeCode128(number).encodable)
                continue;
            ++counts.barcodes;
            if (!symbol.isNull() && inside.x() + inside.width() - (symbol.x() + symbol.width()) < BarcodeQuietZone) {
                ++counts.nearLimit;
                counts.note(QStringLiteral("record %1: \"%2\" ends at %3, the label at %4")
                                .arg(record, number)
                                .arg(symbol.x() + symbol.width())
                                .arg(inside.x() + inside.width()));
            }
            if (!symbol.isNull()) {
                // Clear space on both sides, across the rows of the bars.
                const QRect zone = symbol.adjusted(-BarcodeQuietZone, 0, BarcodeQuietZone, 0);
                int clearFrom = inside.x();
                bool textInZone = false;
                for (const DrawOp& op : label.ops) {
                    const QRect r = ToQRect(op.rect);
                    if (!IsTextCell(op) || r.bottom() < symbol.top() || r.top() > symbol.bottom())
                        continue;
                    if (r.intersects(zone)) {
                        textInZone = true;
                        counts.note(QStringLiteral("record %1: \"%2\" stands at x %3 to %4, the bars at %5 to %6")
                                        .arg(record, op.text.left(40))
                                        .arg(r.left())
                                        .arg(r.right() + 1)
                                        .arg(symbol.left())
                                        .arg(symbol.right() + 1));
                    }
                    if (r.right() < symbol.left())
                        clearFrom = std::max(clearFrom, r.right() + 1);
                }
                counts.nearText += textInZone;
                counts.leftClear = std::min(counts.leftClear, symbol.left() - clearFrom);
            }
            // The label as the cutter leaves it, across the rows of its bars: nothing
            // from beyond its edges, and no white added.
            const QRect crop = QRect(inside.x(), symbol.y(), inside.width(), symbol.height()) & inside;
            const QStringList read = symbol.isNull() ? QStringList() : DecodeBarcodes(PrintedCrop(PageBitmap->Ops(), crop, scale));
            if (read != QStringList{number}) {
                ++counts.undecodable;
                counts.note(QStringLiteral("record %1: \"%2\" reads back as \"%3\"").arg(record, number, read.join('|')));
            }
        }

        for (qsizetype i = 0; i < cells.size(); ++i) {
            for (qsizetype j = i + 1; j < cells.size(); ++j)
                counts.overlaps += cells[i].intersects(cells[j]);
            for (const QRect& bar : bars)
                counts.overlaps += cells[i].intersects(bar);
        }
    }

    // Lines set closer than their text is high overlap by the configuration's own
    // choice: overlapping cells then only count when asked.
    void checkEveryPage(bool linesApart = true)
    {
        const QString path = RealDataDir() + '/' + GetParam();
        if (!QFileInfo::exists(path))
            GTEST_SKIP() << "no real data file " << path.toStdString();
        chooseDuplicates(0);  // All Labels
        open(path);
        ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        const qsizetype count = ShownRecords.size();
        ASSERT_GT(count, 0);

        Counts packets;
        for (qsizetype i = 0; i < count; ++i) {
            if (i > 0)
                next();
            ASSERT_EQ(CurrentIndex, i);
            const int overlapsBefore = packets.overlaps;
            checkPage(packetLabels(i), packets);
            if (linesApart && packets.overlaps != overlapsBefore)
                packets.note(QStringLiteral("record %1: text cells overlap").arg(i + 1));
        }

        Counts labels;
        chooseFormat(Labels);
        for (qsizetype first = 0; first < count;) {
            if (first > 0)
                next();
            ASSERT_GT(CurrentIndex, first);
            const int overlapsBefore = labels.overlaps;
            checkPage(quadrantLabels(first, CurrentIndex - first), labels);
            if (linesApart && labels.overlaps != overlapsBefore)
                labels.note(QStringLiteral("records %1 to %2: text cells overlap").arg(first + 1).arg(CurrentIndex));
            first = CurrentIndex;
        }
        chooseFormat(Packets);

        for (const auto& [format, c] : {std::pair{"Packets", &packets}, std::pair{"Labels", &labels}}) {
            std::cout << GetParam() << " " << format << ": " << c->labels << " labels, " << c->barcodes << " barcodes, "
                      << c->undecodable << " undecodable, " << c->nearLimit << " within ten modules of their limit, "
                      << c->nearText << " with text within ten modules, least clear space left of the bars "
                      << c->leftClear / double(BarcodeModule) << " modules, " << c->overlaps << " overlaps, "
                      << c->outside << " outside their label, " << c->emptyCells << " cells of no width\n";
            EXPECT_TRUE(c->undecodable == 0 && c->nearLimit == 0 && c->nearText == 0
                        && (c->overlaps == 0 || !linesApart) && c->outside == 0 && c->emptyCells == 0)
                << format << "\n" << c->details.join('\n').toStdString();
        }
    }
};

TEST_P(RealLabels, EveryBarcodeReadsBackAndNoTextLiesOnAnother)
{
    checkEveryPage();
}

// "TitleFontSize 12" and "LineSpacing 3.1": a title that wraps more often, closer to
// the bars; body lines 62 px apart are closer than their text is high. One file of
// each export: the other holds the same records.
class RealLabelsTighter : public RealLabels {};

TEST_P(RealLabelsTighter, WithATallerTitleAndTighterLinesTheBarsStillKeepTheirQuietZone)
{
    TitleFontSize = int(5 * 12 / DpiScale);
    LineSpacing = 62;
    checkEveryPage(false);
}

INSTANTIATE_TEST_SUITE_P(SixExports, RealLabels, RealExportFiles(), RealExportTestName);
INSTANTIATE_TEST_SUITE_P(ThreeExports, RealLabelsTighter,
                         ::testing::Values("seinet_pectocarya_occurrences_cc0-ccby.utf8.csv",
                                           "gbif_0001217-241107131044228_specimens_cc0-ccby.tsv",
                                           "conabio_SNIB-CS008_quercus_occurrence.csv"),
                         RealExportTestName);

}  // namespace
