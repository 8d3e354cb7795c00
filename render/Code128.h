#pragma once

#include <QList>
#include <QString>

#include <array>

// Code 128 symbols over code sets B and C, as the barcode block draws them.

// Bar and space widths in modules (bar, space, bar, space, bar, space) of the
// symbol values 0 to 103; each pattern is 11 modules wide.
extern const std::array<const char*, 104> Code128Patterns;
inline constexpr int Code128StartB = 104;
inline constexpr const char* Code128StartBPattern = "211214";
inline constexpr int Code128ToC = 99;   // drawn in code set B
inline constexpr int Code128ToB = 100;  // drawn in code set C
// The stop is this pattern and a final bar two modules wide: 13 modules in all.
inline constexpr const char* Code128StopPattern = "233111";
inline constexpr int Code128FinalBarModules = 2;

// The pattern of a symbol value 0 to 104 (104 is Start B).
const char* Code128Pattern(int value);

// The code set B value of a character: its code minus 32, for the blank to "~".
// -1 for every other character (control codes, DEL, anything beyond ASCII),
// which code set B cannot carry.
int Code128SetBValue(QChar c);

// Whether the characters at the 1-based positions i and i + 1 are both ASCII digits.
bool HasDigitPairAt(const QString& text, int i);

// The symbol of a text: Start B, then code set C wherever two digits stand at
// the current position, back to B where they do not, then the check value.
struct Code128Symbol {
    // Symbol values in drawing order: start, switches, data, check (no stop).
    QList<int> values;
    // False when a character has no code set B value. Such a character stands
    // as -1 in values, and so does the check, which it leaves undefined.
    bool encodable = true;

    // The whole symbol's width in modules, stop and final bar included; 64-bit, so
    // that a number of any length has one.
    qint64 Modules() const { return 11 * (qint64(values.size()) + 1) + Code128FinalBarModules; }
};
Code128Symbol EncodeCode128(const QString& text);
