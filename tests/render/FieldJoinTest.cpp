// Joining the fields of the shown record into one line of label text.
#include "render/FieldJoin.h"

#include "data/Globals.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Name lists as JoinRecordFields receives them. The rows below show how the values of each list
// are joined and decorated.
const TextList Determination = {"identifiedBy", "dateIdentified"};
const TextList LocalityHead = {"country", "stateProvince"};
const TextList Locality = {"county", "municipality", "locality"};
const TextList Coordinates = {"decimalLatitude", "decimalLongitude", "minimumElevationInMeters"};
const TextList Collector = {"recordedBy", "recordNumber"};

// Builds one record from fields and makes it the only entry of both AllRecords and ShownRecords,
// with CurrentIndex pointing at it; this is the state JoinRecordFields reads. A name given twice
// keeps its last value.
void ShowOnly(const std::vector<std::pair<QString, QString>>& fields)
{
    RecordMap record;
    for (const auto& [name, value] : fields)
        record[name] = value;
    // Both lists are cleared first, so records left by earlier rows or tests are never read.
    AllRecords.clear();
    ShownRecords.clear();
    AllRecords.push_back(record);
    ShownRecords.push_back(record);
    CurrentIndex = 0;
}

TEST(JoinRecordFields, SeparatorsSuffixesAndCapitals)
{
    struct Row {
        const char* why;
        TextList names;
        std::vector<std::pair<QString, QString>> fields;
        QString joined;
    } rows[] = {
        {"two blanks before the number", Collector, {{"recordedBy", "Field team"}, {"recordNumber", "1234"}}, "Field team  1234"},
        {"no separator before the first value joined", Collector, {{"recordNumber", "1234"}}, "1234"},
        {"hemisphere letters and metres", Coordinates,
         {{"decimalLatitude", "-27.4698"}, {"decimalLongitude", "153.0251"}, {"minimumElevationInMeters", "25"}},
         "-27.4698S, 153.0251E; 25m"},
        {"elevation alone", Coordinates, {{"minimumElevationInMeters", "25"}}, "25m"},
        {"latitude and elevation", Coordinates, {{"decimalLatitude", "27.5"}, {"minimumElevationInMeters", "120"}}, "27.5N; 120m"},
        {"west and south by the first character only", Coordinates,
         {{"decimalLatitude", "+1"}, {"decimalLongitude", " -153.1"}}, "+1N,  -153.1E"},
        {"negative longitude", Coordinates, {{"decimalLongitude", "-153.1"}}, "-153.1W"},
        {"the metre sign whatever the value holds", Coordinates, {{"minimumElevationInMeters", "120 m"}}, "120 mm"},
        {"a lower-case start is capitalised", Locality, {{"locality", "on the north slope"}}, "On the north slope"},
        {"capital only for o, n and a blank", Locality, {{"locality", "onto the ridge"}}, "onto the ridge"},
        {"ON stays as it is", Locality, {{"locality", "ON the ridge"}}, "ON the ridge"},
        {"three locality parts", Locality,
         {{"county", "Moreton"}, {"municipality", "Brisbane"}, {"locality", "Mt Coot-tha"}}, "Moreton, Brisbane, Mt Coot-tha"},
        {"a blank counts as a value", Determination, {{"identifiedBy", " "}, {"dateIdentified", "2001"}}, " , 2001"},
        {"province after country", LocalityHead, {{"country", "Australia"}, {"stateProvince", "Queensland"}}, "Australia, Queensland"},
        {"everything empty", Coordinates, {{"decimalLatitude", ""}}, ""},
        {"field names compare case-sensitively", Determination, {{"IdentifiedBy", "X"}}, ""},
    };
    // Each row starts from a fresh record, so no field carries over from the row before.
    for (const Row& r : rows) {
        ShowOnly(r.fields);
        EXPECT_EQ(JoinRecordFields(r.names), r.joined) << r.why;
    }
}

// Reading names the record lacks adds them to the record at CurrentIndex in ShownRecords. The copy
// in AllRecords keeps only the fields it had.
TEST(JoinRecordFields, ReadingInsertsTheFieldsIntoTheShownRecordOnly)
{
    ShowOnly({{"locality", "Mt Coot-tha"}});
    // None of the three coordinate fields is present, so the joined text is empty.
    EXPECT_EQ(JoinRecordFields(Coordinates), QString());
    const RecordMap& shown = ShownRecords[0];
    EXPECT_TRUE(shown.contains("decimalLatitude"));
    EXPECT_TRUE(shown.contains("decimalLongitude"));
    EXPECT_TRUE(shown.contains("minimumElevationInMeters"));
    EXPECT_EQ(shown.value("locality"), "Mt Coot-tha");
    EXPECT_FALSE(AllRecords[0].contains("decimalLatitude")) << "the source record gains nothing";
}

TEST(JoinRecordFields, ReadsTheRecordAtCurrentIndex)
{
    ShowOnly({{"recordedBy", "First"}});
    RecordMap second;
    second["recordedBy"] = "Second";
    // The second record exists only in ShownRecords, so the result shows which list and which
    // index are read.
    ShownRecords.push_back(second);
    CurrentIndex = 1;
    EXPECT_EQ(JoinRecordFields(Collector), "Second");
}

TEST(JoinRecordFields, IndexOutsideTheShownRecordsGivesEmptyText)
{
    ShowOnly({{"recordedBy", "First"}});
    // One past the end, negative and far out: each gives empty text, and no record is appended for
    // it.
    for (int index : {1, -1, 1000}) {
        CurrentIndex = index;
        EXPECT_EQ(JoinRecordFields(Collector), QString()) << index;
    }
    EXPECT_EQ(ShownRecords.size(), 1);
    // Restores the index, so a later test starts from the one shown record.
    CurrentIndex = 0;
}

}  // namespace
