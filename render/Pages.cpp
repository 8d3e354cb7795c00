#include "Pages.h"

#include "Label.h"
#include "PageView.h"

#include "data/Globals.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"

#include <QLabel>
#include <QPushButton>

namespace {

void clearPage(TCanvas& canvas, int width, int height)
{
    canvas.Pen.Color = clWhite;
    canvas.Brush.Color = clWhite;
    canvas.Rectangle(0, 0, width, height);
    canvas.Font.Name = QStringLiteral("Arial");
    canvas.Pen.Color = clBlack;
}

void setCounter(const QString& text)
{
    if (View.Label1) {
        View.Label1->setText(text);
        View.Label1->adjustSize();
    }
}

void setEnabled(QPushButton* button, bool enabled)
{
    if (button)
        button->setEnabled(enabled);
}

void stretchOntoPreviewImage(const TBitmap& bitmap)
{
    if (!View.DisplayImage)
        return;
    TImage& image = *View.DisplayImage;
    image.Canvas().StretchDraw(TRect{0, 0, image.Width(), image.Height()}, bitmap);
    image.update();
}

// The main window moves its own width to the left of where it stood at start; the
// preview takes that place, and the main window ends in front.
void placeAndShowWindows()
{
    QWidget* main = View.MainWindow;
    QWidget* preview = View.PreviewWindow;
    if (!main)
        return;
    SetFormLeft(main, SavedMainLeft - FormWidth(main));
    if (preview) {
        SetFormLeft(preview, FormLeft(main) + FormWidth(main));
        // Brought to the front without taking the focus: a window's activation can
        // come in only once it is mapped, after the main window's, and would leave
        // the preview active.
        preview->setAttribute(Qt::WA_ShowWithoutActivating);
        preview->show();
        preview->raise();
    }
    ShowForm(main);
}

}  // namespace

void DrawFoldCross(int x, int y)
{
    TCanvas& canvas = PageBitmap->Canvas();
    canvas.Pen.Color = clBlack;
    canvas.Brush.Color = clBlack;
    canvas.Rectangle(x - 50, y - 2, x + 50, y + 2);
    canvas.Rectangle(x - 2, y - 50, x + 2, y + 50);
}

void ShowPacketPage()
{
    const int width = PageBitmap->Width();
    const int height = PageBitmap->Height();
    const qsizetype shown = ShownRecords.size();
    TCanvas& canvas = PageBitmap->Canvas();
    clearPage(canvas, width, height);

    // With no record at CurrentIndex (no file open) the page keeps only its crosses.
    const bool hasRecord = CurrentIndex >= 0 && CurrentIndex < shown;
    if (hasRecord)
        ComposeLabel(LeftMargin, TitleTop, CrossRight, BarcodeLeft, width, height);

    DrawFoldCross(CrossLeft, CrossTop);
    DrawFoldCross(CrossRight, CrossTop);
    DrawFoldCross(CrossLeft, CrossBottom);
    DrawFoldCross(CrossRight, CrossBottom);

    setCounter(hasRecord ? QStringLiteral("%1 of %2").arg(CurrentIndex + 1).arg(shown) : QString());

    PreviewBitmap->Canvas().CopyRect(TRect{0, 0, PreviewBitmap->Width(), PreviewBitmap->Height()}, canvas,
                                     TRect{CrossLeft - 200, CrossBottom - 200, CrossRight + 200, height});
    stretchOntoPreviewImage(*PreviewBitmap);

    placeAndShowWindows();

    setEnabled(View.NextButton, hasRecord && CurrentIndex + 1 < shown);
    if (hasRecord) {
        setEnabled(View.PrintButton, true);
        setEnabled(View.PrintAllButton, true);
    }
}

void ShowLabelsPage()
{
    const int width = PageBitmap->Width();
    const int height = PageBitmap->Height();
    const qsizetype shown = ShownRecords.size();
    // A label's barcode block stays left of the next label's area, or of the paper's
    // edge, and its lines above the label below, or the paper's edge.
    struct Quadrant {
        int x, y, right, barcodeLimit, bottom;
    };
    const Quadrant quadrants[4] = {
        {FourLeft, FourTop, width / 2 - FourRight, width / 2, height / 2},
        {width / 2 + FourLeft, FourTop, width - FourRight, width, height / 2},
        {FourLeft, height / 2 + FourTop, width / 2 - FourRight, width / 2, height},
        {width / 2 + FourLeft, height / 2 + FourTop, width - FourRight, width, height},
    };

    TCanvas& canvas = PageBitmap->Canvas();
    clearPage(canvas, width, height);
    canvas.Font.Size = (FontSize + SciNameFont) / 2;

    if (CurrentIndex < 0)
        CurrentIndex = 0;
    QString counter;
    for (const Quadrant& q : quadrants) {
        if (CurrentIndex >= shown)
            break;
        // Measured in whatever font the previous label left on the canvas.
        const int barcodeX = q.right - canvas.TextWidth(QString::fromLatin1(LabelsBarcodeWidthText));
        ComposeLabel(q.x, q.y, q.right, barcodeX, q.barcodeLimit, q.bottom);
        counter += QString::number(CurrentIndex + 1) + QStringLiteral(", ");
        ++CurrentIndex;
    }
    const bool drewAny = !counter.isEmpty();
    setCounter(drewAny ? counter.chopped(2) + QStringLiteral(" of ") + QString::number(shown) : QString());

    stretchOntoPreviewImage(*PageBitmap);

    placeAndShowWindows();

    setEnabled(View.NextButton, CurrentIndex < shown);
    if (drewAny)
        setEnabled(View.PrintAllButton, true);
}
