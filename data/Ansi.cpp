#include "Ansi.h"

#include <array>
#include <cstring>

namespace {

// Windows-1252 bytes 0x80 to 0x9F. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 control of the same value, so
// every byte converts and comes back unchanged.
constexpr std::array<char16_t, 32> HighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char Unmappable = '?';

char16_t AnsiChar(unsigned char b)
{
    return b >= 0x80 && b < 0xA0 ? HighControlRange[b - 0x80] : char16_t(b);
}

bool IsContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence whose lead byte is lead, or 0 for a byte
// that leads none. second bounds the byte after the lead: no overlong forms, no
// surrogates, nothing above U+10FFFF.
int SequenceLength(unsigned char lead, unsigned char& secondLow, unsigned char& secondHigh)
{
    secondLow = 0x80;
    secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (lead == 0xE0)
            secondLow = 0xA0;
        else if (lead == 0xED)
            secondHigh = 0x9F;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (lead == 0xF0)
            secondLow = 0x90;
        else if (lead == 0xF4)
            secondHigh = 0x8F;
        return 4;
    }
    return 0;
}

char ToAnsiByte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (size_t i = 0; i < HighControlRange.size(); ++i) {
        if (HighControlRange[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return Unmappable;
}

}  // namespace

AnsiString ToAnsi(const QString& text)
{
    AnsiString result;
    result.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        // A surrogate pair is one character, so it becomes one "?".
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text.at(i + 1).unicode()))
            ++i;
        result.append(ToAnsiByte(c));
    }
    return result;
}

QString FromAnsi(const AnsiString& text)
{
    QString result(text.size(), Qt::Uninitialized);
    QChar* out = result.data();
    for (const char byte : text) {
        const auto b = static_cast<unsigned char>(byte);
        *out++ = QChar(AnsiChar(b));
    }
    return result;
}

qsizetype DecodeUtf8OrAnsi(QByteArrayView bytes, bool more, QChar*& out)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    char16_t* to = reinterpret_cast<char16_t*>(out);
    qsizetype i = 0;
    while (i < n) {
        // Eight ASCII bytes at a time: most of a specimen file.
        while (i + 8 <= n) {
            quint64 word;
            std::memcpy(&word, data + i, sizeof word);
            if (word & 0x8080808080808080ull)
                break;
            for (int k = 0; k < 8; ++k)
                *to++ = data[i + k];
            i += 8;
        }
        if (i == n)
            break;
        const unsigned char lead = data[i];
        if (lead < 0x80) {
            *to++ = lead;
            ++i;
            continue;
        }
        unsigned char low = 0;
        unsigned char high = 0;
        const int length = SequenceLength(lead, low, high);
        if (length > 0 && i + length > n && more) {
            // Possibly cut short by the end of bytes: the next call sees it whole.
            bool prefix = i + 1 >= n || (data[i + 1] >= low && data[i + 1] <= high);
            for (qsizetype k = i + 2; prefix && k < n; ++k)
                prefix = IsContinuation(data[k]);
            if (prefix)
                break;
        }
        const bool valid = length > 0 && i + length <= n && data[i + 1] >= low && data[i + 1] <= high
            && (length < 3 || IsContinuation(data[i + 2])) && (length < 4 || IsContinuation(data[i + 3]));
        if (!valid) {
            *to++ = AnsiChar(lead);
            ++i;
            continue;
        }
        char32_t code = lead & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            code = (code << 6) | (data[i + k] & 0x3F);
        if (code >= 0x10000) {
            *to++ = QChar::highSurrogate(code);
            *to++ = QChar::lowSurrogate(code);
        } else {
            *to++ = char16_t(code);
        }
        i += length;
    }
    out = reinterpret_cast<QChar*>(to);
    return i;
}
