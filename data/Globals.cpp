/*
 * Defines the process-wide state that Globals.h declares: the record lists and the position in
 * them, the label settings, the print state, and the Darwin Core name table with its alias map.
 * Apart from DupText, VersionText and the name table, everything starts zero, false or empty until
 * the configuration is read.
 */
#include "Globals.h"

RecordList AllRecords;
RecordList ShownRecords;
// Stays 0 even while ShownRecords is empty; BuildShownRecords sets it back to 0 after each
// rebuild.
int CurrentIndex = 0;

int TitleTop = 0, SciNameTop = 0, LeftMargin = 0, CrossTop = 0, CrossLeft = 0, CrossRight = 0, CrossBottom = 0;
int BarcodeTop = 0, BarcodeLeft = 0, BarcodeHeight = 0, FourTop = 0, FourLeft = 0, FourRight = 0;
int FontSize = 0, SciNameFont = 0, TitleFontSize = 0, LineSpacing = 0;
QString Herbarium;
QString Prefix;
QString DupText = QStringLiteral("Duplicate ex KVB");
bool TitleBold = false, DupBold = false;

float DpiScale = 0.0f;
int LabelIndent = 0;
bool PrinterChosen = false;
int SavedMainLeft = 0;

// FieldNameTable stores each name as an 8-bit text; there are 61 entries.
const FieldNameTable DarwinCoreFields{
    "occid",
    "catalogNumber",
    "otherCatalogNumbers",
    "family",
    "scientificName",
    "scientificName_with_author",
    "speciesName",
    "taxonRank",
    "infraSpecificEpithet",
    "scientificNameAuthorship",
    "parentAuthor",
    "identifiedBy",
    "dateIdentified",
    "identificationReferences",
    "identificationRemarks",
    "taxonRemarks",
    "identificationQualifier",
    "typeStatus",
    "recordedBy",
    "recordNumber",
    "associatedCollectors",
    "eventDate",
    "year",
    "month",
    "day",
    "monthName",
    "verbatimEventDate",
    "habitat",
    "substrate",
    "occurrenceRemarks",
    "associatedTaxa",
    "dynamicProperties",
    "verbatimAttributes",
    "behavior",
    "reproductiveCondition",
    "cultivationStatus",
    "establishmentMeans",
    "lifeStage",
    "sex",
    "individualCount",
    "samplingProtocol",
    "preparations",
    "country",
    "stateProvince",
    "county",
    "municipality",
    "locality",
    "decimalLatitude",
    "decimalLongitude",
    "geodeticDatum",
    "coordinateUncertaintyInMeters",
    "verbatimCoordinates",
    "minimumElevationInMeters",
    "maximumElevationInMeters",
    "elevationInMeters",
    "verbatimElevation",
    "minimumDepthInMeters",
    "maximumDepthInMeters",
    "verbatimDepth",
    "disposition",
    "storageLocation",
};
// Starts empty, so until the configuration fills it, ImportRecords finds no alias and keeps each
// header name as the field name.
ColumnAliasMap HeaderAliases;
const QString VersionText = QStringLiteral("1.12.2");
