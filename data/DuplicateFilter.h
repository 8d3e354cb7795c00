#pragma once

// Rebuilds ShownRecords from AllRecords under the Duplicates choice and sets
// CurrentIndex to 0. Falls back to "All Labels" with a message when "Only
// Duplicates" leaves nothing.
void BuildShownRecords();

// Whether the shown record at index counts as a duplicate under the current choice.
bool IsDuplicateRecord(int index);
