#include "Coordinates.h"

#include "data/Ansi.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The line ends of every convention: "." of the pattern matches none of them.
bool IsLineEnd(QChar c)
{
    switch (c.unicode()) {
    case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x85: case 0x2028: case 0x2029:
        return true;
    default:
        return false;
    }
}

// A run of five or more digits: every place a match, and so a replacement, can touch.
struct DigitRun {
    qsizetype start = 0;
    qsizetype end = 0;
    // Code units of the character before the run that "." takes into the run's match
    // (2 for a surrogate pair); 0 when the run's match, if any, starts at its first digit.
    qsizetype leadLength = 0;
    bool matched = false;
};

// The matches of ".[0-9]{5,}", left to right, each search resuming where the last
// match ended: every match is a whole run of digits with the character before it,
// or, where "." cannot take that character (the text's start, a line end, a lone
// surrogate), the run alone when it has six digits or more.
std::vector<DigitRun> DigitRuns(QStringView text)
{
    std::vector<DigitRun> runs;
    const qsizetype n = text.size();
    for (qsizetype a = 0; a < n;) {
        if (!IsAsciiDigit(text[a])) {
            ++a;
            continue;
        }
        qsizetype b = a;
        while (b < n && IsAsciiDigit(text[b]))
            ++b;
        if (b - a >= 5) {
            DigitRun run{a, b};
            if (a > 0 && text[a - 1].isLowSurrogate())
                run.leadLength = a > 1 && text[a - 2].isHighSurrogate() ? 2 : 0;
            else if (a > 0 && !text[a - 1].isHighSurrogate() && !IsLineEnd(text[a - 1]))
                run.leadLength = 1;
            run.matched = run.leadLength > 0 || b - a >= 6;
            runs.push_back(run);
        }
        a = b;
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
        for (const DigitRun& run : runs) {
            if (!run.matched)
                continue;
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
    const QStringView view(text);
    const std::vector<DigitRun> runs = DigitRuns(view);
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
