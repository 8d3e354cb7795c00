#pragma once

#include <QString>

// Appends the records of a specimen CSV text to AllRecords.
void ImportRecords(QString text);
