#include "Config.h"

#include "Exception.h"
#include "Globals.h"
#include "Messages.h"
#include "Misc.h"
#include "Seams.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include <locale.h>

namespace {

// A value is read from at most this many characters, counted from the first letter
// of its key; the last of them is never part of the value.
constexpr qsizetype ValueWindow = 1000;

constexpr char16_t ByteOrderMark = 0xFEFF;

bool IsLineStart(QStringView text, qsizetype pos)
{
    return pos == 0 || text[pos - 1] == u'\n';
}

bool IsLineStart(QByteArrayView text, qsizetype pos)
{
    return pos == 0 || text[pos - 1] == '\n';
}

// The first place where needle stands at the start of a line, or -1: a setting
// counts only where it is written, never inside another key, a value or a comment.
template <typename View>
qsizetype FindAtLineStart(View text, View needle)
{
    for (qsizetype pos = text.indexOf(needle); pos >= 0; pos = text.indexOf(needle, pos + 1)) {
        if (IsLineStart(text, pos))
            return pos;
    }
    return -1;
}

qsizetype LineEnd(QStringView text) { return text.indexOf(u'\n'); }
qsizetype LineEnd(QByteArrayView text) { return text.indexOf('\n'); }
qsizetype CommentStart(QStringView text) { return text.indexOf(u"//"); }
qsizetype CommentStart(QByteArrayView text) { return text.indexOf("//"); }

// What follows the needle in a window of ValueWindow characters that starts at
// windowStart, up to the line's end and cut before "//". A line ends at LF; the CR
// of a CR LF goes when the value is trimmed.
template <typename View>
View ValueAfter(View text, qsizetype windowStart, qsizetype valueStart)
{
    const qsizetype limit = std::min(text.size(), windowStart + ValueWindow - 1);
    if (valueStart >= limit)
        return View();
    View value = text.sliced(valueStart, limit - valueStart);
    const qsizetype lineEnd = LineEnd(value);
    if (lineEnd >= 0)
        value.truncate(lineEnd);
    const qsizetype comment = CommentStart(value);
    if (comment >= 0)
        value.truncate(comment);
    return value;
}

QByteArrayView TrimBytes(QByteArrayView text)
{
    while (!text.isEmpty() && static_cast<unsigned char>(text.front()) < 33)
        text = text.sliced(1);
    while (!text.isEmpty() && static_cast<unsigned char>(text.back()) < 33)
        text.chop(1);
    return text;
}

// The trimmed value of key, or nothing when the key is missing.
std::optional<QString> FindValue(const QString& key, const QString& text)
{
    const QString needle = key + QLatin1Char(' ');
    const qsizetype pos = FindAtLineStart(QStringView(text), QStringView(needle));
    if (pos < 0)
        return std::nullopt;
    return TrimView(ValueAfter(QStringView(text), pos, pos + needle.size())).toString();
}

bool FitsInt32(long double v)
{
    return v > static_cast<long double>(std::numeric_limits<qint32>::min()) - 1.0L
        && v < static_cast<long double>(std::numeric_limits<qint32>::max()) + 1.0L;
}

// The page is 5,580 by 4,320 pixels. A position is refused beyond 100,000 pixels
// (5,000 units) either way, eighteen pages off. A label steps down at most a few
// thousand times by LineSpacing or a line's height (each wrapped text keeps at most
// 1,000 characters after its first break), so every position, sum and step in the
// label composer and the page builders stays below 10^9, far inside int.
constexpr long double MaxPositionPixels = 100000;
// A configured font size n draws characters about 6.67 x n pixels high: at 800 a
// character stands as high as the page (5,336 of 5,580 pixels). Larger fonts fit
// nothing on a page, and the text widths and heights the composer adds up stay
// those of characters no larger than the page.
constexpr int MaxFontSize = 800;

// Configured units of 20 page-bitmap pixels. NAN and INF have no pixel position:
// they are refused like a malformed number.
int PositionPixels(const QString& key, const QString& value)
{
    const long double pixels = std::trunc(TextToReal(value) * 20.0L);
    if (std::isnan(pixels) || std::isinf(pixels))
        throw EConvertError(Msg::NotAFloat(value));
    if (pixels < -MaxPositionPixels || pixels > MaxPositionPixels)
        throw EConvertError(Msg::NotAValidSetting(value, key));
    return static_cast<int>(pixels);
}

// Configured sizes draw characters about 6.67 x n pixels high whatever the DPI.
int FontPoints(const QString& key, const QString& value)
{
    const int size = TextToInt(value);
    if (size < -MaxFontSize || size > MaxFontSize)
        throw EConvertError(Msg::NotAValidSetting(value, key));
    const long double points = 5.0L * size / static_cast<long double>(DpiScale);
    if (!FitsInt32(points))
        throw EConvertError(Msg::NotAnInteger(value));
    return static_cast<int>(std::trunc(points));
}

locale_t ClassicLocale()
{
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return classic;
}

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int HexDigit(QChar c)
{
    if (IsAsciiDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

}  // namespace

QChar LocaleDecimalSeparator()
{
    const lconv* conventions = std::localeconv();
    if (!conventions || !conventions->decimal_point || !*conventions->decimal_point)
        return QLatin1Char('.');
    const QString point = QString::fromLocal8Bit(conventions->decimal_point);
    return point.isEmpty() ? QChar(QLatin1Char('.')) : point.front();
}

long double TextToReal(const QString& text, QChar decimalSeparator)
{
    const auto fail = [&]() -> long double { throw EConvertError(Msg::NotAFloat(text)); };

    QStringView s(text);
    while (!s.isEmpty() && s.front() == u' ')
        s = s.sliced(1);
    while (!s.isEmpty() && s.back() == u' ')
        s.chop(1);

    // Rewritten in the C locale's spelling, then read in extended precision.
    std::string number;
    number.reserve(static_cast<size_t>(s.size()));
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        number += static_cast<char>(s[i++].unicode());

    const QStringView word = s.sliced(i);
    if (word.compare(u"INF", Qt::CaseInsensitive) == 0 || word.compare(u"NAN", Qt::CaseInsensitive) == 0) {
        number += word.toLatin1().toStdString();
    } else {
        qsizetype digits = 0;
        for (; i < s.size() && IsAsciiDigit(s[i]); ++i, ++digits)
            number += static_cast<char>(s[i].unicode());
        if (i < s.size() && s[i] == decimalSeparator) {
            number += '.';
            for (++i; i < s.size() && IsAsciiDigit(s[i]); ++i, ++digits)
                number += static_cast<char>(s[i].unicode());
        }
        if (digits == 0)
            return fail();
        if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
            number += 'e';
            ++i;
            if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
                number += static_cast<char>(s[i++].unicode());
            qsizetype exponentDigits = 0;
            for (; i < s.size() && IsAsciiDigit(s[i]); ++i, ++exponentDigits)
                number += static_cast<char>(s[i].unicode());
            if (exponentDigits == 0)
                return fail();
        }
        if (i != s.size())
            return fail();
    }
    return strtold_l(number.c_str(), nullptr, ClassicLocale());
}

int TextToInt(const QString& text)
{
    const auto fail = [&]() -> int { throw EConvertError(Msg::NotAnInteger(text)); };

    QStringView s(text);
    while (!s.isEmpty() && s.front() == u' ')
        s = s.sliced(1);

    bool negative = false;
    if (!s.isEmpty() && (s.front() == u'+' || s.front() == u'-')) {
        negative = s.front() == u'-';
        s = s.sliced(1);
    }

    bool hex = false;
    if (s.startsWith(u'$') || s.startsWith(u'x', Qt::CaseInsensitive)) {
        hex = true;
        s = s.sliced(1);
    } else if (s.startsWith(u"0x", Qt::CaseInsensitive)) {
        hex = true;
        s = s.sliced(2);
    }
    if (s.isEmpty())
        return fail();

    quint64 magnitude = 0;
    for (const QChar c : s) {
        const int digit = hex ? HexDigit(c) : (IsAsciiDigit(c) ? c.unicode() - u'0' : -1);
        if (digit < 0)
            return fail();
        magnitude = magnitude * (hex ? 16 : 10) + static_cast<quint64>(digit);
        if (magnitude > 0xFFFFFFFFull)
            return fail();
    }

    if (hex) {
        // Hexadecimal spells the 32 bits themselves: $FFFFFFFF is -1.
        const auto bits = static_cast<quint32>(magnitude);
        return static_cast<qint32>(negative ? 0u - bits : bits);
    }
    if (negative) {
        if (magnitude > 0x80000000ull)
            return fail();
        return static_cast<qint32>(0u - static_cast<quint32>(magnitude));
    }
    if (magnitude > 0x7FFFFFFFull)
        return fail();
    return static_cast<int>(magnitude);
}

int ConfigNumber(const QString& key, const QString& text)
{
    const std::optional<QString> value = FindValue(key, text);
    if (!value) {
        ShowMessage(Msg::KeyMissingAbort(key));
        ExitProcess(1);
    }
    if (key == u"TitleBold" || key == u"DupBold")
        return TextToInt(*value);
    if (key == u"BarcodeHeight" || key == u"LineSpacing")
        return PositionPixels(key, *value);
    if (key.contains(u"Font"))
        return FontPoints(key, *value);
    return PositionPixels(key, *value);
}

QString ConfigText(const QString& key, const QString& text, const QString& defaultText)
{
    const std::optional<QString> value = FindValue(key, text);
    if (!value) {
        ShowMessage(Msg::KeyMissingDefault(key, defaultText));
        return defaultText;
    }
    return *value;
}

AnsiString DarwinCoreAlias(const AnsiString& text, const AnsiString& term)
{
    const AnsiString needle = "DC_" + term + ' ';
    const qsizetype pos = FindAtLineStart(QByteArrayView(text), QByteArrayView(needle));
    if (pos < 0)
        return AnsiString();
    // The window starts at the line feed before "DC_"; the text's start stands for it.
    const QByteArrayView value = ValueAfter(QByteArrayView(text), pos - 1, pos + needle.size());
    // A column name never starts or ends with a blank: its field splitting trims it.
    return TrimBytes(value).toByteArray();
}

void ReadConfigText(QString text)
{
    QStringView body(text);
    // A byte order mark is no part of the first line.
    if (body.startsWith(QChar(ByteOrderMark)))
        body = body.sliced(1);
    // The leading comment block, line by line whatever the line end.
    while (body.startsWith(u"//"))
        ExtractTrimmedField(body, u"\n");
    const QString settings = body.toString();

    TitleTop = ConfigNumber(QStringLiteral("TitleTop"), settings);
    SciNameTop = ConfigNumber(QStringLiteral("SciNameTop"), settings);
    LeftMargin = ConfigNumber(QStringLiteral("LeftMargin"), settings);
    CrossTop = ConfigNumber(QStringLiteral("CrossTop"), settings);
    CrossLeft = ConfigNumber(QStringLiteral("CrossLeft"), settings);
    CrossRight = ConfigNumber(QStringLiteral("CrossRight"), settings);
    CrossBottom = ConfigNumber(QStringLiteral("CrossBottom"), settings);
    BarcodeTop = ConfigNumber(QStringLiteral("BarcodeTop"), settings);
    BarcodeLeft = ConfigNumber(QStringLiteral("BarcodeLeft"), settings);
    BarcodeHeight = ConfigNumber(QStringLiteral("BarcodeHeight"), settings);
    FourTop = ConfigNumber(QStringLiteral("FourTop"), settings);
    FourLeft = ConfigNumber(QStringLiteral("FourLeft"), settings);
    FourRight = ConfigNumber(QStringLiteral("FourRight"), settings);
    FontSize = ConfigNumber(QStringLiteral("FontSize"), settings);
    SciNameFont = ConfigNumber(QStringLiteral("SciNameFont"), settings);
    TitleFontSize = ConfigNumber(QStringLiteral("TitleFontSize"), settings);
    LineSpacing = ConfigNumber(QStringLiteral("LineSpacing"), settings);

    Herbarium = ConfigText(QStringLiteral("Herbarium"), settings, Herbarium);
    Prefix = ConfigText(QStringLiteral("Prefix"), settings, Prefix);
    DupText = ConfigText(QStringLiteral("DupText"), settings, DupText);

    TitleBold = ConfigNumber(QStringLiteral("TitleBold"), settings) == 1;
    DupBold = ConfigNumber(QStringLiteral("DupBold"), settings) == 1;

    const AnsiString ansi = ToAnsi(settings);
    for (qsizetype i = 0; i < DarwinCoreFields.size(); ++i) {
        const AnsiString& term = DarwinCoreFields[i];
        const AnsiString alias = DarwinCoreAlias(ansi, term);
        if (!alias.isEmpty())
            HeaderAliases[alias] = term;
    }
}

void ReadConfig()
{
    ReadConfigText(ReadTextFile(QString::fromLatin1(ConfigFileName)));
}
