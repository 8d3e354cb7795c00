#include "Label.h"

#include "Barcode.h"
#include "Coordinates.h"
#include "FieldJoin.h"
#include "PageView.h"
#include "TextDraw.h"

#include "data/DuplicateFilter.h"
#include "data/Globals.h"
#include "data/Misc.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/Saturate.h"

#include <QCheckBox>

#include <algorithm>
#include <climits>

namespace {

// Space after each piece of the name line; the last one separates the name from
// the authorship.
constexpr int NameGap = 20;
// How far the name line stands below the title.
constexpr int NameBelowTitle = 200;
// The title must end this far before the barcode block.
constexpr int TitleBarcodeGap = 20;

const QString CfQualifier = QStringLiteral("cf.");
const QString AffQualifier = QStringLiteral("aff.");
const TextList TrailingQualifiers = {QStringLiteral("s.l."), QStringLiteral("s.str."), QStringLiteral("s.s."),
                                     QStringLiteral("agg."), QStringLiteral("sp. nov.")};

const TextList DeterminationFields = {QStringLiteral("identifiedBy"), QStringLiteral("dateIdentified")};
const TextList LocalityHeadFields = {QStringLiteral("country"), QStringLiteral("stateProvince")};
const TextList LocalityFields = {QStringLiteral("county"), QStringLiteral("municipality"), QStringLiteral("locality")};
const TextList CoordinateFields = {QStringLiteral("decimalLatitude"), QStringLiteral("decimalLongitude"),
                                   QStringLiteral("minimumElevationInMeters")};
const TextList CollectorFields = {QStringLiteral("recordedBy"), QStringLiteral("recordNumber")};

// Without its controls the window counts as showing Packets with the barcode ticked.
bool PacketsChosen() { return View.FormatRadio == nullptr || View.FormatRadio->ItemIndex() == 0; }
bool BarcodeIncluded() { return View.IncludeBarcodeCheckBox == nullptr || View.IncludeBarcodeCheckBox->isChecked(); }

void SetFont(int size, bool bold, bool italic)
{
    PageCanvas().Font.Size = size;
    PageCanvas().Font.Style = RunStyle(bold, italic);
}

// How far a continued name line lies below the line before: the name's cells and the
// authorship's, which stands 20 px lower, must not reach into the next line's.
int NameLineStep(int L)
{
    const TFont font = PageCanvas().Font;
    SetFont(SciNameFont, true, true);
    const int nameHeight = PageCanvas().TextHeight(QString());
    SetFont(FontSize, false, false);
    const int authorshipBottom = 20 + PageCanvas().TextHeight(QString());
    PageCanvas().Font = font;
    return std::max({L, nameHeight, authorshipBottom});
}

// The right limits of the lines below the title: a line whose top lies above
// barsBottom stands beside the bars and ends at besideBars, one lower has right.
struct BodyLimits {
    int right = 0;
    int besideBars = 0;
    int barsBottom = 0;
    int at(int top) const { return top < barsBottom ? besideBars : right; }
};

// A plain FontSize line from LabelIndent at y, continued below when it would pass
// its limit; returns the top of its last line.
int DrawLine(const QString& text, int y, int L, const BodyLimits& limits, int bottom)
{
    FlowingLine line(LabelIndent, y, L, limits.at(y), bottom);
    line.LimitFrom(limits.barsBottom, limits.right);
    line.Run(text, 0, FontSize, false, false);
    return line.top;
}

// A run drawn only when its cell ends above bottom; returns the x after it, or x.
int RunAbove(int bottom, const QString& text, int x, int y, int size, bool bold, bool italic)
{
    if (!text.isEmpty()) {
        SetFont(size, bold, italic);
        if (qint64(y) + PageCanvas().TextHeight(text) > bottom)
            return x;
    }
    return DrawTextRun(text, x, y, size, bold, italic);
}

}  // namespace

void ComposeLabel(int x, int y, int right, int barcodeX, int barcodeLimit, int bottom)
{
    if (CurrentIndex < 0 || CurrentIndex >= ShownRecords.size())
        return;
    const int x0 = x;
    const int y0 = y;
    LabelIndent = x0 + 50;
    RecordMap record = ShownRecords[CurrentIndex];
    const bool packets = PacketsChosen();
    const int L = LineSpacing;
    const int M = (3 * L) / 2;

    // The barcode block is placed first: the title is centred against its x, and the
    // name line ends before the block's left, since the number caption shares its row.
    const bool withBarcode = BarcodeIncluded() && !IsDuplicateRecord(CurrentIndex);
    const BarcodeArea barcodeArea{x0, barcodeLimit, bottom};
    BarcodeBlock block;
    if (withBarcode) {
        block = PlaceBarcodeBlock(record[QStringLiteral("catalogNumber")], barcodeX, y0, barcodeArea);
        barcodeX = block.x;
    }

    // Title, centred between tx and the barcode block, wrapped when too wide.
    const QString province = record[QStringLiteral("stateProvince")];
    const QString title = Prefix + u' ' + (province.isEmpty() ? QString() : province + QStringLiteral(", "))
        + record[QStringLiteral("country")];
    SetFont(TitleFontSize, TitleBold, false);
    const int titleWidth = PageCanvas().TextWidth(DrawnPart(title));  // as it would be drawn on one line
    const int titleHeight = PageCanvas().TextHeight(title);
    const int tx = packets ? CrossLeft : x0;
    // Beside the bars the title keeps their quiet zone clear; only a symbol that is
    // drawn needs one.
    const qint64 barsClearFrom = withBarcode && block.bars ? qint64(block.x) - BarcodeQuietZone : qint64(INT_MAX);
    const qint64 barsBottom = withBarcode && block.bars ? qint64(y0) + BarcodeHeight : qint64(INT_MIN);
    // Every line below the title that stands beside the bars ends a quiet zone
    // before them; below the bars it has the whole width again.
    const BodyLimits limits{right, SaturatedInt(std::min<qint64>(right, barsClearFrom)), SaturatedInt(barsBottom)};
    auto titleLimit = [&](int end) { return SaturatedInt(std::min(qint64(end) - TitleBarcodeGap, barsClearFrom)); };
    auto titleWraps = [&](int end) { return qint64(tx) + titleWidth > titleLimit(end); };
    // A number caption wider than its bars stands out left of them: a title whose
    // lines reach down to the caption's row keeps clear of the caption instead.
    // Without a block the title is centred against where one would stand, but ends
    // no further right than the label.
    int titleEnd = withBarcode ? barcodeX : std::min(barcodeX, SaturatedInt(qint64(right) + TitleBarcodeGap));
    WrappedExtent beside{y0, SaturatedInt(qint64(tx) + titleWidth)};
    if (titleWraps(titleEnd))
        beside = WrappedTextExtent(title, tx, y0, titleHeight, titleLimit(titleEnd), TitleFontSize, TitleBold, bottom);
    if (withBarcode && block.captionLeft < barcodeX) {
        SetFont(TitleFontSize, TitleBold, false);
        if (qint64(beside.lastTop) + titleHeight > qint64(y0) + BarcodeHeight) {
            titleEnd = block.captionLeft;
            if (titleWraps(titleEnd))
                beside = WrappedTextExtent(title, tx, y0, titleHeight, titleLimit(titleEnd), TitleFontSize, TitleBold,
                                           bottom);
        }
    }
    // A long catalogue number moves its block left; when the room beside it cannot
    // hold each of the title's words, the title is read whole below the number
    // caption, centred across the label, and the rest of the label follows it.
    // Without a block (BarcodeLeft left of the title's start) it stays on the
    // label's first line, across the label.
    int titleTop = y0;
    int titleCentreEnd = titleEnd;
    int titleRight = titleLimit(titleEnd);
    if (beside.right > titleRight) {
        if (withBarcode)
            titleTop = SaturatedInt(qint64(y0) + block.bottom);
        titleCentreEnd = right;
        titleRight = right;
    }
    if (qint64(tx) + titleWidth > titleRight) {
        int titleX = tx;
        y = titleTop;
        DrawWrappedText(title, titleX, y, titleHeight, titleRight, TitleFontSize, TitleBold, bottom);
        y = SaturatedInt(qint64(y) + NameBelowTitle);
    } else {
        // Centred; a title that would then end within the bars' quiet zone ends at its edge.
        const int centred = (tx + titleCentreEnd) / 2 - titleWidth / 2;
        const int titleX = SaturatedInt(std::min<qint64>(centred, qint64(titleRight) - titleWidth));
        RunAbove(bottom, title, titleX, titleTop, TitleFontSize, TitleBold, false);
        y = SaturatedInt(qint64(titleTop) + NameBelowTitle);
    }
    x = x0;

    // Scientific name: "cf." and "aff." stand upright inside the name. The name and
    // its authorship form one line, continued below when it would pass its limit.
    const QString name = record[QStringLiteral("scientificName")];
    const QString qualifier = record[QStringLiteral("identificationQualifier")];
    // Bars taller than the title's step have the name beside them: it keeps their quiet zone.
    int nameLimit = limits.at(y);
    if (withBarcode)
        nameLimit = std::min(nameLimit, block.left - TitleBarcodeGap);
    FlowingLine nameLine(x, y, NameLineStep(L), nameLimit, bottom);
    // Lines below the block's number caption have the label's whole width again.
    if (withBarcode)
        nameLine.LimitFrom(y0 + block.bottom, right);
    if (qualifier == CfQualifier || qualifier == AffQualifier) {
        const qsizetype blank = name.indexOf(u' ');
        if (blank >= 0) {
            nameLine.x = nameLine.Run(name.left(blank), 0, SciNameFont, true, true) + NameGap;
            nameLine.x = nameLine.Run(qualifier, 0, SciNameFont, true, false) + NameGap;
            nameLine.Run(name.mid(blank + 1, 2000), 0, SciNameFont, true, true);
        } else {
            nameLine.x = nameLine.Run(qualifier, 0, SciNameFont, true, false) + NameGap;
            nameLine.Run(name, 0, SciNameFont, true, true);
        }
    } else {
        nameLine.Run(name, 0, SciNameFont, true, true);
    }
    const int nameHeight = PageCanvas().TextHeight(name);
    nameLine.x += NameGap;

    // Authorship, with a trailing qualifier after it.
    QString authorship = record[QStringLiteral("scientificNameAuthorship")];
    if (TrailingQualifiers.find(qualifier) >= 0)
        authorship += u' ' + qualifier;
    const int authorshipHeight = PageCanvas().TextHeight(authorship);  // in the name's font
    const int authorshipBelowName = 25 + nameHeight - authorshipHeight - 5;
    nameLine.Run(authorship, authorshipBelowName, FontSize, false, false);
    y = nameLine.top + authorshipBelowName;

    // Bars taller still have lines below the name beside them, which end a quiet zone
    // before the bars. A wrapped text keeps the narrower limit on all its lines when
    // it begins beside the bars, unless its start leaves it no room there.
    auto wrapLimit = [&](int from, int top) { return from < limits.at(top) ? limits.at(top) : right; };

    // Determination, always drawn.
    y += M;
    y = DrawLine(TrimText(QStringLiteral("det.: ") + JoinRecordFields(DeterminationFields)), y, L, limits, bottom);

    // Locality: bold head, then the wrapped text on the same line.
    y += 2 * L;
    QString head = JoinRecordFields(LocalityHeadFields);
    if (!head.isEmpty())
        head += u':';
    x = RunAbove(bottom, head, LabelIndent, y, FontSize, true, false) + 20;
    DrawWrappedText(JoinRecordFields(LocalityFields), x, y, L, wrapLimit(x, y), FontSize, false, bottom);
    y += M;

    const QString coordinates = JoinRecordFields(CoordinateFields);
    if (!coordinates.isEmpty()) {
        y = DrawLine(ShortenCoordinates(coordinates), y, L, limits, bottom) + M;
    }

    // Habitat, substrate and remarks, each wrapped from LabelIndent.
    const int freeTextTop = y;
    auto freeText = [&](const QString& text) {
        x = LabelIndent;
        DrawWrappedText(text, x, y, L, wrapLimit(x, y), FontSize, false, bottom);
        y += L;
    };
    const QString habitat = record[QStringLiteral("habitat")];
    if (!habitat.isEmpty())
        freeText(habitat);
    const QString substrate = record[QStringLiteral("substrate")];
    if (!substrate.isEmpty())
        freeText(QStringLiteral("on ") + substrate);
    const QString remarks = record[QStringLiteral("occurrenceRemarks")];
    if (!remarks.isEmpty())
        freeText(remarks);
    if (y != freeTextTop)
        y += M;

    // Collector and number in bold, the date straight after them.
    QString collector = JoinRecordFields(CollectorFields);
    const QString eventDate = record[QStringLiteral("eventDate")];
    const QString verbatimDate = record[QStringLiteral("verbatimEventDate")];
    if (!eventDate.isEmpty() || !verbatimDate.isEmpty())
        collector += QStringLiteral(", ");
    FlowingLine collectorLine(LabelIndent, y, L, limits.at(y), bottom);
    collectorLine.LimitFrom(limits.barsBottom, right);
    collectorLine.Run(collector, 0, FontSize, true, false);
    QString date = eventDate.isEmpty() ? verbatimDate : eventDate;
    if (date.size() > 2) {
        // "05 Jun 2001" reads "5 Jun 2001"; the last two characters always stay.
        while (date.size() > 2 && (date[0] == u'0' || date[0] == u' '))
            date = date.mid(1, 1000);
        collectorLine.Run(date, 0, FontSize, false, false);
    }
    y = collectorLine.top;

    const QString typeStatus = record[QStringLiteral("typeStatus")];
    if (!typeStatus.isEmpty() && !IsDuplicateRecord(CurrentIndex)) {
        y = DrawLine(typeStatus, y + M, L, limits, bottom);
    }

    if (!BarcodeIncluded())
        return;
    if (!withBarcode) {
        QString duplicate = DupText;
        if (!typeStatus.isEmpty())
            duplicate += QStringLiteral(" - TYPE");
        const int size = (FontSize + SciNameFont) / 2;
        PageCanvas().Brush.Color = clWhite;
        SetFont(size, DupBold, false);
        const int width = PageCanvas().TextWidth(DrawnPart(duplicate));  // as much as is drawn
        const int dx = packets ? (CrossLeft + CrossRight - width) / 2 : (x0 + right - width) / 2;
        RunAbove(bottom, duplicate, dx, y + 2 * L, size, DupBold, false);
    } else {
        DrawBarcode(block);
    }
}
