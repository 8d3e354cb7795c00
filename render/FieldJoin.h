#pragma once

#include "data/Lists.h"

#include <QString>

// Joins the non-empty values of the named fields of ShownRecords[CurrentIndex]
// in list order: "  " before recordNumber, "; " before minimumElevationInMeters,
// ", " before any other field. Latitude and longitude get their hemisphere
// letter, the elevation "m"; a result beginning "on " begins "On ". Each named
// field is read from the shown record itself, so it gains the fields it lacked.
// Empty when CurrentIndex designates no shown record.
QString JoinRecordFields(TextList fieldNames);
