/*
 * Tests ImportRecords, which appends one RecordMap to AllRecords for each line after the header,
 * keyed by the header's column names. A table of texts fixes the parsing rules: separator choice,
 * quotes, blanks, empty and extra values, the byte order mark and names outside Windows-1252.
 * Other tests cover HeaderAliases, long values, appending, and the example sample file with the
 * duplicate filter. Real export files, when present, are checked against an RFC 4180 reader
 * written here and against converted copies of the same data. The fixture clears the shared
 * records, aliases and duplicate choice around each test.
 */
#include "data/Import.h"

#include "DataTestSupport.h"
#include "app/RealExports.h"
#include "data/Ansi.h"
#include "data/Config.h"
#include "data/DuplicateFilter.h"
#include "data/Globals.h"
#include "data/Misc.h"
#include "data/RadioChoice.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using Fields = std::vector<std::pair<QString, QString>>;

// Builds the expected record from a field list; a later pair with the same name replaces an
// earlier one.
RecordMap Record(const Fields& fields)
{
    RecordMap record;
    for (const auto& [name, value] : fields)
        record[name] = value;
    return record;
}

// SeamRecorder makes any message box visible, so each test can require that importing raised none.
class ImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AllRecords.clear();
        ShownRecords.clear();
        HeaderAliases.clear();
        DuplicateChoice.OnClick = nullptr;
        DuplicateChoice.OnChanged = nullptr;
        DuplicateChoice.SetItemIndex(0);
    }
    void TearDown() override { SetUp(); }

    SeamRecorder seams;
};

// Each entry of records is the field list one record should have; both sides are compared as
// RecordMap keys, so the order in the list does not matter.
struct ImportCase {
    const char* what;
    QString text;
    std::vector<Fields> records;
};

// A record with no fields stands for a line that gave nothing. So an empty text, a header alone,
// and a text whose lines end in CR alone each yield one empty record, not none. Quoted values keep
// their doubled quotes doubled, and a quoted empty value keeps both quote marks.
const ImportCase ImportCases[] = {
    {"empty text", QString(), {{}}},
    {"header only", u"catalogNumber,scientificName"_s, {{}}},
    {"header only, with line break", u"catalogNumber,scientificName\r\n"_s, {{}}},
    {"one record",
     u"catalogNumber,scientificName,locality\r\nX100,Usnea florida,Rocky ridge\r\n"_s,
     {{{u"catalogNumber"_s, u"X100"_s}, {u"locality"_s, u"Rocky ridge"_s}, {u"scientificName"_s, u"Usnea florida"_s}}}},
    // Short names, values and lines are all taken.
    {"short last value",
     u"catalogNumber,scientificName,recordNumber\nX100,Usnea,1234567890\n"_s,
     {{{u"catalogNumber"_s, u"X100"_s}, {u"recordNumber"_s, u"1234567890"_s}, {u"scientificName"_s, u"Usnea"_s}}}},
    {"short column names",
     u"catalogNumber,recordedBy,sex,day,year,month\nA1,B. Bee,f,3,1999,4\n"_s,
     {{{u"catalogNumber"_s, u"A1"_s}, {u"day"_s, u"3"_s}, {u"month"_s, u"4"_s}, {u"recordedBy"_s, u"B. Bee"_s},
       {u"sex"_s, u"f"_s}, {u"year"_s, u"1999"_s}}}},
    {"one-letter names and values", u"a,b,c\n1,2,3"_s, {{{u"a"_s, u"1"_s}, {u"b"_s, u"2"_s}, {u"c"_s, u"3"_s}}}},
    {"short lines", u"c,l\nA,B\nC,D\n"_s, {{{u"c"_s, u"A"_s}, {u"l"_s, u"B"_s}}, {{u"c"_s, u"C"_s}, {u"l"_s, u"D"_s}}}},
    {"short last line without line break", u"c,l\nA,B\nC,D"_s,
     {{{u"c"_s, u"A"_s}, {u"l"_s, u"B"_s}}, {{u"c"_s, u"C"_s}, {u"l"_s, u"D"_s}}}},
    // Empty lines between records still give records; blank lines at the end give none.
    {"empty line between records", u"c\nA\n\nB\n"_s, {{{u"c"_s, u"A"_s}}, {}, {{u"c"_s, u"B"_s}}}},
    {"blank line between records", u"c\r\nA\r\n \t\r\nB\r\n"_s, {{{u"c"_s, u"A"_s}}, {}, {{u"c"_s, u"B"_s}}}},
    {"trailing blank lines", u"c\nA\r\n\r\n\r\n \t\r\n\r\n\r\n\r\n"_s, {{{u"c"_s, u"A"_s}}}},
    {"blank lines after the header only", u"c\r\n\r\n\r\n"_s, {{}}},
    // The column list is the limit.
    {"values beyond the columns dropped", u"a,b\n1,2,3,4\n"_s, {{{u"a"_s, u"1"_s}, {u"b"_s, u"2"_s}}}},
    {"columns the line does not reach are absent", u"a,b,c\n1\n"_s, {{{u"a"_s, u"1"_s}}}},
    {"empty values are fields", u"a,b,c\n,,3\n"_s, {{{u"a"_s, u""_s}, {u"b"_s, u""_s}, {u"c"_s, u"3"_s}}}},
    {"a later column of the same name wins", u"a,x,a\n1,2,3\n1,2\n"_s,
     {{{u"a"_s, u"3"_s}, {u"x"_s, u"2"_s}}, {{u"a"_s, u"1"_s}, {u"x"_s, u"2"_s}}}},
    {"quoted values", u"a,b,c\n\"x, y\",\"He said \"\"hi\"\"\",\"\"\n"_s,
     {{{u"a"_s, u"x, y"_s}, {u"b"_s, u"He said \"\"hi\"\""_s}, {u"c"_s, u"\"\""_s}}}},
    {"quoted column names", u"\"a,b\",c\n1,2\n"_s, {{{u"a,b"_s, u"1"_s}, {u"c"_s, u"2"_s}}}},
    {"values trimmed", u"a,b\n  1\t, 2 \n"_s, {{{u"a"_s, u"1"_s}, {u"b"_s, u"2"_s}}}},
    // A U+00AC of the data stays as it is, in names and values.
    {"not sign", u"\u00accol,b\n\u00acx,\"q\u00ac\"\"\"\n"_s, {{{u"b"_s, u"q\u00ac\"\""_s}, {u"\u00accol"_s, u"\u00acx"_s}}}},
    // The byte order mark at the very start is dropped; elsewhere it is a character
    // of the name, which Windows-1252 cannot hold.
    {"byte order mark", u"\ufeffcatalogNumber,x\nA,B\n"_s, {{{u"catalogNumber"_s, u"A"_s}, {u"x"_s, u"B"_s}}}},
    {"byte order mark of a tab-separated file", u"\ufeffcatalogNumber\tx\nA\tB\n"_s,
     {{{u"catalogNumber"_s, u"A"_s}, {u"x"_s, u"B"_s}}}},
    {"byte order mark after the start", u"x,\ufeffcatalogNumber\nA,B\n"_s, {{{u"?catalogNumber"_s, u"B"_s}, {u"x"_s, u"A"_s}}}},
    // Column names pass through Windows-1252.
    {"names beyond the code page", u"\u540d\u524d,Fundst\u00e4tte \u20ac\nA,B\n"_s,
     {{{u"??"_s, u"A"_s}, {u"Fundst\u00e4tte \u20ac"_s, u"B"_s}}}},
    {"values keep every character", u"a\n\u540d\u524d \U0001F335\n"_s, {{{u"a"_s, u"\u540d\u524d \U0001F335"_s}}}},
    {"lines ending in CR alone are one line", u"a,b\r1,2\r3,4\r"_s, {{}}},
    // A header with a tab and no comma: values between tabs, quoted only where the
    // closing quote stands right before the next tab or the line's end.
    {"tab-separated", u"catalogNumber\tlocality\r\nX1\tRidge, north slope\r\nX2\t Cliff \r\n"_s,
     {{{u"catalogNumber"_s, u"X1"_s}, {u"locality"_s, u"Ridge, north slope"_s}},
      {{u"catalogNumber"_s, u"X2"_s}, {u"locality"_s, u"Cliff"_s}}}},
    {"tab-separated, quoted values", u"a\tb\tc\n\"N of Trona. \"\"Slate Pass\"\".\"\t\"x, y\"\t\"\"\n"_s,
     {{{u"a"_s, u"N of Trona. \"\"Slate Pass\"\"."_s}, {u"b"_s, u"x, y"_s}, {u"c"_s, u"\"\""_s}}}},
    // An occurrence.txt without quoting: the locality keeps its quote marks, and the
    // values after it stay in their columns.
    {"tab-separated, a value opening with a quoted word",
     u"locality\thabitat\trecordedBy\n\"El Cerro\" hill, 2 km N\tdry slope\tR. Ortiz\n\"Loma\"\t\"wet\" flat\t\"Ana\"\n"_s,
     {{{u"habitat"_s, u"dry slope"_s}, {u"locality"_s, u"\"El Cerro\" hill, 2 km N"_s}, {u"recordedBy"_s, u"R. Ortiz"_s}},
      {{u"habitat"_s, u"\"wet\" flat"_s}, {u"locality"_s, u"Loma"_s}, {u"recordedBy"_s, u"Ana"_s}}}},
    {"tab-separated, quote marks inside a value", u"a\tb\nC. H. \"M\u00fcll.\"\t5\"\n"_s,
     {{{u"a"_s, u"C. H. \"M\u00fcll.\""_s}, {u"b"_s, u"5\""_s}}}},
    // Tabs at the ends of a line stand between values: the values keep their columns.
    {"tab-separated, empty values at both ends", u"a\tb\tc\td\n\t2\t\t\r\n\t\t3\n"_s,
     {{{u"a"_s, u""_s}, {u"b"_s, u"2"_s}, {u"c"_s, u""_s}}, {{u"a"_s, u""_s}, {u"b"_s, u""_s}, {u"c"_s, u"3"_s}}}},
    {"tab-separated, empty first column name", u"\tb\n1\t2\n"_s, {{{u""_s, u"1"_s}, {u"b"_s, u"2"_s}}}},
    {"tab-separated, blank lines", u"a\tb\nA\tB\n \r\nC\tD\n\r\n\r\n"_s,
     {{{u"a"_s, u"A"_s}, {u"b"_s, u"B"_s}}, {}, {{u"a"_s, u"C"_s}, {u"b"_s, u"D"_s}}}},
    {"tab-separated, values beyond the columns dropped", u"a\tb\n1\t2\t3\n"_s, {{{u"a"_s, u"1"_s}, {u"b"_s, u"2"_s}}}},
    // Any comma in the header keeps commas; a header without a tab is comma-separated.
    {"header with a tab and a comma", u"a,b\tc\n1\t2,3\n"_s, {{{u"a"_s, u"1\t2"_s}, {u"b\tc"_s, u"3"_s}}}},
    {"one column", u"catalogNumber\nX1\tX2\n"_s, {{{u"catalogNumber"_s, u"X1\tX2"_s}}}},
};

// AllRecords is cleared for each case because ImportRecords appends. Key lists are compared first,
// so a missing or extra field shows, and then each value is compared.
TEST_F(ImportTest, TurnsLinesIntoRecords)
{
    for (const ImportCase& c : ImportCases) {
        SCOPED_TRACE(c.what);
        AllRecords.clear();
        ImportRecords(c.text);
        ASSERT_EQ(AllRecords.size(), qsizetype(c.records.size()));
        for (size_t i = 0; i < c.records.size(); ++i)
            EXPECT_EQ(AllRecords[qsizetype(i)].keys(), Record(c.records[i]).keys()) << "record " << i;
        for (size_t i = 0; i < c.records.size(); ++i) {
            for (const auto& [name, value] : c.records[i])
                EXPECT_EQ(AllRecords[qsizetype(i)].value(name), value) << "record " << i << " " << name.toStdString();
        }
    }
    EXPECT_TRUE(seams.messages.isEmpty());
}

// Aliases match the exact letter case and rename a column at most once: Barcode becomes
// catalogNumber and goes no further, and barcode stays. The umlaut key is written as its
// Windows-1252 byte, matching the name after the code page step.
TEST_F(ImportTest, RenamesAliasedColumnsOnce)
{
    HeaderAliases["Barcode"] = "catalogNumber";
    HeaderAliases["catalogNumber"] = "otherCatalogNumbers";  // never chained
    HeaderAliases["Fundst\xe4tte"] = "locality";
    ImportRecords(u"Barcode,barcode,Fundst\u00e4tte,scientificName\nKVB1,kvb1,Ridge,Usnea\n"_s);
    ASSERT_EQ(AllRecords.size(), 1);
    EXPECT_EQ(AllRecords[0].keys(),
              (QStringList{u"barcode"_s, u"catalogNumber"_s, u"locality"_s, u"scientificName"_s}));
    EXPECT_EQ(AllRecords[0].value(u"catalogNumber"_s), u"KVB1"_s);
    EXPECT_EQ(AllRecords[0].value(u"locality"_s), u"Ridge"_s);
}

// The long value must be neither cut nor spilled into later fields: c keeps 3, and the short
// second line has only a and b.
TEST_F(ImportTest, KeepsValuesOfAnyLength)
{
    // Values longer together than a record keeps in one piece.
    const QString longValue(70000, u'x');
    ImportRecords(u"a,b,c\n1,"_s + longValue + u",3\n4,5"_s);
    ASSERT_EQ(AllRecords.size(), 2);
    EXPECT_EQ(AllRecords[0].value(u"b"_s), longValue);
    EXPECT_EQ(AllRecords[0].value(u"c"_s), u"3"_s);
    EXPECT_EQ(AllRecords[1].keys(), (QStringList{u"a"_s, u"b"_s}));
    EXPECT_EQ(AllRecords[1].value(u"b"_s), u"5"_s);
}

// A second import adds to the first even though its header is read again, giving 2 + 1 records.
TEST_F(ImportTest, AppendsToTheRecordsAlreadyThere)
{
    ImportRecords(u"c\nA\nB\n"_s);
    ImportRecords(u"c\nC\n"_s);
    ASSERT_EQ(AllRecords.size(), 3);
    EXPECT_EQ(AllRecords[2].value(u"c"_s), u"C"_s);
}

// The sample configuration is read before the import, so any aliases it sets apply to the sample's
// header.
TEST_F(ImportTest, ImportsTheSampleFile)
{
    DpiScale = 1.0f;
    ReadConfigText(ReadTextFile(QString::fromUtf8(ExamplesDir()) + u"/ZorvaneLabelConfig.txt"_s));
    ImportRecords(ReadTextFile(QString::fromUtf8(ExamplesDir()) + u"/specimens.csv"_s));
    EXPECT_TRUE(seams.messages.isEmpty());

    ASSERT_EQ(AllRecords.size(), 37);
    for (qsizetype i = 0; i < AllRecords.size(); ++i) {
        EXPECT_EQ(AllRecords[i].size(), 23) << "record " << i;
        EXPECT_FALSE(AllRecords[i].contains(u"Barcode"_s));
    }
    const RecordMap& first = AllRecords[0];
    EXPECT_EQ(first.value(u"catalogNumber"_s), u"KVB000101"_s);
    EXPECT_EQ(first.value(u"recordedBy"_s), u"A. R. Vantel"_s);
    EXPECT_EQ(first.value(u"scientificName"_s), u"Quercus rugosa"_s);
    EXPECT_EQ(first.value(u"scientificNameAuthorship"_s), u"N\u00e9e"_s);
    EXPECT_EQ(first.value(u"typeStatus"_s), u"Holotype"_s);
    EXPECT_EQ(first.value(u"locality"_s), u"North of Marrow Ford, trail to the upper pastures"_s);
    EXPECT_EQ(first.value(u"year"_s), u"1978"_s);
    EXPECT_EQ(AllRecords[2].value(u"identificationQualifier"_s), u"cf."_s);
    EXPECT_EQ(AllRecords[3].value(u"decimalLatitude"_s), u"-21.45678912"_s);
    EXPECT_EQ(AllRecords[3].value(u"decimalLongitude"_s), u"-67.12345678"_s);
    EXPECT_EQ(AllRecords[8].value(u"occurrenceRemarks"_s), u"Field label reads \"\"Vento Alto\"\"; flowers lilac"_s);
    EXPECT_EQ(AllRecords[11].value(u"eventDate"_s), u"04/11/2003"_s);
    // chopped(1) drops the trailing comma, so only the words before it must open the value.
    EXPECT_TRUE(AllRecords[12].value(u"locality"_s).startsWith(u"Along the old mule track from Marrow Ford,"_s.chopped(1)));
    EXPECT_GT(AllRecords[12].value(u"locality"_s).size(), 150);
    // Record 23 holds the field with an empty value; the field is not missing.
    EXPECT_TRUE(AllRecords[23].contains(u"catalogNumber"_s));
    EXPECT_EQ(AllRecords[23].value(u"catalogNumber"_s), QString());
    EXPECT_EQ(AllRecords[36].value(u"catalogNumber"_s), u"KVB000135"_s);

    // Two pairs of neighbours share a catalogue number.
    const std::pair<int, qsizetype> shown[] = {{0, 37}, {1, 35}, {2, 2}};
    // The loop ends on choice 2, so the checks below read the later records of the two neighbour
    // pairs.
    for (const auto& [choice, count] : shown) {
        DuplicateChoice.SetItemIndex(choice);
        BuildShownRecords();
        EXPECT_EQ(ShownRecords.size(), count) << "choice " << choice;
    }
    EXPECT_EQ(ShownRecords[0].value(u"catalogNumber"_s), u"KVB000105"_s);
    EXPECT_EQ(ShownRecords[1].value(u"catalogNumber"_s), u"KVB000119"_s);
    EXPECT_TRUE(seams.messages.isEmpty());
}

// A reading of RFC 4180 of our own, to hold the import against.
std::vector<QStringList> ParseRfc4180(QStringView text, QList<QList<bool>>* quoted)
{
    // A quote opens quoting only at the start of a cell. Inside quotes, a doubled quote gives one
    // quote. Outside quotes, a comma ends a cell and an LF ends a row. For each row, quoted gets
    // one flag per cell telling whether that cell opened with a quote.
    std::vector<QStringList> rows;
    QStringList row;
    QList<bool> rowQuoted;
    QString cell;
    bool inQuotes = false;
    bool cellQuoted = false;
    auto endCell = [&] {
        row.append(cell);
        rowQuoted.append(cellQuoted);
        cell.clear();
        cellQuoted = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                cell.append(u'"');
                ++i;
            } else if (c == u'"') {
                inQuotes = false;
            } else {
                cell.append(c);
            }
        } else if (c == u'"' && cell.isEmpty()) {
            inQuotes = cellQuoted = true;
        } else if (c == u',') {
            endCell();
        } else if (c == u'\n') {
            // A CR right before the LF belongs to the line ending, not to the cell.
            if (cell.endsWith(u'\r'))
                cell.chop(1);
            endCell();
            rows.push_back(row);
            quoted->append(rowQuoted);
            row.clear();
            rowQuoted.clear();
        } else {
            cell.append(c);
        }
    }
    // A last line without an LF still gives a row, but an LF at the very end adds no empty row.
    if (!cell.isEmpty() || !row.isEmpty()) {
        endCell();
        rows.push_back(row);
        quoted->append(rowQuoted);
    }
    return rows;
}

TEST_F(ImportTest, ImportsEveryRealCsvFileWithoutLosingAValue)
{
    // Each real CSV is imported and also read by ParseRfc4180; every cell must then equal its
    // field after the steps the import takes.
    const QFileInfoList files = QDir(RealDataDir()).entryInfoList({u"*.csv"_s}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        GTEST_SKIP() << "no real data files at " << RealDataDir().toStdString();

    for (const QFileInfo& file : files) {
        SCOPED_TRACE(file.fileName().toStdString());
        AllRecords.clear();
        const QString text = ReadTextFile(file.filePath());
        ASSERT_FALSE(text.isEmpty());
        ImportRecords(text);

        QList<QList<bool>> quoted;
        const std::vector<QStringList> rows = ParseRfc4180(text, &quoted);
        // At least a header and one record are needed for the comparison to mean anything.
        ASSERT_GE(rows.size(), 2u);
        const QStringList& header = rows.front();
        ASSERT_EQ(AllRecords.size(), qsizetype(rows.size() - 1));  // no value of these files holds a line break

        QStringList names;
        for (const QString& name : header)
            names.append(FromAnsi(ToAnsi(TrimText(name))));
        int checked = 0;
        for (size_t r = 1; r < rows.size(); ++r) {
            const RecordMap& record = AllRecords[qsizetype(r - 1)];
            ASSERT_EQ(rows[r].size(), header.size()) << "row " << r;
            for (qsizetype k = 0; k < header.size(); ++k) {
                // The import keeps doubled quotes doubled and trims.
                QString expected = rows[r][k];
                // The reader halved the doubled quotes only in cells that opened with a quote, so
                // only those cells are doubled back.
                if (quoted[qsizetype(r)][k])
                    expected.replace(u"\""_s, u"\"\""_s);
                expected = TrimText(expected);
                EXPECT_EQ(record.value(names[k]), expected) << "row " << r << " column " << names[k].toStdString();
                if (!expected.isEmpty())
                    ++checked;
            }
        }
        // Every column of the header is taken: a column no record holds has no value
        // in any line (empty values at the end of a line reach no column).
        QSet<QString> keys;
        for (qsizetype i = 0; i < AllRecords.size(); ++i) {
            for (const QString& key : AllRecords[i].keys())
                keys.insert(key);
        }
        // Every key the import made must be one of the header names.
        EXPECT_TRUE(QSet<QString>(names.begin(), names.end()).contains(keys));
        for (qsizetype k = 0; k < names.size(); ++k) {
            if (keys.contains(names[k]))
                continue;
            for (size_t r = 1; r < rows.size(); ++r)
                EXPECT_TRUE(TrimText(rows[r][k]).isEmpty()) << "column " << names[k].toStdString();
        }
        // These lower bounds keep the test from passing on a file that yields almost no fields or
        // values.
        EXPECT_GT(keys.size(), names.size() / 2);
        EXPECT_GT(checked, 1000);
    }
    EXPECT_TRUE(seams.messages.isEmpty());
}

// The records a real file gives, read and imported as Open does.
RecordList ImportRealFile(const QString& name)
{
    // AllRecords is cleared before and after, so the result holds only this file's records and the
    // shared list is left empty.
    AllRecords.clear();
    ImportRecords(ReadTextFile(RealDataDir() + u"/"_s + name));
    RecordList records = AllRecords;
    AllRecords.clear();
    return records;
}

// Each pair holds the same cells: a Latin-1 export and its UTF-8 copy, and a
// tab-separated file and its comma-separated copy. Both must give the same records,
// field names and values alike.
TEST_F(ImportTest, EveryRealFileImportsLikeItsCommaSeparatedUtf8Copy)
{
    // Skips when the folder is absent; when it is present, each pair must give the record count in
    // its row.
    if (!QFileInfo(RealDataDir()).isDir())
        GTEST_SKIP() << "no real data files at " << RealDataDir().toStdString();
    const struct {
        QString file;
        QString copy;
        qsizetype records;
    } pairs[] = {
        {u"seinet_pectocarya_occurrences_cc0-ccby.latin1.csv"_s, u"seinet_pectocarya_occurrences_cc0-ccby.utf8.csv"_s, 327},
        {u"gbif_0001217-241107131044228_specimens_cc0-ccby.tsv"_s, u"gbif_0001217-241107131044228_specimens_cc0-ccby.csv"_s, 978},
        {u"conabio_SNIB-CS008_quercus_occurrence.txt"_s, u"conabio_SNIB-CS008_quercus_occurrence.csv"_s, 555},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.file.toStdString());
        // Both files take the same read and import path, so encoding and separator detection must
        // account for all the difference.
        const RecordList records = ImportRealFile(pair.file);
        const RecordList expected = ImportRealFile(pair.copy);
        ASSERT_EQ(expected.size(), pair.records);
        ASSERT_EQ(records.size(), expected.size());
        // The copy has every column of the header: so has the file.
        EXPECT_GT(expected[0].size(), 40);
        for (qsizetype i = 0; i < records.size(); ++i) {
            // Whole key lists are compared, so a column lost to a wrong separator or a mangled
            // name fails here.
            ASSERT_EQ(records[i].keys(), expected[i].keys()) << "record " << i;
            for (const QString& name : expected[i].keys())
                EXPECT_EQ(records[i].value(name), expected[i].value(name)) << "record " << i << " " << name.toStdString();
        }
    }
    // An accented name of the Latin-1 file and the quoted value of the GBIF file.
    const auto holds = [](const RecordList& records, const QString& name, const QString& value) {
        // Searches every record for one whose field equals the value.
        for (qsizetype i = 0; i < records.size(); ++i) {
            if (records[i].value(name) == value)
                return true;
        }
        return false;
    };
    // The Latin-1 file must also decode its accented letters correctly, not only agree with its
    // copy.
    EXPECT_TRUE(holds(ImportRealFile(pairs[0].file), u"recordedBy"_s, u"Reymundo Dom\u00ednguez Cadena"_s));
    // The tab-separated file's quoted value keeps its doubled quotes.
    EXPECT_TRUE(holds(ImportRealFile(pairs[1].file), u"locality"_s,
                      u"Slate Range, 13.8mi. N of Trona BM 1659. \"\"Slate Pass\"\"."_s));
    EXPECT_TRUE(seams.messages.isEmpty());
}

}  // namespace
