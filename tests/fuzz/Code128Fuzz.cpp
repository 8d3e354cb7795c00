// The Code 128 encoder: any text gives a symbol that reads back as the text when
// every character has a code set B value, with a valid check value.
#include "FuzzSupport.h"

#include "render/Code128.h"

namespace {

// The text a symbol's data values stand for: set B characters and set C digit
// pairs, with the switches between them. Empty when a value fits neither set.
QString ReadBack(const QList<int>& values)
{
    QString text;
    bool setC = false;
    for (qsizetype i = 1; i + 1 < values.size(); ++i) {
        const int v = values[i];
        if (!setC && v == Code128ToC) {
            setC = true;
        } else if (setC && v == Code128ToB) {
            setC = false;
        } else if (setC && v >= 0 && v < 100) {
            text += QChar(u'0' + v / 10);
            text += QChar(u'0' + v % 10);
        } else if (!setC && v >= 0 && v < 95) {
            text += QChar(char16_t(v + 32));
        } else {
            return QString();
        }
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = FuzzText(data, size);
    const Code128Symbol symbol = EncodeCode128(text);

    bool settable = true;
    for (QChar c : text)
        settable = settable && Code128SetBValue(c) >= 0;
    FUZZ_CHECK(symbol.encodable == settable);
    FUZZ_CHECK(symbol.values.size() >= 2);
    FUZZ_CHECK(symbol.values.front() == Code128StartB);
    FUZZ_CHECK(symbol.Modules() == 11 * (symbol.values.size() + 1) + Code128FinalBarModules);
    if (!symbol.encodable) {
        FUZZ_CHECK(symbol.values.back() == -1);
        return 0;
    }
    long long sum = Code128StartB;
    for (qsizetype i = 1; i + 1 < symbol.values.size(); ++i) {
        FUZZ_CHECK(symbol.values[i] >= 0 && symbol.values[i] <= 103);
        sum += static_cast<long long>(i % 103) * symbol.values[i];
    }
    FUZZ_CHECK(symbol.values.back() == sum % 103);
    FUZZ_CHECK(ReadBack(symbol.values) == text);
    for (int v : symbol.values)
        FUZZ_CHECK(Code128Pattern(v) != nullptr);
    return 0;
}
