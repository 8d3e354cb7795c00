#pragma once

#include <QString>

class QPrinter;

// A finished job handed to a CUPS queue.

// Sends file, a PDF, to queue with the settings Qt's own CUPS engine would send for
// printer (page size, copies, sides, orientation and the options its print dialog
// chose), under the printer's document name. Returns the CUPS job number; 0 when
// CUPS refused the job.
int SendToQueue(const QPrinter& printer, const QString& queue, const QString& file);

// Why CUPS refused the job just sent to queue.
QString RefusalReason(const QString& queue);
