// The label composer: the runs a label draws, under fixed metrics (a character
// is Size / 5 pixels wide, 3 more in bold; every text is Size pixels high), and
// one full label on the real page bitmap with Liberation Sans.
#include "render/Label.h"

#include "FixedMetrics.h"
#include "support/Barcodes.h"
#include "support/PageImage.h"
#include "support/TextMarks.h"

#include "data/Globals.h"
#include "data/RadioChoice.h"
#include "platform/Controls.h"
#include "render/Barcode.h"
#include "render/Code128.h"

#include <QCheckBox>
#include <QDir>
#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>

#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Fields = std::vector<std::pair<QString, QString>>;

// Style values compared with DrawnRun::style; Plain has no style bit set.
constexpr TFontStyles Plain = 0;
constexpr TFontStyles Bold = fsBold;
constexpr TFontStyles BoldItalic = fsBold | fsItalic;

// A name that appears again overwrites the value it had earlier.
RecordMap MakeRecord(const Fields& fields)
{
    RecordMap record;
    for (const auto& [name, value] : fields)
        record[name] = value;
    return record;
}

// An invented specimen of the kind the examples hold.
Fields SampleFields()
{
    // FullPacketsLabel draws this record: the doubled quotes in the locality come out single, and
    // both coordinates are cut to four decimals.
    return {
        {"catalogNumber", "KVB012345"},
        {"country", "Australia"},
        {"stateProvince", "Queensland"},
        {"scientificName", "Acacia aulacocarpa"},
        {"identificationQualifier", "cf."},
        {"scientificNameAuthorship", "A.Cunn. ex Benth."},
        {"identifiedBy", "J. Smith"},
        {"dateIdentified", "2001"},
        {"municipality", "Brisbane"},
        {"locality", R"(Mt Coot-tha, on the north slope above ""Slaughter Falls"" along the walking track to the summit lookout, in the shade of large boulders)"},
        {"decimalLatitude", "-27.4698123"},
        {"decimalLongitude", "153.0251987"},
        {"minimumElevationInMeters", "250"},
        {"habitat", "Open eucalypt forest with a grassy understorey on shallow, rocky soil derived from metamorphic rocks of the Bunya Phyllite"},
        {"substrate", "sandstone"},
        {"occurrenceRemarks", "Shrub 2 m tall; flowers yellow."},
        {"recordedBy", "Field team"},
        {"recordNumber", "1234"},
        {"eventDate", "05 Jun 2001"},
    };
}

// Every test starts from the examples configuration: Packets format, the barcode box ticked, fixed
// metrics, a cleared 4320 × 5580 page and the sample record shown at index 0.
class LabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The examples configuration at DpiScale 1.
        FontSize = 45;
        SciNameFont = 55;
        TitleFontSize = 50;
        // This 70 is the L of the test comments; body lines step down by it.
        LineSpacing = 70;
        CrossLeft = 600;
        CrossRight = 3720;
        LeftMargin = 660;
        TitleTop = 3560;
        BarcodeLeft = 2800;
        BarcodeHeight = 200;
        Herbarium = QStringLiteral("KVB Zorvane Herbarium");
        Prefix = QStringLiteral("Plants of");
        DupText = QStringLiteral("Duplicate ex KVB");
        TitleBold = true;
        DupBold = true;
        DuplicateChoice.SetItemIndex(0);

        // The fixture owns the controls and View holds only pointers to them. TearDown clears
        // those pointers before the controls are destroyed.
        format_ = std::make_unique<TRadioGroup>("Format", QStringList{"Packets", "Labels"});
        barcode_ = std::make_unique<QCheckBox>("Include Barcode");
        barcode_->setChecked(true);
        View.FormatRadio = format_.get();
        View.IncludeBarcodeCheckBox = barcode_.get();

        // Fixed metrics are set before anything is composed, so every expected position is exact.
        UseFixedMetrics();
        ClearPage(4320, 5580);
        Show({MakeRecord(SampleFields())});
    }
    void TearDown() override
    {
        View.FormatRadio = nullptr;
        View.IncludeBarcodeCheckBox = nullptr;
        // Global choices that tests change are reset here, so a failing test does not change the
        // ones after it.
        DuplicateChoice.SetItemIndex(0);
        // Puts the real surface's measures back for whatever runs next.
        UseRealFonts();
    }

    // The same records go into AllRecords and ShownRecords; index becomes CurrentIndex, the record
    // that gets composed.
    static void Show(const QList<RecordMap>& records, int index = 0)
    {
        AllRecords.clear();
        ShownRecords.clear();
        for (const RecordMap& r : records) {
            AllRecords.push_back(r);
            ShownRecords.push_back(r);
        }
        CurrentIndex = index;
    }
    static void ComposePacket()
    {
        // Packets geometry: text from LeftMargin to CrossRight below TitleTop, the block at
        // BarcodeLeft, the page's width as the block's right limit and its height as the label's
        // bottom.
        ComposeLabel(LeftMargin, TitleTop, CrossRight, BarcodeLeft, PageBitmap->Width(), PageBitmap->Height());
    }
    // The runs from the determination line on.
    static QList<DrawnRun> BodyRuns()
    {
        QList<DrawnRun> runs = DrawnRuns();
        // Drops every run before the first one that starts with "det.:". Runs drawn after it stay,
        // including those of the barcode block.
        while (!runs.isEmpty() && !runs.front().text.startsWith("det.:"))
            runs.pop_front();
        return runs;
    }
    TCanvas& canvas() { return PageBitmap->Canvas(); }

    std::unique_ptr<TRadioGroup> format_;
    std::unique_ptr<QCheckBox> barcode_;
};

TEST_F(LabelTest, FullPacketsLabel)
{
    // Whatever an earlier page left: the title is measured in its own font.
    canvas().Font.Size = 99;
    canvas().Font.Style = fsItalic | fsUnderline;
    ComposePacket();
    // LabelIndent ends up 50 right of the left passed in; the Labels test shows the same, 100
    // giving 150.
    EXPECT_EQ(LabelIndent, 710);
    // Title: 31 bold characters at 13 px make 403 px, centred on 1700. Name: "Acacia" in bold
    // italic 55 is 84 px, so "cf." starts at 660 + 84 + 20 = 764, and "Field team  1234, " takes
    // 18 × 12 = 216 px, so the date starts at 926.
    const QList<DrawnRun> expected = {
        {"Plants of Queensland, Australia", 1700 - 403 / 2, 3560, 50, Bold},  // centred between 600 and 2800
        {"Acacia", 660, 3760, 55, BoldItalic},                                  // title top + 200
        {"cf.", 764, 3760, 55, Bold},                                           // 20 px after each piece
        {"aulacocarpa", 826, 3760, 55, BoldItalic},
        {"A.Cunn. ex Benth.", 1000, 3780, 45, Plain},                           // 20 right of the name, 20 lower
        {"det.: J. Smith, 2001", 710, 3885, 45, Plain},                         // + M (105)
        {"Australia, Queensland:", 710, 4025, 45, Bold},                        // + 2 L
        {R"(Brisbane, Mt Coot-tha, on the north slope above "Slaughter Falls" along the walking track to the summit lookout, in the shade of large boulders)",
         994, 4025, 45, Plain},                                                 // head end + 20
        {"-27.4698S, 153.0251E; 250m", 710, 4130, 45, Plain},                   // shortened to four decimals
        {"Open eucalypt forest with a grassy understorey on shallow, rocky soil derived from metamorphic rocks of the Bunya Phyllite",
         710, 4235, 45, Plain},
        {"on sandstone", 710, 4305, 45, Plain},                                 // + L
        {"Shrub 2 m tall; flowers yellow.", 710, 4375, 45, Plain},
        {"Field team  1234, ", 710, 4550, 45, Bold},                            // + L + M
        {"5 Jun 2001", 926, 4550, 45, Plain},                                   // leading zero dropped
        // Barcode block: 9 values + stop = 550 px wide from 2800, centred on 3075.
        {"KVB012345", 3075 - 81 / 2, 3760, 45, Plain},
        {"KVB Zorvane Herbarium", 3075 - 189 / 2, 3560 - 45, 45, Plain},
    };
    EXPECT_EQ(DrawnRuns(), expected);
    // The first bar starts at BarcodeLeft, on the title's top. The last rectangle, 3350 to 3360,
    // is a 10 px final bar, so the patterns span 2800 to 3350, 550 px, and the bars are
    // BarcodeHeight, 200 px, high.
    EXPECT_EQ(Bars().front().rect.Left, 2800);
    EXPECT_EQ(Bars().front().rect.Top, 3560);
    EXPECT_EQ(Bars().back().rect, (TRect{3350, 3560, 3360, 3760}));
    // After composing, the canvas is left with the body font: size 45, plain.
    EXPECT_EQ(canvas().Font.Size, 45);
    EXPECT_EQ(canvas().Font.Style, Plain);
}

TEST_F(LabelTest, TitleReachingTheBarsQuietZoneEndsAtItOneMoreCharacterWraps)
{
    // A plain title is 10 px a character at size 50.
    TitleBold = false;
    // "Plants of the far " and 197 characters: 2150 px, so 600 + 2150 = 2800 - 50, the
    // bars' quiet zone. Centred it would end 25 px from the bars: it ends at the zone.
    Prefix = QStringLiteral("Plants of the far");
    const QString country(197, u'x');
    Show({MakeRecord({{"country", country}, {"scientificName", "Acacia"}})});
    // Bold would measure 215 × 13 = 2795 px, past the 2750 limit. The title is measured plain, as
    // it is drawn.
    canvas().Font.Style = fsBold;  // measured bold, it would wrap
    ComposePacket();
    QList<DrawnRun> runs = DrawnRuns();
    ASSERT_GE(runs.size(), 2);
    EXPECT_EQ(runs[0], (DrawnRun{"Plants of the far " + country, 600, 3560, 50, Plain}));
    EXPECT_EQ(runs[1].y, 3760);

    // A narrower title keeps its place centred between CrossLeft and the bars.
    ClearPage(4320, 5580);
    // 205 characters make 2050 px. Centred on 1700 the title runs from 675 to 2725, clear of the
    // zone, so it stays centred.
    Show({MakeRecord({{"country", country.left(187)}, {"scientificName", "Acacia"}})});
    ComposePacket();
    runs = DrawnRuns();
    ASSERT_GE(runs.size(), 1);
    EXPECT_EQ(runs[0], (DrawnRun{"Plants of the far " + country.left(187), 1700 - 1025, 3560, 50, Plain}));

    ClearPage(4320, 5580);
    // 216 characters make 2160 px, more than the 2150 from 600 to 2750, so the title breaks after
    // the blank that ends the prefix.
    Show({MakeRecord({{"country", country + "x"}, {"scientificName", "Acacia"}})});
    ComposePacket();
    runs = DrawnRuns();
    ASSERT_GE(runs.size(), 3);
    EXPECT_EQ(runs[0], (DrawnRun{"Plants of the far ", 600, 3560, 50, Plain}));
    EXPECT_EQ(runs[1], (DrawnRun{country + "x", 710, 3610, 50, Plain})) << "one title height lower, at LabelIndent";
    EXPECT_EQ(runs[2], (DrawnRun{"Acacia", 660, 3810, 55, BoldItalic})) << "200 below the last title line";
}

TEST_F(LabelTest, TitleOddCases)
{
    // The prefix and its blank come first even when the prefix is empty. A province with no
    // country is followed by a comma and a blank.
    struct Row { const char* why; Fields fields; QString prefix; QString title; } rows[] = {
        {"an empty prefix leaves the blank", {{"country", "Chile"}}, "", " Chile"},
        {"a province without a country ends in a comma", {{"stateProvince", "Maule"}}, "Plants of", "Plants of Maule, "},
    };
    for (const Row& r : rows) {
        // Each row clears the page, so DrawnRuns()[0] is the title of this row.
        ClearPage(4320, 5580);
        Prefix = r.prefix;
        Show({MakeRecord(r.fields)});
        ComposePacket();
        ASSERT_FALSE(DrawnRuns().isEmpty());
        EXPECT_EQ(DrawnRuns()[0].text, r.title) << r.why;
    }
}

TEST_F(LabelTest, LabelsFormatCentresTheTitleFromTheLabelsLeft)
{
    // Index 1 of the format group selects Labels.
    format_->SetItemIndex(1);
    ComposeLabel(100, 200, 2700, 2400, PageBitmap->Width(), PageBitmap->Height());
    EXPECT_EQ(LabelIndent, 150);
    ASSERT_FALSE(DrawnRuns().isEmpty());
    // Centred on 1250, halfway between the label's left at 100 and the block's x at 2400;
    // CrossLeft plays no part here.
    EXPECT_EQ(DrawnRuns()[0], (DrawnRun{"Plants of Queensland, Australia", 1250 - 201, 200, 50, Bold}));
}

TEST_F(LabelTest, NameLine)
{
    // The box is unticked, so no caption or institution line enters the runs of these rows.
    barcode_->setChecked(false);
    // Bold italic 55 is 14 px a character: "aff." takes 56 px, so "Acacia" starts at 660 + 56 + 20
    // = 736. A name of 18 characters ends at 660 + 252, and its authorship starts 20 further, at
    // 932.
    struct Row { const char* why; Fields fields; QList<DrawnRun> runs; } rows[] = {
        {"cf. between genus and epithet",
         {{"scientificName", "Acacia aulacocarpa"}, {"identificationQualifier", "cf."}, {"scientificNameAuthorship", "Benth."}},
         {{"Acacia", 660, 3760, 55, BoldItalic}, {"cf.", 764, 3760, 55, Bold}, {"aulacocarpa", 826, 3760, 55, BoldItalic},
          {"Benth.", 1000, 3780, 45, Plain}}},
        {"aff. before a one-word name",
         {{"scientificName", "Acacia"}, {"identificationQualifier", "aff."}, {"scientificNameAuthorship", "Benth."}},
         {{"aff.", 660, 3760, 55, Bold}, {"Acacia", 736, 3760, 55, BoldItalic}, {"Benth.", 840, 3780, 45, Plain}}},
        {"Cf. with a capital is not recognised and drawn nowhere",
         {{"scientificName", "Acacia aulacocarpa"}, {"identificationQualifier", "Cf."}, {"scientificNameAuthorship", "Benth."}},
         {{"Acacia aulacocarpa", 660, 3760, 55, BoldItalic}, {"Benth.", 932, 3780, 45, Plain}}},
        {"cf without its point is not recognised",
         {{"scientificName", "Acacia aulacocarpa"}, {"identificationQualifier", "cf"}},
         {{"Acacia aulacocarpa", 660, 3760, 55, BoldItalic}}},
        {"s.str. follows the authorship",
         {{"scientificName", "Acacia aulacocarpa"}, {"identificationQualifier", "s.str."}, {"scientificNameAuthorship", "Benth."}},
         {{"Acacia aulacocarpa", 660, 3760, 55, BoldItalic}, {"Benth. s.str.", 932, 3780, 45, Plain}}},
        {"s.str. alone when the authorship is empty",
         {{"scientificName", "Acacia aulacocarpa"}, {"identificationQualifier", "s.str."}},
         {{"Acacia aulacocarpa", 660, 3760, 55, BoldItalic}, {" s.str.", 932, 3780, 45, Plain}}},
        {"sp. nov. is a trailing qualifier",
         {{"scientificName", "Acacia"}, {"identificationQualifier", "sp. nov."}, {"scientificNameAuthorship", "Smith"}},
         {{"Acacia", 660, 3760, 55, BoldItalic}, {"Smith sp. nov.", 764, 3780, 45, Plain}}},
        {"an empty name still has its gap; an empty text is a line high",
         {{"scientificNameAuthorship", "Benth."}},
         {{"Benth.", 680, 3780, 45, Plain}}},
    };
    for (const Row& r : rows) {
        ClearPage(4320, 5580);
        Show({MakeRecord(r.fields)});
        ComposePacket();
        QList<DrawnRun> line;
        // The name runs stand at 3760 and the authorship 20 lower, at 3780; this filter keeps just
        // those runs.
        for (const DrawnRun& run : DrawnRuns())
            if (run.y >= 3760 && run.y <= 3780)
                line.push_back(run);
        EXPECT_EQ(line, r.runs) << r.why;
    }
}

TEST_F(LabelTest, BodyLines)
{
    barcode_->setChecked(false);
    // Bold 45 is 12 px a character. "Australia:" is 120 px, so the locality starts at 710 + 120 +
    // 20 = 850; ", " is 24 px, so the date starts at 734.
    struct Row { const char* why; Fields fields; QList<DrawnRun> runs; } rows[] = {
        {"an empty record: the determination line alone", {}, {{"det.:", 710, 3885, 45, Plain}}},
        {"determination trimmed", {{"identifiedBy", "J. Smith"}}, {{"det.: J. Smith", 710, 3885, 45, Plain}}},
        {"without a head the locality starts 20 right of LabelIndent", {{"locality", "Mt Coot-tha"}},
         {{"det.:", 710, 3885, 45, Plain}, {"Mt Coot-tha", 730, 4025, 45, Plain}}},
        {"the head ends in a colon", {{"country", "Australia"}, {"locality", "Mt Coot-tha"}},
         {{"det.:", 710, 3885, 45, Plain}, {"Australia:", 710, 4025, 45, Bold}, {"Mt Coot-tha", 850, 4025, 45, Plain}}},
        {"only a habitat: the collector L + M below it", {{"habitat", "Forest"}, {"recordedBy", "Smith"}},
         {{"det.:", 710, 3885, 45, Plain}, {"Forest", 710, 4130, 45, Plain}, {"Smith", 710, 4305, 45, Bold}}},
        {"coordinates and no free text: no second M", {{"decimalLatitude", "-27.5"}, {"recordedBy", "Smith"}},
         {{"det.:", 710, 3885, 45, Plain}, {"-27.5S", 710, 4130, 45, Plain}, {"Smith", 710, 4235, 45, Bold}}},
        {"the free texts step L", {{"habitat", "A"}, {"substrate", "rock"}, {"occurrenceRemarks", "C"}, {"recordedBy", "Smith"}},
         {{"det.:", 710, 3885, 45, Plain}, {"A", 710, 4130, 45, Plain}, {"on rock", 710, 4200, 45, Plain},
          {"C", 710, 4270, 45, Plain}, {"Smith", 710, 4445, 45, Bold}}},
        {"a substrate beginning with on gets it twice", {{"substrate", "on rock"}},
         {{"det.:", 710, 3885, 45, Plain}, {"on on rock", 710, 4130, 45, Plain}}},
        {"a date without collector follows a bold comma", {{"eventDate", "2001-06-05"}},
         {{"det.:", 710, 3885, 45, Plain}, {", ", 710, 4130, 45, Bold}, {"2001-06-05", 734, 4130, 45, Plain}}},
        {"a leading zero is dropped", {{"recordedBy", "Smith"}, {"eventDate", "05 Jun 2001"}},
         {{"det.:", 710, 3885, 45, Plain}, {"Smith, ", 710, 4130, 45, Bold}, {"5 Jun 2001", 794, 4130, 45, Plain}}},
        {"zeros and blanks keep their last two characters", {{"recordedBy", "Smith"}, {"eventDate", "0 0 0"}},
         {{"det.:", 710, 3885, 45, Plain}, {"Smith, ", 710, 4130, 45, Bold}, {" 0", 794, 4130, 45, Plain}}},
        {"a two-character date is not drawn, its comma is", {{"recordedBy", "Smith"}, {"eventDate", "12"}},
         {{"det.:", 710, 3885, 45, Plain}, {"Smith, ", 710, 4130, 45, Bold}}},
        {"the verbatim date stands in for an empty one", {{"recordedBy", "Smith"}, {"verbatimEventDate", "June 2001"}},
         {{"det.:", 710, 3885, 45, Plain}, {"Smith, ", 710, 4130, 45, Bold}, {"June 2001", 794, 4130, 45, Plain}}},
        {"the type line M below the collector", {{"recordedBy", "Smith"}, {"typeStatus", "Holotype"}},
         {{"det.:", 710, 3885, 45, Plain}, {"Smith", 710, 4130, 45, Bold}, {"Holotype", 710, 4235, 45, Plain}}},
    };
    for (const Row& r : rows) {
        ClearPage(4320, 5580);
        Show({MakeRecord(r.fields)});
        ComposePacket();
        EXPECT_EQ(BodyRuns(), r.runs) << r.why;
        // With the box unticked, no black rectangle is drawn.
        EXPECT_TRUE(Bars().isEmpty()) << "the barcode box is not ticked";
    }
}

TEST_F(LabelTest, LocalityWrapsAtTheRightLimitAndTheCoordinatesFollowItsLastLine)
{
    barcode_->setChecked(false);
    Show({MakeRecord({{"locality", "aaaa bbbb cccc"}, {"decimalLatitude", "1"}})});
    // Locality from 730, right 830: "aaaa bbbb " would end at 820.
    ComposeLabel(LeftMargin, TitleTop, 830, BarcodeLeft, PageBitmap->Width(), PageBitmap->Height());
    // "cccc" would add 36 px and end at 856, past 830. The continuation line stands one L, 70,
    // below 4025, and the coordinates stand 105 below that.
    EXPECT_EQ(BodyRuns(), (QList<DrawnRun>{{"det.:", 710, 3885, 45, Plain},
                                           {"aaaa bbbb ", 730, 4025, 45, Plain},
                                           {"cccc", 710, 4095, 45, Plain},
                                           {"1N", 710, 4200, 45, Plain}}))
        << "continuation at LabelIndent one L lower; coordinates M below the last line";
}

TEST_F(LabelTest, DuplicateTextOrBarcode)
{
    // In these rows the record at index 1 repeats the catalogue number of the one at index 0. It
    // is drawn as a duplicate unless the choice is No Duplicates.
    const RecordMap first = MakeRecord({{"catalogNumber", "K1"}, {"recordedBy", "Smith"}});
    const RecordMap repeat = MakeRecord({{"catalogNumber", "K1"}, {"recordedBy", "Smith"}, {"typeStatus", "Holotype"}});
    // The expected duplicate run is bold 50, 13 px a character, so 23 characters take 23 × 13 px.
    // Its y is the collector's 4130 (770 on the Labels label) plus two L.
    struct Row {
        const char* why;
        // duplicates is the DuplicateChoice index: 0 as configured, 1 for No Duplicates and 2 for
        // Only Duplicates, as the row texts name them.
        int format, duplicates, index;
        bool ticked;
        QString text;  // the duplicate text drawn, empty for none
        // x and y are those of the expected duplicate run. bars and typeLine tell whether bars and
        // the "Holotype" run are drawn.
        int x, y;
        bool bars, typeLine;
    } rows[] = {
        {"Packets: centred between the crosses, 2 L below the collector", 0, 0, 1, true,
         "Duplicate ex KVB - TYPE", (600 + 3720 - 23 * 13) / 2, 4130 + 140, false, false},
        {"Labels: centred between the label's left and right", 1, 0, 1, true,
         "Duplicate ex KVB - TYPE", (100 + 2700 - 23 * 13) / 2, 770 + 140, false, false},
        {"not ticked: neither, and still no type line", 0, 0, 1, false, "", 0, 0, false, false},
        {"a first copy gets its barcode", 0, 0, 0, true, "", 0, 0, true, false},
        {"Only Duplicates: every label is a duplicate", 0, 2, 0, true,
         "Duplicate ex KVB", (600 + 3720 - 16 * 13) / 2, 4130 + 140, false, false},
        {"No Duplicates: no label is", 0, 1, 1, true, "", 0, 0, true, true},
    };
    for (const Row& r : rows) {
        ClearPage(4320, 5580);
        format_->SetItemIndex(r.format);
        DuplicateChoice.SetItemIndex(r.duplicates);
        barcode_->setChecked(r.ticked);
        Show({first, repeat}, r.index);
        // The brush is black beforehand, so the check below shows that the composer leaves it
        // white after drawing the duplicate text.
        canvas().Brush.Color = clBlack;
        if (r.format == 0)
            ComposePacket();
        else
            ComposeLabel(100, 200, 2700, 2400, PageBitmap->Width(), PageBitmap->Height());

        QList<DrawnRun> duplicateRuns;
        bool typeLine = false;
        for (const DrawnRun& run : DrawnRuns()) {
            // Keeps only the runs that start with "Duplicate".
            duplicateRuns += run.text.startsWith("Duplicate") ? QList<DrawnRun>{run} : QList<DrawnRun>{};
            typeLine = typeLine || run.text == "Holotype";
        }
        if (r.text.isEmpty()) {
            EXPECT_TRUE(duplicateRuns.isEmpty()) << r.why;
        } else {
            EXPECT_EQ(duplicateRuns, (QList<DrawnRun>{{r.text, r.x, r.y, 50, Bold}})) << r.why;
            EXPECT_EQ(canvas().Brush.Color, clWhite) << r.why;
        }
        EXPECT_EQ(!Bars().isEmpty(), r.bars) << r.why;
        EXPECT_EQ(typeLine, r.typeLine) << r.why;
    }
}

// Without a barcode block the title is still centred against where the block
// would stand, BarcodeLeft: one far left of the title's start or past the label's
// right still draws the whole title on the label's first line.
TEST_F(LabelTest, ATitleWithoutABlockStaysOnTheLabelWhereverBarcodeLeftIs)
{
    // Each x centres 403 px: 2160 is halfway from CrossLeft 600 to CrossRight 3720, 2170 is
    // halfway from 600 to 3740, and 1700 is halfway from 600 to 2800.
    const RecordMap record = MakeRecord({{"catalogNumber", "K1"}, {"country", "Australia"},
                                         {"stateProvince", "Queensland"}, {"scientificName", "Acacia"}});
    struct Row { const char* why; int barcodeLeft; int duplicates; bool ticked; int x; } rows[] = {
        {"a duplicate, BarcodeLeft before CrossLeft: across the label", 500, 2, true, 2160 - 201},
        {"the barcode not ticked, BarcodeLeft before CrossLeft", 500, 0, false, 2160 - 201},
        {"a duplicate, BarcodeLeft past the page: against the label's right", 100000, 2, true, 2170 - 201},
        {"the barcode not ticked, BarcodeLeft past the page", 100000, 0, false, 2170 - 201},
        {"a duplicate as the examples place it: unchanged", 2800, 2, true, 1700 - 201},
    };
    for (const Row& r : rows) {
        ClearPage(4320, 5580);
        BarcodeLeft = r.barcodeLeft;
        DuplicateChoice.SetItemIndex(r.duplicates);
        barcode_->setChecked(r.ticked);
        Show({record});
        ComposePacket();
        const QList<DrawnRun> runs = DrawnRuns();
        ASSERT_GE(runs.size(), 2) << r.why;
        EXPECT_EQ(runs[0], (DrawnRun{"Plants of Queensland, Australia", r.x, 3560, 50, Bold})) << r.why;
        EXPECT_EQ(runs[1], (DrawnRun{"Acacia", 660, 3760, 55, BoldItalic})) << r.why;
    }
}

TEST_F(LabelTest, EmptyDuplicateTextDrawsNothing)
{
    // With Only Duplicates and no duplicate text, the collector stays the last run drawn.
    DupText.clear();
    DuplicateChoice.SetItemIndex(2);
    Show({MakeRecord({{"recordedBy", "Smith"}})});
    ComposePacket();
    EXPECT_EQ(DrawnRuns().back().text, "Smith");
}

TEST_F(LabelTest, MissingControlsCountAsPacketsWithTheBarcode)
{
    // With both controls null, the title is centred as in Packets with a block, and bars are
    // drawn.
    View.FormatRadio = nullptr;
    View.IncludeBarcodeCheckBox = nullptr;
    ComposePacket();
    EXPECT_EQ(DrawnRuns()[0].x, 1700 - 403 / 2);
    EXPECT_FALSE(Bars().isEmpty());
}

// The farthest settings the configuration accepts, and texts that wrap into as
// many lines as a label can hold (one blank-separated letter a line, a thousand
// characters kept after the first break): every line still lands below the last,
// nowhere near the end of the int range.
TEST_F(LabelTest, TheFarthestSettingsKeepEveryLineBelowTheLast)
{
    // At size 4000 a character is 800 px wide, 803 when bold.
    FontSize = SciNameFont = TitleFontSize = 4000;  // size 800
    LineSpacing = 100000;
    TitleTop = 100000;
    LeftMargin = -100000;
    CrossLeft = -100000;
    // From LabelIndent, -100000 + 50, a line has 2000 px: "a " takes 1600 px, and two letters need
    // more than the line holds.
    const int right = -100000 + 50 + 2000;  // one letter and its blank a line
    BarcodeLeft = right + 20;               // the title wraps at the same limit
    const QString letters = QStringLiteral("a ").repeated(3000);
    Prefix = letters;
    barcode_->setChecked(false);  // the barcode block stands beside the title
    Show({MakeRecord({{"locality", letters}, {"habitat", letters}, {"substrate", letters},
                      {"occurrenceRemarks", letters}, {"recordedBy", "Smith"}})});
    // A label given all the room below it down to the end of the int range.
    ComposeLabel(LeftMargin, TitleTop, right, BarcodeLeft, PageBitmap->Width(), std::numeric_limits<int>::max());

    const QList<DrawnRun> runs = DrawnRuns();
    // Five wrapped texts of about 500 lines each.
    ASSERT_GT(runs.size(), 5 * 490);
    for (qsizetype i = 1; i < runs.size(); ++i)
        ASSERT_GE(runs[i].y, runs[i - 1].y) << runs[i].text.left(20).toStdString() << " drawn above the run before it";
    // 160 000 000, still far below the int maximum passed as the bottom.
    EXPECT_GT(runs.back().y, 4 * 400 * LineSpacing);
    EXPECT_EQ(runs.back().text, "Smith");

    // On the page itself, every line of this label would start below the page: none is drawn.
    ClearPage(4320, 5580);
    // TitleTop, 100000, already lies below a page 5580 high.
    ComposeLabel(LeftMargin, TitleTop, right, BarcodeLeft, PageBitmap->Width(), PageBitmap->Height());
    EXPECT_TRUE(DrawnRuns().isEmpty());
}

TEST_F(LabelTest, IndexOutsideTheShownRecordsDrawsNothing)
{
    for (int index : {1, -1, 7}) {
        ClearPage(4320, 5580);
        // Counted after clearing, so any op the composer adds would show up.
        const qsizetype opsBefore = PageBitmap->Ops().size();
        // A value no composing would set, to show that an index out of range leaves LabelIndent as
        // it was.
        LabelIndent = 12345;
        CurrentIndex = index;
        ComposePacket();
        EXPECT_EQ(PageBitmap->Ops().size(), opsBefore) << index;
        EXPECT_EQ(LabelIndent, 12345);
    }
    // An empty list at index 0 draws nothing either.
    ShownRecords.clear();
    CurrentIndex = 0;
    ComposePacket();
    EXPECT_TRUE(DrawnRuns().isEmpty());
}

TEST_F(LabelTest, JoinedFieldsLandInTheShownRecordNotInTheFile)
{
    Show({MakeRecord({{"scientificName", "Acacia"}})});
    ComposePacket();
    // Composing reads the absent coordinate and type fields and adds them to the shown record
    // only.
    EXPECT_TRUE(ShownRecords[0].contains("decimalLatitude"));
    EXPECT_TRUE(ShownRecords[0].contains("typeStatus"));
    EXPECT_FALSE(AllRecords[0].contains("decimalLatitude"));
}

// --- Lines and blocks that would pass their limits ------------------------------

QString Words(const QString& word, int count)
{
    // count copies of word joined by single blanks; a count of 0 gives empty text.
    QStringList words;
    for (int i = 0; i < count; ++i)
        words << word;
    return words.join(u' ');
}

TEST_F(LabelTest, LinesThatWouldPassTheirLimitContinueAtLabelIndent)
{
    // rows is the area (x, y, width, height) that a run's origin must fall in to be compared; runs
    // elsewhere are ignored.
    struct Row { const char* why; Fields fields; QRect rows; QList<DrawnRun> runs; } rows[] = {
        // The name line ends 20 before the block at 2800; a continued line lies
        // max(L, name height, 20 + authorship height) = 70 lower, and so does all below.
        {"the authorship breaks before the barcode block",
         {{"scientificName", "Acacia aulacocarpa"}, {"scientificNameAuthorship", Words("Benthamii", 30)},
          {"catalogNumber", "KVB012345"}},
         QRect(0, 3700, 2800, 300),
         {{"Acacia aulacocarpa", 660, 3760, 55, BoldItalic},
          {Words("Benthamii", 20) + ' ', 932, 3780, 45, Plain},  // 2732 < 2780; one word more ends at 2822
          {Words("Benthamii", 10), 710, 3850, 45, Plain},
          {"det.:", 710, 3955, 45, Plain}}},
        {"below the number caption (3560 + 200 + 45) the name line has the label's width again",
         {{"scientificName", "Acacia aulacocarpa"}, {"scientificNameAuthorship", Words("Benthamii", 60)},
          {"catalogNumber", "KVB012345"}},
         QRect(0, 3700, 2800, 400),
         {{"Acacia aulacocarpa", 660, 3760, 55, BoldItalic},
          {Words("Benthamii", 20) + ' ', 932, 3780, 45, Plain},
          {Words("Benthamii", 33) + ' ', 710, 3850, 45, Plain},  // ends at 3680 < 3720
          {Words("Benthamii", 7), 710, 3920, 45, Plain},
          {"det.:", 710, 4025, 45, Plain}}},
        {"the determination breaks before the right limit",
         {{"identifiedBy", Words("Keilius", 50)}},
         QRect(0, 3850, 4320, 150),
         {{"det.: " + Words("Keilius", 41) + ' ', 710, 3885, 45, Plain},  // ends at 3716 < 3720
          {Words("Keilius", 9), 710, 3955, 45, Plain}}},
        {"the collector breaks and its date follows the rest; the type line moves down too",
         {{"recordedBy", Words("Collector", 30)}, {"eventDate", "2005-03-31"}, {"typeStatus", "Holotype"}},
         QRect(0, 4100, 4320, 300),
         {{Words("Collector", 25) + ' ', 710, 4130, 45, Bold},  // ends at 3710
          {Words("Collector", 5) + ", ", 710, 4200, 45, Bold},
          {"2005-03-31", 1322, 4200, 45, Plain},
          {"Holotype", 710, 4305, 45, Plain}}},
        {"a date that has no room left goes to the next line whole",
         {{"recordedBy", QString(242, u'X')}, {"eventDate", "2005-03-31"}},  // the collector ends at 3638
         QRect(0, 4100, 4320, 300),
         {{QString(242, u'X') + ", ", 710, 4130, 45, Bold}, {"2005-03-31", 710, 4200, 45, Plain}}},
    };
    // Bold 45 is 12 px a character. Twenty-five "Collector" words with their blanks are 250
    // characters, 3000 px, ending at 3710. The rest with ", " is 51 characters, 612 px, so the
    // date starts at 1322.
    for (const Row& r : rows) {
        ClearPage(4320, 5580);
        Show({MakeRecord(r.fields)});
        // Only rows whose record starts with scientificName carry a catalogue number, and only
        // those tick the box. The other rows wrap at CrossRight, 3720.
        barcode_->setChecked(r.fields.front().first == "scientificName");
        ComposePacket();
        QList<DrawnRun> runs;
        // QRect::contains on the run's origin keeps the lines of the part of the label a row is
        // about.
        for (const DrawnRun& run : DrawnRuns())
            if (r.rows.contains(run.x, run.y))
                runs.push_back(run);
        EXPECT_EQ(runs, r.runs) << r.why;
    }
}

TEST_F(LabelTest, BarcodeBlockStaysInsideItsQuadrant)
{
    // A top-left quadrant of a Labels page: label from 60, text limit 2750, and the
    // block may reach the middle of the page, 2790.
    format_->SetItemIndex(1);
    // The block may reach the page's middle, 2790; a symbol moved left to keep its ten modules
    // clear ends at 2790 - 50 = 2740.
    const int left = 60;
    const int limit = 2790;
    // Symbol widths are 55 px a pattern plus a 10 px final bar. "KVB012345" takes 560 px and "NO
    // DISPONIBLE" 890. Forty-six letters take 2705, and 60 letters take 3475, more than the 2730
    // between 60 and 2790.
    struct Row { const char* why; QString number; QString herbarium; int barcodeX; int barsLeft, barsRight; } rows[] = {
        {"a block that fits with its quiet zone stays where it is", "KVB012345", "KVB Zorvane Herbarium", 2000,
         2000, 2560},
        {"a symbol ending 30 px before the middle moves left to keep ten modules clear", "KVB012345",
         "KVB Zorvane Herbarium", 2200, 2180, 2740},
        {"16 patterns and the final bar: 890 px, moved left to end ten modules before the middle", "NO DISPONIBLE",
         "KVB Zorvane Herbarium", 2561, 1850, 2740},
        {"an institution line wider than the symbol sets the right end: 2790 - (137 - 540 + 1080)", "12",
         QString(120, u'H'), 2500, 2113, 2398},
        {"a symbol of 2705 px has no room for its whole zone: it starts at the label's left and keeps 25 px",
         QString(46, u'A'), "KVB Zorvane Herbarium", 2561, 60, 2765},
        {"a symbol wider than the whole label gets no bars", QString(60, u'A'), "KVB Zorvane Herbarium", 2561, 0, 0},
        {"a block set left of the label's left moves right to it", "KVB012345", "KVB Zorvane Herbarium", 20, 60, 620},
    };
    for (const Row& r : rows) {
        // The Labels page lies landscape: 5580 wide and 4320 high.
        ClearPage(5580, 4320);
        Herbarium = r.herbarium;
        Show({MakeRecord({{"catalogNumber", r.number}, {"scientificName", "Acacia"}})});
        ComposeLabel(left, 80, 2750, r.barcodeX, limit, PageBitmap->Height());
        const QList<DrawOp> bars = Bars();
        // A barsRight of 0 marks a row where no bars are expected.
        if (r.barsRight == 0) {
            EXPECT_TRUE(bars.isEmpty()) << r.why;
        } else {
            ASSERT_FALSE(bars.isEmpty()) << r.why;
            EXPECT_EQ(bars.front().rect.Left, r.barsLeft) << r.why;
            EXPECT_EQ(bars.back().rect.Right, r.barsRight) << r.why;
        }
        // Every text run stays between the label's left and the page's middle, the caption and the
        // institution line included.
        for (const DrawOp& op : TextRuns()) {
            EXPECT_GE(op.rect.Left, left) << r.why << ": " << op.text.toStdString();
            EXPECT_LE(op.rect.Right, limit) << r.why << ": " << op.text.toStdString();
        }
    }
}

TEST_F(LabelTest, HugeCatalogueNumberCostsNoMoreThanThePageHolds)
{
    // Two million pixels of bars cannot land on a page: none are drawn, and the block's
    // x is worked out without overflow.
    for (const QString& number : {QString(1'000'000, u'A'), QString(1'000'000, u'7')}) {
        ClearPage(4320, 5580);
        // A million letters or a million digits. Digits are paired into code set C, which still
        // leaves about half a million patterns.
        Show({MakeRecord({{"catalogNumber", number}})});
        ComposePacket();
        EXPECT_TRUE(Bars().isEmpty());
        // Few drawing ops in all, and no text run longer than the page has pixels across or
        // starting left of LeftMargin.
        EXPECT_LT(PageBitmap->Ops().size(), 20);
        for (const DrawOp& op : TextRuns()) {
            EXPECT_LE(op.text.size(), 4320);
            EXPECT_GE(op.rect.Left, 660);
        }
    }
}

// The institution line and the duplicate text come from the settings, of any
// length: a letter under a million combining accents, which take no room, is
// measured and drawn no further than the page has pixels across.
TEST_F(LabelTest, SettingTextsCostNoMoreThanThePageHolds)
{
    // measured adds up the characters handed to the width measure. Acute accents get no width, so
    // the letter and all its marks measure 9 px.
    qsizetype measured = 0;
    SetTextMetrics({[&measured](const TFont& f, const QString& t) {
                        measured += t.size();
                        return int(t.size() - t.count(QChar(0x0301))) * FixedCharWidth(f);
                    },
                    [](const TFont& f, const QString&) { return f.Size; }});
    // One 'a' followed by a million combining acutes.
    const QString marks = u'a' + QString(1'000'000, QChar(0x0301));
    struct Row { const char* why; QString* setting; int duplicates; } rows[] = {
        {"the institution line above the bars", &Herbarium, 0},
        {"the duplicate text", &DupText, 2},
    };
    for (const Row& r : rows) {
        // The setting is restored right after composing, before any assertion can end the loop.
        const QString kept = *r.setting;
        *r.setting = marks;
        DuplicateChoice.SetItemIndex(r.duplicates);
        ClearPage(4320, 5580);
        Show({MakeRecord({{"catalogNumber", "K1"}, {"recordedBy", "Smith"}})});
        measured = 0;
        ComposePacket();
        *r.setting = kept;
        bool drawn = false;
        for (const DrawOp& op : TextRuns()) {
            EXPECT_LE(op.text.size(), 4320) << r.why;
            // NFC turns 'a' plus an acute into U+00E1, so a drawn run that starts with it shows
            // the letter was kept.
            drawn = drawn || op.text.startsWith(QChar(0x00E1));  // composed as drawn
        }
        EXPECT_TRUE(drawn) << r.why;
        // Far fewer characters were measured than the million the setting holds.
        EXPECT_LT(measured, 100'000) << r.why;
    }
}

// A record whose six free texts (name, authorship, locality, habitat, substrate,
// remarks) each end in a letter under 4,400 combining marks: every run drawn keeps
// at most 30 marks in a row, and each field's letters are drawn. A field of a real
// script, a few marks a letter, is drawn as written.
TEST_F(LabelTest, FreeTextsUnderThousandsOfMarksKeepThirtyInARowAndTheirLetters)
{
    const char* const texts[] = {"scientificName", "scientificNameAuthorship", "locality", "habitat", "substrate",
                                 "occurrenceRemarks"};
    // %1 takes the marks, so each value ends in a capital V under them.
    const QString word = QStringLiteral("levu Va%1");
    struct Row { const char* why; QString marks; int mostInARow; } rows[] = {
        {"one class: acute accents", QStringLiteral("\u0301"), 30},
        {"two classes in turn: dot below, acute", QStringLiteral("\u0323\u0301"), 30},
        {"three classes in turn: dot below, acute, tilde overlay", QStringLiteral("\u0323\u0301\u0334"), 30},
        {"Vietnamese, a real script: as written", QStringLiteral("\u0323\u0302"), 2},
    };
    for (const Row& r : rows) {
        // Test rows repeat their marks up to 4400 characters: 4400 acutes, 2200 pairs or 1466
        // triples. The real-script row keeps a single dot below and a single circumflex.
        const QString value = word.arg(r.mostInARow == 2 ? r.marks : r.marks.repeated(4400 / r.marks.size()));
        RecordMap record = MakeRecord(SampleFields());
        record["identificationQualifier"] = QString();  // drawn between a name's words
        for (const char* field : texts)
            record[field] = value;
        Show({record});
        ClearPage(4320, 5580);
        ComposePacket();
        QString drawn;
        for (const DrawOp& op : TextRuns()) {
            // The first value is held to the row's limit; the second is gathered across all runs.
            const auto [marks, letters] = MarksAndLetters(op.text);
            EXPECT_LE(marks, r.mostInARow) << r.why << ": " << op.text.left(40).toStdString();
            drawn += letters;
        }
        // Blanks, including those left at line breaks, are removed, so each of the six fields
        // counts as "levuVa".
        drawn.remove(u' ');
        EXPECT_EQ(drawn.count(QStringLiteral("levuVa")), 6) << r.why << ": " << drawn.toStdString();
        if (r.mostInARow == 2) {
            // The Vietnamese letter in composed form; some run has to contain it.
            const QString asWritten = (QStringLiteral("Va") + r.marks).normalized(QString::NormalizationForm_C);
            const QList<DrawOp> runs = TextRuns();
            EXPECT_TRUE(std::any_of(runs.cbegin(), runs.cend(),
                                    [&](const DrawOp& op) { return op.text.contains(asWritten); }))
                << r.why;
        }
    }
}

// Whether any two text cells of the page intersect; names the first pair.
std::string CellsThatIntersect()
{
    // The comparisons are strict, so cells that only touch at an edge do not count. An empty
    // string means no pair intersects.
    const QList<DrawOp> runs = TextRuns();
    for (qsizetype i = 0; i < runs.size(); ++i)
        for (qsizetype j = i + 1; j < runs.size(); ++j) {
            const TRect& a = runs[i].rect;
            const TRect& b = runs[j].rect;
            if (a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom)
                return (runs[i].text.left(30) + " / " + runs[j].text.left(30)).toStdString();
        }
    return {};
}

// A top-left quadrant of a Labels page, 5580 x 4320: text up to 2750, the block up to
// the middle 2790, and, for a label a little shorter than the page's half, nothing
// below 800, where the label under it would begin.
TEST_F(LabelTest, NothingOfAQuadrantsLabelLandsInTheLabelBelowOrBeside)
{
    format_->SetItemIndex(1);
    // 90 000 eleven-letter words with blanks between them: 1 079 999 characters.
    const QString words = Words("Smithsonius", 90'000);  // a million characters
    struct Row { const char* why; Fields fields; } rows[] = {
        {"a huge determination", {{"identifiedBy", words}, {"habitat", "Forest"}, {"recordedBy", "Smith"}}},
        {"a huge habitat", {{"habitat", words}, {"recordedBy", "Smith"}}},
        {"a huge collector and date", {{"recordedBy", words}, {"eventDate", "2005-03-31"}, {"typeStatus", "Holotype"}}},
        {"a huge authorship", {{"scientificName", "Acacia"}, {"scientificNameAuthorship", words}}},
    };
    for (const Row& r : rows) {
        ClearPage(5580, 4320);
        Fields fields = r.fields;
        fields.push_back({"catalogNumber", "KVB012345"});
        Show({MakeRecord(fields)});
        // Label from x 60 and y 80, text up to 2750, block at 2400 with 2790 as its limit, bottom
        // at 800.
        ComposeLabel(60, 80, 2750, 2400, 2790, 800);
        int lowest = 0;
        for (const DrawOp& op : TextRuns()) {
            EXPECT_LE(op.rect.Bottom, 800) << r.why << ": " << op.text.left(30).toStdString();
            EXPECT_LE(op.rect.Right, 2790) << r.why << ": " << op.text.left(30).toStdString();
            lowest = std::max(lowest, op.rect.Bottom);
        }
        // The lowest cell bottom lies within one L, 70, of 800.
        EXPECT_GE(lowest, 800 - 70) << r.why << ": the text fills the label down to its bottom";
        EXPECT_EQ(CellsThatIntersect(), "") << r.why;
    }
}

TEST_F(LabelTest, ANumberWiderThanItsLabelContinuesBelowItsFirstCaptionLine)
{
    format_->SetItemIndex(1);
    // 400 characters, 3600 px: no symbol fits, and the caption takes two lines of at
    // most 2730 px (303 characters) below where the bars would stand.
    QString number;
    // Letters A to Z in turn. 400 characters at 9 px make 3600 px, wider than the 2730 between 60
    // and 2790.
    for (int i = 0; i < 400; ++i)
        number += QChar(u'A' + i % 26);
    Show({MakeRecord({{"catalogNumber", number}, {"scientificName", "Acacia"},
                      {"scientificNameAuthorship", Words("Benthamii", 40)}, {"typeStatus", "Holotype"}})});
    // The bottom is 2160, half the height of the 4320 page.
    ComposeLabel(60, 80, 2750, 2400, 2790, 2160);
    EXPECT_TRUE(Bars().isEmpty());
    QString caption;
    QList<int> captionTops;
    for (const DrawOp& op : TextRuns()) {
        EXPECT_GE(op.rect.Left, 60) << op.text.left(30).toStdString();
        EXPECT_LE(op.rect.Right, 2790) << op.text.left(30).toStdString();
        // A caption piece has the body size and continues the text collected so far; number + "-
        // TYPE" is the whole caption of a Holotype.
        if (op.font.Size == FontSize && (number + "- TYPE").mid(caption.size()).startsWith(op.text)) {
            caption += op.text;
            captionTops << op.y;
        }
    }
    EXPECT_EQ(caption, number + "- TYPE") << "no character of the number is lost";
    // 280 is the top, 80, plus BarcodeHeight, 200. The second line stands 45 lower, one text
    // height at size 45.
    EXPECT_EQ(captionTops, (QList<int>{280, 325}));
    EXPECT_EQ(CellsThatIntersect(), "");

    // The caption holds no more lines than fit between the bars and the label's bottom.
    ClearPage(5580, 4320);
    // A bottom of 369 holds the first caption line, 280 to 325, but not a second line, which would
    // end at 370.
    ComposeLabel(60, 80, 2750, 2400, 2790, 280 + 45 + 44);
    qsizetype captionLines = 0;
    for (const DrawOp& op : TextRuns())
        captionLines += op.text.startsWith(QStringLiteral("ABCDEFG")) || op.text.startsWith(number.mid(303, 7));
    EXPECT_EQ(captionLines, 1);
}

TEST_F(LabelTest, AWrappedTitleKeepsClearOfACaptionWiderThanItsBars)
{
    // A plain title is 10 px a character.
    TitleBold = false;
    // A symbol wider than the label gets no bars: its caption, 630 px, stands centred
    // on the block's x, 2800, on the row from 3760. A title of five lines reaches that row.
    const QString number(70, u'A');
    Prefix = Words("Plants", 300);
    Show({MakeRecord({{"catalogNumber", number}, {"country", "Chile"}})});
    ComposePacket();
    EXPECT_TRUE(Bars().isEmpty());
    EXPECT_EQ(CellsThatIntersect(), "");
    int captionLeft = 0;
    for (const DrawOp& op : TextRuns())
        if (op.text == number)
            captionLeft = op.rect.Left;
    EXPECT_EQ(captionLeft, 2800 - 315);
    int titleBottom = 0;
    for (const DrawOp& op : TextRuns())
        if (op.font.Size == TitleFontSize) {
            // Every title line, above the caption's row or beside it, ends at least 20 px before
            // the caption.
            EXPECT_LE(op.rect.Right, captionLeft - 20) << op.text.left(30).toStdString();
            titleBottom = std::max(titleBottom, op.rect.Bottom);
        }
    EXPECT_GT(titleBottom, 3760) << "the title does reach the caption's row";

    // A title that ends above the caption's row wraps against the block's x as before.
    ClearPage(4320, 5580);
    // The same record is shown; 60 words end above the caption's row.
    Prefix = Words("Plants", 60);
    ComposePacket();
    int widest = 0;
    for (const DrawOp& op : TextRuns())
        if (op.font.Size == TitleFontSize)
            widest = std::max(widest, op.rect.Right);
    // The title is wider than captionLeft, so it does use the room up to the block, and it ends
    // before 2780, 20 short of 2800.
    EXPECT_GT(widest, captionLeft);
    EXPECT_LT(widest, 2780);
}

// The words of texts, in order.
QStringList WordsOf(const QStringList& texts)
{
    // Joining with blanks and then splitting, with empty parts skipped, makes a line broken at any
    // blank compare equal to the same text unbroken.
    return texts.join(u' ').split(u' ', Qt::SkipEmptyParts);
}

// Catalogue numbers of 16 to 68 characters (stable identifiers among them) in both
// formats, with the examples' title and a taller one, in real fonts: every word of
// the title is drawn, in order, and every other line of the label too; no text cell
// in the rows of the bars comes within their quiet zone; and the symbol is drawn
// wherever it fits its label.
TEST_F(LabelTest, LongCatalogueNumbersCostNeitherTheTitleNorTheBarsQuietZone)
{
    // With real fonts, exact x values give way to checks on words and cell boxes.
    UseRealFonts();
    const QString locality = Words("Marrow", 60);
    // province adds stateProvince. holotype adds typeStatus and the caption's "- TYPE".
    // longLocality uses 60 words of locality.
    struct Row { const char* why; QString number; bool province; bool holotype; bool longLocality; } rows[] = {
        {"16 characters", "KVB0123456789012", true, false, false},
        {"an identifier of the GBIF export", "http://id.luomus.fi/C.315793", true, false, false},
        {"36 characters", "urn:catalog:KVB:herbarium:B-10012345", true, false, false},
        {"a URI of 47 characters", "https://herbarium.example.org/object/B100123456", true, false, false},
        {"the same without a province", "https://herbarium.example.org/object/B100123456", false, false, false},
        {"a symbol of 2705 px, from the Labels label's left", "https://herbarium.example.org/objects/B100123456", true,
         false, false},
        {"a Holotype's URI", "https://herbarium.example.org/object/B1001234567890", true, true, false},
        {"a URI and a long locality", "https://data.herbarium.example.org/specimens/object/B10012345", true, false, true},
        {"68 characters", "https://data.herbarium.example.org/specimens/collection/object/B1001", true, true, false},
    };
    struct Layout { const char* name; int format; int titleSize; } layouts[] = {
        {"Packets", 0, 50}, {"Labels", 1, 50}, {"Packets, a tall title", 0, 66}, {"Labels, a tall title", 1, 66},
    };
    for (const Layout& layout : layouts) {
        for (const Row& r : rows) {
            const std::string why = std::string(layout.name) + ", " + r.why;
            format_->SetItemIndex(layout.format);
            TitleFontSize = layout.titleSize;
            Fields fields = {{"catalogNumber", r.number},   {"country", "United States"},
                             {"scientificName", "Quercus rugosa"}, {"scientificNameAuthorship", "Née"},
                             {"identifiedBy", "J. Korrin"},  {"locality", r.longLocality ? locality : "North of Marrow Ford"},
                             {"recordedBy", "A. R. Vantel"}, {"eventDate", "1978-01-01"}};
            if (r.province)
                fields.push_back({"stateProvince", "California"});
            if (r.holotype)
                fields.push_back({"typeStatus", "Holotype"});
            Show({MakeRecord(fields)});
            // left and barcodeLimit bound the symbol's room in the fit check below.
            int left = LeftMargin;
            int barcodeLimit = 4320;
            if (layout.format == 0) {
                ClearPage(4320, 5580);
                ComposePacket();
            } else {
                // The top-left quadrant of a Labels page, placed as the page builder does.
                ClearPage(5580, 4320);
                left = 60;
                barcodeLimit = 2790;
                // The institution line is measured at (45 + 55) / 2 = 50, and the block's x is
                // 2750 less its width.
                canvas().Font.Size = (FontSize + SciNameFont) / 2;
                ComposeLabel(left, 80, 2750, 2750 - canvas().TextWidth("KVB Zorvane Herbarium"), barcodeLimit, 2160);
            }

            QStringList title, body;
            // Runs that are part of the caption, or that are the institution line, are kept out of
            // the body.
            const QString caption = r.number + (r.holotype ? "- TYPE" : "");
            for (const DrawOp& op : TextRuns()) {
                if (op.font.Size == TitleFontSize)
                    title << op.text;
                else if (op.text != Herbarium && !caption.contains(op.text))
                    body << op.text;
            }
            // Only the words are compared, so the title may break wherever it needs to.
            EXPECT_EQ(WordsOf(title), WordsOf({r.province ? "Plants of California, United States" : "Plants of United States"}))
                << why;
            QStringList lines = {"Quercus rugosa", "Née", "det.: J. Korrin",
                                 r.province ? "United States, California:" : "United States:",
                                 r.longLocality ? locality : "North of Marrow Ford", "A. R. Vantel,", "1978-01-01"};
            if (r.holotype)
                lines << "Holotype";
            EXPECT_EQ(WordsOf(body), WordsOf(lines)) << why;

            // The symbol is expected wherever its modules, at BarcodeModule each, fit between the
            // label's left and the block's limit.
            const bool fits = BarcodeModule * EncodeCode128(r.number).Modules() <= barcodeLimit - left;
            const QList<DrawOp> bars = Bars();
            EXPECT_EQ(!bars.isEmpty(), fits) << why;
            // Without bars there is no quiet zone to keep.
            if (bars.isEmpty())
                continue;
            // The rows of the bars, widened by BarcodeQuietZone on each side; no text cell may
            // overlap this zone.
            const TRect zone{bars.front().rect.Left - BarcodeQuietZone, bars.front().rect.Top,
                             bars.back().rect.Right + BarcodeQuietZone, bars.front().rect.Bottom};
            for (const DrawOp& op : TextRuns()) {
                const TRect& c = op.rect;
                EXPECT_FALSE(c.Left < zone.Right && zone.Left < c.Right && c.Top < zone.Bottom && zone.Top < c.Bottom)
                    << why << ": \"" << op.text.toStdString() << "\" from " << c.Left << " to " << c.Right
                    << ", the bars from " << zone.Left + BarcodeQuietZone << " to " << zone.Right - BarcodeQuietZone;
            }
        }
    }
}

// Bars taller than the name's step have the lines below the name beside them as
// well: each of those lines ends a quiet zone before the bars, nothing of the
// label is lost, and a line below the bars has the whole width again.
TEST_F(LabelTest, BodyLinesBesideTallBarsKeepTheirQuietZone)
{
    BarcodeHeight = 900;  // bars from 3560 to 4460, from x 2800: clear up to 2750
    const QString det = Words("Smith", 60), locality = Words("Marrow", 60), habitat = Words("Forest", 60);
    const QString collector = Words("Vantel", 60);
    // Every body field except the coordinates holds many words, so the lines beside the 900 px
    // bars must wrap short of them.
    Show({MakeRecord({{"catalogNumber", "KVB012345"}, {"scientificName", "Acacia"}, {"identifiedBy", det},
                      {"locality", locality}, {"decimalLatitude", "-27.5"}, {"habitat", habitat},
                      {"recordedBy", collector}, {"typeStatus", Words("Holotype", 40)}})});
    ComposePacket();
    const QList<DrawOp> bars = Bars();
    ASSERT_FALSE(bars.isEmpty());
    ASSERT_EQ(bars.front().rect.Left, 2800);
    QStringList body;
    int widestBelow = 0;
    for (const DrawOp& op : TextRuns()) {
        const TRect& c = op.rect;
        // For "KVB012345" at 2800 the last bar ends at 3360. In the rows of the bars, no cell may
        // reach into 2750 to 3360 plus the quiet zone.
        EXPECT_FALSE(c.Top < 4460 && c.Bottom > 3560 && c.Right > 2750 && c.Left < 3360 + BarcodeQuietZone)
            << "\"" << op.text.left(30).toStdString() << "\" from " << c.Left << " to " << c.Right << " at " << c.Top;
        if (c.Top >= 4460)
            widestBelow = std::max(widestBelow, c.Right);
        // Only body lines at size 45 are kept. The institution line and the caption are left out;
        // the caption carries "- TYPE" because typeStatus is set.
        if (op.font.Size == FontSize && op.text != Herbarium && op.text != "KVB012345- TYPE")
            body << op.text;
    }
    EXPECT_EQ(WordsOf(body), WordsOf({"det.: " + det, locality, "-27.5S", habitat, collector, Words("Holotype", 40)}));
    // A line below the bars reaches past the bars and their zone.
    EXPECT_GT(widestBelow, 3360 + BarcodeQuietZone);
}

// --- Real fonts ---------------------------------------------------------------

bool IsInk(QRgb pixel) { return qGray(pixel) < 128; }

// The bounding box of the dark pixels inside area.
QRect InkIn(const QImage& image, const QRect& area)
{
    // The area is clipped to the image; an empty QRect comes back when no pixel is dark.
    QRect box;
    const QRect a = area.intersected(image.rect());
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            if (IsInk(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Converts a TRect's edges to a QRect through its width and height.
QRect Box(const DrawOp& op) { return QRect(op.rect.Left, op.rect.Top, op.rect.Width(), op.rect.Height()); }

QString SavePage(const QImage& page, const QString& name)
{
    // ZL_BINARY_DIR is a string literal joined at compile time. Pages go into its render-pages
    // folder, which is made if it is missing.
    const QString dir = QStringLiteral(ZL_BINARY_DIR "/render-pages");
    QDir().mkpath(dir);
    const QString path = dir + u'/' + name;
    // The result of save is not checked; the path is returned for the log line.
    page.save(path);
    return path;
}

TEST_F(LabelTest, RealFontsFullPacketsLabel)
{
    // Real fonts replace the fixed metrics here, so positions are checked through ink.
    UseRealFonts();
    ClearPage(4320, 5580);
    ComposePacket();
    const QImage page = PageImage(*PageBitmap);
    const QString path = SavePage(page, "packets-label.png");
    SavePage(page.copy(0, 3300, 4320, 1800), "packets-label-crop.png");
    std::cout << "page written to " << path.toStdString() << "\n";

    const QList<DrawOp> runs = TextRuns();
    // Finds the first run with exactly this text. A missing run fails the test and yields a
    // default DrawOp.
    auto run = [&](const QString& text) {
        for (const DrawOp& op : runs)
            if (op.text == text)
                return op;
        ADD_FAILURE() << "no run " << text.toStdString();
        return DrawOp{};
    };
    // Each run's box holds at least one dark pixel.
    for (const DrawOp& op : runs)
        EXPECT_FALSE(InkIn(page, Box(op)).isEmpty()) << "ink inside the box of " << op.text.toStdString();

    // Locality and habitat are too wide for one line in the real font: each
    // continuation line starts at LabelIndent, one line step below the last.
    int continuations = 0;
    for (qsizetype i = 1; i < runs.size(); ++i)
        if (runs[i].y == runs[i - 1].y + LineSpacing && runs[i].x == LabelIndent && runs[i].y > 4025 && runs[i].y < 4500) {
            ++continuations;
            EXPECT_LT(runs[i - 1].rect.Right, CrossRight) << "a broken line ends before the right limit";
        }
    EXPECT_GE(continuations, 2);

    // The name line: nothing else stands left of the authorship between the title
    // and the determination line, so all ink there belongs to the three name runs.
    const DrawOp genus = run("Acacia");
    const DrawOp epithet = run("aulacocarpa");
    const DrawOp authorship = run("A.Cunn. ex Benth.");
    const QRect nameBox = Box(genus) | Box(epithet);
    // The area runs from 100 px left of the name to 5 px before the authorship, and from 60 px
    // above the name box to 30 px below it.
    const QRect around(nameBox.left() - 100, nameBox.top() - 60, authorship.x - 5 - (nameBox.left() - 100),
                       nameBox.height() + 90);
    const QRect ink = InkIn(page, around);
    ASSERT_FALSE(ink.isEmpty());
    // The ink may stand up to 3 px left or right of the name box.
    EXPECT_TRUE(nameBox.adjusted(-3, 0, 3, 0).contains(ink))
        << "ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height() << " outside the name box "
        << nameBox.x() << "," << nameBox.y() << " " << nameBox.width() << "x" << nameBox.height();
    // The authorship's top is less than one name height below the name's top.
    EXPECT_LT(Box(authorship).top() - nameBox.top(), nameBox.height()) << "the authorship stands on the name line";

    // The title is centred between CrossLeft and the barcode: its ink too.
    const QRect titleInk = InkIn(page, Box(run("Plants of Queensland, Australia")).adjusted(-50, -30, 50, 0));
    // The title's ink is centred within 6 px of 1700.
    EXPECT_NEAR(titleInk.center().x(), (600 + 2800) / 2, 6);

    // The bars read back as the catalogue number, and its caption stands under them.
    EXPECT_EQ(DecodeBarcodes(page, QRect(2600, 3400, 1000, 600)), QStringList{"KVB012345"});
    const DrawOp caption = run("KVB012345");
    EXPECT_EQ(caption.y, 3560 + 200);
    const QRect captionInk = InkIn(page, Box(caption).adjusted(-20, 0, 20, 0));
    EXPECT_NEAR(captionInk.center().x(), 2800 + 550 / 2, 6) << "centred under the bars";
    const QRect herbariumInk = InkIn(page, Box(run("KVB Zorvane Herbarium")).adjusted(-20, 0, 20, 0));
    EXPECT_NEAR(herbariumInk.center().x(), 2800 + 550 / 2, 6);
    // The institution line's ink ends at or above the top of the bars, 3560.
    EXPECT_LE(herbariumInk.bottom(), 3560) << "the institution line stands on the bars";
}

TEST_F(LabelTest, RealFontsDuplicateLabel)
{
    UseRealFonts();
    RecordMap repeat = MakeRecord(SampleFields());
    // Index 1 repeats the sample's catalogue number and has a type status, so its duplicate text
    // ends in " - TYPE".
    repeat["typeStatus"] = "Isotype";
    Show({MakeRecord(SampleFields()), repeat}, 1);
    ClearPage(4320, 5580);
    ComposePacket();
    const QImage page = PageImage(*PageBitmap);
    SavePage(page.copy(0, 3300, 4320, 1800), "packets-duplicate-crop.png");
    // The duplicate text is the last run drawn.
    const DrawOp duplicate = TextRuns().back();
    ASSERT_EQ(duplicate.text, "Duplicate ex KVB - TYPE");
    const QRect ink = InkIn(page, Box(duplicate).adjusted(-40, -10, 40, 10));
    EXPECT_NEAR(ink.center().x(), (600 + 3720) / 2, 6) << "centred between the crosses";
    // No symbol anywhere on the page decodes, since the duplicate gets no bars.
    EXPECT_TRUE(DecodeBarcodes(page).isEmpty());
}

TEST_F(LabelTest, RealFontsChineseJapaneseAndKoreanTextsHaveInk)
{
    UseRealFonts();
    const QString locality = QStringLiteral("昆明市西山区 龙门 富士山のふもと 한라산");
    const QString collector = QStringLiteral("王文采");
    RecordMap record = MakeRecord(SampleFields());
    // Title, head, locality and collector are in Chinese, Japanese and Korean; the habitat is
    // emptied.
    record["country"] = QStringLiteral("中国");
    record["stateProvince"] = QStringLiteral("云南");
    record["locality"] = locality;
    record["habitat"] = QString();
    record["recordedBy"] = collector;
    Show({record});
    ClearPage(4320, 5580);
    ComposePacket();
    const QImage page = PageImage(*PageBitmap);
    SavePage(page.copy(0, 3300, 4320, 1800), "packets-cjk-crop.png");

    int checked = 0;
    for (const DrawOp& op : TextRuns()) {
        // The glyphs Qt picks for the run, from whichever font its fallback resolved.
        QTextLayout layout(op.text, QtFont(op.font));
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> glyphRuns = layout.glyphRuns();
        for (const QChar c : op.text) {
            // Only characters from U+2E80 on, where the CJK blocks begin, are checked.
            if (c.unicode() < 0x2E80)
                continue;
            ++checked;
            bool inked = false;
            for (const QGlyphRun& run : glyphRuns) {
                const QRawFont font = run.rawFont();
                if (!font.supportsCharacter(c))
                    continue;
                const QList<quint32> glyphs = font.glyphIndexesForString(QString(c));
                // A character counts as inked when the font maps it to a glyph other than 0 that
                // has an outline, and that glyph is in this run.
                inked = !glyphs.isEmpty() && glyphs[0] != 0 && !font.pathForGlyph(glyphs[0]).isEmpty()
                    && run.glyphIndexes().contains(glyphs[0]);
                if (inked)
                    break;
            }
            EXPECT_TRUE(inked) << "no glyph for U+" << std::hex << int(c.unicode()) << " in " << op.text.toStdString();
        }
        for (const QGlyphRun& run : glyphRuns)
            EXPECT_FALSE(run.glyphIndexes().contains(0)) << "a missing-glyph box in " << op.text.toStdString();
        EXPECT_FALSE(InkIn(page, Box(op)).isEmpty()) << op.text.toStdString();
    }
    // Four characters in the title, four in the locality head, 18 in the locality and three in the
    // collector.
    EXPECT_EQ(checked, 4 + 4 + 18 + 3) << "title, locality head, locality and collector were all drawn";
}

}  // namespace
