// Label composition on the real canvas (offscreen, installed fonts): one Packets
// page of the first record and one Labels page of up to four, then both pages
// painted onto a small image. The input's first byte holds the options (bit 0:
// barcode left out, bits 1-2: the Duplicates choice); the rest holds the records,
// one field a line as name, tab, value, a blank line between records.
#include "FuzzSupport.h"

#include "data/Config.h"
#include "data/DuplicateFilter.h"
#include "data/Globals.h"
#include "data/RadioChoice.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "render/PageView.h"
#include "render/Pages.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPainter>

namespace {

constexpr int RecordsAPage = 4;

struct Canvas {
    QApplication* application = nullptr;
    TRadioGroup* format = nullptr;
    QCheckBox* barcode = nullptr;
};

// The windows' part of the set-up, without the windows: the examples' settings,
// the page fonts at 96 pixels per inch, the format and barcode controls.
Canvas& SetUp()
{
    static Canvas canvas = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "label_fuzz";
        static char* argv[] = {name, nullptr};
        Canvas c;
        c.application = new QApplication(argc, argv);
        QuietSeams();
        FuzzFolder();
        if (!QFile::copy(QStringLiteral(ZL_SOURCE_DIR "/examples/ZorvaneLabelConfig.txt"),
                         QString::fromLatin1(ConfigFileName)))
            std::abort();
        // Positions are scaled by DpiScale as they are read.
        PageBitmap->Canvas().Font.PixelsPerInch = 96;
        DpiScale = 1;
        ReadConfig();
        c.format = new TRadioGroup(QStringLiteral("Format"), {QStringLiteral("Packets"), QStringLiteral("Labels")});
        c.barcode = new QCheckBox(QStringLiteral("Include Barcode"));
        View.FormatRadio = c.format;
        View.IncludeBarcodeCheckBox = c.barcode;
        return c;
    }();
    return canvas;
}

void ReadRecords(QStringView text)
{
    AllRecords.clear();
    RecordMap record;
    const auto flush = [&] {
        if (!record.empty())
            AllRecords.push_back(std::move(record));
        record.clear();
    };
    for (QStringView line : text.split(u'\n')) {
        if (line.isEmpty()) {
            flush();
            if (AllRecords.size() == RecordsAPage)
                break;
            continue;
        }
        const qsizetype tab = line.indexOf(u'\t');
        record[line.left(tab < 0 ? line.size() : tab).toString()] = tab < 0 ? QString() : line.sliced(tab + 1).toString();
    }
    if (AllRecords.size() < RecordsAPage)
        flush();
}

void PaintSmall()
{
    QImage image(PageBitmap->Width() / 10, PageBitmap->Height() / 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(0.1, 0.1);
    PaintOps(painter, PageBitmap->Ops());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Canvas& canvas = SetUp();
    if (size == 0)
        return 0;
    canvas.barcode->setChecked(!(data[0] & 1));
    ReadRecords(FuzzText(data + 1, size - 1));
    DuplicateChoice.SetItemIndex((data[0] >> 1) % 3);
    BuildShownRecords();

    canvas.format->SetItemIndex(0);
    PageBitmap->SetSize(4320, 5580);
    PreviewBitmap->SetSize(4320, 2000);
    CurrentIndex = 0;
    ShowPacketPage();
    PaintSmall();

    canvas.format->SetItemIndex(1);
    PageBitmap->SetSize(5580, 4320);
    CurrentIndex = 0;
    ShowLabelsPage();
    FUZZ_CHECK(CurrentIndex == ShownRecords.size());
    PaintSmall();
    return 0;
}
