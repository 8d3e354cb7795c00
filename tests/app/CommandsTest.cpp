// The main window's commands on the road of one CSV file: open, step forward and
// back in both formats, switch format, duplicates and barcode, and what the
// screen shows after each step.
#include "RoadFixture.h"

#include "data/Globals.h"
#include "data/RadioChoice.h"

#include <QWindow>

#include <functional>

namespace {

using Commands = RoadFixture;

// Item indices of the format radio group, as chooseFormat and FormatRadio->SetItemIndex take them.
constexpr int Packets = 0;
constexpr int Labels = 1;

// The first records of the examples, KVB000106 to KVB000115: ten records, no
// catalogue number repeated.
const QList<int> TenRecords = {6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// Catalogue numbers from first to last inclusive, zero-padded to six digits: Numbers(106, 107)
// gives KVB000106 and KVB000107, and a first greater than last gives an empty list.
QStringList Numbers(int first, int last)
{
    QStringList numbers;
    for (int n = first; n <= last; ++n)
        numbers << QStringLiteral("KVB%1").arg(n, 6, 10, QLatin1Char('0'));
    return numbers;
}

// One command of a walk through the file: a label for failure messages, the command, the screen
// state expected after it and the catalogue numbers expected on the page.
struct Step {
    const char* what;
    std::function<void()> action;
    ScreenState after;
    QStringList drawn;
};

TEST_F(Commands, OpenShowsTheFirstPageBesideTheMainWindow)
{
    const QString specimens = ExamplesFile("specimens.csv");
    open(specimens);
    EXPECT_EQ(dialogStart, ".");
    EXPECT_EQ(dialogName, "*.csv");
    EXPECT_EQ(preview->windowTitle(), specimens);
    EXPECT_EQ(AllRecords.size(), 37);
    EXPECT_EQ(ShownRecords.size(), 37);
    EXPECT_EQ(state(), (ScreenState{0, true, false, true, true, "1 of 37"}));
    EXPECT_EQ(DrawnNumbers(), QStringList{"KVB000101"});
    EXPECT_EQ(PageBitmap->Width(), 4320);
    EXPECT_EQ(PageBitmap->Height(), 5580);
    expectWindowsSideBySide();
    // The preview first, then the main window, which ends in front.
    EXPECT_EQ(QApplication::activeWindow(), form);
    EXPECT_TRUE(preview->DisplayImage->HasPicture());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(exceptionBoxes.isEmpty());

    // In Labels the counter reads 1 of N in place of the page's list.
    chooseFormat(Labels);
    // In Labels the first value of the state is the index just past the page drawn, so records 1
    // to 4 leave it at 4.
    open(specimens);
    EXPECT_EQ(state(), (ScreenState{4, true, false, true, true, "1 of 37"}));
    EXPECT_EQ(DrawnNumbers(), Numbers(101, 104));
}

TEST_F(Commands, NextIsOnAfterOpenOnlyWhenMoreThanOnePageIsShown)
{
    // Each row opens a file of that many records in one format. A Labels page takes four records,
    // so Next needs two records in Packets and five in Labels.
    const struct {
        int records;
        int format;
        bool next;
    } rows[] = {
        {1, Packets, false}, {2, Packets, true}, {4, Labels, false}, {5, Labels, true},
    };
    for (const auto& row : rows) {
        form->FormatRadio->SetItemIndex(row.format);
        open(writeFirstSpecimens(QStringLiteral("first%1.csv").arg(row.records), row.records));
        // The streamed row values name the failing row.
        EXPECT_EQ(form->NextButton->isEnabled(), row.next) << row.records << " records, format " << row.format;
        EXPECT_FALSE(form->PreviousButton->isEnabled());
        EXPECT_TRUE(form->PrintButton->isEnabled());
        EXPECT_EQ(form->Label1->text(), QStringLiteral("1 of %1").arg(row.records));
    }
}

TEST_F(Commands, TenRecordsForwardAndBackInPackets)
{
    const QString ten = writeSpecimens("ten.csv", TenRecords);
    // The lambdas capture by reference; steps and ten live until the loop below has run them all.
    // One Open, nine Next, one Next that changes nothing and nine Previous make twenty steps.
    std::vector<Step> steps = {{"Open", [&] { open(ten); }, {0, true, false, true, true, "1 of 10"}, Numbers(106, 106)}};
    // After the i-th Next the index is i and the counter reads i + 1 of 10; Next goes off at i =
    // 9, the tenth record.
    for (int i = 1; i < 10; ++i)
        steps.push_back({"Next", [&] { next(); },
                         {i, i < 9, true, true, true, QStringLiteral("%1 of 10").arg(i + 1)},
                         Numbers(106 + i, 106 + i)});
    // Next is off on the last record: a further press does nothing.
    steps.push_back({"Next, off", [&] { next(); }, {9, false, true, true, true, "10 of 10"}, Numbers(115, 115)});
    // Back from index 8 down to 0: Next stays on, and Previous goes off only at index 0.
    for (int i = 8; i >= 0; --i)
        steps.push_back({"Previous", [&] { previous(); },
                         {i, true, i > 0, true, true, QStringLiteral("%1 of 10").arg(i + 1)},
                         Numbers(106 + i, 106 + i)});
    for (size_t k = 0; k < steps.size(); ++k) {
        steps[k].action();
        EXPECT_EQ(state(), steps[k].after) << "step " << k << ": " << steps[k].what;
        EXPECT_EQ(DrawnNumbers(), steps[k].drawn) << "step " << k << ": " << steps[k].what;
    }
    expectWindowsSideBySide();
}

TEST_F(Commands, TenRecordsForwardAndBackInLabelsOverlapAfterTheShortLastPage)
{
    const QString ten = writeSpecimens("ten.csv", TenRecords);
    chooseFormat(Labels);
    // The index sits past the page drawn, and Previous goes back eight from it. From 10, with
    // records 9 and 10 shown, it lands on index 2, so records 3 to 6 are drawn and the index
    // becomes 6. From 6 it would fall below 0, so it starts at the first page instead, index 4.
    // Next goes off at 10, when no record is left past the page.
    const Step steps[] = {
        {"Open", [&] { open(ten); }, {4, true, false, true, true, "1 of 10"}, Numbers(106, 109)},
        {"Next", [&] { next(); }, {8, true, true, true, true, "5, 6, 7, 8 of 10"}, Numbers(110, 113)},
        {"Next", [&] { next(); }, {10, false, true, true, true, "9, 10 of 10"}, Numbers(114, 115)},
        {"Next, off", [&] { next(); }, {10, false, true, true, true, "9, 10 of 10"}, Numbers(114, 115)},
        // Eight back from the first record not shown: records 3 to 6, then 1 to 4.
        {"Previous", [&] { previous(); }, {6, true, true, true, true, "3, 4, 5, 6 of 10"}, Numbers(108, 111)},
        {"Previous", [&] { previous(); }, {4, true, false, true, true, "1, 2, 3, 4 of 10"}, Numbers(106, 109)},
        {"Next", [&] { next(); }, {8, true, true, true, true, "5, 6, 7, 8 of 10"}, Numbers(110, 113)},
    };
    for (const Step& step : steps) {
        step.action();
        EXPECT_EQ(state(), step.after) << step.what;
        EXPECT_EQ(DrawnNumbers(), step.drawn) << step.what;
        expectWindowsSideBySide();
    }
}

TEST_F(Commands, ThirtySevenRecordsToTheEndAndBackInBothFormats)
{
    const QString specimens = ExamplesFile("specimens.csv");
    open(specimens);
    // ASSERT_EQ stops the test at the first step whose state differs, so one error does not run on
    // through the rest of the 36 Next and 36 Previous presses.
    for (int i = 1; i < 37; ++i) {
        next();
        ASSERT_EQ(state(), (ScreenState{i, i < 36, true, true, true, QStringLiteral("%1 of 37").arg(i + 1)}));
    }
    for (int i = 35; i >= 0; --i) {
        previous();
        ASSERT_EQ(state(), (ScreenState{i, true, i > 0, true, true, QStringLiteral("%1 of 37").arg(i + 1)}));
    }

    chooseFormat(Labels);
    // Switching format starts again at the first page, and the counter lists every record on a
    // Labels page.
    EXPECT_EQ(state(), (ScreenState{4, true, false, true, true, "1, 2, 3, 4 of 37"}));
    const auto pageCounter = [](int first, int last) {
        QStringList numbers;
        for (int n = first; n <= last; ++n)
            numbers << QString::number(n);
        return numbers.join(", ") + " of 37";
    };
    // Pages of records 5-8, 9-12, ... 33-36, then 37 alone.
    for (int first = 5; first <= 33; first += 4) {
        // Eight full pages, for first = 5, 9, ... 33. Each leaves the index at first + 3, which is
        // both the page's last record counted from 1 and the index past it counted from 0.
        next();
        ASSERT_EQ(state(), (ScreenState{first + 3, true, true, true, true, pageCounter(first, first + 3)}));
    }
    next();
    EXPECT_EQ(state(), (ScreenState{37, false, true, true, true, "37 of 37"}));
    // Back eight from 37 each time: 30-33, 26-29, ... 2-5, then 1-4.
    for (int first = 30; first >= 2; first -= 4) {
        // Previous from 37 goes to index 29, which is records 30 to 33. Each step goes four back
        // from there, until eight steps reach records 2 to 5; the last Previous, from index 5,
        // would fall below 0 and draws records 1 to 4.
        previous();
        ASSERT_EQ(state(), (ScreenState{first + 3, true, true, true, true, pageCounter(first, first + 3)}));
    }
    previous();
    EXPECT_EQ(state(), (ScreenState{4, true, false, true, true, "1, 2, 3, 4 of 37"}));
    EXPECT_TRUE(exceptionBoxes.isEmpty());
}

TEST_F(Commands, ACancelledOpenKeepsTheFileThatWasOpen)
{
    const QString specimens = ExamplesFile("specimens.csv");
    open(specimens);
    next();
    next();
    const ScreenState before = state();
    ASSERT_EQ(before, (ScreenState{2, true, true, true, true, "3 of 37"}));
    // The picture is kept to show that the cancel redraws nothing.
    const QImage picture = preview->DisplayImage->Picture();

    cancelOpen();
    // The dialog was shown once for the open and once for the cancelled one.
    EXPECT_EQ(dialogsShown, 2);
    EXPECT_EQ(AllRecords.size(), 37);
    EXPECT_EQ(ShownRecords.size(), 37);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(preview->windowTitle(), specimens);
    EXPECT_EQ(preview->DisplayImage->Picture(), picture);

    // The records on screen are still there to step through.
    next();
    EXPECT_EQ(state(), (ScreenState{3, true, true, true, true, "4 of 37"}));
    EXPECT_EQ(DrawnNumbers(), QStringList{"KVB000104"});
    previous();
    EXPECT_EQ(state(), before);
}

TEST_F(Commands, WithNoFileOpenNothingDrawsAndNothingIsRead)
{
    // With nothing opened yet, a cancel leaves every list empty, every button off and the counter
    // blank.
    cancelOpen();
    EXPECT_TRUE(AllRecords.empty());
    EXPECT_TRUE(ShownRecords.empty());
    const ScreenState atStart{0, false, false, false, false, ""};
    EXPECT_EQ(state(), atStart);

    // Next and Previous, even if they were on, step to no record.
    form->NextButtonClick();
    // The click handlers are called directly, not through the buttons, so they run even though the
    // buttons are off. In both formats they leave the index at 0 and draw nothing.
    form->PreviousButtonClick();
    form->FormatRadio->SetItemIndex(Labels);
    form->NextButtonClick();
    form->PreviousButtonClick();
    EXPECT_EQ(state(), atStart);
    EXPECT_FALSE(preview->isVisible());
    EXPECT_FALSE(preview->DisplayImage->HasPicture());
    EXPECT_TRUE(PageUntouched());
    EXPECT_TRUE(exceptionBoxes.isEmpty());
}

TEST_F(Commands, FormatBeforeAnyFileResizesTheBitmapsAndDrawsNothing)
{
    // Previous is turned on here so the test can see that a format change turns it off again.
    form->PreviousButton->setEnabled(true);
    chooseFormat(Labels);
    // Labels turns the page sideways, to 5580 by 4320; Packets turns it back, with a preview
    // bitmap of 4320 by 2000.
    EXPECT_EQ(PageBitmap->Width(), 5580);
    EXPECT_EQ(PageBitmap->Height(), 4320);
    EXPECT_FALSE(form->PreviousButton->isEnabled());
    chooseFormat(Packets);
    EXPECT_EQ(PageBitmap->Width(), 4320);
    EXPECT_EQ(PageBitmap->Height(), 5580);
    EXPECT_EQ(PreviewBitmap->Width(), 4320);
    EXPECT_EQ(PreviewBitmap->Height(), 2000);
    EXPECT_EQ(state(), (ScreenState{0, false, false, false, false, ""}));
    EXPECT_TRUE(PageUntouched());
    EXPECT_FALSE(preview->isVisible());
}

TEST_F(Commands, FormatStartsAgainAtTheFirstPage)
{
    open(ExamplesFile("specimens.csv"));
    for (int i = 0; i < 4; ++i)
        next();
    ASSERT_EQ(state(), (ScreenState{4, true, true, true, true, "5 of 37"}));

    chooseFormat(Labels);
    EXPECT_EQ(state(), (ScreenState{4, true, false, true, true, "1, 2, 3, 4 of 37"}));
    EXPECT_EQ(DrawnNumbers(), Numbers(101, 104));
    EXPECT_EQ(PageBitmap->Width(), 5580);
    next();
    chooseFormat(Packets);
    EXPECT_EQ(state(), (ScreenState{0, true, false, true, true, "1 of 37"}));
    EXPECT_EQ(DrawnNumbers(), Numbers(101, 101));
    EXPECT_EQ(PageBitmap->Height(), 5580);
    EXPECT_EQ(PreviewBitmap->Height(), 2000);
    expectWindowsSideBySide();
}

TEST_F(Commands, DuplicatesRebuildTheShownRecordsAndDrawTheFirstPage)
{
    // The examples repeat KVB000105 and KVB000119 once each.
    open(ExamplesFile("specimens.csv"));
    // Moving to record 2 first shows that the duplicates choice brings the index back to 0 without
    // turning Previous off.
    next();
    chooseDuplicates(1);  // No Duplicates
    // That is 37 less the two repeated records.
    EXPECT_EQ(ShownRecords.size(), 35);
    // Previous is left as it was.
    EXPECT_EQ(state(), (ScreenState{0, true, true, true, true, "1 of 35"}));

    chooseFormat(Labels);
    chooseDuplicates(2);  // Only Duplicates: each label carries the duplicate text
    // Two records are left, one Labels page: the index stands past both, and Next and Previous are
    // off. No catalogue number is drawn, and the duplicate text appears once per label.
    EXPECT_EQ(state(), (ScreenState{2, false, false, true, true, "1, 2 of 2"}));
    EXPECT_EQ(DrawnNumbers(), QStringList());
    EXPECT_EQ(CountTextRuns(DupText), 2);

    chooseDuplicates(0);
    // Back to all 37 records, on the first Labels page.
    EXPECT_EQ(state(), (ScreenState{4, true, false, true, true, "1, 2, 3, 4 of 37"}));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Commands, OnlyDuplicatesOfAFileWithoutRepeatsFallsBackToAllLabels)
{
    const QString ten = writeSpecimens("ten.csv", TenRecords);
    open(ten);
    next();
    // The ten records hold no repeat, so a message says so and the radio goes back to 0. All ten
    // are shown from index 0, with Previous left on from the Next before.
    chooseDuplicates(2);
    EXPECT_EQ(messages, QStringList{"No duplicates in this file."});
    EXPECT_EQ(form->DuplicateRadio->ItemIndex(), 0);
    EXPECT_EQ(ShownRecords.size(), 10);
    EXPECT_EQ(state(), (ScreenState{0, true, true, true, true, "1 of 10"}));
    EXPECT_EQ(DrawnNumbers(), Numbers(106, 106));

    // A choice kept from the file before falls back the same way at Open.
    messages.clear();
    open(ExamplesFile("specimens.csv"));
    chooseDuplicates(2);
    EXPECT_EQ(ShownRecords.size(), 2);
    // A cancelled open keeps the two duplicates shown and the Only Duplicates choice, which the
    // next open then applies to the new file.
    cancelOpen();
    EXPECT_EQ(ShownRecords.size(), 2);
    open(ten);
    EXPECT_EQ(messages, QStringList{"No duplicates in this file."});
    EXPECT_EQ(form->DuplicateRadio->ItemIndex(), 0);
    EXPECT_EQ(state(), (ScreenState{0, true, false, true, true, "1 of 10"}));
}

TEST_F(Commands, OnlyDuplicatesChosenBeforeAnyFileAppliesAtOpen)
{
    // The choice alone shows nothing; the open then applies it, leaving the two repeated records.
    chooseDuplicates(2);
    EXPECT_FALSE(preview->isVisible());
    EXPECT_TRUE(ShownRecords.empty());
    open(ExamplesFile("specimens.csv"));
    EXPECT_EQ(ShownRecords.size(), 2);
    EXPECT_EQ(state(), (ScreenState{0, true, false, true, true, "1 of 2"}));
    EXPECT_EQ(CountTextRuns(DupText), 1);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Commands, ASingleShownRecordKeepsNextOffWhateverTheCommand)
{
    // Two sheets of KVB000105: under No Duplicates one record is left.
    open(writeSpecimens("pair.csv", {4, 5}));
    // The index is 1 before the choice, so Previous is still on after it.
    next();
    chooseDuplicates(1);
    // With one record shown, Barcode, Previous and a format round trip all leave Next off. Only
    // Previous changes the state, going off at index 0.
    ASSERT_EQ(state(), (ScreenState{0, false, true, true, true, "1 of 1"}));
    toggleBarcode();
    EXPECT_EQ(state(), (ScreenState{0, false, true, true, true, "1 of 1"}));
    previous();
    EXPECT_EQ(state(), (ScreenState{0, false, false, true, true, "1 of 1"}));
    chooseFormat(Labels);
    chooseFormat(Packets);
    EXPECT_EQ(state(), (ScreenState{0, false, false, true, true, "1 of 1"}));
}

TEST_F(Commands, IncludeBarcodeGoesBackToTheFirstPacket)
{
    open(ExamplesFile("specimens.csv"));

    // From a later Labels page: the Packets page of the first record, Previous off.
    chooseFormat(Labels);
    next();
    ASSERT_EQ(state(), (ScreenState{8, true, true, true, true, "5, 6, 7, 8 of 37"}));
    // The checkbox starts ticked. Unticking it switches the format to Packets and draws record 1.
    toggleBarcode();
    EXPECT_FALSE(form->IncludeBarcodeCheckBox->isChecked());
    EXPECT_EQ(form->FormatRadio->ItemIndex(), Packets);
    EXPECT_EQ(PageBitmap->Width(), 4320);
    EXPECT_EQ(state(), (ScreenState{0, true, false, true, true, "1 of 37"}));
    // Without the tick the label has no barcode block.
    EXPECT_EQ(DrawnNumbers(), QStringList());
    EXPECT_EQ(CountTextRuns(Herbarium), 0);

    // In Packets on record 5: back to record 1, and Previous stays on.
    for (int i = 0; i < 4; ++i)
        next();
    // From record 5 in Packets the toggle also goes back to record 1, but Previous stays on until
    // a Previous press, which keeps record 1 and turns it off.
    toggleBarcode();
    EXPECT_TRUE(form->IncludeBarcodeCheckBox->isChecked());
    EXPECT_EQ(state(), (ScreenState{0, true, true, true, true, "1 of 37"}));
    EXPECT_EQ(DrawnNumbers(), Numbers(101, 101));
    previous();
    EXPECT_EQ(state(), (ScreenState{0, true, false, true, true, "1 of 37"}));
    EXPECT_EQ(DrawnNumbers(), Numbers(101, 101));
}

TEST_F(Commands, IncludeBarcodeWithNoFileOpenDrawsNothing)
{
    chooseFormat(Labels);
    toggleBarcode();
    EXPECT_EQ(form->FormatRadio->ItemIndex(), Labels);
    EXPECT_FALSE(preview->isVisible());
    EXPECT_TRUE(PageUntouched());
}

TEST_F(Commands, ClosingThePreviewAndTheNextPageShowsItAgain)
{
    open(ExamplesFile("specimens.csv"));
    preview->close();
    EXPECT_FALSE(preview->isVisible());
    // Closing the preview puts the main window back at its saved left edge, and the next page
    // shows both windows again.
    EXPECT_EQ(FormLeft(form), SavedMainLeft);
    next();
    EXPECT_EQ(state(), (ScreenState{1, true, true, true, true, "2 of 37"}));
    expectWindowsSideBySide();
    // So does a Format or a Duplicates change.
    preview->close();
    chooseFormat(Labels);
    expectWindowsSideBySide();
    preview->close();
    chooseDuplicates(1);
    expectWindowsSideBySide();
}

TEST_F(Commands, AFileThatCannotBeReadShowsOneEmptyRecord)
{
    const QString missing = folder.filePath("gone.csv");
    // The path does not exist: a message names it, the caption still shows it, and one record with
    // an empty catalogue number is shown.
    open(missing);
    EXPECT_EQ(messages, QStringList{"Unable to open file: " + missing});
    EXPECT_EQ(preview->windowTitle(), missing);
    EXPECT_EQ(state(), (ScreenState{0, false, false, true, true, "1 of 1"}));
    // The empty catalogue number is drawn as such.
    EXPECT_EQ(DrawnNumbers(), QStringList{"(No Number)"});
}

TEST_F(Commands, TheCaptionShowsThePathAsItStands)
{
    // "[*]" is no placeholder here: it is part of the name.
    for (const QString& name : {QStringLiteral("a[*]b.csv"), QStringLiteral("[*][*]c.csv")}) {
        // Qt reads "[*]" in a window title as the modified-mark placeholder. The caption is
        // checked on the native window, so the path must reach it unchanged, brackets and all.
        const QString path = folder.filePath(name);
        open(path);
        ASSERT_NE(preview->windowHandle(), nullptr);
        EXPECT_EQ(preview->windowHandle()->title(), path);
    }
}

TEST_F(Commands, AboutShowsTheVersionABlankLineAndTheAuthor)
{
    form->About1->trigger();
    ASSERT_EQ(messages.size(), 1);
    // The message holds three lines joined by CR LF: the version, an empty line and a non-empty
    // author line.
    const QStringList lines = messages[0].split("\r\n");
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "Version 1.12.2");
    EXPECT_EQ(lines[1], "");
    EXPECT_FALSE(lines[2].isEmpty());
}

TEST_F(Commands, ExitEndsWithCodeZeroAndClosesNoWindow)
{
    open(ExamplesFile("specimens.csv"));
    const int mainLeft = FormLeft(form);
    // The exit handler set up by the fixture throws ProcessExit, so Exit1Click must not return;
    // reaching the next line fails the test.
    try {
        form->Exit1Click();
        FAIL() << "Exit returned";
    } catch (const ProcessExit& exit) {
        EXPECT_EQ(exit.code, 0);
    }
    // The preview's close would have put the main window back.
    EXPECT_TRUE(preview->isVisible());
    // The main window has not moved, as closing the preview would have moved it.
    EXPECT_EQ(FormLeft(form), mainLeft);
}

}  // namespace
