// The page builders on real pages: fold crosses, quadrants, barcodes read back
// from the page's pixels, the previews, and builds with no record to draw.
#include "RoadFixture.h"

#include "support/Barcodes.h"
#include "support/PageImage.h"

#include "data/Globals.h"
#include "platform/Graphics.h"
#include "render/Pages.h"

#include <cstdlib>

namespace {

using Pages = RoadFixture;

constexpr int Packets = 0;
constexpr int Labels = 1;

bool IsWhite(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            if ((line[x] & 0xFFFFFF) != 0xFFFFFF)
                return false;
    }
    return true;
}

bool IsBlack(const QImage& image, int x, int y)
{
    return (image.pixel(x, y) & 0xFFFFFF) == 0;
}

// Mean difference of grey levels, 0 to 255.
double MeanDifference(const QImage& a, const QImage& b)
{
    const QImage ga = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage gb = b.convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    for (int y = 0; y < ga.height(); ++y)
        for (int x = 0; x < ga.width(); ++x)
            sum += std::abs(int(ga.constScanLine(y)[x]) - int(gb.constScanLine(y)[x]));
    return sum / (double(ga.width()) * ga.height());
}

void SavePage(const QImage& image, const QString& name)
{
    EXPECT_TRUE(image.convertToFormat(QImage::Format_Grayscale8).save(PagesOutputDir() + '/' + name)) << name.toStdString();
}

// The page as the preview image should show it: the part given, smoothly scaled
// onto the image's picture.
QImage ScaledLikeThePreview(const QImage& page, const QRect& part, QSize picture)
{
    return page.copy(part).scaled(picture, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The preview shows that part of the page, and looks more like a smooth scaling
// of it than like one that keeps every n-th pixel.
void ExpectSmoothPreviewOf(const QImage& picture, const QImage& page, const QRect& part)
{
    const double smooth = MeanDifference(picture, ScaledLikeThePreview(page, part, picture.size()));
    const double dropped = MeanDifference(picture, page.copy(part).scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    EXPECT_LT(smooth, 4.0);
    EXPECT_LT(smooth, dropped);
}

// The fold cross centred on (x, y): a 100 x 4 bar and a 4 x 100 bar, nothing more.
void ExpectFoldCross(const QImage& page, int x, int y)
{
    SCOPED_TRACE(testing::Message() << "cross at " << x << ", " << y);
    EXPECT_TRUE(IsBlack(page, x - 50, y - 2));
    EXPECT_TRUE(IsBlack(page, x + 49, y + 1));
    EXPECT_TRUE(IsBlack(page, x - 2, y - 50));
    EXPECT_TRUE(IsBlack(page, x + 1, y + 49));
    EXPECT_TRUE(IsWhite(page, QRect(x - 51, y - 2, 1, 4)));
    EXPECT_TRUE(IsWhite(page, QRect(x + 50, y - 2, 1, 4)));
    EXPECT_TRUE(IsWhite(page, QRect(x - 2, y - 51, 4, 1)));
    EXPECT_TRUE(IsWhite(page, QRect(x - 2, y + 50, 4, 1)));
    // Off the bars, the square around the centre is white.
    EXPECT_TRUE(IsWhite(page, QRect(x - 50, y - 50, 48, 48)));
    EXPECT_TRUE(IsWhite(page, QRect(x + 2, y + 2, 48, 48)));
}

// Width of text in the page's font name at size and style.
int WidthIn(int size, TFontStyles style, const QString& text)
{
    TBitmap scratch;
    TCanvas& canvas = scratch.Canvas();
    canvas.Font = PageBitmap->Canvas().Font;
    canvas.Font.Size = size;
    canvas.Font.Style = style;
    return canvas.TextWidth(text);
}

TEST_F(Pages, APacketsPageHasItsLabelFoldCrossesAndACroppedPreview)
{
    open(ExamplesFile("specimens.csv"));
    ASSERT_EQ(form->Label1->text(), "1 of 37");
    const QImage page = PageImage(*PageBitmap);
    ASSERT_EQ(page.size(), QSize(4320, 5580));
    SavePage(page, "packets-1.png");

    ExpectFoldCross(page, CrossLeft, CrossTop);
    ExpectFoldCross(page, CrossRight, CrossTop);
    ExpectFoldCross(page, CrossLeft, CrossBottom);
    ExpectFoldCross(page, CrossRight, CrossBottom);
    // Above the label only the crosses are drawn.
    EXPECT_TRUE(IsWhite(page, QRect(0, 0, 4320, CrossTop - 50)));
    EXPECT_TRUE(IsWhite(page, QRect(CrossLeft + 50, CrossTop - 50, CrossRight - CrossLeft - 100, CrossBottom - CrossTop + 100)));

    // The label's barcode reads back as its catalogue number.
    EXPECT_EQ(DecodeBarcodes(page, QRect(0, CrossBottom, 4320, 5580 - CrossBottom)), QStringList{"KVB000101"});

    // The preview passes the crop around the lower crosses through PreviewBitmap.
    const QRect crop(CrossLeft - 200, CrossBottom - 200, CrossRight - CrossLeft + 400, 5580 - (CrossBottom - 200));
    ASSERT_EQ(PreviewBitmap->Ops().size(), 1);
    const DrawOp& copy = PreviewBitmap->Ops()[0];
    EXPECT_EQ(copy.kind, DrawOp::Picture);
    EXPECT_EQ(copy.source, (TRect{crop.left(), crop.top(), crop.left() + crop.width(), 5580}));
    EXPECT_EQ(copy.rect, (TRect{0, 0, 4320, 2000}));

    const QImage picture = preview->DisplayImage->Picture();
    ASSERT_EQ(picture.size(), QSize(1000, 600));
    SavePage(picture, "packets-1-preview.png");
    ExpectSmoothPreviewOf(picture, page, crop);

    // The next record's preview differs from this page by far more.
    const QImage expected = ScaledLikeThePreview(page, crop, picture.size());
    next();
    EXPECT_GT(MeanDifference(preview->DisplayImage->Picture(), expected), 2 * MeanDifference(picture, expected));

    // Record 24 has no catalogue number: its barcode says so.
    while (CurrentIndex < 23)
        next();
    ASSERT_EQ(form->Label1->text(), "24 of 37");
    const QImage noNumber = PageImage(*PageBitmap);
    SavePage(noNumber, "packets-24.png");
    EXPECT_EQ(DecodeBarcodes(noNumber, QRect(0, CrossBottom, 4320, 5580 - CrossBottom)), QStringList{"(No Number)"});
}

TEST_F(Pages, EveryLabelsPageReadsBackItsCatalogueNumbersQuadrantByQuadrant)
{
    chooseFormat(Labels);
    open(ExamplesFile("specimens.csv"));
    const RecordList records = ShownRecords;
    const int halfWidth = 5580 / 2;
    const int halfHeight = 4320 / 2;
    const QRect quadrants[4] = {
        {0, 0, halfWidth, halfHeight},
        {halfWidth, 0, halfWidth, halfHeight},
        {0, halfHeight, halfWidth, halfHeight},
        {halfWidth, halfHeight, halfWidth, halfHeight},
    };

    for (int first = 0; first < records.size(); first += 4) {
        if (first > 0)
            next();
        SCOPED_TRACE(testing::Message() << "page from record " << first + 1);
        const QImage page = PageImage(*PageBitmap);
        ASSERT_EQ(page.size(), QSize(5580, 4320));
        SavePage(page, QStringLiteral("labels-%1.png").arg(first / 4 + 1, 2, 10, QLatin1Char('0')));
        for (int q = 0; q < 4; ++q) {
            const int i = first + q;
            const QStringList found = DecodeBarcodes(page, quadrants[q]);
            if (i >= records.size()) {
                EXPECT_TRUE(IsWhite(page, quadrants[q])) << "quadrant " << q + 1;
                continue;
            }
            const QString number = records[i].value("catalogNumber");
            if (number.isEmpty()) {
                // "(No Number)" is wider than the herbarium line its place is measured
                // from: in the right-hand column its last bars run off the page. The
                // Packets test reads it back.
                EXPECT_FALSE(IsWhite(page, quadrants[q])) << "record " << i + 1;
                continue;
            }
            // A duplicate carries the duplicate text instead.
            const bool duplicate = i > 0 && number == records[i - 1].value("catalogNumber");
            EXPECT_EQ(found, duplicate ? QStringList() : QStringList{number}) << "record " << i + 1;
        }
    }
    EXPECT_EQ(form->Label1->text(), "37 of 37");

    // The whole page, smoothly scaled, is the preview.
    const QImage picture = preview->DisplayImage->Picture();
    SavePage(picture, "labels-10-preview.png");
    const QImage page = PageImage(*PageBitmap);
    ExpectSmoothPreviewOf(picture, page, page.rect());
}

TEST_F(Pages, LabelsQuadrantsAndBarcodePositionsFollowTheCanvasFont)
{
    open(ExamplesFile("specimens.csv"));
    chooseFormat(Labels);
    // The examples' FourLeft 3, FourTop 4 and FourRight 2 are 60, 80 and 40 pixels.
    ASSERT_EQ(FourLeft, 60);
    ASSERT_EQ(FourTop, 80);
    ASSERT_EQ(FourRight, 40);
    const struct {
        int x, y, right;
    } boxes[4] = {{60, 80, 2750}, {2850, 80, 5540}, {60, 2240, 2750}, {2850, 2240, 5540}};

    // Build page 1 again with a style left on the canvas by earlier drawing.
    CurrentIndex = 0;
    PageBitmap->Canvas().Font.Style = fsBold | fsItalic;
    ShowLabelsPage();
    ASSERT_EQ(form->Label1->text(), "1, 2, 3, 4 of 37");

    // Each label's detail lines start at its box's left plus 50; its barcode's
    // first bar stands at the barcode x and the box's top.
    QList<int> detailX;
    QList<QPoint> firstBars;
    bool awaitingBar = false;
    for (const DrawOp& op : PageBitmap->Ops()) {
        if (op.kind == DrawOp::Text && op.text.startsWith("det.:")) {
            detailX << op.x;
            awaitingBar = true;
        } else if (awaitingBar && op.kind == DrawOp::Rectangle && op.brushColor == clBlack) {
            firstBars << QPoint(op.rect.Left, op.rect.Top);
            awaitingBar = false;
        }
    }
    ASSERT_EQ(detailX.size(), 4);
    ASSERT_EQ(firstBars.size(), 4);

    const QString measured = "KVB Zorvane Herbarium";
    // Quadrant 1 measures at the page's size in the style left before; the later
    // ones in the font the previous label's barcode block left: FontSize, plain.
    const int firstWidth = WidthIn((FontSize + SciNameFont) / 2, fsBold | fsItalic, measured);
    const int laterWidth = WidthIn(FontSize, 0, measured);
    for (int q = 0; q < 4; ++q) {
        SCOPED_TRACE(testing::Message() << "quadrant " << q + 1);
        EXPECT_EQ(detailX[q], boxes[q].x + 50);
        EXPECT_EQ(firstBars[q], QPoint(boxes[q].right - (q == 0 ? firstWidth : laterWidth), boxes[q].y));
    }
    // With the name font larger than FontSize, quadrant 1's barcode sits further in.
    EXPECT_GT(boxes[0].right - firstBars[0].x(), boxes[1].right - firstBars[1].x());
}

TEST_F(Pages, TheUpperLabelsEndAboveTheLowerOnes)
{
    open(ExamplesFile("specimens.csv"));
    chooseFormat(Labels);
    // The two upper labels get every long field long: their lines fill them down to
    // the page's middle, where the lower labels begin, and stop there.
    const QString words = QStringLiteral("Quercus rugosa ").repeated(700);
    for (int record : {0, 1})
        for (const char* field : {"scientificNameAuthorship", "identifiedBy", "locality", "habitat", "substrate",
                                  "occurrenceRemarks", "recordedBy"})
            ShownRecords[record][QString::fromLatin1(field)] = words;
    CurrentIndex = 0;
    ShowLabelsPage();
    const int middle = PageBitmap->Height() / 2;
    int lowestAbove = 0;
    for (const DrawOp& op : PageBitmap->Ops()) {
        if (op.kind != DrawOp::Text || op.text.isEmpty())
            continue;
        EXPECT_FALSE(op.rect.Top < middle && op.rect.Bottom > middle) << op.text.left(40).toStdString();
        if (op.rect.Top < middle)
            lowestAbove = std::max(lowestAbove, op.rect.Bottom);
    }
    EXPECT_GT(lowestAbove, middle - 2 * LineSpacing) << "the upper labels reach down to the middle";
    EXPECT_EQ(form->Label1->text(), "1, 2, 3, 4 of 37");
}

TEST_F(Pages, EachBuilderSetsItsOwnButtons)
{
    open(ExamplesFile("specimens.csv"));
    form->PrintButton->setEnabled(false);
    form->PrintAllButton->setEnabled(false);
    CurrentIndex = 36;
    ShowPacketPage();
    EXPECT_EQ(state(), (ScreenState{36, false, false, true, true, "37 of 37"}));

    chooseFormat(Labels);
    form->PrintButton->setEnabled(false);
    form->PrintAllButton->setEnabled(false);
    CurrentIndex = 32;
    ShowLabelsPage();
    // Print Current keeps its state on a Labels page.
    EXPECT_EQ(state(), (ScreenState{36, true, false, false, true, "33, 34, 35, 36 of 37"}));
    expectWindowsSideBySide();
}

TEST_F(Pages, ABuildWithNoRecordToDrawDrawsNoRecordAndLeavesNextOff)
{
    // Packets past the last record: the crosses only.
    open(ExamplesFile("specimens.csv"));
    CurrentIndex = 37;
    ShowPacketPage();
    EXPECT_EQ(state(), (ScreenState{37, false, false, true, true, ""}));
    const QImage packets = PageImage(*PageBitmap);
    EXPECT_TRUE(IsWhite(packets, QRect(0, CrossBottom + 50, 4320, 5580 - CrossBottom - 50)));
    ExpectFoldCross(packets, CrossLeft, CrossBottom);

    // Labels with no record shown at all: a white page.
    chooseFormat(Labels);
    AllRecords.clear();
    ShownRecords.clear();
    CurrentIndex = 0;
    form->NextButton->setEnabled(true);
    ShowLabelsPage();
    EXPECT_EQ(CurrentIndex, 0);
    EXPECT_FALSE(form->NextButton->isEnabled());
    EXPECT_EQ(form->Label1->text(), "");
    const QImage labels = PageImage(*PageBitmap);
    EXPECT_TRUE(IsWhite(labels, labels.rect()));
    EXPECT_TRUE(exceptionBoxes.isEmpty());
}

TEST(FoldCross, IsTwoBlackBarsCentredOnItsPoint)
{
    PageBitmap->SetSize(4320, 5580);
    TCanvas& canvas = PageBitmap->Canvas();
    canvas.Pen.Color = clWhite;
    canvas.Brush.Color = clWhite;
    canvas.Rectangle(0, 0, 4320, 5580);
    DrawFoldCross(1000, 2000);
    const QList<DrawOp>& ops = PageBitmap->Ops();
    ASSERT_EQ(ops.size(), 3);
    EXPECT_EQ(ops[1].rect, (TRect{950, 1998, 1050, 2002}));
    EXPECT_EQ(ops[2].rect, (TRect{998, 1950, 1002, 2050}));
    for (const DrawOp& bar : {ops[1], ops[2]}) {
        EXPECT_EQ(bar.penColor, clBlack);
        EXPECT_EQ(bar.brushColor, clBlack);
    }
    EXPECT_EQ(canvas.Pen.Color, clBlack);
    EXPECT_EQ(canvas.Brush.Color, clBlack);
}

}  // namespace
