// The real specimen exports on the whole road: each opens through the Open command,
// every record steps by in Packets and every page in Labels, and a sample of the
// Packets pages reads back its catalogue number from the barcode's pixels.
#include "RealExports.h"
#include "RoadFixture.h"

#include "support/Barcodes.h"
#include "support/PageImage.h"

#include "data/DuplicateFilter.h"
#include "data/Globals.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr int Labels = 1;

// Every line after the header holds one record: these files have no blank lines and
// no line breaks inside values.
qsizetype DataLines(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const qsizetype lines = bytes.count('\n') + (bytes.endsWith('\n') ? 0 : 1);
    return lines - 1;
}

// The caption of records first to last of a Labels page, counted from 1.
QString PageCounter(qsizetype first, qsizetype last, qsizetype count)
{
    QStringList numbers;
    for (qsizetype n = first; n <= last; ++n)
        numbers << QString::number(n);
    return numbers.join(", ") + " of " + QString::number(count);
}

class RealFiles : public RoadFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(RealFiles, OpenStepThroughBothFormatsAndReadTheBarcodesBack)
{
    const QString path = RealDataDir() + '/' + GetParam();
    if (!QFileInfo::exists(path))
        GTEST_SKIP() << "no real data file " << path.toStdString();
    const qsizetype count = DataLines(path);

    open(path);
    ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    ASSERT_EQ(AllRecords.size(), count);
    ASSERT_EQ(ShownRecords.size(), count);
    // More than one column came in: the catalogue number is a column of its own.
    ASSERT_GT(ShownRecords[0].size(), 40);

    // Every record in Packets. Some 25 records apart, the next one that carries a
    // barcode (a duplicate carries the duplicate text) is read back.
    int read = 0;
    qsizetype nextRead = 0;
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0)
            next();
        ASSERT_EQ(state(), (ScreenState{int(i), i + 1 < count, i > 0, true, true,
                                        QStringLiteral("%1 of %2").arg(i + 1).arg(count)}));
        if (i < nextRead || IsDuplicateRecord(int(i)))
            continue;
        const QString number = ShownRecords[i].value("catalogNumber");
        const QString encoded = number.isEmpty() ? QStringLiteral("(No Number)") : number;
        // A barcode wider than the room right of BarcodeLeft moves left to stay on the
        // page; none of these moves further than some 900 px.
        const QImage page = PageImage(*PageBitmap);
        const QRect area = QRect(BarcodeLeft - 1000, TitleTop - 300, PageBitmap->Width(), 1500) & page.rect();
        EXPECT_EQ(DecodeBarcodes(page, area), QStringList{encoded}) << "record " << i + 1;
        ++read;
        nextRead = i + 25;
    }
    EXPECT_GE(read, count / 50);

    // Every page in Labels.
    chooseFormat(Labels);
    for (qsizetype first = 0; first < count; first += 4) {
        if (first > 0)
            next();
        const qsizetype last = std::min(first + 4, count);
        ASSERT_EQ(state(), (ScreenState{int(last), last < count, first > 0, true, true,
                                        PageCounter(first + 1, last, count)}));
    }
    EXPECT_TRUE(exceptionBoxes.isEmpty()) << exceptionBoxes.join('\n').toStdString();
    EXPECT_TRUE(messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(SixExports, RealFiles, RealExportFiles(), RealExportTestName);

}  // namespace
