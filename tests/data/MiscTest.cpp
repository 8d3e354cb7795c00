/*
 * Tests the text helpers: taking one field off the front of a string under its quote rules,
 * trimming blanks, and reading a file as UTF-8 where every byte outside a valid sequence becomes a
 * Windows-1252 character. One table of extraction cases runs through the QString form, the
 * QStringView form and the trimmed-view form. Each form must return the field and also leave only
 * the text after the separator. ReferenceDecode builds the expected text one byte position at a
 * time, and the Decode helper feeds DecodeUtf8OrAnsi in two pieces to show that a split never
 * changes the result. The file tests share a temporary folder and a SeamRecorder whose messages
 * list shows which failures were reported.
 */
#include "data/Misc.h"

#include "DataTestSupport.h"
#include "data/Ansi.h"
#include "data/Messages.h"

#include <QDir>
#include <QStringDecoder>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <iterator>
#include <random>
#include <sys/file.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// One row of the extraction table: a label for the failure trace, the text and separator passed
// in, the field expected back, and the text expected to remain in the source afterwards.
struct ExtractCase {
    const char* what;
    QString source;
    QString separator;
    QString field;
    QString rest;
};

// Every quote mark below is a character of the text.
const ExtractCase ExtractCases[] = {
    {"plain field", u"abc,def"_s, u","_s, u"abc"_s, u"def"_s},
    {"blanks trimmed", u" abc ,def"_s, u","_s, u"abc"_s, u"def"_s},
    {"empty first field", u",abc"_s, u","_s, QString(), u"abc"_s},
    {"last field", u"abc"_s, u","_s, u"abc"_s, QString()},
    {"empty source", QString(), u","_s, QString(), QString()},
    {"quoted field holds a comma", u"\"a,b\",c"_s, u","_s, u"a,b"_s, u"c"_s},
    {"doubled quotes stay doubled", u"\"He said \"\"hi\"\", then\",x"_s, u","_s, u"He said \"\"hi\"\", then"_s, u"x"_s},
    {"closing quote at the end of the text", u"\"Rocky ridge\""_s, u","_s, u"Rocky ridge"_s, QString()},
    {"unclosed quoted field runs to the end", u"\"a,b"_s, u","_s, u"a,b"_s, QString()},
    {"empty quoted field stays two quote marks", u"\"\",x"_s, u","_s, u"\"\""_s, u"x"_s},
    {"blank before the quote defeats the quote rule", u" \"a,b\",c"_s, u","_s, u"\"a"_s, u"b\",c"_s},
    {"doubled quote right before the closing quote", u"\"a\"\"\",x"_s, u","_s, u"a\"\""_s, u"x"_s},
    {"a field starting with a doubled quote is not quoted", u"\"\"\"q\"\" r\",x"_s, u","_s, u"\"\"\"q\"\" r\""_s, u"x"_s},
    {"quote must stand right before the comma", u"\"abc\" ,x"_s, u","_s, u"abc\" ,x"_s, QString()},
    {"even run of quotes at the end is kept", u"\"abc\"\""_s, u","_s, u"abc\"\""_s, QString()},
    {"odd run of quotes at the end closes", u"\"abc\"\"\""_s, u","_s, u"abc\"\""_s, QString()},
    {"a lone quote is an empty quoted field", u"\""_s, u","_s, QString(), QString()},
    {"codes below 33 trimmed, nothing else", u"\t\u0001abc\u001f,x"_s, u","_s, u"abc"_s, u"x"_s},
    {"no-break space and BOM are not trimmed", u"\u00a0abc\ufeff,x"_s, u","_s, u"\u00a0abc\ufeff"_s, u"x"_s},
    // A U+00AC of the data is data: it never turns into quote marks.
    {"not sign stays in the field", u"x\u00acy,z"_s, u","_s, u"x\u00acy"_s, u"z"_s},
    {"not sign stays in the rest", u"a,b\u00ac,\"\"c"_s, u","_s, u"a"_s, u"b\u00ac,\"\"c"_s},
    {"not sign beside doubled quotes", u"\"a\u00ac\"\"b\",c\u00ac"_s, u","_s, u"a\u00ac\"\"b"_s, u"c\u00ac"_s},
    {"line taken at LF, CR trimmed", u"a,b\r\nc,d"_s, u"\n"_s, u"a,b"_s, u"c,d"_s},
    {"quotes never end a line", u"\"X1\",Usnea\nnext"_s, u"\n"_s, u"\"X1\",Usnea"_s, u"next"_s},
    {"not sign in a line", u"\u00ac\u00ac\"\"\n\u00ac rest"_s, u"\n"_s, u"\u00ac\u00ac\"\""_s, u"\u00ac rest"_s},
    {"comment line at CR LF", u"// note\r\nTitleTop 5"_s, u"\r\n"_s, u"// note"_s, u"TitleTop 5"_s},
    {"no CR LF anywhere: LF ends the line", u"// note\nTitleTop 5"_s, u"\r\n"_s, u"// note"_s, u"TitleTop 5"_s},
    {"CR LF is searched first, anywhere", u"a\nb\r\nc"_s, u"\r\n"_s, u"a\nb"_s, u"c"_s},
    {"empty separator is never found", u"a,b"_s, QString(), u"a,b"_s, QString()},
    // Tab fields: quoted only when the closing quote stands right before the next
    // tab or the end of the text; otherwise their quote marks are plain text.
    {"tab field", u" abc \tdef,g"_s, u"\t"_s, u"abc"_s, u"def,g"_s},
    {"empty tab field", u"\tabc"_s, u"\t"_s, QString(), u"abc"_s},
    {"quoted tab field holds a comma", u"\"b, c\"\tx"_s, u"\t"_s, u"b, c"_s, u"x"_s},
    {"doubled quotes stay doubled in a tab field", u"\"N of Trona. \"\"Slate Pass\"\".\"\tCA"_s, u"\t"_s,
     u"N of Trona. \"\"Slate Pass\"\"."_s, u"CA"_s},
    {"a quote inside a quoted tab field", u"\"a\",b\"\tc"_s, u"\t"_s, u"a\",b"_s, u"c"_s},
    {"quote before a tab does not close a comma field", u"\"a\"\tb\",c"_s, u","_s, u"a\"\tb"_s, u"c"_s},
    {"closing quote at the end of a tab text", u"\"Rocky ridge\""_s, u"\t"_s, u"Rocky ridge"_s, QString()},
    {"a quoted word at the front is plain text", u"\"El Cerro\" hill, 2 km N\tdry slope\t\"Moss\"\tx"_s, u"\t"_s,
     u"\"El Cerro\" hill, 2 km N"_s, u"dry slope\t\"Moss\"\tx"_s},
    {"unclosed quote ends at the next tab", u"\"a\tb\"\tc"_s, u"\t"_s, u"\"a"_s, u"b\"\tc"_s},
    {"unclosed quote at the end of the text", u"\"a b"_s, u"\t"_s, u"\"a b"_s, QString()},
    {"doubled quote before the tab does not close", u"\"a\"\"\tb"_s, u"\t"_s, u"\"a\"\""_s, u"b"_s},
    {"odd run of quotes before the tab closes", u"\"a\"\"\"\tb"_s, u"\t"_s, u"a\"\""_s, u"b"_s},
    {"a lone quote before a tab is plain text", u"\"\tb"_s, u"\t"_s, u"\""_s, u"b"_s},
    {"empty quoted tab field stays two quote marks", u"\"\"\tx"_s, u"\t"_s, u"\"\""_s, u"x"_s},
    {"quote inside an unquoted tab field", u"a \"b\" c\tx"_s, u"\t"_s, u"a \"b\" c"_s, u"x"_s},
};

// Each case runs on a fresh copy for every form, since each form shortens its argument in place;
// all three must agree on both the field and the remainder.
TEST(ExtractField, TakesFieldsOffTheFront)
{
    for (const ExtractCase& c : ExtractCases) {
        SCOPED_TRACE(c.what);
        QString source = c.source;
        EXPECT_EQ(ExtractField(source, c.separator, true), c.field);
        EXPECT_EQ(source, c.rest);

        // The view form moves the view's start instead of changing a string, so the remaining span
        // is turned back into a QString to compare it.
        QStringView view(c.source);
        EXPECT_EQ(ExtractField(view, c.separator, true), c.field);
        EXPECT_EQ(view.toString(), c.rest);

        QStringView trimmedView(c.source);
        EXPECT_EQ(ExtractTrimmedField(trimmedView, c.separator).toString(), c.field);
        EXPECT_EQ(trimmedView.toString(), c.rest);
    }
}

// With trimming off, the opening quote of a quoted field comes back as a blank instead of being
// dropped, so "a,b",c gives a blank followed by a,b. Blanks around an unquoted field stay, and so
// does a quoted word that does not close the tab field.
TEST(ExtractField, WithoutTrimTheOpeningQuoteIsABlank)
{
    QString source = u"\"a,b\",c"_s;
    EXPECT_EQ(ExtractField(source, u","_s, false), u" a,b"_s);
    EXPECT_EQ(source, u"c"_s);

    source = u" abc ,def"_s;
    EXPECT_EQ(ExtractField(source, u","_s, false), u" abc "_s);
    EXPECT_EQ(source, u"def"_s);

    source = u"\"a b\"\tc"_s;
    EXPECT_EQ(ExtractField(source, u"\t"_s, false), u" a b"_s);
    EXPECT_EQ(source, u"c"_s);

    source = u"\"a\" b\tc"_s;
    EXPECT_EQ(ExtractField(source, u"\t"_s, false), u"\"a\" b"_s);
    EXPECT_EQ(source, u"c"_s);

    // The CR before the LF stays in the field because only trimming removes it.
    source = u"line\r\nnext"_s;
    EXPECT_EQ(ExtractField(source, u"\n"_s, false), u"line\r"_s);
}

TEST(ExtractField, SplitsARecordLineIntoItsValues)
{
    // Six values: a plain one, a quoted one holding a comma, doubled quotes kept doubled, an empty
    // field, the not sign as data, and an unclosed quote that runs to the end.
    QString line = u"KVB1,\"Ridge, north slope\",\"Label reads \"\"Vento\"\"\",,\u00ac,\"last"_s;
    QStringList values;
    // Each call removes one field and its separator, so the loop ends once the last field has
    // taken the rest of the line.
    while (!line.isEmpty())
        values.append(ExtractField(line, u","_s, true));
    EXPECT_EQ(values, (QStringList{u"KVB1"_s, u"Ridge, north slope"_s, u"Label reads \"\"Vento\"\""_s,
                                   QString(), u"\u00ac"_s, u"last"_s}));
}

TEST(TrimText, RemovesCodesBelow33Only)
{
    // Tab, CR, LF, NUL and U+001F are all below 33 and go, while the inner space stays; the
    // no-break space and the not sign are above 32 and remain.
    EXPECT_EQ(TrimText(u" \t\r\n\u0000x y\u0020\u001f"_s), u"x y"_s);
    EXPECT_EQ(TrimText(u"\u00a0x\u00ac"_s), u"\u00a0x\u00ac"_s);
    EXPECT_EQ(TrimText(u"\r\n"_s), QString());
}

// Each byte from i on: the one valid UTF-8 sequence that starts there, as Qt's
// decoder reads it, or else the byte's code page character.
QString ReferenceDecode(const QByteArray& bytes)
{
    QString text;
    // At each position, the code page reading of the single byte is the fallback. The inner loop
    // then tries prefixes of 2, 3 and 4 bytes and keeps the longest one that Qt decodes without
    // error into exactly one code point.
    for (qsizetype i = 0; i < bytes.size();) {
        qsizetype length = 1;
        QString character = FromAnsi(bytes.mid(i, 1));
        for (qsizetype n = 2; n <= 4 && i + n <= bytes.size(); ++n) {
            // A fresh stateless decoder is used for each try, so an error or partial sequence from
            // a shorter try does not carry into the next.
            QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
            const QString decoded = utf8.decode(bytes.mid(i, n));
            // One code point may take one UTF-16 unit, or two as a surrogate pair above U+FFFF,
            // and both sizes pass.
            if (!utf8.hasError() && decoded.size() == QStringView(decoded).toUcs4().size() * 1 + (decoded.size() == 2)
                && QStringView(decoded).toUcs4().size() == 1) {
                length = n;
                character = decoded;
            }
        }
        text += character;
        // Advance past the whole accepted sequence, or by one byte when none was accepted: C3 A9
        // takes two bytes for é, while a lone E9 takes one byte and reads as é through the code
        // page.
        i += length;
    }
    return text;
}

class ReadTextFileTest : public ::testing::Test {
protected:
    // Writes the bytes to a file of that name in the temporary folder, truncating any earlier one,
    // and returns its path. The QFile closes when it leaves scope, so the data is on disk before
    // any read.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir;
    // Its messages list is checked after the reads; the decoding tests expect it to stay empty.
    SeamRecorder seams;
};

TEST_F(ReadTextFileTest, DecodesUtf8AndEveryOtherByteAsWindows1252)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"empty file", QByteArray(), QString()},
        {"line ends kept as they are", QByteArray("a\r\nb\nc\rd"), u"a\r\nb\nc\rd"_s},
        {"multi-byte characters", QByteArray("Pe\xc3\xb1" "alba \xe2\x82\xac \xf0\x9f\x8c\xb5"), u"Pe\u00f1alba \u20ac \U0001F335"_s},
        {"byte order mark kept", QByteArray("\xef\xbb\xbf" "id"), u"\ufeffid"_s},
        {"zero byte ends the text", QByteArray("before\0after", 12), u"before"_s},
        {"replacement character of the data", QByteArray("\xef\xbf\xbd"), u"\ufffd"_s},
        // Bytes that are not part of a UTF-8 sequence: each one Windows-1252 character.
        {"single 0xFF", QByteArray("\xff"), u"\u00ff"_s},
        {"lone 0xE9", QByteArray("Caf\xe9"), u"Caf\u00e9"_s},
        {"0x80 is the euro sign", QByteArray("\x80 5"), u"\u20ac 5"_s},
        {"undefined bytes as C1 controls", QByteArray("\x81\x8d\x8f\x90\x9d"), u"\u0081\u008d\u008f\u0090\u009d"_s},
        {"Latin-1 line ends kept", QByteArray("Pe\xf1" "a\r\nJ.M. Andr\xe9\n"), u"Pe\u00f1a\r\nJ.M. Andr\u00e9\n"_s},
        // One stray byte costs only itself: the UTF-8 around it stays UTF-8.
        {"valid sequences before a Latin-1 byte", QByteArray("M\xc3\xbcller Andr\xe9"), u"M\u00fcller Andr\u00e9"_s},
        {"Latin-1 byte before valid sequences", QByteArray("\xe9 \xe2\x82\xac"), u"\u00e9 \u20ac"_s},
        {"Latin-1 byte that looks like a lead byte", QByteArray("\xc3\xc3\xa9"), u"\u00c3\u00e9"_s},
        {"lead byte followed by ASCII", QByteArray("\xc3" "a \xe2\x82x"), u"\u00c3a \u00e2\u201ax"_s},
        {"cut-off sequence at the end", QByteArray("x\xc3"), u"x\u00c3"_s},
        {"cut-off four-byte sequence at the end", QByteArray("\xf0\x9f\x8c"), u"\u00f0\u0178\u0152"_s},
        {"encoded surrogate", QByteArray("\xed\xa0\x80"), u"\u00ed\u00a0\u20ac"_s},
        {"overlong form", QByteArray("\xc0\xaf\xe0\x80\xaf"), u"\u00c0\u00af\u00e0\u20ac\u00af"_s},
        {"beyond U+10FFFF", QByteArray("\xf4\x90\x80\x80\xf5\x80"), u"\u00f4\u0090\u20ac\u20ac\u00f5\u20ac"_s},
        {"stray continuation bytes", QByteArray("\xa9\xbf\x80"), u"\u00a9\u00bf\u20ac"_s},
        {"zero byte ends mixed text too", QByteArray("\xe9t\xc3\xa9\0\xc3\xa9", 7), u"\u00e9t\u00e9"_s},
        // A file marked as UTF-8 stays UTF-8: only its broken bytes are replaced.
        {"byte order mark then a broken byte", QByteArray("\xef\xbb\xbfPe\xc3\xb1" "a \xe9"), u"\ufeffPe\u00f1a \ufffd"_s},
    };
    // The same file name is rewritten for each case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadTextFile(write(u"t.txt"_s, c.bytes)), c.text);
    }
    // Bad bytes are decoded as characters and never reported.
    EXPECT_TRUE(seams.messages.isEmpty());
}

// Decodes the bytes in two calls split at the given offset, writing through one output pointer
// that each call advances. The first call may hold back an incomplete trailing sequence of at most
// three bytes and returns how many bytes it used. The second call restarts at that point and must
// use every remaining byte. For E2 82 AC split at 2, keeping the euro sign whole requires the
// first call to leave both bytes, so first is 0.
QString Decode(const QByteArray& bytes, qsizetype split)
{
    // One UTF-16 unit per byte is enough room: a single byte gives at most one unit, and a
    // four-byte sequence gives two.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    const qsizetype first = DecodeUtf8OrAnsi(QByteArrayView(bytes).first(split), true, out);
    EXPECT_LE(split - first, 3);
    EXPECT_EQ(DecodeUtf8OrAnsi(QByteArrayView(bytes).sliced(first), false, out), bytes.size() - first);
    // Drop the unused tail of the buffer.
    text.truncate(out - text.constData());
    return text;
}

TEST_F(ReadTextFileTest, ALargeFileDecodesAsAWhole)
{
    // Several read pieces of valid UTF-8: the pieces must join without losing or
    // adding a character where a sequence is cut.
    std::mt19937 random(7);
    const QByteArray pieces[] = {"a", "\xc3\xb1", "\xe2\x82\xac", "\xf0\x9f\x8c\xb5", "\r\n"};
    QByteArray bytes;
    // With a fixed seed the same text is built on every run. It is a little over 3 MiB long, so it
    // crosses the 1 MiB marks that the cases below use as piece ends.
    while (bytes.size() < 3 * (1 << 20) + 5)
        bytes += pieces[random() % std::size(pieces)];
    const QString utf8 = QString::fromUtf8(bytes);
    EXPECT_EQ(ReadTextFile(write(u"large.csv"_s, bytes)), utf8);

    // A broken byte in a later piece, and a sequence cut off by the end of the
    // file, cost only themselves; so does a stray lead byte at a piece's end.
    QByteArray brokenLater = bytes;
    // FF is never valid in UTF-8, so this one byte must become ÿ while everything around it stays
    // UTF-8.
    brokenLater[(1 << 20) + 17] = '\xff';
    QByteArray leadAtPieceEnd = bytes;
    // A lead byte as the last byte before the 1 MiB mark, followed by ASCII, so it must decode
    // alone as a code page character even though the byte after it is in the next piece.
    leadAtPieceEnd[(1 << 20) - 1] = '\xc3';
    leadAtPieceEnd[1 << 20] = 'a';
    // Two bytes of a three-byte sequence with nothing after them.
    const QByteArray cutAtTheEnd = bytes + "\xe2\x82";
    for (const QByteArray& broken : {brokenLater, leadAtPieceEnd, cutAtTheEnd})
        EXPECT_EQ(ReadTextFile(write(u"broken.csv"_s, broken)), ReferenceDecode(broken));

    // A zero byte in a later piece ends the text there.
    QByteArray withZero = bytes;
    withZero[(1 << 20) + 17] = '\0';
    // This FF would change the text if reading went on past the zero byte.
    withZero[(2 << 20) + 3] = '\xff';  // after the end of the text
    EXPECT_EQ(ReadTextFile(write(u"zero.csv"_s, withZero)), QString::fromUtf8(withZero.left((1 << 20) + 17)));
    EXPECT_TRUE(seams.messages.isEmpty());
}

// Fuzzes DecodeUtf8OrAnsi against ReferenceDecode at every split point, and checks the reference
// against Qt's whole-string decoder whenever the input is valid UTF-8.
TEST(DecodeUtf8OrAnsi, EachValidSequenceAsUtf8AndEveryOtherByteAsTheCodePage)
{
    // Random bytes, rich in lead and continuation bytes and in bytes that are neither.
    static const QByteArray alphabet("a\n\x80\x8f\x90\x9f\xa0\xbf\xc0\xc2\xc3\xdf\xe0\xe2\xed\xef\xf0\xf4\xf5\xff", 20);
    std::mt19937 random(11);
    for (int round = 0; round < 20000; ++round) {
        QByteArray bytes;
        // Up to 19 bytes per round; three times in four a byte comes from the alphabet, otherwise
        // it is any byte value.
        for (int n = int(random() % 20); n > 0; --n)
            bytes += random() % 4 == 0 ? char(random() % 256) : alphabet[qsizetype(random() % 20)];
        // A zero byte ends the text, which the reference does not model, so such inputs are
        // skipped.
        if (bytes.contains('\0'))
            continue;
        const QString expected = ReferenceDecode(bytes);
        // Split anywhere, as the pieces of a file are: the same text.
        for (qsizetype split = 0; split <= bytes.size(); ++split)
            ASSERT_EQ(Decode(bytes, split), expected) << bytes.toHex().constData() << " split at " << split;
        // Valid UTF-8 reads as Qt's decoder reads it.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        // ConvertInitialBom keeps a leading byte order mark as U+FEFF instead of removing it,
        // which matches the reference.
        const QString asUtf8 = utf8.decode(bytes);
        if (!utf8.hasError()) {
            ASSERT_EQ(expected, asUtf8) << bytes.toHex().constData();
        }
    }
}

// A missing path and a folder both fail to open: each gives empty text and one UnableToOpen
// message, in call order.
TEST_F(ReadTextFileTest, UnopenableFilesGiveTheMessageAndEmptyText)
{
    const QString folder = dir.filePath(u"folder"_s);
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString missing = dir.filePath(u"missing.csv"_s);

    EXPECT_EQ(ReadTextFile(missing), QString());
    EXPECT_EQ(ReadTextFile(folder), QString());
    EXPECT_EQ(seams.messages, (QStringList{Msg::UnableToOpen(missing), Msg::UnableToOpen(folder)}));
}

TEST_F(ReadTextFileTest, TheMessageNamesTheFileAsGiven)
{
    const QString previous = QDir::currentPath();
    // The message must show the relative name exactly as passed, not a path resolved against the
    // current folder.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    write(u"here.csv"_s, "x");
    EXPECT_EQ(ReadTextFile(u"here.csv"_s), u"x"_s);
    EXPECT_EQ(ReadTextFile(u"not here.csv"_s), QString());
    // Put back the process's current folder so that later tests resolve paths as before.
    QDir::setCurrent(previous);
    EXPECT_EQ(seams.messages, QStringList{u"Unable to open file: not here.csv"_s});
}

// At 2^31 bytes the read is refused with the open-failure message instead of being attempted.
TEST_F(ReadTextFileTest, AFileOf2GiBIsRefused)
{
    const QString path = dir.filePath(u"huge.csv"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Sparse: takes no room on disk.
    if (!file.resize(qint64(1) << 31))
        GTEST_SKIP() << "cannot make a 2 GiB file here";
    // Closed so that the size is settled before ReadTextFile opens the file.
    file.close();
    EXPECT_EQ(ReadTextFile(path), QString());
    EXPECT_EQ(seams.messages, QStringList{Msg::UnableToOpen(path)});
}

TEST_F(ReadTextFileTest, AnUnreadableFileIsRefused)
{
    // Root ignores permission bits, so the refusal cannot be produced.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const QString path = write(u"secret.csv"_s, "x");
    // The owner may write but not read.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    EXPECT_EQ(ReadTextFile(path), QString());
    EXPECT_EQ(seams.messages, QStringList{Msg::UnableToOpen(path)});
}

// A forked child takes an exclusive flock on the file and reports over the ready pipe. The parent
// reads while the lock is held, then closes the release pipe. The child's blocking read then sees
// end of file and the child exits.
TEST_F(ReadTextFileTest, AFileLockedByAnotherProcessIsRefused)
{
    const QString path = write(u"locked.csv"_s, "catalogNumber\nKVB1\n");
    const QByteArray name = QFile::encodeName(path);

    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The other process: hold the file open and locked until told to stop.
        ::close(ready[0]);
        ::close(release[1]);
        const int fd = ::open(name.constData(), O_RDONLY);
        // Reports 1 only if both the open and the lock succeeded, so the parent never reads before
        // the lock exists.
        const char ok = (fd >= 0 && ::flock(fd, LOCK_EX) == 0) ? 1 : 0;
        (void)!::write(ready[1], &ok, 1);
        char stop;
        (void)!::read(release[0], &stop, 1);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    char ok = 0;
    // Blocks until the child has reported.
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 1);

    // Taken before the release, while the lock is still held.
    const QString whileLocked = ReadTextFile(path);

    ::close(release[1]);
    // Reaping the child ensures its lock has gone before the second read.
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);

    EXPECT_EQ(whileLocked, QString());
    EXPECT_EQ(seams.messages, QStringList{Msg::UnableToOpen(path)});
    // Once the other process has let go, the file reads.
    EXPECT_EQ(ReadTextFile(path), u"catalogNumber\nKVB1\n"_s);
    // The successful read adds no further message.
    EXPECT_EQ(seams.messages.size(), 1);
}

}  // namespace
