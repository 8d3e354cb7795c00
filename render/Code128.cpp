/*
 * Turns a text into Code 128 symbol values and gives each value its bar pattern. EncodeCode128
 * walks the text by 1-based position and asks HasDigitPairAt whether to switch into code set C for
 * two digits at a time. Otherwise Code128SetBValue gives the code set B value of one character.
 * The drawing side then takes each value's widths from Code128Pattern.
 */
#include "Code128.h"

const std::array<const char*, 104> Code128Patterns = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",  //  0- 7
    "132212", "221213", "221312", "231212", "112232", "122132", "122231", "113222",  //  8-15
    "123122", "123221", "223211", "221132", "221231", "213212", "223112", "312131",  // 16-23
    "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321",  // 24-31
    "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",  // 32-39
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121",  // 40-47
    "313121", "211331", "231131", "213113", "213311", "213131", "311123", "311321",  // 48-55
    "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224",  // 56-63
    "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",  // 64-71
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",  // 72-79
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",  // 80-87
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113",  // 88-95
    "114311", "411113", "411311", "113141", "114131", "311141", "411131", "211412",  // 96-103
};

const char* Code128Pattern(int value)
{
    // Start B stands outside the table, which holds only values 0 to 103.
    if (value == Code128StartB)
        return Code128StartBPattern;
    // at throws for -1, which an unencodable character or its check leaves, so values are drawn
    // only for an encodable symbol.
    return Code128Patterns.at(size_t(value));
}

int Code128SetBValue(QChar c)
{
    const char16_t code = c.unicode();
    // For example, "A" (65) becomes 33.
    if (code >= 32 && code <= 126)
        return code - 32;
    return -1;
}

namespace {
bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
}  // namespace

bool HasDigitPairAt(const QString& text, int i)
{
    // Position i is 1-based, so it names 0-based indices i - 1 and i, and i <= size - 1 keeps both
    // inside the text.
    return i >= 1 && i <= text.size() - 1 && IsAsciiDigit(text[i - 1]) && IsAsciiDigit(text[i]);
}

Code128Symbol EncodeCode128(const QString& text)
{
    Code128Symbol symbol;
    // The check sum weighs each value after the start by its position.
    int sum = Code128StartB;
    // Weights run 1 to 103 and then restart at 1, since 103 and 0 weigh the same modulo 103.
    int weight = 1;  // kept modulo 103: the same check, and no overflow at any length
    auto add = [&](int value) {
        symbol.values.push_back(value);
        // A -1 still takes its position, so the weights of the values after it stay in step.
        if (value < 0)
            symbol.encodable = false;
        else
            sum = (sum + value * weight) % 103;
        weight = weight % 103 + 1;
    };

    symbol.values.push_back(Code128StartB);
    bool setC = false;
    // Example "AB12345": A and B go in code set B; at i = 3 comes ToC, then 12 and 34; at i = 7
    // there is no pair, so ToB, then "5" in code set B.
    for (int i = 1; i <= text.size();) {
        const bool pair = HasDigitPairAt(text, i);
        if (!setC && pair) {
            add(Code128ToC);
            setC = true;
        }
        if (setC && !pair) {
            add(Code128ToB);
            setC = false;
        }
        if (setC) {
            add(10 * (text[i - 1].unicode() - u'0') + (text[i].unicode() - u'0'));
            i += 2;
        } else {
            add(Code128SetBValue(text[i - 1]));
            i += 1;
        }
    }
    symbol.values.push_back(symbol.encodable ? sum % 103 : -1);
    return symbol;
}
