#include "DuplicateFilter.h"

#include "Globals.h"
#include "Messages.h"
#include "RadioChoice.h"
#include "Seams.h"

#include <utility>

namespace {

enum DuplicatesChoice { AllLabels = 0, NoDuplicates = 1, OnlyDuplicates = 2 };

const QString CatalogNumber = QStringLiteral("catalogNumber");

// A record repeats the catalogue number of the record just before it in the file.
bool IsDuplicateInFile(qsizetype i)
{
    return i > 0 && AllRecords[i].value(CatalogNumber) == AllRecords[i - 1].value(CatalogNumber);
}

void FillShownRecords(int choice)
{
    ShownRecords.clear();
    if (choice == AllLabels) {
        // Every record passes: no need to look at a single catalogue number.
        ShownRecords.reserve(AllRecords.size());
        for (qsizetype i = 0; i < AllRecords.size(); ++i)
            ShownRecords.push_back(AllRecords[i]);
        return;
    }
    QString previous;
    for (qsizetype i = 0; i < AllRecords.size(); ++i) {
        QString number = AllRecords[i].value(CatalogNumber);
        const bool duplicate = i > 0 && number == previous;
        previous = std::move(number);
        if ((choice == NoDuplicates && !duplicate) || (choice == OnlyDuplicates && duplicate))
            ShownRecords.push_back(AllRecords[i]);
    }
}

}  // namespace

void BuildShownRecords()
{
    FillShownRecords(DuplicateChoice.ItemIndex());
    // Only "Only Duplicates" leaves nothing from a file with records. Fall back once;
    // with no records at all there is nothing to fall back to.
    if (ShownRecords.empty() && !AllRecords.empty()) {
        DuplicateChoice.SetItemIndex(AllLabels);  // runs the Duplicates command, as a click does
        FillShownRecords(AllLabels);
        ShowMessage(Msg::NoDuplicates);
    }
    CurrentIndex = 0;
}

bool IsDuplicateRecord(int index)
{
    switch (DuplicateChoice.ItemIndex()) {
    case NoDuplicates:
        return false;
    case OnlyDuplicates:
        return true;
    case AllLabels:
        // Under "All Labels" both lists hold the same records at the same places.
        return index > 0 && index < AllRecords.size() && IsDuplicateInFile(index);
    default:
        return false;
    }
}
