// Field splitting: the first byte picks the separator and trimming, the rest is the
// text taken apart field by field. Both overloads and the view-only variant must
// agree, and every step must consume part of the text.
#include "FuzzSupport.h"

#include "data/Misc.h"

#include <QStringView>

#include <iterator>

namespace {

// The separators the import and the configuration reader split on, and two more.
const char16_t* const Separators[] = {u",", u"\t", u"\n", u"\r\n", u"\",", u"\"\t", u";", u""};

bool TrimmedAtBothEnds(QStringView text)
{
    return text.isEmpty() || (text.front().unicode() >= 33 && text.back().unicode() >= 33);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QString separator = QString::fromUtf16(Separators[data[0] % std::size(Separators)]);
    const bool trim = data[0] & 8;
    const QString text = FuzzText(data + 1, size - 1);

    QString source = text;
    QStringView view(text);
    QStringView trimmedView(text);
    while (!view.isEmpty()) {
        const qsizetype before = view.size();
        const QString field = ExtractField(source, separator, trim);
        const QString viewField = ExtractField(view, separator, trim);
        const QStringView trimmedField = ExtractTrimmedField(trimmedView, separator);

        FUZZ_CHECK(view.size() < before);
        FUZZ_CHECK(field == viewField);
        FUZZ_CHECK(source == view);
        FUZZ_CHECK(trimmedView.size() == view.size());
        // Trimming is the last step: a trimmed field is the untrimmed one, trimmed.
        FUZZ_CHECK(TrimmedAtBothEnds(trimmedField));
        FUZZ_CHECK(trimmedField == TrimView(viewField));
    }
    FUZZ_CHECK(source.isEmpty());
    return 0;
}
