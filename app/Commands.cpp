// The main window's commands: open, step, choose, about, exit.
#include "Main.h"

#include "Display.h"

#include "data/DuplicateFilter.h"
#include "data/Globals.h"
#include "data/Import.h"
#include "data/Messages.h"
#include "data/Misc.h"
#include "data/Seams.h"
#include "platform/Graphics.h"
#include "render/PageView.h"
#include "render/Pages.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

enum Format { Packets = 0, Labels = 1 };

// Previous steps back over a whole Labels page and the one before it.
constexpr int LabelsBackStep = 2 * LabelsPerPage;

qsizetype ShownCount() { return ShownRecords.size(); }

bool RecordsShown() { return !ShownRecords.empty(); }

void SetPacketsSize()
{
    PageBitmap->SetSize(4320, 5580);
    PreviewBitmap->SetSize(4320, 2000);
}

void SetLabelsSize()
{
    PageBitmap->SetSize(5580, 4320);
}

void SetCounter(QLabel* counter, const QString& text)
{
    counter->setText(text);
    counter->adjustSize();
}

}  // namespace

void TForm1::About1Click()
{
    ShowMessage(Msg::About(VersionText));
}

void TForm1::Open1Click()
{
    OpenDialog1.InitialDir = QStringLiteral(".");
    OpenDialog1.FileName = QStringLiteral("*.csv");
    // The open file stays until another is chosen: a cancel changes nothing, so the
    // page, the counter and the buttons still show records that are there.
    if (!OpenDialog1.Execute())
        return;
    ShownRecords.clear();
    AllRecords.clear();
    OpenedFile = OpenDialog1.FileName;

    // Qt reads "[*]" in a title as its modified-mark placeholder and drops it;
    // doubled, it stands for itself, so the caption shows the path as it is.
    DisplayForm->setWindowTitle(QString(OpenDialog1.FileName).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
    ImportRecords(ReadTextFile(OpenDialog1.FileName));
    BuildShownRecords();
    CurrentIndex = 0;

    if (FormatRadio->ItemIndex() == Packets) {
        ShowPacketPage();
        NextButton->setEnabled(ShownCount() > 1);
    } else {
        ShowLabelsPage();
        NextButton->setEnabled(ShownCount() > LabelsPerPage);
    }
    PreviousButton->setEnabled(false);
    PrintButton->setEnabled(true);
    SetCounter(Label1, QStringLiteral("1 of ") + QString::number(ShownCount()));
}

void TForm1::NextButtonClick()
{
    if (FormatRadio->ItemIndex() == Packets) {
        // Only a record that is there can be shown.
        if (CurrentIndex + 1 >= ShownCount())
            return;
        ++CurrentIndex;
        ShowPacketPage();
        if (CurrentIndex >= ShownCount() - 1)
            NextButton->setEnabled(false);
    } else {
        // From the first record not yet shown; nothing is left after the last page.
        if (CurrentIndex >= ShownCount())
            return;
        ShowLabelsPage();
    }
    PreviousButton->setEnabled(true);
}

void TForm1::PreviousButtonClick()
{
    if (!RecordsShown())
        return;
    if (FormatRadio->ItemIndex() == Packets) {
        CurrentIndex = std::max(CurrentIndex - 1, 0);
        ShowPacketPage();
        if (CurrentIndex == 0)
            PreviousButton->setEnabled(false);
        if (CurrentIndex + 1 < ShownCount())
            NextButton->setEnabled(true);
    } else {
        // Back over the page shown as if it were full, so that after a short last
        // page the page shown overlaps the one before it.
        CurrentIndex = std::max(CurrentIndex - LabelsBackStep, 0);
        ShowLabelsPage();
        if (CurrentIndex <= LabelsPerPage)
            PreviousButton->setEnabled(false);
        if (CurrentIndex < ShownCount())
            NextButton->setEnabled(true);
    }
}

void TForm1::Exit1Click()
{
    // Ends at once; no window's close event runs.
    ExitProcess(0);
}

void TForm1::OpenFileButtonClick()
{
    Open1Click();
}

void TForm1::SaveBMPButtonClick() {}

void TForm1::IncludeBarcodeCheckBoxClick()
{
    // The label reads the tick as it draws; this only brings the view back to the start.
    if (!RecordsShown())
        return;
    CurrentIndex = 0;
    // From Labels this runs the Format command, which draws the Packets page first.
    FormatRadio->SetItemIndex(Packets);
    ShowPacketPage();
}

void TForm1::FormatRadioClick()
{
    CurrentIndex = 0;
    if (FormatRadio->ItemIndex() == Packets) {
        SetPacketsSize();
        if (RecordsShown())
            ShowPacketPage();
        if (ShownCount() > 1)
            NextButton->setEnabled(true);
    } else {
        SetLabelsSize();
        if (RecordsShown())
            ShowLabelsPage();
        if (ShownCount() > LabelsPerPage)
            NextButton->setEnabled(true);
    }
    PreviousButton->setEnabled(false);
}

void TForm1::DuplicateRadioClick()
{
    CurrentIndex = 0;
    // Without records the choice applies at the next Open. This is also the case
    // inside the filter's own fallback, which runs this while the list is empty.
    if (!RecordsShown())
        return;
    BuildShownRecords();
    if (FormatRadio->ItemIndex() == Packets)
        ShowPacketPage();
    else
        ShowLabelsPage();
}
