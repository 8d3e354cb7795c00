// Shortening the coordinates line to four decimals.
#include "render/Coordinates.h"

#include "data/Ansi.h"

#include <QList>

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(ShortenCoordinates, Cases)
{
    struct Row { QString text; QString shortened; const char* why; } rows[] = {
        {"-33.123456S, 110.9876543E; 1200m", "-33.1234S, 110.9876E; 1200m", "both decimals cut to four places"},
        {"-27.4698S, 153.0251E; 25m", "-27.4698S, 153.0251E; 25m", "four decimals or fewer stay"},
        {"27.5N; 123456m", "27.5N; 1234m", "an elevation behind a blank keeps four digits"},
        {"27.5N; 12345m", "27.5N; 1234m", "five digits are enough to match"},
        {"123456m", "12345m", "a run at the very start keeps five"},
        {"-33.123456S, 110.123456E", "-33.1234S, 110.1234E", "a shared decimal part: the first replacement cuts both"},
        {"1.1234567890123N", "1.1234N", "the count is greedy"},
        {"x123456 X123456", "x1234 x1234", "the replacement ignores letter case"},
        {"1\n123456", "1\n12345", "'.' matches no line feed"},
        {"1\r123456", "1\r12345", "nor a carriage return"},
        {QStringLiteral("1\u2028123456"), QStringLiteral("1\u202812345"), "nor any other line end"},
        {QStringLiteral("\u00e9123456"), QStringLiteral("\u00e91234"), "a code page letter is kept"},
        {QStringLiteral("\u03b1123456"), QStringLiteral("\u03b1123456"),
         "a letter outside the code page comes back changed and matches nowhere"},
        {QStringLiteral("\u03b1123456 \u03b2123456 ?123456"), QStringLiteral("\u03b1123456 \u03b2123456 ?1234"),
         "its changed form replaces where it stands"},
        {QStringLiteral("\U0001F600123456"), QStringLiteral("\U0001F600123456"),
         "'.' takes a whole astral character, which the code page cannot hold"},
        {"", "", "empty"},
        {"12345", "12345", "a run at the start needs a sixth digit"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ShortenCoordinates(r.text), r.shortened) << r.why;
}

TEST(ShortenCoordinates, LoneSurrogateDoesNotStopTheSearch)
{
    const QString text = QString(QChar(0xD800)) + QStringLiteral("5.123456, 7.654321");
    EXPECT_EQ(ShortenCoordinates(text), QString(QChar(0xD800)) + QStringLiteral("5.1234, 7.6543"));
}

TEST(ShortenCoordinates, NeverCutsADigitRunInItsMiddle)
{
    struct Row { QString text; QString shortened; const char* why; } rows[] = {
        // ".4698123" also stands at the front of ".46981234": replacing it there
        // would turn the longitude into 153.46984.
        {"-27.4698123S, 153.46981234E", "-27.4698S, 153.4698E", "a match that begins a longer run"},
        {"123456m, 1.9123456", "12345m, 1.9123", "a match led by a digit that ends a longer run"},
        {"-27.123456S, -27.123456S", "-27.1234S, -27.1234S", "whole repeats are still all replaced"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ShortenCoordinates(r.text), r.shortened) << r.why;
}


// The shortening spelled out step by step, as slow as it is plain: list every
// match, then replace each match's text in the whole text as the earlier
// replacements left it.
QList<QString> ReferenceMatches(const QString& text)
{
    static const char16_t pattern[] = u".[0-9]{5,}";
    pcre2_compile_context_16* context = pcre2_compile_context_create_16(nullptr);
    pcre2_set_newline_16(context, PCRE2_NEWLINE_ANY);
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code_16* code = pcre2_compile_16(reinterpret_cast<PCRE2_SPTR16>(pattern), PCRE2_ZERO_TERMINATED,
                                           PCRE2_UTF | PCRE2_MATCH_INVALID_UTF, &error, &errorOffset, context);
    pcre2_match_data_16* data = pcre2_match_data_create_from_pattern_16(code, nullptr);
    QList<QString> matches;
    PCRE2_SIZE start = 0;
    const auto length = PCRE2_SIZE(text.size());
    while (start <= length
           && pcre2_match_16(code, reinterpret_cast<PCRE2_SPTR16>(text.utf16()), length, start, 0, data, nullptr) > 0) {
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer_16(data);
        matches.push_back(text.mid(qsizetype(ovector[0]), qsizetype(ovector[1] - ovector[0])));
        start = ovector[1];
    }
    pcre2_match_data_free_16(data);
    pcre2_code_free_16(code);
    pcre2_compile_context_free_16(context);
    return matches;
}

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

QString ReferenceShorten(QString text)
{
    for (const QString& match : ReferenceMatches(text)) {
        const AnsiString ansi = ToAnsi(match);
        const QString search = FromAnsi(ansi);
        const QString replacement = FromAnsi(ansi.left(5));
        QString result;
        qsizetype from = 0;
        qsizetype copied = 0;
        for (qsizetype at; (at = text.indexOf(search, from, Qt::CaseInsensitive)) >= 0;) {
            const qsizetype end = at + search.size();
            // Never inside a longer run of digits.
            if ((end < text.size() && IsDigit(text[end])) || (IsDigit(search[0]) && at > 0 && IsDigit(text[at - 1]))) {
                from = at + 1;
                continue;
            }
            result += text.mid(copied, at - copied) + replacement;
            copied = from = end;
        }
        text = result + text.mid(copied);
    }
    return text;
}

// Random texts of few characters, so that matches often share their digits and
// meet each other's leftovers; letters of both cases, letters whose other case
// lies outside the code page (the Kelvin sign, long s), characters that the code
// page cannot hold, the line ends of every convention, lone surrogates and a
// surrogate pair.
QString RandomCoordinates(std::mt19937& random, int tokens)
{
    static const QString others = QStringLiteral(".-, ?aAxXkK\u212a\u00e9\u00c9\u00ff\u0178sS\u017f\u03b1\u0391\t\n\v\f\r"
                                                 "\u0085\u2028\u2029\u0081");
    QString text;
    for (int t = 0; t < tokens; ++t) {
        const unsigned pick = random() % 16;
        if (pick < 7) {
            // A run of digits, mostly of the lengths that matter (4 to 7) and often
            // of ones only, so that runs and their leftovers meet.
            const int length = random() % 3 == 0 ? int(random() % 9) : 4 + int(random() % 4);
            const unsigned spread = random() % 2 == 0 ? 1 : 2;
            for (int i = 0; i < length; ++i)
                text += QChar(char16_t(u'1' + random() % spread));
        } else if (pick == 7) {
            text += QChar(char16_t(random() % 2 ? 0xD800 : 0xDC00));
        } else if (pick == 8) {
            text += QStringLiteral("\U0001F600");
        } else {
            text += others[qsizetype(random() % others.size())];
        }
    }
    return text;
}

TEST(ShortenCoordinates, GivesWhatReplacingMatchAfterMatchGives)
{
    std::mt19937 random(2024);
    for (int round = 0; round < 60000; ++round) {
        const QString text = RandomCoordinates(random, 1 + int(random() % 12));
        ASSERT_EQ(ShortenCoordinates(text), ReferenceShorten(text)) << qPrintable(text.toUtf8().toPercentEncoding());
    }
    // Texts longer than 500 characters take another search path in Qt.
    for (int round = 0; round < 300; ++round) {
        const QString text = RandomCoordinates(random, 250 + int(random() % 100));
        ASSERT_EQ(ShortenCoordinates(text), ReferenceShorten(text)) << qPrintable(text.toUtf8().toPercentEncoding());
    }
}

TEST(ShortenCoordinates, LaterMatchesMeetWhatEarlierOnesLeft)
{
    struct Row { QString text; QString shortened; const char* why; } rows[] = {
        // The run at the start has no character before it: its match is the run itself,
        // which then also stands whole behind "a"; the next match finds that leftover.
        {"123456 a123456 a12345", "12345 a1234 a1234", "a digit-led match leaves five digits for a later one"},
        {"1\n123456 A12345 a12345", "1\n12345 A1234 A1234", "the first of two matches equal but for case writes its case"},
        {"x123456 X12345", "x1234 X1234", "each run fares by itself"},
        {QStringLiteral("\u212a123456 k123456"), QStringLiteral("k1234 k1234"), "the Kelvin sign is a k but for case"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ShortenCoordinates(r.text), r.shortened) << r.why;
        EXPECT_EQ(ReferenceShorten(r.text), r.shortened) << r.why;
    }
}

}  // namespace
