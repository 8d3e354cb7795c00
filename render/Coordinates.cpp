#include "Coordinates.h"

#include "data/Ansi.h"

#include <QHash>

#include <pcre2.h>

#include <algorithm>
#include <memory>
#include <vector>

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

// Where a match stands in the text.
struct MatchSpan {
    qsizetype start = 0;
    qsizetype length = 0;
};

// Every match left to right, each search resuming where the last match ended.
std::vector<MatchSpan> CoordinateMatches(const QString& text)
{
    std::vector<MatchSpan> matches;
    const pcre2_code_16* code = CoordinatePattern();
    if (code == nullptr)
        return matches;
    const std::unique_ptr<pcre2_match_data_16, MatchDataFree> data(pcre2_match_data_create_from_pattern_16(code, nullptr));
    const auto subject = reinterpret_cast<PCRE2_SPTR16>(text.utf16());
    const auto length = PCRE2_SIZE(text.size());
    PCRE2_SIZE start = 0;
    while (start <= length && pcre2_match_16(code, subject, length, start, 0, data.get(), nullptr) > 0) {
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer_16(data.get());
        matches.push_back({qsizetype(ovector[0]), qsizetype(ovector[1] - ovector[0])});
        start = ovector[1] > ovector[0] ? ovector[1] : ovector[0] + 1;
    }
    return matches;
}

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// What a match led by lead searches for, letter case set aside: lead and digits.
QString LedKey(QChar lead, QStringView digits)
{
    QString key(1, QChar(char16_t(QChar::toCaseFolded(lead.unicode()))));
    key += digits;
    return key;
}

// The matches, each taken as the text it searches for: its first character
// through the code page (what the replacement writes), then its digits. A match
// led by a digit is a whole run of digits, found wherever that run stands whole.
// A match led by another character is found where a character equal to it but
// for letter case stands before a whole run of its digits.
class Searches {
public:
    Searches(QStringView text, const std::vector<MatchSpan>& matches)
    {
        leads_.reserve(matches.size());
        for (size_t i = 0; i < matches.size(); ++i) {
            const QStringView match = text.sliced(matches[i].start, matches[i].length);
            // "." takes a surrogate pair whole: one character, one "?" in the code page.
            const qsizetype leadLength = match.size() > 1 && match[0].isHighSurrogate() && match[1].isLowSurrogate() ? 2 : 1;
            const QChar lead = FromAnsi(ToAnsi(match.first(leadLength).toString())).front();
            leads_.push_back(lead);
            const QString key = IsAsciiDigit(lead) ? match.toString() : LedKey(lead, match.sliced(leadLength));
            indices_[key].push_back(qsizetype(i));
        }
    }

    // The first search after index after that finds key, or -1.
    qsizetype firstAfter(const QString& key, qsizetype after) const
    {
        const auto found = indices_.constFind(key);
        if (found == indices_.cend())
            return -1;
        const auto next = std::upper_bound(found->cbegin(), found->cend(), after);
        return next == found->cend() ? -1 : *next;
    }
    qsizetype firstOfRun(QStringView run, qsizetype after = -1) const { return firstAfter(run.toString(), after); }
    qsizetype firstLedBy(QChar before, QStringView run, qsizetype after = -1) const
    {
        return firstAfter(LedKey(before, run), after);
    }
    QChar lead(qsizetype index) const { return leads_[size_t(index)]; }

private:
    std::vector<QChar> leads_;
    QHash<QString, std::vector<qsizetype>> indices_;
};

}  // namespace

// Replacing each match's text wherever it stands, one match after the other, in
// the text that the earlier ones left, costs the text's length for every match.
// Each replacement only ever touches one whole run of digits and the character
// before it, and each run fares by itself, so the runs are settled one by one:
// - a run that a digit-led match finds first keeps five digits; afterwards only a
//   later match of five digits can still find it, led by the character before it;
// - a run that a match led by another character finds first keeps four digits,
//   and the character before it becomes that match's first character;
// - shortened, no match of five or more digits finds it again.
QString ShortenCoordinates(QString text)
{
    const std::vector<MatchSpan> matches = CoordinateMatches(text);
    if (matches.empty())
        return text;
    const QStringView view(text);
    const Searches searches(view, matches);

    QString result;
    result.reserve(text.size());
    qsizetype copied = 0;
    const qsizetype n = text.size();
    for (qsizetype a = 0; a < n;) {
        if (!IsAsciiDigit(text[a])) {
            ++a;
            continue;
        }
        qsizetype b = a;
        while (b < n && IsAsciiDigit(text[b]))
            ++b;
        const QStringView run = view.sliced(a, b - a);
        const qsizetype runStart = a;
        a = b;
        if (run.size() < 5)
            continue;

        const bool hasBefore = runStart > 0;
        const QChar before = hasBefore ? text[runStart - 1] : QChar();
        const qsizetype whole = searches.firstOfRun(run);
        qsizetype led = hasBefore ? searches.firstLedBy(before, run) : -1;
        QStringView kept = run;
        if (whole >= 0 && (led < 0 || whole < led)) {
            kept = run.first(5);
            led = hasBefore ? searches.firstLedBy(before, kept, whole) : -1;
        }
        if (led >= 0)
            kept = kept.first(4);
        if (kept.size() == run.size())
            continue;

        // The character before the run stays unless a match led by it replaced it.
        const qsizetype keptFrom = led >= 0 ? runStart - 1 : runStart;
        result += view.sliced(copied, keptFrom - copied);
        if (led >= 0)
            result += searches.lead(led);
        result += kept;
        copied = b;
    }
    result += view.sliced(copied);
    return result;
}
