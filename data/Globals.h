#pragma once

#include "Lists.h"

#include <QString>

// Process-wide state. Everything lives for the whole run and is reached by name.

extern RecordList AllRecords;    // every record of the open file, in file order
extern RecordList ShownRecords;  // copies of the records the Duplicates choice keeps
extern int CurrentIndex;         // position in ShownRecords

// Settings read from the configuration file. Positions and sizes in page-bitmap
// pixels, font sizes in points.
extern int TitleTop, SciNameTop, LeftMargin, CrossTop, CrossLeft, CrossRight, CrossBottom;
extern int BarcodeTop, BarcodeLeft, BarcodeHeight, FourTop, FourLeft, FourRight;
extern int FontSize, SciNameFont, TitleFontSize, LineSpacing;
extern QString Herbarium, Prefix, DupText;
extern bool TitleBold, DupBold;

extern float DpiScale;      // page bitmap font pixels per inch / 96, fixed at start
extern int LabelIndent;     // left x of the label being drawn + 50
extern bool PrinterChosen;  // a print dialog has been confirmed, or Setup was used
extern int SavedMainLeft;   // main window left edge at construction

extern const FieldNameTable DarwinCoreFields;  // the 61 names a configuration alias may stand for
extern ColumnAliasMap HeaderAliases;           // column alias -> Darwin Core field name
extern const QString VersionText;              // "1.12.2"
