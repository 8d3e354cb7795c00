// The Code 128 encoder at the codeword level: width patterns, code set B values,
// the switches between code sets B and C, and the check value.
#include "render/Code128.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Checks each value from 0 up to the start code: six widths of 1 to 4 modules, eleven modules in
// all, with even-sized bars; then fixed patterns for chosen values.
TEST(Code128, EveryPatternIsElevenModulesWithEvenBarWidths)
{
    for (int v = 0; v <= Code128StartB; ++v) {
        const QByteArray p = Code128Pattern(v);
        ASSERT_EQ(p.size(), 6) << v;
        int modules = 0;
        for (char c : p) {
            ASSERT_TRUE(c >= '1' && c <= '4') << v;
            modules += c - '0';
        }
        EXPECT_EQ(modules, 11) << v;
        // Positions 0, 2 and 4 are the bars: for value 0, "212222", they add up to 2 + 2 + 2 = 6.
        EXPECT_EQ((p[0] - '0' + p[2] - '0' + p[4] - '0') % 2, 0) << "bar modules are even in Code 128, value " << v;
    }
    // Rows given for the symbol table, the two switches and the stop.
    EXPECT_STREQ(Code128Pattern(0), "212222");
    EXPECT_STREQ(Code128Pattern(16), "123122");
    EXPECT_STREQ(Code128Pattern(62), "431111");
    EXPECT_STREQ(Code128Pattern(Code128ToC), "113141");
    EXPECT_STREQ(Code128Pattern(Code128ToB), "114131");
    EXPECT_STREQ(Code128Pattern(102), "411131");
    EXPECT_STREQ(Code128Pattern(103), "211412");
    EXPECT_STREQ(Code128Pattern(Code128StartB), "211214");
    EXPECT_STREQ(Code128StopPattern, "233111");
}

TEST(Code128, PatternsAreDistinct)
{
    // std::set::insert gives false in .second for a pattern already seen, so the value that
    // repeats a pattern is logged.
    std::set<std::string> seen;
    for (int v = 0; v <= Code128StartB; ++v)
        EXPECT_TRUE(seen.insert(Code128Pattern(v)).second) << v;
}

TEST(Code128, SetBValues)
{
    // A value of -1 marks a character that has no code set B value.
    struct Row { char16_t c; int value; const char* why; } rows[] = {
        {u' ', 0, "blank is the first value"},
        {u'0', 16, ""},
        {u':', 26, "colon"},
        {u';', 27, "semicolon"},
        {u'A', 33, "upper case computed directly"},
        {u'Z', 58, ""},
        {u'\\', 60, "backslash carries its standard value"},
        {u'a', 65, ""},
        {u'}', 93, "last character of the table"},
        {u'~', 94, "tilde carries its standard value"},
        {u'\x7f', -1, "DEL is never produced"},
        {u'\t', -1, "control codes belong to code set A"},
        {u'\x1f', -1, ""},
        {u'\u00e9', -1, "nothing beyond ASCII"},
        {u'\u00a0', -1, "no-break space"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Code128SetBValue(QChar(r.c)), r.value) << int(r.c) << " " << r.why;
}

TEST(Code128, HasDigitPairAt)
{
    // The pair is the characters at i - 1 and i: in "A12B", i = 2 takes '1' and '2' and i = 3
    // takes '2' and 'B'. An i of 0, or one past the last character, gives false.
    struct Row { const char* text; int i; bool pair; } rows[] = {
        {"12", 1, true},
        {"12", 2, false},   // i must be at most the length - 1
        {"12", 0, false},
        {"1A2", 1, false},
        {"A12B", 2, true},
        {"A12B", 3, false},
        {"", 1, false},
        {"9", 1, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(HasDigitPairAt(QString::fromLatin1(r.text), r.i), r.pair) << r.text << " at " << r.i;
    // Only the ASCII digits count: Arabic-Indic and full-width digits do not.
    EXPECT_FALSE(HasDigitPairAt(QStringLiteral("\u0661\u0662"), 1));
    EXPECT_FALSE(HasDigitPairAt(QStringLiteral("\uFF11\uFF12"), 1));
}

TEST(Code128, SymbolValuesInDrawingOrder)
{
    // values lists every entry before the check. span is five pixels per module for all patterns
    // but the final bar, so 55 per pattern: "1" has start, 17, check and stop, 4 × 55 = 220. Rows
    // whose check and span are both 0 skip those two comparisons.
    struct Row { QString text; QList<int> values; int check; int span; const char* why; } rows[] = {
        {"1", {104, 17}, 18, 220, "single digit stays in code set B"},
        {"1234", {104, 99, 12, 34}, 20, 330, "Start B -> Latch C for an even run"},
        {"12345", {104, 99, 12, 34, 100, 21}, 10, 440, "odd run ends in code set B after a switch back"},
        {"AB12CD", {104, 33, 34, 99, 12, 100, 35, 36}, 70, 550, "a single pair between letters switches twice"},
        {"ABC-12", {104, 33, 34, 35, 13, 99, 12}, 2, 495, "pair at the end: no switch back"},
        {"ab 7", {104, 65, 66, 0, 23}, 84, 385, "blank between b and 7"},
        {"(No Number)", {104, 8, 46, 79, 0, 46, 85, 77, 66, 69, 82, 9}, 80, 770, "the empty number's placeholder"},
        {"A1B", {104, 33, 17, 34}, 0, 0, "single digit between letters stays in B"},
        {"A12B", {104, 33, 99, 12, 100, 34}, 0, 0, "two digits between letters cost three patterns"},
        {":;", {104, 26, 27}, 0, 0, "colon and semicolon in code set B"},
        {"a\\~", {104, 65, 60, 94}, 0, 0, "backslash and tilde at their standard values"},
        {"", {104}, 1, 165, "nothing but start, check and stop"},
    };
    for (const Row& r : rows) {
        const Code128Symbol s = EncodeCode128(r.text);
        ASSERT_TRUE(s.encodable) << r.why;
        // mid drops the last entry, which is the check value.
        ASSERT_EQ(s.values.mid(0, s.values.size() - 1), r.values) << qPrintable(r.text) << ": " << r.why;
        // The check is the weighted sum mod 103, the start weighing 1 and each later value its position.
        int sum = 0;
        for (int k = 0; k < r.values.size(); ++k)
            sum += r.values[k] * std::max(k, 1);
        EXPECT_EQ(s.values.back(), sum % 103) << qPrintable(r.text);
        if (r.check || r.span) {
            EXPECT_EQ(s.values.back(), r.check) << qPrintable(r.text);
            EXPECT_EQ(5 * (s.Modules() - Code128FinalBarModules), r.span) << qPrintable(r.text);
        }
    }
}

TEST(Code128, CharacterWithoutASetBValueLeavesTheSymbolUnencodable)
{
    // patterns counts every entry of values, the check slot included. A character with no value
    // still takes its own slot.
    struct Row { QString text; int patterns; } rows[] = {
        {QStringLiteral("A\u00e9B"), 5},    // start, 3 data, check: é has no value
        {QStringLiteral("12\t34"), 8},      // start, C, 12, B, tab, C, 34, check
        {QStringLiteral("\u03a9"), 3},
    };
    for (const Row& r : rows) {
        const Code128Symbol s = EncodeCode128(r.text);
        EXPECT_FALSE(s.encodable);
        EXPECT_EQ(s.values.size(), r.patterns) << qPrintable(r.text);
        // Once any character has failed, the last entry is -1 instead of a weighted sum.
        EXPECT_EQ(s.values.back(), -1) << "no check value is defined";
    }
}

}  // namespace
