/*
 * Tests the configuration reader and its number conversions, working on text passed in directly or
 * on a file in the current directory. The fixture sets every numeric setting to -1 and every text
 * setting to its starting value before each case, so a test can tell which keys were read and in
 * what order. Messages shown during reading are collected by the fixture's recorder. A missing
 * numeric key or flag ends the read with ProcessExit code 1, while a malformed or out-of-range
 * value raises EConvertError. The helpers build variants of one complete example file by dropping
 * or replacing single key lines.
 */
#include "data/Config.h"

#include "DataTestSupport.h"
#include "data/Exception.h"
#include "data/Globals.h"
#include "data/Messages.h"
#include "data/Misc.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The order matters: the missing-key test takes it as the reader's order. The last two keys are
// flags, for which SettingOf finds no integer.
const QStringList NumericKeys = {
    u"TitleTop"_s, u"SciNameTop"_s, u"LeftMargin"_s, u"CrossTop"_s, u"CrossLeft"_s, u"CrossRight"_s,
    u"CrossBottom"_s, u"BarcodeTop"_s, u"BarcodeLeft"_s, u"BarcodeHeight"_s, u"FourTop"_s, u"FourLeft"_s,
    u"FourRight"_s, u"FontSize"_s, u"SciNameFont"_s, u"TitleFontSize"_s, u"LineSpacing"_s, u"TitleBold"_s,
    u"DupBold"_s,
};

// Looks up a key in a linear table of the 17 integer settings. It returns null for TitleBold,
// DupBold and any unknown name, so callers must check the result before dereferencing it.
int* SettingOf(const QString& key)
{
    static const std::pair<QString, int*> settings[] = {
        {u"TitleTop"_s, &TitleTop}, {u"SciNameTop"_s, &SciNameTop}, {u"LeftMargin"_s, &LeftMargin},
        {u"CrossTop"_s, &CrossTop}, {u"CrossLeft"_s, &CrossLeft}, {u"CrossRight"_s, &CrossRight},
        {u"CrossBottom"_s, &CrossBottom}, {u"BarcodeTop"_s, &BarcodeTop}, {u"BarcodeLeft"_s, &BarcodeLeft},
        {u"BarcodeHeight"_s, &BarcodeHeight}, {u"FourTop"_s, &FourTop}, {u"FourLeft"_s, &FourLeft},
        {u"FourRight"_s, &FourRight}, {u"FontSize"_s, &FontSize}, {u"SciNameFont"_s, &SciNameFont},
        {u"TitleFontSize"_s, &TitleFontSize}, {u"LineSpacing"_s, &LineSpacing},
    };
    for (const auto& [name, setting] : settings) {
        if (name == key)
            return setting;
    }
    return nullptr;
}

// One line per key, in the order the reader reads them.
QStringList KeyLines()
{
    // These are the example values. Positions are multiplied by 20 and font sizes by 5 at DpiScale
    // 1: TitleTop 178 gives 3560, LineSpacing 3.5 gives 70 and FontSize 9 gives 45.
    return {
        u"TitleTop 178"_s, u"SciNameTop 185"_s, u"LeftMargin 33"_s, u"CrossTop 85"_s, u"CrossLeft 30"_s,
        u"CrossRight 186"_s, u"CrossBottom 170"_s, u"BarcodeTop 178"_s, u"BarcodeLeft 140"_s,
        u"BarcodeHeight 10"_s, u"FourTop 4"_s, u"FourLeft 3"_s, u"FourRight 2"_s, u"FontSize 9"_s,
        u"SciNameFont 11"_s, u"TitleFontSize 10"_s, u"LineSpacing 3.5"_s, u"Herbarium KVB Zorvane Herbarium"_s,
        u"Prefix Plants of"_s, u"DupText Duplicate ex KVB"_s, u"TitleBold 1"_s, u"DupBold 0"_s,
    };
}

QStringList Without(QStringList lines, const QString& key)
{
    // The key must be followed by a blank at the start of the line. Removing "FontSize" therefore
    // leaves "TitleFontSize 10" in place.
    lines.removeIf([&](const QString& line) { return line.startsWith(key + u' '); });
    return lines;
}

// Every line for the key gets the new value, and the other lines are left as they are. An empty
// value leaves just "Key ", which the reader sees as an empty number.
QStringList With(QStringList lines, const QString& key, const QString& value)
{
    for (QString& line : lines) {
        if (line.startsWith(key + u' '))
            line = key + u' ' + value;
    }
    return lines;
}

QString Text(const QStringList& lines, const QString& lineEnd = u"\r\n"_s)
{
    // The last line also gets a line end. Callers pass "\n" for LF-only text.
    return lines.join(lineEnd) + lineEnd;
}

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With DpiScale at 1 the font sizes are only multiplied by 5, so the expected values need
        // no division.
        DpiScale = 1.0f;
        // -1 marks a setting that has not been read. Loops call SetUp again between cases, because
        // the test framework runs it only once per test.
        for (const QString& key : NumericKeys) {
            if (int* setting = SettingOf(key))
                *setting = -1;  // not read
        }
        TitleBold = DupBold = false;
        Herbarium.clear();
        Prefix.clear();
        // DupText starts from its default so the missing-key notice can quote it.
        DupText = u"Duplicate ex KVB"_s;
        HeaderAliases.clear();
    }

    // Reads text; gives the exit code when the reader ended the process.
    std::optional<int> read(const QString& text)
    {
        // A conversion error is not caught here and fails the test. Only the process exit is
        // turned into a value.
        try {
            ReadConfigText(text);
        } catch (const ProcessExit& exit) {
            return exit.code;
        }
        return std::nullopt;
    }

    // The message of the conversion error that reading text raises, or empty text.
    QString conversionError(const QString& text)
    {
        // A ProcessExit is not caught here. Empty text means the read finished without a
        // conversion error.
        try {
            ReadConfigText(text);
        } catch (const EConvertError& error) {
            return error.Message;
        }
        return QString();
    }

    // seams.messages collects every message shown, in order, and each test compares it exactly.
    SeamRecorder seams;
};

void ExpectExampleSettings()
{
    // 3560 is 178 × 20; every position below follows the same rule of file value × 20.
    EXPECT_EQ(TitleTop, 3560);
    EXPECT_EQ(SciNameTop, 3700);
    EXPECT_EQ(LeftMargin, 660);
    EXPECT_EQ(CrossTop, 1700);
    EXPECT_EQ(CrossLeft, 600);
    EXPECT_EQ(CrossRight, 3720);
    EXPECT_EQ(CrossBottom, 3400);
    EXPECT_EQ(BarcodeTop, 3560);
    EXPECT_EQ(BarcodeLeft, 2800);
    EXPECT_EQ(BarcodeHeight, 200);
    EXPECT_EQ(FourTop, 80);
    EXPECT_EQ(FourLeft, 60);
    EXPECT_EQ(FourRight, 40);
    EXPECT_EQ(FontSize, 45);
    EXPECT_EQ(SciNameFont, 55);
    EXPECT_EQ(TitleFontSize, 50);
    EXPECT_EQ(LineSpacing, 70);
    EXPECT_EQ(Herbarium, u"KVB Zorvane Herbarium"_s);
    EXPECT_EQ(Prefix, u"Plants of"_s);
    EXPECT_EQ(DupText, u"Duplicate ex KVB"_s);
    EXPECT_TRUE(TitleBold);
    EXPECT_FALSE(DupBold);
}

TEST_F(ConfigTest, ReadsTheExampleFileFromTheCurrentDirectory)
{
    const QString previous = QDir::currentPath();
    // The example file is found by the current directory, so the test moves there and restores the
    // previous directory before checking.
    ASSERT_TRUE(QDir::setCurrent(QString::fromUtf8(ExamplesDir())));
    ReadConfig();
    QDir::setCurrent(previous);

    ExpectExampleSettings();
    // The example file defines three column aliases, each mapping a header name to a Darwin Core
    // term.
    EXPECT_EQ(HeaderAliases.size(), 3);
    ASSERT_NE(HeaderAliases.find("Barcode"), nullptr);
    EXPECT_EQ(*HeaderAliases.find("Barcode"), "catalogNumber");
    EXPECT_EQ(*HeaderAliases.find("Collector"), "recordedBy");
    EXPECT_EQ(*HeaderAliases.find("Author"), "scientificNameAuthorship");
    EXPECT_TRUE(seams.messages.isEmpty());
}

TEST_F(ConfigTest, AMissingFileEndsTheProgramAfterTwoMessages)
{
    QTemporaryDir empty;
    const QString previous = QDir::currentPath();
    // An empty temporary directory holds no configuration file.
    ASSERT_TRUE(QDir::setCurrent(empty.path()));
    std::optional<int> exitCode;
    try {
        ReadConfig();
    } catch (const ProcessExit& exit) {
        exitCode = exit.code;
    }
    QDir::setCurrent(previous);

    EXPECT_EQ(exitCode, 1);
    // After the open failure the reader goes on with no text. The first key, TitleTop, is reported
    // missing, which gives the second message and exit code 1.
    EXPECT_EQ(seams.messages, (QStringList{u"Unable to open file: ZorvaneLabelConfig.txt"_s,
                                           u"TitleTop not found in config file. Aborting."_s}));
}

TEST_F(ConfigTest, EachMissingNumericKeyEndsTheProgram)
{
    for (const QString& key : NumericKeys) {
        SCOPED_TRACE(key.toStdString());
        // Each key starts from fresh globals and an empty message list.
        SetUp();
        seams.messages.clear();
        EXPECT_EQ(read(Text(Without(KeyLines(), key))), 1);
        EXPECT_EQ(seams.messages, QStringList{key + u" not found in config file. Aborting."_s});
        // Keys are read in table order: those before were read, none after.
        const qsizetype at = NumericKeys.indexOf(key);
        // When FontSize is removed, FourRight (just before it) must be set and SciNameFont (just
        // after) must still be -1. The two flags have no integer and are skipped.
        if (at > 0 && SettingOf(NumericKeys[at - 1])) {
            EXPECT_NE(*SettingOf(NumericKeys[at - 1]), -1);
        }
        if (at + 1 < NumericKeys.size() && SettingOf(NumericKeys[at + 1])) {
            EXPECT_EQ(*SettingOf(NumericKeys[at + 1]), -1);
        }
    }
}

TEST_F(ConfigTest, MissingTextKeysKeepTheirDefaultsWithANotice)
{
    // All three text keys are removed together to check each notice and default in one read.
    QStringList lines = Without(Without(Without(KeyLines(), u"Herbarium"_s), u"Prefix"_s), u"DupText"_s);
    EXPECT_EQ(read(Text(lines)), std::nullopt);
    // The notice splices in the default between two blanks. An empty default therefore leaves a
    // double space, as in "Default  will be used."
    EXPECT_EQ(seams.messages, (QStringList{
                                  u"Herbarium not found in config file.  Default  will be used."_s,
                                  u"Prefix not found in config file.  Default  will be used."_s,
                                  u"DupText not found in config file.  Default Duplicate ex KVB will be used."_s,
                              }));
    EXPECT_EQ(Herbarium, QString());
    EXPECT_EQ(Prefix, QString());
    EXPECT_EQ(DupText, u"Duplicate ex KVB"_s);

    // The notices come before a missing flag ends the program.
    SetUp();
    seams.messages.clear();
    EXPECT_EQ(read(Text(Without(Without(KeyLines(), u"Prefix"_s), u"DupBold"_s))), 1);
    EXPECT_EQ(seams.messages, (QStringList{u"Prefix not found in config file.  Default  will be used."_s,
                                           u"DupBold not found in config file. Aborting."_s}));
}

TEST_F(ConfigTest, MalformedNumbersRaiseConversionErrors)
{
    // Positions are parsed as floating point and font sizes and flags as integers, which is why
    // the same text fails with different messages.
    struct Case {
        const char* key;
        QString value;
        QString message;
    } cases[] = {
        {"TitleTop", u"12a"_s, u"'12a' is not a valid floating point value"_s},
        {"TitleTop", QString(), u"'' is not a valid floating point value"_s},
        {"TitleTop", u"// no value"_s, u"'' is not a valid floating point value"_s},
        {"LineSpacing", u"3,5"_s, u"'3,5' is not a valid floating point value"_s},
        {"LeftMargin", u"1 000"_s, u"'1 000' is not a valid floating point value"_s},
        {"BarcodeHeight", u"1e"_s, u"'1e' is not a valid floating point value"_s},
        {"FontSize", u"12.5"_s, u"'12.5' is not a valid integer value"_s},
        {"SciNameFont", u"0x"_s, u"'0x' is not a valid integer value"_s},
        {"TitleBold", u"1.0"_s, u"'1.0' is not a valid integer value"_s},
        {"DupBold", u"yes"_s, u"'yes' is not a valid integer value"_s},
        // No pixel count exists for these.
        {"CrossTop", u"INF"_s, u"'INF' is not a valid floating point value"_s},
        {"CrossTop", u"nan"_s, u"'nan' is not a valid floating point value"_s},
        {"CrossTop", u"-1e5000"_s, u"'-1e5000' is not a valid floating point value"_s},
        {"FontSize", u"2147483648"_s, u"'2147483648' is not a valid integer value"_s},
    };
    // Two traces name both the key and the value when a case fails.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        SCOPED_TRACE(c.value.toStdString());
        EXPECT_EQ(conversionError(Text(With(KeyLines(), QString::fromLatin1(c.key), c.value))), c.message);
    }
}

// Positions far off the page, and fonts larger than it, would overflow the page
// arithmetic (3 x LineSpacing, y + LineSpacing line after line, FontSize +
// SciNameFont): refused at start, naming the setting.
TEST_F(ConfigTest, SettingsBeyondThePageAreRefused)
{
    // The limits follow from the accepted cases: positions up to ±100000 after × 20, and font
    // sizes up to ±800 before × 5. So 5000.05 × 20 = 100001 is refused, while 801 and $FFFF
    // (65535) are too large.
    struct Case {
        const char* key;
        QString value;
    } cases[] = {
        {"LineSpacing", u"5000.05"_s}, {"LineSpacing", u"100000000"_s}, {"LeftMargin", u"107374182"_s},
        {"CrossLeft", u"1e400"_s},     {"CrossRight", u"5001"_s},       {"FourLeft", u"107374182.35"_s},
        {"TitleTop", u"6e3"_s},        {"BarcodeHeight", u"107374182"_s}, {"CrossBottom", u"-107374182"_s},
        {"CrossBottom", u"-5000.05"_s}, {"SciNameTop", u"-5001"_s},      {"BarcodeTop", u"9999"_s},
        {"FontSize", u"801"_s},        {"FontSize", u"429496729"_s},    {"SciNameFont", u"-801"_s},
        {"TitleFontSize", u"$FFFF"_s}, {"TitleFontSize", u"-2147483648"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        SCOPED_TRACE(c.value.toStdString());
        const QString key = QString::fromLatin1(c.key);
        // For out-of-range values the message names the setting instead of the number type.
        EXPECT_EQ(conversionError(Text(With(KeyLines(), key, c.value))),
                  u"'"_s + c.value + u"' is not a valid "_s + key + u" value"_s);
    }
}

TEST_F(ConfigTest, ConvertsPositionsFontsAndFlags)
{
    // Conversion truncates toward zero. -0.07 × 20 = -1.4 gives -1, and FontSize 7 at scale 1.5
    // gives 7 × 5 / 1.5 = 23.3, so 23. Hexadecimal $A, 0x0a and X0A all read as 10, giving 50.
    struct Case {
        const char* key;
        QString value;
        float dpiScale;
        int expected;
    } cases[] = {
        {"TitleTop", u"10.35"_s, 1.0f, 207},  // extended precision: 10.35 x 20 is 207
        {"TitleTop", u"0.04"_s, 1.0f, 0},
        {"TitleTop", u"-1.5"_s, 1.0f, -30},
        {"TitleTop", u"1e1"_s, 1.0f, 200},
        {"TitleTop", u"+2.5E-1"_s, 1.0f, 5},
        {"TitleTop", u".5"_s, 1.0f, 10},
        {"TitleTop", u"7."_s, 1.0f, 140},
        {"TitleTop", u"-0.07"_s, 1.0f, -1},  // toward zero
        {"TitleTop", u"5000.04"_s, 1.0f, 100000},  // the farthest position, 100,000 pixels
        {"CrossBottom", u"-5000"_s, 1.0f, -100000},
        {"FontSize", u"800"_s, 1.0f, 4000},         // the largest font size
        {"SciNameFont", u"-800"_s, 1.25f, -3200},
        {"BarcodeHeight", u"0.55"_s, 1.0f, 11},
        {"LineSpacing", u"3.5"_s, 1.5f, 70},  // positions ignore the DPI
        {"FontSize", u"9"_s, 1.0f, 45},
        {"FontSize", u"9"_s, 1.25f, 36},
        {"FontSize", u"9"_s, 1.5f, 30},
        {"FontSize", u"7"_s, 1.5f, 23},
        {"SciNameFont", u"$A"_s, 1.0f, 50},
        {"SciNameFont", u"0x0a"_s, 1.0f, 50},
        {"TitleFontSize", u"X0A"_s, 1.0f, 50},
        {"TitleFontSize", u"-2"_s, 1.0f, -10},
        {"TitleFontSize", u"0"_s, 1.0f, 0},
        {"FontSize", u"9   // body text"_s, 1.0f, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        SCOPED_TRACE(c.value.toStdString());
        // Only the font-size keys depend on DpiScale: LineSpacing 3.5 at scale 1.5 still gives 70.
        DpiScale = c.dpiScale;
        EXPECT_EQ(ConfigNumber(QString::fromLatin1(c.key), Text(With(KeyLines(), QString::fromLatin1(c.key), c.value))),
                  c.expected);
    }

    // A flag is true only when its integer value is 1. Any form of 1, such as $1 or 01, counts,
    // while 2 and -1 count as false.
    const std::pair<QString, bool> flags[] = {
        {u"1"_s, true}, {u"0"_s, false}, {u"2"_s, false}, {u"-1"_s, false}, {u"$1"_s, true}, {u"01"_s, true},
    };
    for (const auto& [value, bold] : flags) {
        SCOPED_TRACE(value.toStdString());
        SetUp();
        // Both flags get the same value in one full read, since ReadConfigText is the only way
        // they are set.
        ReadConfigText(Text(With(With(KeyLines(), u"TitleBold"_s, value), u"DupBold"_s, value)));
        EXPECT_EQ(TitleBold, bold);
        EXPECT_EQ(DupBold, bold);
    }
    EXPECT_TRUE(seams.messages.isEmpty());
}

TEST_F(ConfigTest, FindsValues)
{
    // A null expected value marks a missing key. u""_s is empty but not null, so the empty-value
    // case expects a found empty string.
    struct Case {
        const char* what;
        QString text;
        const char* key;
        QString value;  // a null text: the key is missing
    } cases[] = {
        {"one blank after the key", u"Prefix Plants of\r\n"_s, "Prefix", u"Plants of"_s},
        {"further blanks dropped", u"Prefix    Plants of   \r\n"_s, "Prefix", u"Plants of"_s},
        {"a comment ends the value", u"Prefix A//B\r\n"_s, "Prefix", u"A"_s},
        {"empty value", u"Herbarium \r\nPrefix x\r\n"_s, "Herbarium", u""_s},
        {"last line without a line end", u"Prefix x\r\nHerbarium KVB"_s, "Herbarium", u"KVB"_s},
        {"first occurrence counts", u"Prefix one\r\nPrefix two\r\n"_s, "Prefix", u"one"_s},
        {"tab after the key", u"Prefix\tPlants\r\n"_s, "Prefix", QString()},
        {"other letter case", u"prefix Plants\r\n"_s, "Prefix", QString()},
        {"no blank after the key", u"Prefix\r\n"_s, "Prefix", QString()},
        // A key counts only at the start of a line.
        {"inside a longer key", u"TitleFontSize 10\r\nFontSize 9\r\n"_s, "FontSize", u"9"_s},
        {"inside a longer key only", u"TitleFontSize 10\r\n"_s, "FontSize", QString()},
        {"inside a comment line", u"// Prefix old\r\nPrefix new\r\n"_s, "Prefix", u"new"_s},
        {"inside a value", u"Herbarium Prefix x\r\nPrefix y\r\n"_s, "Prefix", u"y"_s},
        {"after a blank", u" Prefix x\r\n"_s, "Prefix", QString()},
        // Lines may end in LF alone.
        {"LF line ends", u"Prefix Plants of\nHerbarium KVB\n"_s, "Prefix", u"Plants of"_s},
        {"LF line ends, next key", u"Prefix Plants of\nHerbarium KVB\n"_s, "Herbarium", u"KVB"_s},
        {"a lone CR is no line end", u"Prefix a\rb\r\n"_s, "Prefix", u"a\rb"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seams.messages.clear();
        // The default "<default>" differs from every value found, so returning the default cannot
        // be mistaken for an empty value that was found.
        const QString found = ConfigText(QString::fromLatin1(c.key), c.text, u"<default>"_s);
        if (c.value.isNull()) {
            EXPECT_EQ(found, u"<default>"_s);
            // A missing key shows exactly one notice, while a found key shows none.
            EXPECT_EQ(seams.messages.size(), 1);
        } else {
            EXPECT_EQ(found, c.value);
            EXPECT_TRUE(seams.messages.isEmpty());
        }
    }
}

TEST_F(ConfigTest, AValueIsReadFromAWindowOf1000Characters)
{
    // The value ends with the 999th character counted from the key's first letter.
    const QString key = u"Herbarium "_s;
    const QString longValue(1200, u'x');
    // "Herbarium " is 10 characters, so at most 999 - 10 = 989 characters of value survive out of
    // the 1200.
    EXPECT_EQ(ConfigText(u"Herbarium"_s, key + longValue + u"\r\n"_s, QString()), QString(999 - key.size(), u'x'));
    const QString exact(999 - key.size(), u'y');
    // Exactly 989 characters with no line end are read whole, and a 990th character is dropped.
    EXPECT_EQ(ConfigText(u"Herbarium"_s, key + exact, QString()), exact);
    EXPECT_EQ(ConfigText(u"Herbarium"_s, key + exact + u"z"_s, QString()), exact);
}

TEST_F(ConfigTest, ReadsSettingsWhereTheyAreWritten)
{
    // Every variant must read to the same example settings without any message. Comments and other
    // occurrences of a key only count when they are not the first valid line for it.
    struct Case {
        const char* what;
        QString text;
    } cases[] = {
        {"CR LF", Text(KeyLines())},
        {"LF alone", Text(KeyLines(), u"\n"_s)},
        {"leading comment block", u"// one\r\n// two\r\n"_s + Text(KeyLines())},
        {"leading comments ending in LF", u"// one\n// two\n"_s + Text(KeyLines())},
        {"mixed line ends", u"// one\n// two\r\n"_s + Text(KeyLines().mid(0, 10), u"\n"_s) + Text(KeyLines().mid(10))},
        {"title size before body size", Text(QStringList{u"TitleFontSize 10"_s} + Without(KeyLines(), u"TitleFontSize"_s))},
        {"a commented-out key later on", Text(QStringList{u"// TitleTop 12"_s, u"Prefix Plants of // FontSize 12"_s} + KeyLines())},
        {"comment lines among the settings", Text(QStringList{u"TitleTop 178"_s, u"// TitleTop 5"_s} + KeyLines().mid(1))},
        {"byte order mark", u"\ufeff"_s + Text(KeyLines())},
        {"byte order mark before comments", u"\ufeff// note\r\n"_s + Text(KeyLines())},
        {"blank line between comments", u"// one\r\n\r\n// TitleTop 5\r\n"_s + Text(KeyLines())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Resetting per case ensures each variant sets every value itself, rather than passing on
        // values left by the previous one.
        SetUp();
        EXPECT_EQ(read(c.text), std::nullopt);
        ExpectExampleSettings();
    }
    EXPECT_TRUE(seams.messages.isEmpty());
}

TEST_F(ConfigTest, AKeyOnlyInTheCommentBlockIsMissing)
{
    // The commented line cannot supply TitleTop, so the key is missing and the read ends.
    EXPECT_EQ(read(u"// TitleTop 5\r\n"_s + Text(Without(KeyLines(), u"TitleTop"_s))), 1);
    EXPECT_EQ(seams.messages, QStringList{u"TitleTop not found in config file. Aborting."_s});
}

TEST_F(ConfigTest, ReadsColumnAliases)
{
    // Aliases and terms are byte strings. The last case shows the alias stored as Windows-1252
    // bytes: ä becomes 0xE4 and € becomes 0x80.
    struct Alias {
        QByteArray alias;
        QByteArray term;
    };
    struct Case {
        const char* what;
        QStringList lines;  // before the settings
        QStringList after;  // after the settings
        QList<Alias> aliases;
    } cases[] = {
        {"one alias", {}, {u"DC_catalogNumber Barcode"_s}, {{"Barcode", "catalogNumber"}}},
        {"first line of the text", {u"DC_catalogNumber Barcode"_s}, {}, {{"Barcode", "catalogNumber"}}},
        {"first line after the comment block", {u"// note"_s, u"DC_catalogNumber Barcode"_s}, {}, {{"Barcode", "catalogNumber"}}},
        {"trimmed, comment dropped", {}, {u"DC_recordedBy   Collector   // who"_s}, {{"Collector", "recordedBy"}}},
        {"LF line ends", {}, {u"DC_recordedBy Collector\nDC_locality Place"_s}, {{"Collector", "recordedBy"}, {"Place", "locality"}}},
        {"later term wins a shared alias", {}, {u"DC_associatedCollectors Collector"_s, u"DC_recordedBy Collector"_s},
         {{"Collector", "associatedCollectors"}}},
        {"first line of a term counts", {}, {u"DC_locality Place"_s, u"DC_locality Site"_s}, {{"Place", "locality"}}},
        {"unknown term", {}, {u"DC_notATerm X"_s}, {}},
        {"term in other letter case", {}, {u"DC_Locality X"_s}, {}},
        {"commented out", {}, {u"// DC_locality X"_s}, {}},
        {"not at a line start", {}, {u"Prefix DC_locality X"_s}, {}},
        {"empty alias", {}, {u"DC_locality "_s, u"DC_county  // none"_s}, {}},
        {"alias with a blank inside", {}, {u"DC_stateProvince State or province"_s}, {{"State or province", "stateProvince"}}},
        {"Windows-1252 alias", {}, {u"DC_locality Fundst\u00e4tte \u20ac"_s}, {{"Fundst\xe4tte \x80", "locality"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ASSERT_EQ(read(Text(c.lines + KeyLines() + c.after)), std::nullopt);
        // Comparing sizes catches extra entries, for example from an unknown term, a differently
        // cased term or an empty alias.
        EXPECT_EQ(HeaderAliases.size(), c.aliases.size());
        for (const Alias& alias : c.aliases) {
            const AnsiString* term = HeaderAliases.find(alias.alias);
            ASSERT_NE(term, nullptr) << alias.alias.toStdString();
            EXPECT_EQ(*term, alias.term);
        }
    }
}

TEST_F(ConfigTest, DarwinCoreAliasOnEightBitText)
{
    EXPECT_EQ(DarwinCoreAlias("x\r\nDC_locality Site\r\n", "locality"), "Site");
    EXPECT_EQ(DarwinCoreAlias("DC_locality Site", "locality"), "Site");
    EXPECT_EQ(DarwinCoreAlias("xDC_locality Site\r\n", "locality"), "");
    // 13 is the length of the newline plus "DC_locality ". The 986 bytes returned make 1 + 12 +
    // 986 = 999 characters from the start of the text.
    EXPECT_EQ(DarwinCoreAlias("\nDC_locality " + QByteArray(1200, 'a'), "locality"), QByteArray(999 - 13, 'a'));
}

TEST(TextToInt, ReadsDecimalAndHexadecimal)
{
    // Hexadecimal accepts $, x, X, 0x and 0X prefixes and wraps into 32 bits, so $FFFFFFFF is -1.
    // Decimal beyond the int range is refused. -2147483647 - 1 is written that way because the
    // literal 2147483648 does not fit in an int.
    const std::pair<QString, int> good[] = {
        {u"0"_s, 0}, {u"+7"_s, 7}, {u"-7"_s, -7}, {u" 7"_s, 7}, {u"007"_s, 7},
        {u"2147483647"_s, 2147483647}, {u"-2147483648"_s, -2147483647 - 1},
        {u"$1F"_s, 31}, {u"x1f"_s, 31}, {u"X1F"_s, 31}, {u"0x1F"_s, 31}, {u"0X1f"_s, 31}, {u"-$10"_s, -16},
        {u"$7FFFFFFF"_s, 2147483647}, {u"$FFFFFFFF"_s, -1}, {u"$80000000"_s, -2147483647 - 1},
    };
    for (const auto& [text, value] : good) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(TextToInt(text), value);
    }
    // A leading blank is accepted but a trailing one is refused, and so are non-ASCII digits such
    // as Arabic-Indic or full-width seven.
    const QString bad[] = {
        u""_s, u" "_s, u"-"_s, u"7 "_s, u"1.0"_s, u"1e3"_s, u"$"_s, u"0x"_s, u"$G"_s, u"2147483648"_s,
        u"-2147483649"_s, u"$100000000"_s, u"\u0661"_s, u"\uff17"_s, u"++7"_s, u"0x-1"_s,
    };
    // Each bad text must throw EConvertError quoting that text. If no exception is thrown, the
    // case fails.
    for (const QString& text : bad) {
        SCOPED_TRACE(text.toStdString());
        try {
            TextToInt(text);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.Message, u"'"_s + text + u"' is not a valid integer value"_s);
        }
    }
}

TEST(TextToReal, ReadsWithTheGivenDecimalSeparator)
{
    // The separator is given by the caller rather than taken from the locale, and surrounding
    // blanks are accepted.
    struct Good {
        QString text;
        char16_t separator;
        long double value;
    } good[] = {
        {u"10.5"_s, u'.', 10.5L}, {u"10,5"_s, u',', 10.5L}, {u"-1.5e+3"_s, u'.', -1500.0L}, {u"1E-2"_s, u'.', 0.01L},
        {u".5"_s, u'.', 0.5L}, {u"5."_s, u'.', 5.0L}, {u"  2.5  "_s, u'.', 2.5L}, {u"+0"_s, u'.', 0.0L},
        {u"42"_s, u',', 42.0L},
    };
    for (const Good& c : good) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(TextToReal(c.text, QChar(c.separator)), c.value);
    }
    // TextToReal itself accepts INF and NaN; the configuration reader refuses them, as the
    // malformed-number cases show.
    EXPECT_TRUE(std::isinf(TextToReal(u"INF"_s, u'.')));
    EXPECT_LT(TextToReal(u"-inf"_s, u'.'), 0.0L);
    EXPECT_TRUE(std::isnan(TextToReal(u"NaN"_s, u'.')));

    const std::pair<QString, char16_t> bad[] = {
        {u"10.5"_s, u','}, {u"10,5"_s, u'.'}, {u""_s, u'.'}, {u"."_s, u'.'}, {u"e5"_s, u'.'}, {u"1e"_s, u'.'},
        {u"1e+"_s, u'.'}, {u"1.2.3"_s, u'.'}, {u"0x10"_s, u'.'}, {u"1 5"_s, u'.'}, {u"INFINITY"_s, u'.'},
        {u"\u0661"_s, u'.'}, {u"1,000.5"_s, u'.'},
    };
    for (const auto& [text, separator] : bad) {
        SCOPED_TRACE(text.toStdString());
        try {
            TextToReal(text, QChar(separator));
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.Message, u"'"_s + text + u"' is not a valid floating point value"_s);
        }
    }
}

// Sets LC_NUMERIC to a locale whose decimal separator is a comma, building one
// when the system has none installed.
bool UseCommaLocale(const QString& scratch)
{
    // An installed comma-separator locale is preferred before building one.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name))
            return true;
    }
    const QString target = scratch + u"/de_DE.UTF-8"_s;
    // localedef compiles de_DE into the scratch directory. A non-zero exit still counts when the
    // LC_NUMERIC file was written.
    if (QProcess::execute(u"localedef"_s, {u"-i"_s, u"de_DE"_s, u"-f"_s, u"UTF-8"_s, target}) != 0
        && !QFile::exists(target + u"/LC_NUMERIC"_s))
        return false;
    ::setenv("LOCPATH", QFile::encodeName(scratch).constData(), 1);
    // LOCPATH makes setlocale look in the scratch directory for the built locale.
    return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
}

TEST_F(ConfigTest, PositionsFollowTheLocaleDecimalSeparator)
{
    // The test process starts in the C locale, whose separator is '.'.
    EXPECT_EQ(LocaleDecimalSeparator(), u'.');
    QTemporaryDir scratch;
    // When no comma locale can be found or built, the test is skipped instead of failing.
    if (!UseCommaLocale(scratch.path()))
        GTEST_SKIP() << "no locale with a decimal comma";
    EXPECT_EQ(LocaleDecimalSeparator(), u',');
    // 10,5 reads as 10.5, and 10.5 × 20 = 210.
    EXPECT_EQ(ConfigNumber(u"LineSpacing"_s, u"LineSpacing 10,5\r\n"_s), 210);
    EXPECT_EQ(conversionError(Text(With(KeyLines(), u"LineSpacing"_s, u"10,5"_s))), QString());
    EXPECT_EQ(LineSpacing, 210);
    EXPECT_EQ(FontSize, 45);  // integers read the same under every locale
    // Under a comma locale the example's "3.5" no longer converts, so position values must use the
    // locale's separator.
    EXPECT_EQ(conversionError(Text(KeyLines())), u"'3.5' is not a valid floating point value"_s);
    // The C locale and LOCPATH are restored so later tests read '.' again.
    std::setlocale(LC_NUMERIC, "C");
    ::unsetenv("LOCPATH");
}

}  // namespace
