// The barcode block: bar geometry and captions measured with fixed metrics, and
// symbols drawn on the real page bitmap read back by zbar.
#include "render/Barcode.h"

#include "FixedMetrics.h"
#include "support/Barcodes.h"
#include "support/PageImage.h"

#include "data/Globals.h"

#include <gtest/gtest.h>

namespace {

// The institution name, set as Herbarium in SetUp and expected back as the upper caption.
const QString Institution = QStringLiteral("KVB Zorvane Herbarium");

class BarcodeTest : public ::testing::Test {
protected:
    // The bars' geometry, the captions and the type suffix all depend on these globals, so each
    // test starts from the same values.
    void SetUp() override
    {
        FontSize = 45;
        // The bars run from top to top + BarcodeHeight, so a block at top 400 has bars from 400 to
        // 1000.
        BarcodeHeight = 600;
        Herbarium = Institution;
        RecordMap record;
        record["catalogNumber"] = "12345";
        AllRecords.clear();
        ShownRecords.clear();
        // There is one shown record, with CurrentIndex 0 pointing at it. This is the record the
        // drawing checks for typeStatus.
        ShownRecords.push_back(record);
        CurrentIndex = 0;
        // Fixed metrics make each caption width a known number, so caption x positions can be
        // checked exactly.
        UseFixedMetrics();
        ClearPage(5000, 2000);
    }
    // Real fonts are restored so that later tests measure text normally.
    void TearDown() override { UseRealFonts(); }
    TCanvas& canvas() { return PageBitmap->Canvas(); }
};

// The block of text with its symbol from (x, top), placed on the whole page and drawn.
void DrawBlock(const QString& text, int x, int top)
{
    // The whole page is passed as the block's bounds.
    DrawBarcode(PlaceBarcodeBlock(text, x, top, {0, PageBitmap->Width(), PageBitmap->Height()}));
}

TEST_F(BarcodeTest, Block12345At3000)
{
    // The label leaves its last run's font: the institution line stands h above the bars.
    canvas().Font.Size = 30;
    // A bold italic font at size 30 is left on the canvas to show that the drawing resets it to
    // FontSize plain.
    canvas().Font.Style = fsBold | fsItalic;
    DrawBlock("12345", 3000, 400);

    const QList<DrawOp> bars = Bars();
    ASSERT_FALSE(bars.isEmpty());
    for (const DrawOp& bar : bars) {
        EXPECT_EQ(bar.rect.Top, 400);
        EXPECT_EQ(bar.rect.Bottom, 1000);
        EXPECT_EQ(bar.penColor, clBlack);
    }
    // Start B "211214" from x0: bars of 2, 1, 1 modules.
    EXPECT_EQ(bars[0].rect, (TRect{3000, 400, 3010, 1000}));
    // A 2-module bar 10 px wide gives 5 px per module: after a 1-module space the next bar starts
    // at 3015, and after a 2-module space the third starts at 3030.
    EXPECT_EQ(bars[1].rect, (TRect{3015, 400, 3020, 1000}));
    EXPECT_EQ(bars[2].rect, (TRect{3030, 400, 3035, 1000}));
    // Stop "233111" ends at 3440; the final bar covers 3440 to 3449.
    EXPECT_EQ(bars.back().rect, (TRect{3440, 400, 3450, 1000}));
    EXPECT_EQ(bars[bars.size() - 2].rect, (TRect{3430, 400, 3435, 1000}));  // last bar of "233111"

    // Both captions centred on 3000 + 440 / 2 = 3220, in FontSize plain, on white.
    const QList<DrawOp> runs = TextRuns();
    ASSERT_EQ(runs.size(), 2);
    // The number sits at the bars' bottom (1000). The institution sits 30 above the top, matching
    // the size-30 font left on the canvas, even though it is drawn at 45.
    EXPECT_EQ(DrawnRuns(), QList<DrawnRun>({{"12345", 3220 - 45 / 2, 1000, 45, 0},
                                            {Institution, 3220 - 189 / 2, 400 - 30, 45, 0}}));
    for (const DrawOp& run : runs)
        EXPECT_EQ(run.brushColor, clWhite);
    // After drawing, the canvas is left with a black pen, a white brush and FontSize plain.
    EXPECT_EQ(canvas().Pen.Color, clBlack);
    EXPECT_EQ(canvas().Brush.Color, clWhite);
    EXPECT_EQ(canvas().Font.Size, 45);
    EXPECT_EQ(canvas().Font.Style, 0u);
}

TEST_F(BarcodeTest, TypeSuffixChangesTheCaptionOnly)
{
    DrawBlock("12345", 3000, 400);
    const QList<DrawOp> plainBars = Bars();

    // A fresh page is started before the second drawing, so Bars and TextRuns describe only the
    // suffixed block.
    ClearPage(5000, 2000);
    ShownRecords[0]["typeStatus"] = "Holotype";
    DrawBlock("12345", 3000, 400);
    ASSERT_EQ(Bars().size(), plainBars.size());
    for (qsizetype i = 0; i < plainBars.size(); ++i)
        EXPECT_EQ(Bars()[i].rect, plainBars[i].rect);
    ASSERT_FALSE(TextRuns().isEmpty());
    EXPECT_EQ(TextRuns()[0].text, "12345- TYPE");
    // The suffix widens the caption to 99 under fixed metrics, and it is re-centred on 3220, while
    // the bars keep their places.
    EXPECT_EQ(TextRuns()[0].x, 3220 - 99 / 2);
}

TEST_F(BarcodeTest, ReadsTypeStatusFromTheShownRecordItself)
{
    // typeStatus is never set, so finding the key after drawing shows the lookup went through the
    // stored record in ShownRecords.
    DrawBlock("12345", 3000, 400);
    EXPECT_TRUE(ShownRecords[0].contains("typeStatus"));
}

TEST_F(BarcodeTest, EmptyNumberAndEmptyInstitution)
{
    Herbarium.clear();
    DrawBlock("", 3000, 400);
    // "(No Number)": twelve values, the stop: 13 patterns, span 715 + 55 = 770.
    EXPECT_EQ(Bars().back().rect, (TRect{3770, 400, 3780, 1000}));
    // The empty number is captioned "(No Number)" and centred on half the 770-wide span: 3000 +
    // 385.
    EXPECT_EQ(DrawnRuns(), QList<DrawnRun>({{"(No Number)", 3000 + 385 - 99 / 2, 1000, 45, 0}}));
}

TEST_F(BarcodeTest, NumberWithoutSetBValueGetsCaptionsButNoBars)
{
    // "AxB" can be encoded and has the same length, so it gives the caption positions the
    // unencodable text must keep.
    DrawBlock("AxB", 3000, 400);
    const QList<DrawnRun> encodable = DrawnRuns();

    ClearPage(5000, 2000);
    DrawBlock(QStringLiteral("A\u00e9B"), 3000, 400);
    EXPECT_TRUE(Bars().isEmpty());
    const QList<DrawnRun> runs = DrawnRuns();
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].text, QStringLiteral("A\u00e9B"));
    EXPECT_EQ(runs[0].x, encodable[0].x) << "the captions keep the place the bars would give them";
    EXPECT_EQ(runs[1].x, encodable[1].x);
    EXPECT_EQ(canvas().Pen.Color, clBlack);
    EXPECT_EQ(canvas().Brush.Color, clWhite);
}

TEST_F(BarcodeTest, NoShownRecordMeansNoSuffixAndNoCrash)
{
    // With no shown record, the caption must come out bare. TextRuns()[0] is read without a size
    // check, so this test also relies on at least one run being drawn.
    ShownRecords.clear();
    DrawBlock("12345", 3000, 400);
    EXPECT_EQ(TextRuns()[0].text, "12345");
}

// --- Read back by a real decoder ---------------------------------------------

class BarcodeDecodeTest : public BarcodeTest {
protected:
    void SetUp() override
    {
        BarcodeTest::SetUp();
        // The decoder reads real rendered glyphs, so the fixed metrics are swapped back for real
        // fonts, and the bars are made shorter to fit the smaller page.
        UseRealFonts();
        BarcodeHeight = 300;
    }
    // Draws one block with a quiet zone around it and reads the page back.
    QStringList decode(const QString& text)
    {
        // A 2400 × 800 page with the block at (200, 300) leaves white around the symbol for the
        // decoder.
        ClearPage(2400, 800);
        DrawBlock(text, 200, 300);
        return DecodeBarcodes(PageImage(*PageBitmap));
    }
};

TEST_F(BarcodeDecodeTest, SymbolsOfTheTableReadBack)
{
    // The texts mix digit runs, letters, lower case, punctuation, leading zeros and a backslash
    // with a tilde, so both digit-pair and character encoding are read back.
    const QStringList texts = {"1", "1234", "12345", "AB12CD", "ABC-12", "ab 7", "A1B", "A12B", ":;",
                               "KVB012345", "0", "00", "007", "a\\b~c"};
    for (const QString& text : texts)
        EXPECT_EQ(decode(text), QStringList{text}) << qPrintable(text);
    // The empty number decodes as its "(No Number)" placeholder.
    EXPECT_EQ(decode(""), QStringList{"(No Number)"});
}

TEST_F(BarcodeDecodeTest, EveryPrintableCharacterReadsBack)
{
    QString all;
    // Codes 32 to 126 give 95 characters, read back in six chunks: five of 16 characters and one
    // of 15.
    for (char16_t c = 32; c <= 126; ++c)
        all += QChar(c);
    for (qsizetype i = 0; i < all.size(); i += 16) {
        const QString chunk = all.mid(i, 16);
        EXPECT_EQ(decode(chunk), QStringList{chunk}) << qPrintable(chunk);
    }
}

TEST_F(BarcodeDecodeTest, EveryDigitPairReadsBack)
{
    // Five texts of 20 pairs (40 digits each) together cover 00 to 99.
    for (int first = 0; first < 100; first += 20) {
        QString digits;
        for (int pair = first; pair < first + 20; ++pair)
            digits += QStringLiteral("%1").arg(pair, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(decode(digits), QStringList{digits});
    }
}

TEST_F(BarcodeDecodeTest, EveryCheckValueReadsBack)
{
    // Values 101 and 102 occur only as check values: find a two-letter text for each check.
    QList<QString> byCheck(103);
    // 'A' to 'z' is 58 characters, giving 3364 two-letter texts. The first text found for each
    // check value is kept.
    for (char16_t a = u'A'; a <= u'z'; ++a)
        for (char16_t b = u'A'; b <= u'z'; ++b) {
            const QString text = QString(QChar(a)) + QChar(b);
            const Code128Symbol s = EncodeCode128(text);
            if (s.encodable && byCheck[s.values.back()].isEmpty())
                byCheck[s.values.back()] = text;
        }
    for (int check = 0; check < 103; ++check) {
        // Fails if no two-letter text in that range produces this check value.
        ASSERT_FALSE(byCheck[check].isEmpty()) << check;
        EXPECT_EQ(decode(byCheck[check]), QStringList{byCheck[check]}) << "check value " << check;
    }
}

TEST_F(BarcodeDecodeTest, UnencodableNumberLeavesNoSymbolToMisread)
{
    // An accented letter, a tab and a CJK character each make the text unencodable.
    for (const QString& text : {QStringLiteral("12\u00e934"), QStringLiteral("A\tB"), QStringLiteral("\u4e2d1")}) {
        EXPECT_EQ(decode(text), QStringList{}) << "no bars at all";
        EXPECT_TRUE(Bars().isEmpty());
        EXPECT_EQ(TextRuns().size(), 2) << "both captions are drawn";
    }
}

}  // namespace
