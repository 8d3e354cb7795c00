/*
 * Builds one text line from the current shown record by walking the given field names in order,
 * putting a separator before each value after the first and a suffix after each.
 */
#include "FieldJoin.h"

#include "data/Globals.h"

namespace {

QString SeparatorBefore(const QString& fieldName)
{
    if (fieldName == u"recordNumber")
        return QStringLiteral("  ");
    if (fieldName == u"minimumElevationInMeters")
        return QStringLiteral("; ");
    return QStringLiteral(", ");
}

QString SuffixFor(const QString& fieldName, const QString& value)
{
    // The hemisphere depends only on a leading minus sign, so latitude "-33.5" gets "S" and "12.1"
    // gets "N".
    const bool negative = value.startsWith(u'-');
    if (fieldName == u"decimalLatitude")
        return negative ? QStringLiteral("S") : QStringLiteral("N");
    if (fieldName == u"decimalLongitude")
        return negative ? QStringLiteral("W") : QStringLiteral("E");
    if (fieldName == u"minimumElevationInMeters")
        return QStringLiteral("m");
    return {};
}

}  // namespace

QString JoinRecordFields(TextList fieldNames)
{
    if (CurrentIndex < 0 || CurrentIndex >= ShownRecords.size())
        return {};
    RecordMap& record = ShownRecords[CurrentIndex];

    QString result;
    // Set only after a value is appended, so the first non-empty field gets no separator even when
    // fields before it were empty.
    bool joined = false;
    for (qsizetype i = 0; i < fieldNames.size(); ++i) {
        const QString& name = fieldNames[i];
        const QString value = record.read(name);
        if (value.isEmpty())
            continue;
        if (joined)
            result += SeparatorBefore(name);
        result += value + SuffixFor(name, value);
        joined = true;
    }
    // Only the first character changes: "on bark" becomes "On bark".
    if (joined && result.startsWith(u"on "))
        result[0] = u'O';
    return result;
}
