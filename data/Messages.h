#pragma once

#include <QString>

// Every fixed text the program shows, in one place.
namespace Msg {
inline QString UnableToOpen(const QString& name) { return QStringLiteral("Unable to open file: ") + name; }
inline QString KeyMissingAbort(const QString& key) { return key + QStringLiteral(" not found in config file. Aborting."); }
inline QString KeyMissingDefault(const QString& key, const QString& def)
{
    return key + QStringLiteral(" not found in config file.  Default ") + def + QStringLiteral(" will be used.");
}
inline QString NotAFloat(const QString& v) { return QStringLiteral("'%1' is not a valid floating point value").arg(v); }
inline QString NotAnInteger(const QString& v) { return QStringLiteral("'%1' is not a valid integer value").arg(v); }
// A well-formed number that puts the page out of reach.
inline QString NotAValidSetting(const QString& v, const QString& key)
{
    return QStringLiteral("'%1' is not a valid %2 value").arg(v, key);
}
inline const QString NoDuplicates = QStringLiteral("No duplicates in this file.");
inline const QString ErrorPrinting = QStringLiteral("Error printing...");
inline const QString PrintingInProgress = QStringLiteral("Printing in progress");
// The printer object's own failures; the exception box adds the full stop.
inline const QString NotPrinting = QStringLiteral("Printer is not currently printing");
inline const QString NoDefaultPrinter = QStringLiteral("There is no default printer currently selected");
inline const QString OperationNotSupported = QStringLiteral("Operation not supported on selected printer");
inline QString UnableToStartPrinting(const QString& printer) { return QStringLiteral("Unable to start printing on %1").arg(printer); }
inline QString UnableToWritePrintout(const QString& file) { return QStringLiteral("Unable to write the printed pages to %1").arg(file); }
inline QString UnableToSendPrintJob(const QString& printer, const QString& reason)
{
    return QStringLiteral("Unable to send the print job to %1: %2").arg(printer, reason);
}
// The About box: the version, a blank line, who the program is written for.
inline QString About(const QString& version)
{
    return QStringLiteral("Version %1\r\n\r\nWritten for the collection staff of the KVB Zorvane Herbarium.").arg(version);
}
}  // namespace Msg
