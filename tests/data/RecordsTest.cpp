/*
 * Tests the record containers and fixed tables of the data layer. RecordMap is checked as a value
 * type whose keys are case-sensitive text kept in code-unit order. Its index operator and read
 * insert a missing key with an empty value, while value and contains leave the record as it was.
 * Records are built field by field, from names paired with values, or from a packed string.
 * RecordList, TextList and ColumnAliasMap are checked for independent copies, self-appending,
 * ordinal lookup and byte-wise keys, DarwinCoreFields for its 61 names, and FromAnsi and ToAnsi
 * for the Windows-1252 mapping.
 */
#include "data/Ansi.h"
#include "data/Globals.h"
#include "data/Lists.h"
#include "data/RecordMap.h"

#include "DataTestSupport.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Index reads of Habitat and locality each add an empty field, so three keys follow, listed in
// sorted order with the uppercase key first.
TEST(RecordMap, ReadingAMissingFieldInsertsItEmpty)
{
    RecordMap record;
    record[u"habitat"_s] = u"Oak forest"_s;

    EXPECT_EQ(record[u"Habitat"_s], QString());  // keys are case-sensitive
    EXPECT_EQ(record[u"locality"_s], QString());
    EXPECT_EQ(record.keys(), (QStringList{u"Habitat"_s, u"habitat"_s, u"locality"_s}));
    EXPECT_EQ(record[u"habitat"_s], u"Oak forest"_s);

    // value() and contains() read without inserting.
    EXPECT_EQ(record.value(u"county"_s), QString());
    EXPECT_FALSE(record.contains(u"county"_s));
    EXPECT_EQ(record.size(), 3);

    // Assigning over an existing key replaces the value without adding a key.
    record[u"habitat"_s] = u"Pine forest"_s;
    EXPECT_EQ(record.value(u"habitat"_s), u"Pine forest"_s);
    EXPECT_EQ(record.size(), 3);

    record.clear();
    EXPECT_TRUE(record.empty());
}

TEST(RecordMap, KeysStandInCodeUnitOrder)
{
    RecordMap record;
    for (const QString& name : {u"b"_s, u"\u00e9"_s, u"B"_s, u"a"_s, u"Z"_s, u"ab"_s, u""_s})
        record[name] = name;
    // Sorted by UTF-16 code unit: the empty key first, uppercase before lowercase, a prefix before
    // the longer keys that start with it, and é (U+00E9) after all ASCII.
    EXPECT_EQ(record.keys(), (QStringList{u""_s, u"B"_s, u"Z"_s, u"a"_s, u"ab"_s, u"b"_s, u"\u00e9"_s}));
    for (const QString& name : record.keys())
        EXPECT_EQ(record.value(name), name);
}

TEST(RecordMap, BuildingInKeyOrderGivesTheSameRecord)
{
    RecordMap byName;
    byName[u"locality"_s] = u"Ridge"_s;
    byName[u"catalogNumber"_s] = u"KVB1"_s;
    const QStringList names{u"catalogNumber"_s, u"locality"_s};
    // FromKeyOrder pairs the i-th name with the i-th value, and the result equals the record built
    // by assignment.
    RecordMap inOrder = RecordMap::FromKeyOrder(names, {u"KVB1"_s, u"Ridge"_s});
    // Both records are built from the same names list, yet adding habitat to one leaves the keys
    // of the other unchanged.
    RecordMap sharing = RecordMap::FromKeyOrder(names, {u"KVB2"_s, u"Scree"_s});
    EXPECT_EQ(inOrder, byName);
    EXPECT_EQ(inOrder[u"locality"_s], u"Ridge"_s);
    // Records sharing their names stay independent values.
    sharing[u"habitat"_s] = u"Fir forest"_s;
    EXPECT_EQ(inOrder.keys(), names);
    EXPECT_EQ(sharing.keys(), (QStringList{u"catalogNumber"_s, u"habitat"_s, u"locality"_s}));
    EXPECT_EQ(sharing.value(u"locality"_s), u"Scree"_s);
    EXPECT_EQ(inOrder.value(u"habitat"_s), QString());
}

TEST(RecordMap, PackedRecordsReadAndWriteLikeAnyOther)
{
    // The import's form: the value ends, then the values end to end.
    const QStringList names{u"catalogNumber"_s, u"habitat"_s, u"locality"_s};
    // Packed form for three names: three end offsets, then the values joined. Offsets 4, 4, 9 over
    // KVB1Ridge give catalogNumber = chars 0..4 (KVB1), habitat = 4..4 (empty) and locality = 4..9
    // (Ridge).
    const QString packed = QString(QChar(4)) + QChar(4) + QChar(9) + u"KVB1Ridge"_s;
    RecordMap record = RecordMap::FromPacked(names, packed);
    RecordMap copy = record;

    EXPECT_EQ(record.size(), 3);
    EXPECT_EQ(record.value(u"catalogNumber"_s), u"KVB1"_s);
    EXPECT_TRUE(record.value(u"habitat"_s).isEmpty());
    // A zero-length value is still a present field.
    EXPECT_TRUE(record.contains(u"habitat"_s));
    EXPECT_EQ(record.value(u"locality"_s), u"Ridge"_s);
    EXPECT_EQ(record, RecordMap::FromKeyOrder(names, {u"KVB1"_s, QString(), u"Ridge"_s}));

    // Writing one field leaves every other value, and every copy, as it was.
    record[u"habitat"_s] = u"Scree"_s;
    // The copy still has only the three packed names and an empty habitat after this write.
    EXPECT_EQ(record[u"catalogNumber"_s], u"KVB1"_s);
    EXPECT_EQ(record[u"country"_s], QString());
    EXPECT_EQ(record.keys(), (QStringList{u"catalogNumber"_s, u"country"_s, u"habitat"_s, u"locality"_s}));
    EXPECT_EQ(record.value(u"habitat"_s), u"Scree"_s);
    EXPECT_EQ(copy.value(u"habitat"_s), QString());
    EXPECT_EQ(copy.keys(), names);
    EXPECT_NE(record, copy);
    copy.clear();
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(record.value(u"locality"_s), u"Ridge"_s);
}

TEST(RecordMap, ReadingByValueInsertsLikeTheIndexRead)
{
    const QStringList names{u"catalogNumber"_s, u"locality"_s};
    // Offsets 4 and 9: KVB1 is chars 0..4 and Ridge is 4..9.
    const QString packed = QString(QChar(4)) + QChar(9) + u"KVB1Ridge"_s;
    // Both ways of building run the same checks, each on its own copy taken by the loop.
    for (RecordMap record : {RecordMap::FromPacked(names, packed), RecordMap::FromKeyOrder(names, {u"KVB1"_s, u"Ridge"_s})}) {
        const RecordMap before = record;
        EXPECT_EQ(record.read(u"locality"_s), u"Ridge"_s);
        EXPECT_EQ(record.read(u"habitat"_s), QString());
        EXPECT_EQ(record.read(u"Zone"_s), QString());
        EXPECT_EQ(record.read(u"habitat"_s), QString());  // read twice, inserted once
        EXPECT_EQ(record.keys(), (QStringList{u"Zone"_s, u"catalogNumber"_s, u"habitat"_s, u"locality"_s}));
        EXPECT_EQ(record.size(), 4);
        EXPECT_TRUE(record.contains(u"habitat"_s));
        EXPECT_FALSE(before.contains(u"habitat"_s));

        // The same as a record that had the fields inserted by the index read.
        RecordMap indexed = before;
        EXPECT_EQ(indexed[u"habitat"_s], QString());
        EXPECT_EQ(indexed[u"Zone"_s], QString());
        // read leaves the same record as index reads of the same names.
        EXPECT_EQ(record, indexed);
        EXPECT_NE(record, before);

        // Writing after reading keeps every field and value.
        record[u"habitat"_s] = u"Scree"_s;
        EXPECT_EQ(record.keys(), (QStringList{u"Zone"_s, u"catalogNumber"_s, u"habitat"_s, u"locality"_s}));
        EXPECT_EQ(record.value(u"habitat"_s), u"Scree"_s);
        EXPECT_EQ(record.value(u"catalogNumber"_s), u"KVB1"_s);
        EXPECT_EQ(record.value(u"locality"_s), u"Ridge"_s);

        // Records that read other fields in another order keep their own fields.
        RecordMap other = before;
        // other was copied before any read, so it gains only county.
        EXPECT_EQ(other.read(u"county"_s), QString());
        EXPECT_EQ(other.keys(), (QStringList{u"catalogNumber"_s, u"county"_s, u"locality"_s}));
        other.clear();
        EXPECT_TRUE(other.empty());
        EXPECT_FALSE(other.contains(u"county"_s));
    }
}

// Elements pushed into lists are separate values: a change made through one list touches neither
// the other list nor the original record.
TEST(RecordList, CopiesAreIndependent)
{
    RecordList all;
    RecordMap record;
    record[u"catalogNumber"_s] = u"KVB1"_s;
    all.push_back(record);
    all.push_back(record);

    RecordList shown;
    shown.push_back(all[0]);
    // Reading a missing field of the shown copy gives it the field, and nothing else.
    EXPECT_EQ(shown[0][u"habitat"_s], QString());
    // The index read added habitat only to the shown copy.
    EXPECT_TRUE(shown[0].contains(u"habitat"_s));
    EXPECT_FALSE(all[0].contains(u"habitat"_s));

    all[1][u"catalogNumber"_s] = u"KVB2"_s;
    EXPECT_EQ(all[0].value(u"catalogNumber"_s), u"KVB1"_s);
    EXPECT_EQ(record.value(u"catalogNumber"_s), u"KVB1"_s);
    EXPECT_EQ(shown[0].value(u"catalogNumber"_s), u"KVB1"_s);
}

// Each push_back takes an element of the list itself while growth may move the storage; all 201
// elements must still equal the first.
TEST(RecordList, AppendingAnElementOfTheSameListIsSafe)
{
    RecordList list;
    RecordMap first;
    first[u"catalogNumber"_s] = u"KVB1"_s;
    list.push_back(first);
    // The storage moves many times while its own elements are appended.
    for (int i = 0; i < 200; ++i)
        list.push_back(list[i]);
    ASSERT_EQ(list.size(), 201);
    for (qsizetype i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i], first);
    list.clear();
    EXPECT_TRUE(list.empty());
}

TEST(TextList, FindsTheFirstEqualTextOrdinally)
{
    // find returns the index of the first exact match, with no case folding, or -1 when there is
    // none.
    TextList list{u"catalogNumber"_s, u"locality"_s, u"Locality"_s, u"locality"_s};
    EXPECT_EQ(list.find(u"locality"_s), 1);
    EXPECT_EQ(list.find(u"Locality"_s), 2);
    EXPECT_EQ(list.find(u"LOCALITY"_s), -1);
    // Assigning a new list replaces all the earlier entries.
    list = {u"a"_s};
    EXPECT_EQ(list.size(), 1);
    EXPECT_EQ(list.find(u"locality"_s), -1);
}

// Keys that differ only in letter case are separate, and a byte above 127 is an ordinary key byte.
// find gives a pointer to the value, or nullptr when the key is absent.
TEST(ColumnAliasMap, KeysAreComparedByteByByte)
{
    ColumnAliasMap aliases;
    aliases["Barcode"] = "catalogNumber";
    aliases["barcode"] = "otherCatalogNumbers";
    aliases["\xe9tiquette"] = "locality";  // 8-bit key above 127
    ASSERT_NE(aliases.find("Barcode"), nullptr);
    EXPECT_EQ(*aliases.find("Barcode"), "catalogNumber");
    EXPECT_EQ(*aliases.find("barcode"), "otherCatalogNumbers");
    EXPECT_EQ(*aliases.find("\xe9tiquette"), "locality");
    EXPECT_EQ(aliases.find("BARCODE"), nullptr);
    // Overwriting an existing key keeps the count at 3.
    aliases["Barcode"] = "occid";
    EXPECT_EQ(*aliases.find("Barcode"), "occid");
    EXPECT_EQ(aliases.size(), 3);
}

TEST(DarwinCoreFields, HoldsThe61NamesInOrder)
{
    ASSERT_EQ(DarwinCoreFields.size(), 61);
    EXPECT_EQ(DarwinCoreFields[0], "occid");
    EXPECT_EQ(DarwinCoreFields[1], "catalogNumber");
    EXPECT_EQ(DarwinCoreFields[5], "scientificName_with_author");
    EXPECT_EQ(DarwinCoreFields[16], "identificationQualifier");
    EXPECT_EQ(DarwinCoreFields[20], "associatedCollectors");
    EXPECT_EQ(DarwinCoreFields[38], "sex");
    EXPECT_EQ(DarwinCoreFields[46], "locality");
    EXPECT_EQ(DarwinCoreFields[60], "storageLocation");
    // A set of the names must also hold 61 entries, so no name appears twice.
    QSet<QByteArray> names;
    for (qsizetype i = 0; i < DarwinCoreFields.size(); ++i)
        names.insert(DarwinCoreFields[i]);
    EXPECT_EQ(names.size(), 61);
}

// All 256 byte values map to one character each and back unchanged, including the five code page
// gaps, which map to C1 controls.
TEST(Ansi, EveryByteComesBackUnchanged)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = FromAnsi(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(ToAnsi(text), all);
}

TEST(Ansi, ConvertsWindows1252)
{
    struct Case {
        const char* what;
        QString text;
        QByteArray bytes;
    } cases[] = {
        {"ASCII", u"catalogNumber"_s, "catalogNumber"},
        {"Latin-1 range", u"Pe\u00f1alba \u00ac\u00a0\u00ff"_s, "Pe\xf1" "alba \xac\xa0\xff"},
        {"euro and quotes", u"\u20ac\u201c\u201d\u2122\u0178"_s, "\x80\x93\x94\x99\x9f"},
        {"undefined bytes as C1 controls", u"\u0081\u008d\u008f\u0090\u009d"_s, "\x81\x8d\x8f\x90\x9d"},
        {"other C1 controls cannot be held", u"\u0080\u009f"_s, "??"},
        {"beyond the code page", u"\u0100\u4e2d\ufeff"_s, "???"},
        {"a surrogate pair is one character", u"a\U0001F335b"_s, "a?b"},
        {"a lone surrogate", QString(QChar(0xd800)) + u"x"_s, "?x"},
    };
    // Characters the code page cannot hold become ?. A surrogate pair gives one ? for the whole
    // character, and U+0080 and U+009F become ? because bytes 80 and 9F stand for other
    // characters.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ToAnsi(c.text), c.bytes);
    }
    // The reverse direction for the same five bytes.
    EXPECT_EQ(FromAnsi("\x80\x93\x94\x99\x9f"), u"\u20ac\u201c\u201d\u2122\u0178"_s);
}

}  // namespace
