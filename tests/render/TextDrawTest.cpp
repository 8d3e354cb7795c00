// Text runs and greedy word wrap, measured with fixed metrics: at size 50 a
// character is 10 pixels wide plain and 13 bold.
#include "render/TextDraw.h"

#include "FixedMetrics.h"
#include "support/TextMarks.h"

#include "data/Globals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

constexpr int Size = 50;
constexpr int Step = 60;
constexpr TFontStyles AllStyles = fsBold | fsItalic | fsUnderline | fsStrikeOut;

class TextDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseFixedMetrics();
        ClearPage(2000, 2000);
        LabelIndent = 40;
    }
    void TearDown() override { UseRealFonts(); }
    TFont& font() { return PageBitmap->Canvas().Font; }

    // Wraps text from (x, 500) and gives the x and y it ends at.
    std::pair<int, int> wrap(const QString& text, int x, int limit, bool bold = false)
    {
        int y = 500;
        DrawWrappedText(text, x, y, Step, limit, Size, bold);
        return {x, y};
    }
};

TEST_F(TextDrawTest, EmptyRunSetsOnlyTheSize)
{
    font().Size = 7;
    font().Style = fsBold | fsItalic;
    EXPECT_EQ(DrawTextRun("", 100, 200, Size, false, false), 100);
    EXPECT_TRUE(TextRuns().isEmpty());
    EXPECT_EQ(font().Size, Size);
    EXPECT_EQ(font().Style, TFontStyles(fsBold | fsItalic));
}

TEST_F(TextDrawTest, RunSetsExactlyTheStyleAsked)
{
    struct Row { bool bold, italic; TFontStyles style; } rows[] = {
        {false, false, 0}, {true, false, fsBold}, {false, true, fsItalic}, {true, true, fsBold | fsItalic}};
    for (const Row& r : rows) {
        ClearPage(2000, 2000);
        font().Style = AllStyles;  // left by an earlier step
        const int end = DrawTextRun("abc", 100, 200, Size, r.bold, r.italic);
        EXPECT_EQ(DrawnRuns(), QList<DrawnRun>({{"abc", 100, 200, Size, r.style}}));
        EXPECT_EQ(font().Style, r.style) << "the run leaves its style";
        EXPECT_EQ(end, 100 + 3 * (r.bold ? 13 : 10));
    }
}

TEST_F(TextDrawTest, RunDrawsDoubledQuotesAsOne)
{
    struct Row { QString text; QString drawn; } rows[] = {
        {R"(say ""hi"")", R"(say "hi")"},
        {R"(a"""b)", R"(a""b)"},   // three become two
        {R"(a""""b)", R"(a""b)"},  // four become two
        {R"(a"b)", R"(a"b)"},
    };
    for (const Row& r : rows) {
        ClearPage(2000, 2000);
        const int end = DrawTextRun(r.text, 100, 200, Size, false, false);
        ASSERT_EQ(TextRuns().size(), 1);
        EXPECT_EQ(TextRuns()[0].text, r.drawn);
        EXPECT_EQ(end, 100 + 10 * int(r.drawn.size())) << "the width counts the single marks";
    }
}

TEST_F(TextDrawTest, WrapBeyondTheLimitDrawsNothing)
{
    font().Size = 7;
    font().Style = fsItalic;
    EXPECT_EQ(wrap("abc", 301, 300), std::make_pair(301, 500));
    EXPECT_EQ(wrap("", 100, 300), std::make_pair(100, 500));
    EXPECT_TRUE(TextRuns().isEmpty());
    EXPECT_EQ(font().Size, Size);
    EXPECT_EQ(font().Style, TFontStyles(fsItalic));
}

TEST_F(TextDrawTest, WrapCases)
{
    struct Row {
        const char* why;
        QString text;
        int x, limit, indent;
        bool bold;
        QList<DrawnRun> runs;
        std::pair<int, int> end;
    } rows[] = {
        {"a text reaching exactly the limit stays on one line", "abcde", 250, 300, 40, false,
         {{"abcde", 250, 500, Size, 0}}, {300, 500}},
        {"three words: the first two and their blank fit", "aaaa bbbb cccc", 100, 220, 40, false,
         {{"aaaa bbbb ", 100, 500, Size, 0}, {"cccc", 40, 560, Size, 0}}, {80, 560}},
        {"a head reaching exactly the limit does not fit", "aaaa bbbb cccc", 100, 200, 40, false,
         {{"aaaa ", 100, 500, Size, 0}, {"bbbb cccc", 40, 560, Size, 0}}, {130, 560}},
        {"continuation lines may start right of the first", "aaaa bbbb cccc", 0, 130, 70, false,
         {{"aaaa bbbb ", 0, 500, Size, 0}, {"cccc", 70, 560, Size, 0}}, {110, 560}},
        {"bold text is broken by its bold widths", "aaaa bbbb", 100, 190, 40, true,
         {{"aaaa ", 100, 500, Size, fsBold}, {"bbbb", 40, 560, Size, fsBold}}, {92, 560}},
        {"plain text is fitted by its plain widths", "aaaa bbbb", 100, 190, 40, false,
         {{"aaaa bbbb", 100, 500, Size, 0}}, {190, 500}},
        {"tabs and blanks after the break blank vanish", "aaaa \t bbbb", 0, 60, 0, false,
         {{"aaaa ", 0, 500, Size, 0}, {"bbbb", 0, 560, Size, 0}}, {40, 560}},
        {"a leading blank is a line of its own when the word does not fit", " abcdefgh", 100, 150, 40, false,
         {{" ", 100, 500, Size, 0}, {"abcdefgh", 40, 560, Size, 0}}, {120, 560}},
        {"trailing blanks alone overflow: an empty last line", "aaaa bbbb  ", 0, 105, 30, false,
         {{"aaaa bbbb ", 0, 500, Size, 0}}, {30, 560}},
        {"four quote marks are measured as two and drawn as one", R"(ab""""c d)", 0, 65, 0, false,
         {{R"(ab"c )", 0, 500, Size, 0}, {"d", 0, 560, Size, 0}}, {10, 560}},
        // No head fits: the outcomes chosen for this system.
        {"a word too wide for the room left moves to a fresh line", "abcdefghij klm", 150, 200, 40, false,
         {{"abcdefghij klm", 40, 560, Size, 0}}, {180, 560}},
        {"x at the limit moves to a fresh line", "ab cd", 200, 200, 40, false,
         {{"ab cd", 40, 560, Size, 0}}, {90, 560}},
        {"a word wider than any line is drawn whole on its own line", "abcdefghijkl mn op", 40, 100, 40, false,
         {{"abcdefghijkl ", 40, 500, Size, 0}, {"mn op", 40, 560, Size, 0}}, {90, 560}},
        {"a tab is no break point", "aaaa\tbbbb cc", 0, 70, 0, false,
         {{"aaaa\tbbbb ", 0, 500, Size, 0}, {"cc", 0, 560, Size, 0}}, {20, 560}},
        {"one word wider than the room, nothing after it", "abcdefgh", 0, 50, 40, false,
         {{"abcdefgh", 0, 500, Size, 0}}, {80, 500}},
        {"continuation lines beyond the limit: a word per line", "aaa bbb ccc ddd", 100, 200, 300, false,
         {{"aaa bbb ", 100, 500, Size, 0}, {"ccc ", 300, 560, Size, 0}, {"ddd", 300, 620, Size, 0}}, {330, 620}},
        {"an overlong word followed only by blanks ends the text", "abcdefgh   ", 40, 60, 40, false,
         {{"abcdefgh   ", 40, 500, Size, 0}}, {150, 500}},
    };
    for (const Row& r : rows) {
        ClearPage(2000, 2000);
        LabelIndent = r.indent;
        font().Style = fsItalic | fsUnderline;
        EXPECT_EQ(wrap(r.text, r.x, r.limit, r.bold), r.end) << r.why;
        EXPECT_EQ(DrawnRuns(), r.runs) << r.why;
        EXPECT_EQ(font().Size, Size);
        EXPECT_EQ(font().Style, r.bold ? TFontStyles(fsBold) : 0) << r.why;
    }
}

TEST_F(TextDrawTest, RestAfterABreakKeepsAThousandCharactersFromTheBlank)
{
    const QString text = QStringLiteral("aa ") + QString(1500, u'b');
    wrap(text, 0, 100);
    const QList<DrawOp> runs = TextRuns();
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].text, "aa ");
    EXPECT_EQ(runs[1].text, QString(999, u'b')) << "the blank counts among the thousand";
}

TEST_F(TextDrawTest, AWordPerLineAlsoKeepsAThousandCharactersFromTheBlank)
{
    // No word fits the room, so each line holds one word; without the limit a long
    // text would cost one line (and a full measurement) per word.
    const QString text = QStringLiteral("ab ").repeated(1000);
    const auto [x, y] = wrap(text, 40, 50);
    const QList<DrawOp> runs = TextRuns();
    // "ab " on the first line, then the 1000 characters from its blank: 333 words.
    ASSERT_EQ(runs.size(), 1 + 333);
    EXPECT_EQ(runs.front().text, "ab ");
    EXPECT_EQ(runs.back().text, "ab");
    EXPECT_EQ(y, 500 + 333 * Step);
    EXPECT_EQ(x, 40 + 20);
}

// --- Lines that continue below, and where they stop ------------------------------

// Counts the characters measured, so that a test can tell a text measured whole on
// every line from one measured a line at a time.
qsizetype MeasuredCharacters = 0;

void UseCountingFixedMetrics()
{
    SetTextMetrics({[](const TFont& f, const QString& t) {
                        MeasuredCharacters += t.size();
                        return int(t.size()) * FixedCharWidth(f);
                    },
                    [](const TFont& f, const QString&) { return f.Size; }});
}

TEST_F(TextDrawTest, FlowingLineStopsAtTheBottomAndKeepsAThousandCharactersAfterABreak)
{
    // The first line holds "aaaa " twice (100 px) before the limit 110, a line from
    // LabelIndent (40) once; a cell is 50 high.
    const QString huge = QStringLiteral("aaaa ").repeated(200'000);
    struct Row {
        const char* why;
        QString text;
        int step, bottom;
        QList<DrawnRun> runs;
        int top;  // where the line stands afterwards
    } rows[] = {
        {"lines whose cell would pass the bottom are not drawn", huge, 60, 670,
         {{"aaaa aaaa ", 0, 500, Size, 0}, {"aaaa ", 40, 560, Size, 0}, {"aaaa ", 40, 620, Size, 0}}, 680},
        {"a first line below the bottom is not drawn either", huge, 60, 549, {}, 500},
        {"no step: one line, and nothing drawn on top of it", QStringLiteral("aaaa ").repeated(20), 0, 2000,
         {{"aaaa aaaa ", 0, 500, Size, 0}}, 500},
        {"a step upward: one line", QStringLiteral("aaaa ").repeated(20), -5000, 2000,
         {{"aaaa aaaa ", 0, 500, Size, 0}}, 500 - 5000},
        {"a word wider than any line keeps the thousand characters from its break blank",
         QStringLiteral("aa ") + QString(1500, u'b'), 60, 2000,
         {{"aa ", 0, 500, Size, 0}, {QString(999, u'b'), 40, 560, Size, 0}}, 560},
    };
    for (const Row& r : rows) {
        ClearPage(2000, 2000);
        UseCountingFixedMetrics();
        MeasuredCharacters = 0;
        FlowingLine line(0, 500, r.step, 110, r.bottom);
        line.Run(r.text, 0, Size, false, false);
        EXPECT_EQ(DrawnRuns(), r.runs) << r.why;
        EXPECT_EQ(line.top, r.top) << r.why;
        // Each line measures what its room can hold, never the whole million characters.
        EXPECT_LT(MeasuredCharacters, 20'000) << r.why;
    }
}

TEST_F(TextDrawTest, FlowingLineBreaksAsWrappedTextDoes)
{
    // Both take one break decision: the rows hold for DrawWrappedText as well.
    struct Row {
        const char* why;
        QString text;
        int x, limit;
        QList<DrawnRun> runs;
        std::pair<int, int> end;  // x and top afterwards
    } rows[] = {
        {"heads are measured with doubled quote marks drawn as one", R"(a""b c dd)", 0, 65,
         {{R"(a"b c )", 0, 500, Size, 0}, {"dd", 40, 560, Size, 0}}, {60, 560}},
        {"an overlong word followed only by blanks ends the text", "abcdefgh   ", 40, 60,
         {{"abcdefgh   ", 40, 500, Size, 0}}, {150, 500}},
        {"a word too wide for the room left moves to a fresh line", "abcdefghij klm", 150, 200,
         {{"abcdefghij klm", 40, 560, Size, 0}}, {180, 560}},
    };
    for (const Row& r : rows) {
        ClearPage(2000, 2000);
        FlowingLine line(r.x, 500, Step, r.limit, 2000);
        line.Run(r.text, 0, Size, false, false);
        EXPECT_EQ(DrawnRuns(), r.runs) << r.why;
        EXPECT_EQ(std::make_pair(line.x, line.top), r.end) << r.why;

        ClearPage(2000, 2000);
        EXPECT_EQ(wrap(r.text, r.x, r.limit), r.end) << r.why;
        EXPECT_EQ(DrawnRuns(), r.runs) << r.why;
    }
}

TEST_F(TextDrawTest, WrappedTextStopsAtTheBottom)
{
    // "aaaa bbbb " from 100, then "cccc dddd eeee " and "ffff gggg hhhh" from LabelIndent.
    struct Row {
        const char* why;
        int step, bottom;
        QList<DrawnRun> runs;
        std::pair<int, int> end;
    } rows[] = {
        {"the third line's cell would end at 670", 60, 669,
         {{"aaaa bbbb ", 100, 500, Size, 0}, {"cccc dddd eeee ", 40, 560, Size, 0}}, {190, 560}},
        {"a cell ending on the bottom is drawn", 60, 670,
         {{"aaaa bbbb ", 100, 500, Size, 0}, {"cccc dddd eeee ", 40, 560, Size, 0}, {"ffff gggg hhhh", 40, 620, Size, 0}},
         {180, 620}},
        {"the first line below the bottom: nothing at all", 60, 549, {}, {100, 500}},
        {"no step: the first line only", 0, 2000, {{"aaaa bbbb ", 100, 500, Size, 0}}, {200, 500}},
    };
    for (const Row& r : rows) {
        ClearPage(2000, 2000);
        int x = 100;
        int y = 500;
        DrawWrappedText("aaaa bbbb cccc dddd eeee ffff gggg hhhh", x, y, r.step, 220, Size, false, r.bottom);
        EXPECT_EQ(DrawnRuns(), r.runs) << r.why;
        EXPECT_EQ(std::make_pair(x, y), r.end) << r.why;
    }
}

TEST_F(TextDrawTest, WrappingAMillionCharactersMeasuresALineAtATime)
{
    UseCountingFixedMetrics();
    MeasuredCharacters = 0;
    const auto [x, y] = wrap(QStringLiteral("aaaa ").repeated(200'000), 100, 220);
    // The thousand characters from the first break blank: 200 words, three a line.
    EXPECT_EQ(TextRuns().size(), 1 + 67);
    EXPECT_EQ(y, 500 + 67 * Step);
    EXPECT_LT(MeasuredCharacters, 100'000);
}

// Combining marks and zero-width characters take no room, so the pixels a word
// spans do not bound its characters: every run still holds no more characters than
// the page has pixels across (2000 here), and costs a few page widths of measuring,
// whichever way it is drawn.
TEST_F(TextDrawTest, RunsHoldNoMoreCharactersThanThePageHasPixelsAcross)
{
    SetTextMetrics({[](const TFont& f, const QString& t) {
                        MeasuredCharacters += t.size();
                        const auto narrow = std::count_if(t.cbegin(), t.cend(), [](QChar c) {
                            return c.unicode() == 0x0301 || c.unicode() == 0x200B;
                        });
                        return int(t.size() - narrow) * FixedCharWidth(f);
                    },
                    [](const TFont& f, const QString&) { return f.Size; }});
    struct Row { const char* why; QString text; } rows[] = {
        {"a letter and a hundred thousand combining acute accents",
         QStringLiteral("a") + QString(100'000, QChar(0x0301))},
        {"zero-width spaces", QString(100'000, QChar(0x200B))},
        {"a right-to-left word with no blank", QString(100'000, QChar(0x05D0))},
        {"a word after a break, longer than the page", QStringLiteral("ab ") + QString(100'000, QChar(0x05D0))},
    };
    using Draw = std::function<void(const QString&)>;
    const std::pair<const char*, Draw> draws[] = {
        {"a run", [](const QString& t) { DrawTextRun(t, 100, 500, Size, false, false); }},
        {"wrapped text", [](const QString& t) { int x = 100, y = 500; DrawWrappedText(t, x, y, Step, 1500, Size, false); }},
        {"a flowing line", [](const QString& t) { FlowingLine(100, 500, Step, 1500, 2000).Run(t, 0, Size, false, false); }},
        {"a wrapped title's last line", [](const QString& t) { WrappedTextExtent(t, 100, 500, Step, 1500, Size, false); }},
    };
    for (const Row& r : rows) {
        for (const auto& [how, draw] : draws) {
            ClearPage(2000, 2000);
            MeasuredCharacters = 0;
            draw(r.text);
            for (const DrawOp& run : TextRuns())
                EXPECT_LE(run.text.size(), 2000) << r.why << ", drawn as " << how;
            EXPECT_LT(MeasuredCharacters, 20'000) << r.why << ", drawn as " << how;
        }
    }
}

// Marks past 30 in a row are left off before a run counts its characters: a letter
// under thousands of them does not push the words after it off the run.
TEST_F(TextDrawTest, MarksPastThirtyInARowDoNotCountTowardsARunsCharacters)
{
    const QString text = u'a' + QStringLiteral("\u0323\u0301").repeated(2200) + QStringLiteral(" levu");
    DrawTextRun(text, 100, 500, Size, false, false);
    ASSERT_EQ(TextRuns().size(), 1);
    const auto [marks, letters] = MarksAndLetters(TextRuns()[0].text);
    EXPECT_EQ(marks, 30);
    EXPECT_EQ(letters.toStdString(), "a levu");
}

// A run cut at the page's width keeps a character outside the BMP whole: the cut
// falls before its pair, never between the two halves.
TEST_F(TextDrawTest, ARunCutAtThePageWidthKeepsACharacterPairWhole)
{
    const QString pair = QStringLiteral("\U0001F33F");  // herb
    struct Row { const char* why; QString text; QString drawn; } rows[] = {
        {"the pair would end past the cut: it is left off", QString(1999, u'a') + pair + u'b',
         QString(1999, u'a')},
        {"the pair ends at the cut: it stays", QString(1998, u'a') + pair + u'b', QString(1998, u'a') + pair},
    };
    for (const Row& r : rows) {
        ClearPage(2000, 2000);
        DrawTextRun(r.text, 0, 500, Size, false, false);
        ASSERT_EQ(TextRuns().size(), 1) << r.why;
        EXPECT_EQ(TextRuns()[0].text, r.drawn) << r.why;
    }
}

}  // namespace
