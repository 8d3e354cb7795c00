// A specimen file, end to end: its bytes written to a file, read and decoded, its
// records imported and the shown records built under each Duplicates choice.
#include "FuzzSupport.h"

#include "data/DuplicateFilter.h"
#include "data/Globals.h"
#include "data/Import.h"
#include "data/Misc.h"
#include "data/RadioChoice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        QuietSeams();
        return true;
    }();
    (void)ready;

    const QString text = ReadTextFile(WriteFuzzFile(QStringLiteral("specimens.csv"), data, size));
    // Every byte gives at most one code unit; a zero byte ends the text.
    FUZZ_CHECK(text.size() <= static_cast<qsizetype>(size));

    AllRecords.clear();
    ImportRecords(text);
    for (int choice : {0, 1, 2}) {
        DuplicateChoice.SetItemIndex(choice);
        BuildShownRecords();
        FUZZ_CHECK(ShownRecords.size() <= AllRecords.size());
        FUZZ_CHECK(CurrentIndex == 0);
        for (qsizetype i = 0; i < ShownRecords.size(); ++i)
            (void)IsDuplicateRecord(static_cast<int>(i));
    }
    // "All Labels" keeps every record.
    DuplicateChoice.SetItemIndex(0);
    BuildShownRecords();
    FUZZ_CHECK(ShownRecords.size() == AllRecords.size());
    return 0;
}
