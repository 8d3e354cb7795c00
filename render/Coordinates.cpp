#include "Coordinates.h"

#include "data/Ansi.h"

#include <QList>

#include <pcre2.h>

#include <memory>

namespace {

struct CodeFree {
    void operator()(pcre2_code_16* code) const { pcre2_code_free_16(code); }
};
struct MatchDataFree {
    void operator()(pcre2_match_data_16* data) const { pcre2_match_data_free_16(data); }
};

// Compiled once: the pattern is fixed and valid, so record data cannot make it fail.
const pcre2_code_16* CoordinatePattern()
{
    static const std::unique_ptr<pcre2_code_16, CodeFree> code = [] {
        static const char16_t pattern[] = u".[0-9]{5,}";
        pcre2_compile_context_16* context = pcre2_compile_context_create_16(nullptr);
        // "." then matches no line-ending character of any convention.
        pcre2_set_newline_16(context, PCRE2_NEWLINE_ANY);
        int error = 0;
        PCRE2_SIZE errorOffset = 0;
        // A lone surrogate in the text then simply matches nothing, instead of
        // failing the whole search.
        pcre2_code_16* compiled = pcre2_compile_16(reinterpret_cast<PCRE2_SPTR16>(pattern), PCRE2_ZERO_TERMINATED,
                                                   PCRE2_UTF | PCRE2_MATCH_INVALID_UTF, &error, &errorOffset, context);
        pcre2_compile_context_free_16(context);
        return std::unique_ptr<pcre2_code_16, CodeFree>(compiled);
    }();
    return code.get();
}

// Every match left to right, each search resuming where the last match ended.
QList<QString> CoordinateMatches(const QString& text)
{
    QList<QString> matches;
    const pcre2_code_16* code = CoordinatePattern();
    if (code == nullptr)
        return matches;
    const std::unique_ptr<pcre2_match_data_16, MatchDataFree> data(pcre2_match_data_create_from_pattern_16(code, nullptr));
    const auto subject = reinterpret_cast<PCRE2_SPTR16>(text.utf16());
    const auto length = PCRE2_SIZE(text.size());
    PCRE2_SIZE start = 0;
    while (start <= length && pcre2_match_16(code, subject, length, start, 0, data.get(), nullptr) > 0) {
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer_16(data.get());
        matches.push_back(text.mid(qsizetype(ovector[0]), qsizetype(ovector[1] - ovector[0])));
        start = ovector[1] > ovector[0] ? ovector[1] : ovector[0] + 1;
    }
    return matches;
}

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Replaces every occurrence of search, letters compared without case, left to
// right, except where it stands inside a longer run of digits: cutting a run in
// its middle would change the number instead of shortening it.
QString ReplaceWholeRuns(const QString& text, const QString& search, const QString& replacement)
{
    const bool leadingDigit = IsAsciiDigit(search.front());
    QString result;
    qsizetype copied = 0;
    qsizetype from = 0;
    qsizetype at;
    while ((at = text.indexOf(search, from, Qt::CaseInsensitive)) >= 0) {
        const qsizetype end = at + search.size();
        const bool digitAfter = end < text.size() && IsAsciiDigit(text[end]) && IsAsciiDigit(search.back());
        const bool digitBefore = leadingDigit && at > 0 && IsAsciiDigit(text[at - 1]);
        if (digitAfter || digitBefore) {
            from = at + 1;
            continue;
        }
        result += QStringView(text).mid(copied, at - copied);
        result += replacement;
        copied = from = end;
    }
    result += QStringView(text).mid(copied);
    return result;
}

}  // namespace

QString ShortenCoordinates(QString text)
{
    // The list is taken once, before any replacement.
    const QList<QString> matches = CoordinateMatches(text);
    for (const QString& match : matches) {
        const AnsiString ansi = ToAnsi(match);
        const QString search = FromAnsi(ansi);
        if (search.isEmpty())
            continue;  // an empty search text would insert between every character
        text = ReplaceWholeRuns(text, search, FromAnsi(ansi.left(5)));
    }
    return text;
}
