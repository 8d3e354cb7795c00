// Shortening the coordinates line to four decimals.
#include "render/Coordinates.h"

#include <gtest/gtest.h>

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

}  // namespace
