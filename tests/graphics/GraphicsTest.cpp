// The page bitmap and its canvas: pixel rules, text cells, state, scaled copies.
#include "platform/Graphics.h"
#include "support/PageImage.h"
#include "support/TextMarks.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

bool isBlack(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 64; }
bool isWhite(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) > 191; }

// Pixels of expected that drawn, an image of the same size, has otherwise.
int DifferingPixels(const QImage& drawn, const QImage& expected)
{
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            differing += drawn.pixel(x, y) != expected.pixel(x, y);
    return differing;
}

// Replays page's drawing over what target shows, as the preview control does.
void PaintOver(QImage& target, const TBitmap& page)
{
    QPainter painter(&target);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    PaintOps(painter, page.Ops());
}

TEST(Graphics, ArialResolvesToLiberationSans)
{
    TFont font;
    font.Name = "Arial";
    font.Size = 45;
    EXPECT_EQ(QFontInfo(QtFont(font)).family(), "Liberation Sans");
}

TEST(Graphics, PointsBecomePixelsAtTheBitmapResolution)
{
    struct Row { int size, ppi, pixels; } rows[] = {
        {45, 96, 60},   // 45 * 96 / 72
        {36, 120, 60},  // 36 * 120 / 72
        {23, 144, 46},
        {9, 96, 12},
        {10, 96, 13},   // 13.33 rounds down
        {11, 96, 15},   // 14.67 rounds up
    };
    for (const Row& r : rows) {
        TFont f;
        f.Size = r.size;
        f.PixelsPerInch = r.ppi;
        EXPECT_EQ(f.PixelHeight(), r.pixels) << r.size << "pt at " << r.ppi;
    }
}

TEST(Graphics, RectangleCoversLeftTopToRightBottomExclusive)
{
    TBitmap bmp;
    bmp.SetSize(200, 100);
    TCanvas& c = bmp.Canvas();
    c.Pen.Color = clBlack;
    c.Brush.Color = clBlack;
    c.Rectangle(10, 20, 15, 30);
    const QImage img = PageImage(bmp);
    EXPECT_TRUE(isBlack(img, 10, 20));
    EXPECT_TRUE(isBlack(img, 14, 29));
    EXPECT_TRUE(isWhite(img, 15, 25));
    EXPECT_TRUE(isWhite(img, 12, 30));
    EXPECT_TRUE(isWhite(img, 9, 25));
    EXPECT_TRUE(isWhite(img, 12, 19));
}

TEST(Graphics, RectangleFillsWithBrushAndOutlinesWithPen)
{
    TBitmap bmp;
    bmp.SetSize(100, 100);
    TCanvas& c = bmp.Canvas();
    c.Pen.Color = clBlack;
    c.Brush.Color = clWhite;
    c.Rectangle(10, 10, 50, 50);
    const QImage img = PageImage(bmp);
    EXPECT_TRUE(isBlack(img, 10, 30));
    EXPECT_TRUE(isBlack(img, 49, 30));
    EXPECT_TRUE(isBlack(img, 30, 49));
    EXPECT_TRUE(isWhite(img, 30, 30));
    EXPECT_TRUE(isWhite(img, 50, 30));
}

TEST(Graphics, TextCellIsFilledWithTheBrushAndInkStaysInIt)
{
    TBitmap bmp;
    bmp.SetSize(1000, 300);
    TCanvas& c = bmp.Canvas();
    c.Brush.Color = clBlack;
    c.Rectangle(0, 0, 1000, 300);  // black ground
    c.Brush.Color = clWhite;
    c.Font.Size = 45;
    c.TextOut(100, 50, "Quercus");
    const int w = c.TextWidth("Quercus");
    const int h = c.TextHeight("Quercus");
    EXPECT_GT(w, 100);
    EXPECT_GE(h, 60);
    const QImage img = PageImage(bmp);
    // The cell is white ground with black ink; outside it the ground stays black.
    EXPECT_TRUE(isWhite(img, 101, 51));
    EXPECT_TRUE(isBlack(img, 99, 60));
    EXPECT_TRUE(isBlack(img, 100 + w + 1, 60));
    int ink = 0;
    for (int y = 50; y < 50 + h; ++y)
        for (int x = 100; x < 100 + w; ++x)
            ink += isBlack(img, x, y);
    EXPECT_GT(ink, 200);
}

TEST(Graphics, DecomposedTextIsDrawnAndMeasuredComposed)
{
    TBitmap bmp;
    bmp.SetSize(1000, 300);
    TCanvas& c = bmp.Canvas();
    c.Font.Size = 45;
    c.Font.Style = fsBold | fsItalic;
    const QString decomposed = QStringLiteral("Cafe\u0301 Sa\u0301o");
    const QString composed = QStringLiteral("Caf\u00e9 S\u00e1o");
    EXPECT_EQ(c.TextWidth(decomposed), c.TextWidth(composed));
    c.TextOut(10, 10, decomposed);
    ASSERT_EQ(bmp.Ops().size(), 1);
    EXPECT_EQ(bmp.Ops()[0].text, composed);
    EXPECT_EQ(bmp.Ops()[0].rect.Right, 10 + c.TextWidth(composed));
}

// A run of combining marks keeps 30 in a row, counted as decomposed (Unicode's
// stream-safe text format), before it is composed, measured or recorded for a
// replay; every letter stays, and text of real scripts, a few marks a letter, is
// drawn exactly as written. The cell is as wide as the text recorded, and its
// letters still ink it.
TEST(Graphics, MarksPastThirtyInARowAreLeftOff)
{
    auto cluster = [](QString marks) { return marks.repeated(4400 / marks.size()); };
    struct Row { const char* why; QString text; } hostile[] = {
        {"one class: acute accents", u'a' + cluster(u"\u0301"_s) + u'b'},
        {"two classes in turn: dot below, acute", u'a' + cluster(u"\u0323\u0301"_s) + u'b'},
        {"three classes in turn: dot below, acute, tilde overlay", u'a' + cluster(u"\u0323\u0301\u0334"_s) + u'b'},
        {"iota subscript (class 240) and acute in turn", u'a' + cluster(u"\u0345\u0301"_s) + u'b'},
        {"a composed letter, then its own class of marks", u"\u1ec7"_s + cluster(u"\u0302"_s) + u'b'},
        {"a mark that decomposes into two (U+0344)", u'a' + cluster(u"\u0344"_s) + u'b'},
        {"a Tibetan vowel sign of class 0 that decomposes into two marks (U+0F73)",
         u"\u0f40"_s + cluster(u"\u0f73"_s) + u'b'},
        {"marks outside the BMP (musical stem, class 216)", u'a' + cluster(u"\U0001D165"_s) + u'b'},
    };
    const QString realScripts[] = {
        u"Việt Nam, đồi cỏ, Tiê\u0323ng Việt"_s,  // composed, and one letter decomposed
        u"हिमालय क्षेत्र"_s,  // Devanagari
        u"เชียงใหม่ ดอยอินทนนท์"_s,  // Thai
        u"\u0f56\u0f66\u0f92\u0fb2\u0f74\u0f56\u0f0b\u0f67\u0f71\u0f74\u0f83\u0f0b\u0f40\u0f73\u0f7e"_s,  // Tibetan
    };
    TBitmap bmp;
    bmp.SetSize(1000, 100);
    TCanvas& c = bmp.Canvas();
    c.Font.Size = 30;
    c.Pen.Color = clWhite;
    auto drawn = [&](const QString& text) {
        c.Rectangle(0, 0, 1000, 100);  // a fresh page
        c.TextOut(10, 10, text);
        return bmp.Ops().back();
    };
    for (const Row& r : hostile) {
        const DrawOp op = drawn(r.text);
        const auto [marks, letters] = MarksAndLetters(op.text);
        EXPECT_EQ(marks, 30) << r.why;
        EXPECT_EQ(letters.toStdString(), MarksAndLetters(r.text).second.toStdString()) << r.why;
        EXPECT_EQ(op.rect.Right, 10 + c.TextWidth(r.text)) << r.why;
        EXPECT_EQ(op.rect.Right, 10 + c.TextWidth(op.text)) << r.why;
        const QImage image = PageImage(bmp);
        int ink = 0;
        for (int y = op.rect.Top; y < op.rect.Bottom; ++y)
            for (int x = op.rect.Left; x < op.rect.Right; ++x)
                ink += isBlack(image, x, y);
        EXPECT_GT(ink, 20) << r.why;
    }
    for (const QString& text : realScripts)
        EXPECT_EQ(drawn(text).text.toStdString(), text.normalized(QString::NormalizationForm_C).toStdString());
}

// Qt sums a line's advances in 26.6 fixed point, which wraps past 2^25 pixels: a
// long text is measured in pieces, and its width still grows with its length.
TEST(Graphics, LongTextsMeasureTheirWholeWidth)
{
    TBitmap bmp;
    TCanvas& c = bmp.Canvas();
    c.Font.Size = 45;
    c.Font.Style = fsBold | fsItalic;
    const int thousand = c.TextWidth(QString(1000, u'W'));
    const int width = c.TextWidth(QString(600'000, u'W'));
    EXPECT_NEAR(width, 600.0 * thousand, 600.0) << "33 million pixels, past where Qt's sum wraps";

    // A decomposed text is measured composed, in pieces or not: no accent is parted from its letter.
    c.Font.Style = 0;
    const QString composed = QStringLiteral("Caf\u00e9 ").repeated(40'000);
    const QString decomposed = QStringLiteral("Cafe\u0301 ").repeated(40'000);
    EXPECT_EQ(c.TextWidth(decomposed), c.TextWidth(composed));
    EXPECT_NEAR(c.TextWidth(composed), 40.0 * c.TextWidth(QStringLiteral("Caf\u00e9 ").repeated(1000)), 40.0);
}

// Texts are measured and shaped once and reused: each drawing and each width must be
// what Qt gives for the text itself, also for texts met again after many others.
TEST(Graphics, ReusedTextsMeasureAndDrawAsQtDoes)
{
    struct Row { const char* text; TFontStyles style; } rows[] = {
        {"Quercus rugosa", 0},
        {"Sessé & Moç., Río Añil", fsBold},
        {"Łęcka, Gärdsjö", fsItalic},
        {"fi ffl AVATAR", 0},
        {"  blanks before and after   ", fsBold | fsItalic},
        {"Underlined", fsUnderline},
        {"Tab\there", 0},
        {"\u05e9\u05dc\u05d5\u05dd (Jerusalem) \u0645\u0631\u062d\u0628\u0627", 0},
    };
    TBitmap bmp;
    bmp.SetSize(1200, 120);
    TCanvas& c = bmp.Canvas();
    c.Font.Size = 30;
    // Enough other texts in between to push every earlier one out of reuse.
    for (int round = 0; round < 2; ++round) {
        for (const Row& r : rows) {
            c.Font.Style = r.style;
            const QString text = QString::fromUtf8(r.text);
            const QFont font = QtFont(c.Font);
            EXPECT_EQ(c.TextWidth(text), QFontMetrics(font).horizontalAdvance(text)) << r.text;

            c.Pen.Color = clWhite;
            c.Brush.Color = clWhite;
            c.Rectangle(0, 0, 1200, 120);
            c.Pen.Color = clBlack;
            c.TextOut(20, 10, text);
            QImage expected(1200, 120, QImage::Format_RGB32);
            expected.fill(Qt::white);
            QPainter painter(&expected);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(QPointF(20, 10 + QFontMetrics(font).ascent()), text);
            painter.end();
            EXPECT_EQ(DifferingPixels(PageImage(bmp), expected), 0) << r.text << " in round " << round;
        }
        c.Font.Style = 0;
        for (int i = 0; i < 5000; ++i)
            c.TextWidth(QString::number(i));
    }
}

// A printer's painter works in a thread of its own with fonts of that thread: its
// texts must land pixel for pixel where the windows' replay draws them, in every
// script and style.
TEST(Graphics, AReplayInAnotherThreadDrawsTextsAsTheWindowsReplayDoes)
{
    const char* const texts[] = {
        "Quercus rugosa Née", "Sessé & Moç., Río Añil", "Z. Müller-Łęcka, Gärdsjö", "fi ffl AVATAR",
        "\u05e9\u05dc\u05d5\u05dd (Jerusalem) \u0645\u0631\u062d\u0628\u0627", "\u6a61\u6811\u5c5e \ud55c\uad6d\uc5b4",
        "Underlined", "Tab\there",
    };
    const TFontStyles styles[] = {0, fsBold, fsItalic, fsBold | fsItalic, fsUnderline};
    TBitmap page;
    page.SetSize(1600, 1200);
    TCanvas& c = page.Canvas();
    int y = 10;
    for (const char* text : texts) {
        c.Font.Size = 8 + (y / 37) % 9;
        c.Font.Style = styles[(y / 37) % 5];
        c.TextOut(20 + (y % 7), y, QString::fromUtf8(text));
        y += 37;
    }
    const QList<DrawOp> ops = page.Ops();
    auto replay = [&](ThreadFonts* fonts) {
        QImage image(1600, 1200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.scale(1.37, 1.37);
        PaintOps(painter, ops, fonts);
        return image;
    };
    const QImage expected = replay(nullptr);
    QImage drawn;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        ThreadFonts fonts;
        drawn = replay(&fonts);
    }));
    thread->start();
    ASSERT_TRUE(thread->wait(60000));
    ASSERT_EQ(drawn.size(), expected.size());
    EXPECT_EQ(DifferingPixels(drawn, expected), 0);
}

// A text longer than a piece is measured and drawn piece by piece alike: its ink
// ends where its width says, in the windows' replay and in another thread's.
TEST(Graphics, ATextOfManyPiecesEndsWhereItsWidthSays)
{
    TBitmap page;
    page.SetSize(600, 100);
    TCanvas& c = page.Canvas();
    c.Font.Size = 45;  // 60 pixels: a piece holds 34,952 characters
    const QString text = QString(600'000, u'W');  // past 2^25 pixels, where Qt's sum wraps
    const int width = c.TextWidth(text);
    c.TextOut(500 - width, 10, text);  // ends at 500
    const QImage drawn = PageImage(page);
    QImage threadDrawn;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        ThreadFonts fonts;
        threadDrawn = QImage(600, 100, QImage::Format_RGB32);
        threadDrawn.fill(Qt::white);
        QPainter painter(&threadDrawn);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        PaintOps(painter, page.Ops(), &fonts);
    }));
    thread->start();
    ASSERT_TRUE(thread->wait(60000));
    EXPECT_EQ(DifferingPixels(threadDrawn, drawn), 0);
    int lastInk = -1;
    for (int x = 0; x < 600; ++x)
        for (int y = 0; y < 100; ++y)
            if (isBlack(drawn, x, y))
                lastInk = x;
    EXPECT_GT(lastInk, 470);
    EXPECT_LT(lastInk, 502);
}

TEST(Graphics, CanvasStateCarriesFromOneStepToTheNext)
{
    TBitmap bmp;
    bmp.SetSize(500, 500);
    TCanvas& c = bmp.Canvas();
    c.Font.Size = 30;
    c.Font.Style = fsBold | fsItalic;
    c.TextOut(0, 0, "a");
    c.TextOut(0, 100, "b");
    ASSERT_EQ(bmp.Ops().size(), 2);
    EXPECT_EQ(bmp.Ops()[1].font.Size, 30);
    EXPECT_EQ(bmp.Ops()[1].font.Style, unsigned(fsBold | fsItalic));
    // Bold measures wider than plain.
    const int bold = c.TextWidth("Herbarium");
    c.Font.Style = 0;
    EXPECT_LT(c.TextWidth("Herbarium"), bold);
}

TEST(Graphics, FullPageClearDropsEarlierDrawing)
{
    TBitmap bmp;
    bmp.SetSize(300, 300);
    TCanvas& c = bmp.Canvas();
    for (int i = 0; i < 50; ++i) {
        c.Pen.Color = clWhite;
        c.Brush.Color = clWhite;
        c.Rectangle(0, 0, 300, 300);
        c.Pen.Color = clBlack;
        c.TextOut(10, 10, "page");
    }
    EXPECT_EQ(bmp.Ops().size(), 2);
}

TEST(Graphics, CopyRectScalesACropOfOnePageOntoAnother)
{
    TBitmap page;
    page.SetSize(400, 400);
    TCanvas& c = page.Canvas();
    c.Pen.Color = clBlack;
    c.Brush.Color = clBlack;
    c.Rectangle(200, 200, 300, 300);  // a block in the crop's upper-left quarter

    TBitmap preview;
    preview.SetSize(100, 100);
    preview.Canvas().CopyRect(TRect{0, 0, 100, 100}, c, TRect{200, 200, 400, 400});
    // Later drawing on the page does not change the copy.
    c.Rectangle(300, 300, 400, 400);
    const QImage img = PageImage(preview);
    EXPECT_TRUE(isBlack(img, 25, 25));
    EXPECT_TRUE(isWhite(img, 75, 75));
    EXPECT_TRUE(isWhite(img, 75, 25));
}

TEST(Graphics, StretchDrawReplayedOverAnImage)
{
    TBitmap page;
    page.SetSize(1000, 500);
    page.Canvas().Pen.Color = clBlack;
    page.Canvas().Brush.Color = clBlack;
    page.Canvas().Rectangle(0, 0, 500, 500);

    QImage target(100, 100, QImage::Format_RGB32);
    target.fill(Qt::red);
    TBitmap view;
    view.SetSize(100, 100);
    view.Canvas().StretchDraw(TRect{0, 0, 100, 100}, page);  // aspect ratio not kept
    PaintOver(target, view);
    EXPECT_TRUE(isBlack(target, 20, 50));
    EXPECT_TRUE(isWhite(target, 80, 50));  // the page's white ground comes along
}


// A preview is drawn over the one before it: whatever the scale, every pixel of the
// destination is painted anew, whether the page begins by clearing itself or
// leaves its ground to the copy.
TEST(Graphics, ScaledCopiesPaintTheWholeDestination)
{
    for (const bool clearsFirst : {true, false}) {
        TBitmap page;
        page.SetSize(4320, 5580);
        TCanvas& c = page.Canvas();
        if (clearsFirst) {
            c.Pen.Color = clWhite;
            c.Brush.Color = clWhite;
            c.Rectangle(0, 0, 4320, 5580);
        }
        c.Pen.Color = clBlack;
        c.Brush.Color = clBlack;
        c.Rectangle(700, 3500, 1300, 3900);
        TBitmap preview;
        preview.SetSize(4320, 2000);
        preview.Canvas().CopyRect(TRect{0, 0, 4320, 2000}, c, TRect{333, 3137, 4001, 5580});

        for (const QSize size : {QSize(1000, 600), QSize(997, 613), QSize(31, 17)}) {
            QImage target(size, QImage::Format_RGB32);
            target.fill(Qt::red);
            TBitmap view;
            view.SetSize(size.width(), size.height());
            view.Canvas().StretchDraw(TRect{0, 0, size.width(), size.height()}, preview);
            PaintOver(target, view);
            int red = 0;
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    red += target.pixel(x, y) == QColor(Qt::red).rgb();
            EXPECT_EQ(red, 0) << size.width() << "x" << size.height() << (clearsFirst ? " cleared" : "");
            const int blackX = (700 - 333 + 300) * size.width() / (4001 - 333);
            const int blackY = (3700 - 3137) * size.height() / (5580 - 3137);
            EXPECT_TRUE(isBlack(target, blackX, blackY)) << size.width() << "x" << size.height();
        }
    }
}

}  // namespace

namespace {

TEST(Graphics, RepeatedWholeCopiesDoNotPileUp)
{
    TBitmap page;
    page.SetSize(400, 400);
    TBitmap preview;
    preview.SetSize(100, 100);
    for (int i = 0; i < 20; ++i) {
        page.Canvas().Pen.Color = clWhite;
        page.Canvas().Brush.Color = clWhite;
        page.Canvas().Rectangle(0, 0, 400, 400);
        page.Canvas().TextOut(0, 0, QString::number(i));
        preview.Canvas().CopyRect(TRect{0, 0, 100, 100}, page.Canvas(), TRect{0, 0, 400, 400});
    }
    EXPECT_EQ(preview.Ops().size(), 1);
}

TEST(Graphics, AWholeCopyOfAnEmptyPageHidesNothing)
{
    TBitmap empty;  // no pixels: a copy of it paints nothing
    TBitmap page;
    page.SetSize(100, 100);
    page.Canvas().Brush.Color = clBlack;
    page.Canvas().Rectangle(10, 10, 20, 20);
    page.Canvas().StretchDraw(TRect{0, 0, 100, 100}, empty);
    EXPECT_EQ(page.Ops().size(), 2);
    EXPECT_EQ(PageImage(page).pixel(15, 15), qRgb(0, 0, 0));
}

}  // namespace
