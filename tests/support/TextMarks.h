#pragma once

#include <QString>

#include <algorithm>
#include <utility>

// The longest run of combining marks (non-starters) in text once decomposed, and its
// letters (starters, blanks among them) in order.
inline std::pair<int, QString> MarksAndLetters(const QString& text)
{
    int longest = 0, run = 0;
    QString letters;
    for (const char32_t c : text.normalized(QString::NormalizationForm_D).toUcs4()) {
        run = QChar::combiningClass(c) != 0 ? run + 1 : 0;
        longest = std::max(longest, run);
        if (run == 0)
            letters += QString::fromUcs4(&c, 1);
    }
    return {longest, letters};
}
