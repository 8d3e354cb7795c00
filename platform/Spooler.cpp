#include "Spooler.h"

#include <QFile>
#include <QPageLayout>
#include <QPrintEngine>
#include <QPrinter>

#include <cups/cups.h>

namespace {

// Where Qt's CUPS support keeps the options the print dialog chose (page ranges,
// job hold, banners, PPD choices) as name, value, name, value...
constexpr auto CupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

}  // namespace

int SendToQueue(const QPrinter& printer, const QString& queue, const QString& file)
{
    cups_option_t* options = nullptr;
    int count = 0;
    const auto add = [&](const QByteArray& name, const QByteArray& value) {
        count = cupsAddOption(name.constData(), value.constData(), count, &options);
    };
    const QPageLayout layout = printer.pageLayout();
    add("media", layout.pageSize().key().toUtf8());
    if (printer.copyCount() > 1) {
        add("copies", QByteArray::number(printer.copyCount()));
        if (printer.collateCopies())
            add("Collate", "True");
    }
    const bool portrait = layout.orientation() == QPageLayout::Portrait;
    switch (printer.duplex()) {
    case QPrinter::DuplexNone: add("sides", "one-sided"); break;
    case QPrinter::DuplexAuto: add("sides", portrait ? "two-sided-long-edge" : "two-sided-short-edge"); break;
    case QPrinter::DuplexLongSide: add("sides", "two-sided-long-edge"); break;
    case QPrinter::DuplexShortSide: add("sides", "two-sided-short-edge"); break;
    }
    if (!portrait)
        add("landscape", "");
    const QStringList chosen = printer.printEngine()->property(CupsOptionsKey).toStringList();
    for (qsizetype i = 0; i + 1 < chosen.size(); i += 2)
        add(chosen[i].toUtf8(), chosen[i + 1].toUtf8());

    const int id = cupsPrintFile(queue.toLocal8Bit().constData(), QFile::encodeName(file).constData(),
                                 printer.docName().toUtf8().constData(), count, options);
    cupsFreeOptions(count, options);
    return id;
}

// For a queue it cannot find, the library reports the error of a local file ("No
// such file or directory"); the scheduler's own answer about the queue says what
// is wrong.
QString RefusalReason(const QString& queue)
{
    const QString reason = QString::fromUtf8(cupsLastErrorString());
    cups_dest_t* destination = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.toLocal8Bit().constData(), nullptr);
    if (destination) {
        cupsFreeDests(1, destination);
        return reason;
    }
    const QString answer = QString::fromUtf8(cupsLastErrorString());
    return answer.isEmpty() ? reason : answer;
}
