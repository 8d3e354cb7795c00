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
        pcre2_code_16* compiled = pcre2_compile_16(reinterpret_cast<PCRE2_SPTR16>(pattern), PCRE2_ZERO_TERMINATED,
                                                   PCRE2_UTF, &error, &errorOffset, context);
        pcre2_compile_context_free_16(context);
        return std::unique_ptr<pcre2_code_16, CodeFree>(compiled);
    }();
    return code.get();
}

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The text with each lone surrogate turned into a line feed, position for position:
// "." matches neither and neither is a digit, so the matches stay where they were,
// and the text becomes valid UTF-16, which the search then takes unchecked. Searching
// the text as given would check the rest of it again at every match.
QString SearchableText(const QString& text)
{
    QString searchable = text;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (!c.isSurrogate())
            continue;
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate())
            ++i;
        else
            searchable[i] = u'\n';
    }
    return searchable;
}

// A match: a whole run of five or more digits, after the character that "." took.
struct DigitRun {
    qsizetype start = 0;
    qsizetype end = 0;
    // Code units of the character before the run that "." takes into the match
    // (2 for a surrogate pair); 0 when the match starts at the run's first digit.
    qsizetype leadLength = 0;
};

// The matches of ".[0-9]{5,}", left to right, each search resuming where the last
// match ended. The count is greedy, so a match ends where its run of digits ends,
// and the next search starts behind that run: each match holds a whole run of
// digits, with the character before it when "." can take that one.
// A run that no match holds has five digits behind a character that no match
// starts with (a line end, a lone surrogate or nothing), so no search finds it.
std::vector<DigitRun> DigitRuns(const QString& text)
{
    std::vector<DigitRun> runs;
    const pcre2_code_16* code = CoordinatePattern();
    if (code == nullptr)
        return runs;
    const QString searchable = SearchableText(text);
    const std::unique_ptr<pcre2_match_data_16, MatchDataFree> data(pcre2_match_data_create_from_pattern_16(code, nullptr));
    const auto subject = reinterpret_cast<PCRE2_SPTR16>(searchable.utf16());
    const auto length = PCRE2_SIZE(searchable.size());
    PCRE2_SIZE start = 0;
    while (start < length && pcre2_match_16(code, subject, length, start, PCRE2_NO_UTF_CHECK, data.get(), nullptr) > 0) {
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer_16(data.get());
        DigitRun run{qsizetype(ovector[0]), qsizetype(ovector[1])};
        if (!IsAsciiDigit(text[run.start]))
            run.leadLength = text[run.start].isHighSurrogate() ? 2 : 1;
        run.start += run.leadLength;
        runs.push_back(run);
        // Never empty: a match holds six code units at least.
        start = ovector[1];
    }
    return runs;
}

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
    Searches(QStringView text, const std::vector<DigitRun>& runs)
    {
        leads_.reserve(runs.size());
        for (const DigitRun& run : runs) {
            const qsizetype index = qsizetype(leads_.size());
            const QStringView digits = text.sliced(run.start, run.end - run.start);
            if (run.leadLength == 0) {
                leads_.push_back(digits.front());
                indices_[digits.toString()].push_back(index);
                continue;
            }
            // "." takes a surrogate pair whole: one character, one "?" in the code page.
            const QString lead = text.sliced(run.start - run.leadLength, run.leadLength).toString();
            leads_.push_back(FromAnsi(ToAnsi(lead)).front());
            indices_[LedKey(leads_.back(), digits)].push_back(index);
        }
    }

    // The first match after index after that finds whole, or -1.
    qsizetype firstOfRun(QStringView whole, qsizetype after = -1) const { return firstAfter(whole.toString(), after); }
    // The first match after index after that finds digits led by before, or -1.
    qsizetype firstLedBy(QChar before, QStringView digits, qsizetype after = -1) const
    {
        return firstAfter(LedKey(before, digits), after);
    }
    QChar lead(qsizetype index) const { return leads_[size_t(index)]; }

private:
    qsizetype firstAfter(const QString& key, qsizetype after) const
    {
        const auto found = indices_.constFind(key);
        if (found == indices_.cend())
            return -1;
        const auto next = std::upper_bound(found->cbegin(), found->cend(), after);
        return next == found->cend() ? -1 : *next;
    }

    std::vector<QChar> leads_;
    QHash<QString, std::vector<qsizetype>> indices_;
};

}  // namespace

// Replacing each match's text wherever it stands, one match after the other, in
// the text that the earlier ones left, would cost the whole text for every match.
// A replacement only ever touches one whole run of digits and the character before
// it, so each run fares by itself and is settled at once:
// - a run that a digit-led match finds first keeps five digits; afterwards only a
//   later match of those five digits, led by the character before it, finds it;
// - a run that a match led by another character finds first keeps four digits,
//   and the character before it becomes that match's first character;
// - shortened to four digits, no match finds it again.
QString ShortenCoordinates(QString text)
{
    const std::vector<DigitRun> runs = DigitRuns(text);
    const QStringView view(text);
    const Searches searches(view, runs);

    QString result;
    qsizetype copied = 0;
    for (const DigitRun& run : runs) {
        const QStringView digits = view.sliced(run.start, run.end - run.start);
        const bool hasBefore = run.start > 0;
        const QChar before = hasBefore ? text[run.start - 1] : QChar();
        const qsizetype whole = searches.firstOfRun(digits);
        qsizetype led = hasBefore ? searches.firstLedBy(before, digits) : -1;
        QStringView kept = digits;
        if (whole >= 0 && (led < 0 || whole < led)) {
            kept = digits.first(5);
            led = hasBefore ? searches.firstLedBy(before, kept, whole) : -1;
        }
        if (led >= 0)
            kept = kept.first(4);
        if (kept.size() == digits.size())
            continue;

        // The character before the run stays unless a match led by it replaced it.
        const qsizetype keptFrom = led >= 0 ? run.start - 1 : run.start;
        if (result.isEmpty())
            result.reserve(text.size());
        result += view.sliced(copied, keptFrom - copied);
        if (led >= 0)
            result += searches.lead(led);
        result += kept;
        copied = run.end;
    }
    if (copied == 0)
        return text;
    result += view.sliced(copied);
    return result;
}
