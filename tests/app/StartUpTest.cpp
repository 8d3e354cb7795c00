// Start-up: the windows as they come up, the configuration failures that stop the
// start, DpiScale, and the exit codes.
#include "AppFixture.h"

#include "data/Globals.h"
#include "data/RadioChoice.h"
#include "platform/Graphics.h"
#include "render/PageView.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

// Each row pairs a screen's pixels per inch with its expected scale, for example 120 / 96 = 1.25.
// Exact float equality works because 1.0, 1.25, 1.5 and 2.0 are all exact binary fractions.
TEST(DpiScale, IsThePixelsPerInchOver96AsAFloat)
{
    const struct {
        int pixelsPerInch;
        float scale;
    } rows[] = {{96, 1.0f}, {120, 1.25f}, {144, 1.5f}, {192, 2.0f}};
    // Streaming the pixels per inch names the failing row in the test output.
    for (const auto& row : rows)
        EXPECT_EQ(DpiScaleFor(row.pixelsPerInch), row.scale) << row.pixelsPerInch;
}

using StartUp = StartUpFixture;

TEST_F(StartUp, BuildsTheMainWindowAsDesignedWithNothingShown)
{
    // A full start reports no message and no exception box, yet leaves every window hidden.
    // Showing the windows is left to whoever runs the loop.
    startWithFullConfig();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(exceptionBoxes.isEmpty());
    EXPECT_TRUE(visibleWindows().isEmpty());

    TForm1& form = *Form1;
    EXPECT_EQ(form.windowTitle(), "Zorvane Labeler");
    // The left edge, 776, is the value the start saves in SavedMainLeft. The preview later moves
    // the main window away from it and then back.
    EXPECT_EQ(form.pos(), QPoint(776, 270));

    // Each place is x, y, width and height in client coordinates. Only Open File and the checkbox
    // start enabled, which decides where the focus lands later.
    const struct {
        QAbstractButton* control;
        const char* caption;
        QRect place;
        bool enabled;
    } controls[] = {
        {form.OpenFileButton, "Open File", {64, 24, 129, 41}, true},
        {form.PreviousButton, "Previous", {64, 75, 129, 41}, false},
        {form.NextButton, "Next", {64, 126, 129, 41}, false},
        {form.PrintButton, "Print Current", {64, 177, 129, 41}, false},
        {form.PrintAllButton, "Print All", {64, 224, 129, 41}, false},
        {form.IncludeBarcodeCheckBox, "Include Barcode", {80, 359, 105, 25}, true},
    };
    for (const auto& c : controls) {
        EXPECT_EQ(c.control->text(), c.caption);
        // The caption labels the failing row, since the same three checks run for every control.
        EXPECT_EQ(c.control->geometry(), c.place) << c.caption;
        EXPECT_EQ(c.control->isEnabled(), c.enabled) << c.caption;
    }
    EXPECT_TRUE(form.IncludeBarcodeCheckBox->isChecked());

    // Each group must start at item 0 with its first button checked. Its button texts are compared
    // in the order findChildren returns them.
    const struct {
        TRadioGroup* group;
        const char* title;
        QStringList items;
        QRect place;
    } groups[] = {
        {form.DuplicateRadio, "Duplicates", {"All Labels", "No Duplicates", "Only Duplicates"}, {25, 271, 112, 82}},
        {form.FormatRadio, "Format", {"Packets", "Labels"}, {152, 280, 82, 65}},
    };
    for (const auto& g : groups) {
        EXPECT_EQ(g.group->title(), g.title);
        EXPECT_EQ(g.group->geometry(), g.place) << g.title;
        EXPECT_EQ(g.group->ItemIndex(), 0) << g.title;
        QStringList items;
        for (QRadioButton* button : g.group->findChildren<QRadioButton*>())
            items << button->text();
        EXPECT_EQ(items, g.items);
        EXPECT_TRUE(g.group->findChildren<QRadioButton*>().at(0)->isChecked()) << g.title;
    }
    // The Duplicates group shows the choice the duplicate filter reads and resets.
    EXPECT_EQ(&form.DuplicateRadio->Choice(), &DuplicateChoice);

    // The record counter starts empty at (100, 390). The windows tests check that it stays at this
    // place however long its text grows.
    EXPECT_EQ(form.Label1->text(), "");
    EXPECT_EQ(form.Label1->pos(), QPoint(100, 390));

    // The page builders reach the controls through the page view.
    EXPECT_EQ(View.MainWindow, &form);
    // Each page-view field must be the same pointer as the form's own control. That way page
    // builders change the live widgets and not copies.
    EXPECT_EQ(View.NextButton, form.NextButton);
    EXPECT_EQ(View.PrintButton, form.PrintButton);
    EXPECT_EQ(View.PrintAllButton, form.PrintAllButton);
    EXPECT_EQ(View.Label1, form.Label1);
    EXPECT_EQ(View.FormatRadio, form.FormatRadio);
    EXPECT_EQ(View.IncludeBarcodeCheckBox, form.IncludeBarcodeCheckBox);
    EXPECT_EQ(View.PreviewWindow, DisplayForm);
    EXPECT_EQ(View.DisplayImage, DisplayForm->DisplayImage);

    // The client area below the menu bar, once shown.
    form.show();
    // Processing events lets the menu bar and layout take their shown sizes before anything is
    // measured.
    QApplication::processEvents();
    EXPECT_EQ(form.centralWidget()->size(), QSize(258, 427));
    // The client area's top-left maps to (0, menu bar height), so it starts directly under the
    // menu bar. Showing the window does not move it, as the next check confirms.
    EXPECT_EQ(form.centralWidget()->mapTo(&form, QPoint(0, 0)), QPoint(0, form.MainMenu1->height()));
    EXPECT_EQ(form.pos(), QPoint(776, 270));
}

TEST_F(StartUp, SizesTheBitmapsAndFixesDpiScaleAndTheLeftEdgeBeforeReadingTheConfiguration)
{
    startWithFullConfig();
    // The page bitmap and the preview bitmap share a width of 4320. Only their heights differ:
    // 5580 for the page and 2000 for the preview.
    EXPECT_EQ(PageBitmap->Width(), 4320);
    EXPECT_EQ(PageBitmap->Height(), 5580);
    EXPECT_EQ(PreviewBitmap->Width(), 4320);
    EXPECT_EQ(PreviewBitmap->Height(), 2000);
    EXPECT_EQ(PageBitmap->Canvas().Font.PixelsPerInch, ScreenPixelsPerInch());
    EXPECT_EQ(DpiScale, DpiScaleFor(ScreenPixelsPerInch()));
    // The left edge is saved from the form's designed position, 776, before any page build moves
    // the window.
    EXPECT_EQ(SavedMainLeft, 776);
    // The font sizes were divided by the scale already set: 9 * 5 / DpiScale.
    EXPECT_EQ(FontSize, static_cast<int>(45 / DpiScale));
}

TEST_F(StartUp, TheMenusActAsDesigned)
{
    startWithFullConfig();
    TForm1& form = *Form1;
    QStringList bar;
    // Only visible actions are collected, so the hidden SaveBMPButton is left out of the bar list
    // even though the bar holds it.
    for (QAction* action : form.MainMenu1->actions())
        if (action->isVisible())
            bar << action->text();
    EXPECT_EQ(bar, QStringList({"&File", "&Printer", "&About"}));
    EXPECT_EQ(form.F1->menuAction()->text(), "&File");
    EXPECT_EQ(form.F1->actions(), QList<QAction*>({form.Open1, form.Exit1}));
    EXPECT_EQ(form.Open1->text(), "&Open");
    EXPECT_EQ(form.Exit1->text(), "&Exit");
    EXPECT_EQ(form.Printer1->actions(), QList<QAction*>({form.SetupPrinter}));
    EXPECT_EQ(form.SetupPrinter->text(), "&Setup");
    // A null menu means About is a plain action on the bar that acts when chosen, not a drop-down.
    EXPECT_EQ(form.About1->menu(), nullptr);  // acts at once
    EXPECT_TRUE(form.MainMenu1->actions().contains(form.About1));
    EXPECT_TRUE(form.MainMenu1->actions().contains(form.SaveBMPButton));
    EXPECT_FALSE(form.SaveBMPButton->isVisible());
}

TEST_F(StartUp, TheFocusGoesToOpenFileTheFirstEnabledControlInTabOrder)
{
    startWithFullConfig();
    TForm1& form = *Form1;

    // The focus chain follows the tab order, not the order on the screen.
    QList<QWidget*> tabOrder;
    // This is the expected tab order, which differs from the top-to-bottom screen order of the
    // buttons.
    const QList<QWidget*> controls = {form.NextButton,     form.PrintButton, form.OpenFileButton,
                                      form.IncludeBarcodeCheckBox, form.PrintAllButton, form.FormatRadio,
                                      form.PreviousButton, form.DuplicateRadio};
    // The walk follows nextInFocusChain once around the cycle back to NextButton. A control is
    // recorded the first time it, or a child such as a radio button in a group, comes up, so each
    // group counts once.
    QWidget* w = form.NextButton;
    do {
        for (QWidget* c : controls)
            if ((w == c || c->isAncestorOf(w)) && !tabOrder.contains(c))
                tabOrder << c;
        w = w->nextInFocusChain();
    } while (w != form.NextButton);
    EXPECT_EQ(tabOrder, controls);

    form.show();
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();
    // NextButton and PrintButton come earlier in the chain but are disabled, so focus skips them
    // and lands on OpenFileButton.
    EXPECT_EQ(QApplication::focusWidget(), form.OpenFileButton);
    EXPECT_EQ(visibleWindows(), QList<QWidget*>({&form}));
    EXPECT_FALSE(DisplayForm->isVisible());
}

TEST_F(StartUp, AMissingNumericKeyShowsItsMessageAndEndsWithExitCode1)
{
    auto settings = FullSettings();
    // Only the FontSize pair is removed, so every key read before it is present and FontSize is
    // the first one missing.
    std::erase_if(settings, [](const auto& s) { return s.first == "FontSize"; });
    writeConfig(settings);
    try {
        // The failed start leaves CreateForms by a ProcessExit exception, not by returning, so
        // reaching the next line means the start went on.
        CreateForms();
        FAIL() << "the start went on";
    } catch (const ProcessExit& exit) {
        EXPECT_EQ(exit.code, 1);
    }
    EXPECT_EQ(messages, QStringList({"FontSize not found in config file. Aborting."}));
    EXPECT_TRUE(exceptionBoxes.isEmpty());
    // No form was created, and the page view holds no window pointer either.
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(DisplayForm, nullptr);
    EXPECT_EQ(View.MainWindow, nullptr);
    EXPECT_TRUE(visibleWindows().isEmpty());
}

TEST_F(StartUp, AMissingFileCountsItsFirstKeyAsMissing)
{
    // No configuration is written here, so the reader finds no file at all.
    try {
        CreateForms();
        FAIL() << "the start went on";
    } catch (const ProcessExit& exit) {
        EXPECT_EQ(exit.code, 1);
    }
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].startsWith("Unable to open file: ")) << messages[0].toStdString();
    // TitleTop is the first key in read order. With no text to search, it is the one reported
    // before the exit.
    EXPECT_EQ(messages[1], "TitleTop not found in config file. Aborting.");
    EXPECT_EQ(Form1, nullptr);
    EXPECT_TRUE(visibleWindows().isEmpty());
}

TEST_F(StartUp, AMalformedNumberShowsTheExceptionBoxAndEndsWithExitCode1)
{
    auto settings = FullSettings();
    // "4o" ends in a letter o, so the value fails to convert as a number and nothing else in the
    // file is changed.
    for (auto& [key, value] : settings)
        if (key == "CrossTop")
            value = "4o";
    writeConfig(settings);

    // A conversion failure makes CreateForms return false instead of ending the process. Its
    // message reaches the exception box with a full stop added.
    EXPECT_FALSE(CreateForms());
    EXPECT_EQ(exceptionBoxes, QStringList({"'4o' is not a valid floating point value."}));
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(DisplayForm, nullptr);
    EXPECT_EQ(View.MainWindow, nullptr);
    EXPECT_TRUE(visibleWindows().isEmpty());

    // The whole start reports the failure and never runs the loop.
    exceptionBoxes.clear();
    EXPECT_EQ(RunApplication(), 1);
    EXPECT_EQ(exceptionBoxes.size(), 1);
    EXPECT_TRUE(visibleWindows().isEmpty());
}

TEST_F(StartUp, ClosingTheMainWindowEndsTheLoopWithExitCode0EvenWithThePreviewShown)
{
    writeConfig(FullSettings());
    bool mainShown = false, previewHidden = false;
    // The zero-delay timer fires once the loop is running. It records the window states, then
    // shows the preview, so the main window is closed while the preview is still visible.
    QTimer::singleShot(0, [&] {
        mainShown = Form1 && Form1->isVisible();
        previewHidden = DisplayForm && !DisplayForm->isVisible();
        DisplayForm->show();
        Form1->close();
    });
    EXPECT_EQ(RunApplication(), 0);
    EXPECT_TRUE(mainShown);
    EXPECT_TRUE(previewHidden);
    // After the loop both window pointers are null again, so the start's forms do not outlive
    // RunApplication.
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(DisplayForm, nullptr);
    EXPECT_TRUE(exceptionBoxes.isEmpty());
}

TEST_F(StartUp, FileExitEndsTheProcessWithExitCode0)
{
    startWithFullConfig();
    Form1->show();
    try {
        // The exit surfaces here as a ProcessExit carrying code 0. If the call returns instead,
        // the test fails.
        Form1->Exit1Click();
        FAIL() << "Exit returned";
    } catch (const ProcessExit& exit) {
        EXPECT_EQ(exit.code, 0);
    }
    // The form is still visible, which shows that Exit ends the process without closing any window
    // first.
    EXPECT_TRUE(Form1->isVisible());  // no window was closed first
}

}  // namespace
