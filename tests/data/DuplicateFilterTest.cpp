/*
 * Tests how BuildShownRecords fills ShownRecords from AllRecords under the three-way
 * DuplicateChoice, and how IsDuplicateRecord answers for one shown record. Load gives each record
 * its position as id, so every expectation is a list of positions. The fixture resets the shared
 * globals before and after each test. A SeamRecorder collects message boxes, so a test can check
 * that the no-duplicates message appears only when the fallback runs. The last test covers
 * RadioChoice alone: how a write is clamped and when its handlers fire.
 */
#include "data/DuplicateFilter.h"

#include "DataTestSupport.h"
#include "data/Globals.h"
#include "data/Messages.h"
#include "data/RadioChoice.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString Id = u"id"_s;
const QString CatalogNumber = u"catalogNumber"_s;
// Stands for a record without a catalogNumber field.
const QString NoField = u"<none>"_s;

// One record per catalogue number, each with its position as its id.
void Load(const QStringList& numbers)
{
    // Clears first, so the records of an earlier case never remain.
    AllRecords.clear();
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        RecordMap record;
        // The id is the position, so ShownIds reads back which records were kept.
        record[Id] = QString::number(i);
        // NoField leaves the field out entirely, unlike an empty string, which stores an empty
        // value.
        if (numbers[i] != NoField)
            record[CatalogNumber] = numbers[i];
        AllRecords.push_back(record);
    }
}

QList<int> ShownIds()
{
    QList<int> ids;
    for (qsizetype i = 0; i < ShownRecords.size(); ++i)
        ids.append(ShownRecords[i].value(Id).toInt());
    return ids;
}

class DuplicateFilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Handlers are dropped before the index is reset, so the reset cannot call a handler that
        // an earlier test set.
        DuplicateChoice.OnClick = nullptr;
        DuplicateChoice.OnChanged = nullptr;
        DuplicateChoice.SetItemIndex(0);
        AllRecords.clear();
        ShownRecords.clear();
        CurrentIndex = 0;
    }
    // Leaves the globals as SetUp does for whatever test runs next.
    void TearDown() override { SetUp(); }

    SeamRecorder seams;
};

TEST_F(DuplicateFilterTest, KeepsTheRecordsTheChoiceLetsThrough)
{
    // Under choice 1 only the first record of each run of equal neighbouring numbers is kept, and
    // under choice 2 only the rest. For example, A, A, B, B, B, C gives 0, 2, 5 under choice 1 and
    // 1, 3, 4 under choice 2. fallback marks the cases where choice 2 finds nothing: the choice
    // goes back to 0, every record shows, and one message box appears.
    struct Case {
        const char* what;
        QStringList numbers;
        int choice;
        QList<int> shown;
        bool fallback;
    } cases[] = {
        {"all labels", {u"A"_s, u"A"_s, u"B"_s, u"B"_s, u"B"_s, u"C"_s}, 0, {0, 1, 2, 3, 4, 5}, false},
        {"no duplicates", {u"A"_s, u"A"_s, u"B"_s, u"B"_s, u"B"_s, u"C"_s}, 1, {0, 2, 5}, false},
        {"only duplicates", {u"A"_s, u"A"_s, u"B"_s, u"B"_s, u"B"_s, u"C"_s}, 2, {1, 3, 4}, false},
        {"repeats that are not neighbours", {u"A"_s, u"B"_s, u"A"_s}, 2, {0, 1, 2}, true},
        {"one record, no duplicates", {u"A"_s}, 1, {0}, false},
        {"one record, only duplicates", {u"A"_s}, 2, {0}, true},
        {"neighbours without the field", {u"A"_s, NoField, NoField}, 2, {2}, false},
        {"neighbours with empty numbers", {u""_s, u""_s, u"B"_s}, 1, {0, 2}, false},
        {"missing field equals an empty number", {u""_s, NoField}, 2, {1}, false},
        {"letter case counts", {u"A1"_s, u"a1"_s}, 2, {0, 1}, true},
        {"blanks count", {u"A1"_s, u"A1 "_s}, 2, {0, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so SetUp is run again for each; the messages are cleared by
        // hand because the recorder outlives the cases.
        SetUp();
        seams.messages.clear();
        Load(c.numbers);
        DuplicateChoice.SetItemIndex(c.choice);
        // A nonzero index shows that every build sets CurrentIndex back to 0.
        CurrentIndex = 5;
        BuildShownRecords();
        EXPECT_EQ(ShownIds(), c.shown);
        EXPECT_EQ(CurrentIndex, 0);
        EXPECT_EQ(DuplicateChoice.ItemIndex(), c.fallback ? 0 : c.choice);
        EXPECT_EQ(seams.messages, c.fallback ? QStringList{u"No duplicates in this file."_s} : QStringList());
    }
}

TEST_F(DuplicateFilterTest, TheFallbackRunsTheDuplicatesCommandFirst)
{
    Load({u"A"_s, u"B"_s});
    DuplicateChoice.SetItemIndex(2);
    struct Seen {
        int choice;
        qsizetype shown;
        qsizetype messages;
    };
    std::vector<Seen> seen;
    // Records the state the command sees at the moment the fallback switches the choice to 0.
    DuplicateChoice.OnClick = [&] {
        seen.push_back({DuplicateChoice.ItemIndex(), ShownRecords.size(), seams.messages.size()});
    };
    BuildShownRecords();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].choice, 0);
    EXPECT_EQ(seen[0].shown, 0);     // the command finds the list empty
    EXPECT_EQ(seen[0].messages, 0);  // and the message comes after the list is rebuilt
    EXPECT_EQ(ShownIds(), (QList<int>{0, 1}));
    EXPECT_EQ(seams.messages, QStringList{Msg::NoDuplicates});
}

// With no records the fallback does not run: choice 2 stays and no message shows, though
// CurrentIndex still returns to 0.
TEST_F(DuplicateFilterTest, NoRecordsLeaveTheListEmpty)
{
    DuplicateChoice.SetItemIndex(2);
    CurrentIndex = 3;
    BuildShownRecords();
    EXPECT_TRUE(ShownRecords.empty());
    EXPECT_EQ(CurrentIndex, 0);
    EXPECT_EQ(DuplicateChoice.ItemIndex(), 2);
    EXPECT_TRUE(seams.messages.isEmpty());
}

// operator[] on the shown records inserts fields; AllRecords must not gain them, so ShownRecords
// holds its own copies.
TEST_F(DuplicateFilterTest, ShownRecordsAreCopies)
{
    Load({u"A"_s, u"B"_s});
    BuildShownRecords();
    ShownRecords[0][u"habitat"_s] = u"changed"_s;
    EXPECT_EQ(ShownRecords[1][u"locality"_s], QString());
    EXPECT_FALSE(AllRecords[0].contains(u"habitat"_s));
    EXPECT_FALSE(AllRecords[1].contains(u"locality"_s));
}

// Under choice 0 a record counts as a duplicate when its catalogNumber equals the previous
// record's, with a missing field matching another missing one. Choice 1 makes every answer false,
// and choice 2 makes every answer true.
TEST_F(DuplicateFilterTest, TellsWhetherAShownRecordIsADuplicate)
{
    Load({u"A"_s, u"A"_s, u"B"_s, NoField, NoField});
    BuildShownRecords();
    EXPECT_EQ(ShownRecords.size(), 5);
    const bool allLabels[] = {false, true, false, false, true};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(IsDuplicateRecord(i), allLabels[i]) << "index " << i;
    EXPECT_FALSE(AllRecords[3].contains(CatalogNumber));  // asking inserts nothing

    DuplicateChoice.SetItemIndex(1);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(IsDuplicateRecord(i));
    DuplicateChoice.SetItemIndex(2);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(IsDuplicateRecord(i));
}

// The writes run in order on one choice, so each row starts from the index the row above left.
// Indexes above Count() - 1 are clamped to it and those below -1 to -1. OnChanged and then OnClick
// run only when the index actually changes, as the 7 written after 2 shows.
TEST(RadioChoice, AWriteClampsAndRunsTheHandlersOnlyOnAChange)
{
    RadioChoice choice(3);
    QStringList calls;
    choice.OnChanged = [&](int index) { calls.append(u"changed %1"_s.arg(index)); };
    choice.OnClick = [&] { calls.append(u"click %1"_s.arg(choice.ItemIndex())); };

    struct Write {
        int value;
        int index;
        QStringList calls;
    } writes[] = {
        {0, 0, {}},
        {2, 2, {u"changed 2"_s, u"click 2"_s}},
        {7, 2, {}},
        {-5, -1, {u"changed -1"_s, u"click -1"_s}},
        {-1, -1, {}},
        {1, 1, {u"changed 1"_s, u"click 1"_s}},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.value);
        calls.clear();
        choice.SetItemIndex(w.value);
        EXPECT_EQ(choice.ItemIndex(), w.index);
        EXPECT_EQ(calls, w.calls);
    }
    EXPECT_EQ(choice.Count(), 3);
}

}  // namespace
