// Setup, Print Current and Print All through a recording printer: the calls the
// commands make, the pages they send and what the windows show afterwards.
#include "app/AppFixture.h"
#include "PrintTestSupport.h"

#include "data/Exception.h"
#include "data/Messages.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/Printer.h"
#include "render/PageView.h"
#include "render/FixedMetrics.h"
#include "render/Pages.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcutEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QString Jammed = QStringLiteral("Paper jam in tray 2");

// The catalogue numbers drawn on a page, in drawing order, from its drawing steps.
void CollectNumbers(const QList<DrawOp>& ops, QStringList& numbers)
{
    static const QRegularExpression number(QStringLiteral("^KVB\\d{4}$"));
    for (const DrawOp& op : ops) {
        if (op.kind == DrawOp::Text && number.match(op.text).hasMatch())
            numbers << op.text;
        else if (op.kind == DrawOp::Picture && op.picture)
            CollectNumbers(*op.picture, numbers);
    }
}

// A printer with a 4800 x 6600 printable page (portrait) that logs every call and
// keeps, for each page drawn, the numbers on it and the counter shown meanwhile.
// One call can be made to fail, as a real printer's would.
class RecordingPrinter : public TPrinter {
public:
    mutable QStringList log;  // page size reads are logged too
    QList<QStringList> pages;
    QStringList counters;
    QString failOn;       // the call that fails, e.g. "NewPage"
    int failOnCall = 1;   // ... on its n-th time
    QString title;        // as set for the last job
    // Runs inside each page drawing and each EndDoc, as the job goes on.
    std::function<void(const QString& call)> during;

    void SetTitle(const QString& t) override { title = t; }

    void SetOrientation(TPrinterOrientation o) override
    {
        log << (o == poLandscape ? "Orientation landscape" : "Orientation portrait");
        fail("SetOrientation");
        if (printing)
            throw Exception(Msg::PrintingInProgress);
        orientation = o;
    }
    TPrinterOrientation Orientation() const override { return orientation; }
    int PageWidth() const override { return read("PageWidth", orientation == poLandscape ? 6600 : 4800); }
    int PageHeight() const override { return read("PageHeight", orientation == poLandscape ? 4800 : 6600); }
    void BeginDoc() override
    {
        log << "BeginDoc";
        fail("BeginDoc");
        if (printing)
            throw Exception(Msg::PrintingInProgress);
        printing = true;
    }
    void NewPage() override
    {
        log << "NewPage";
        fail("NewPage");
    }
    void EndDoc() override
    {
        log << "EndDoc";
        if (during)
            during("EndDoc");
        fail("EndDoc");  // the job stays open
        printing = false;
    }
    void Abort() override
    {
        log << "Abort";
        printing = false;
    }
    bool Printing() const override { return printing; }
    TCanvas& Canvas() override { return canvas; }

private:
    class PageCanvas : public TCanvas {
    public:
        explicit PageCanvas(RecordingPrinter& owner) : owner_(owner) {}

    protected:
        void Apply(const DrawOp& op) override
        {
            const TRect& r = op.rect;
            owner_.log << QStringLiteral("StretchDraw (%1, %2, %3, %4)").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
            owner_.fail("StretchDraw");
            QStringList numbers;
            if (op.picture)
                CollectNumbers(*op.picture, numbers);
            owner_.pages << numbers;
            owner_.counters << (View.Label1 ? View.Label1->text() : QString());
            if (owner_.during)
                owner_.during("StretchDraw");
        }
        QSize SurfaceSize() const override { return {owner_.PageWidth(), owner_.PageHeight()}; }

    private:
        RecordingPrinter& owner_;
    };

    int read(const char* what, int value) const
    {
        log << QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(value);
        return value;
    }
    void fail(const QString& call)
    {
        if (call == failOn && --failOnCall == 0)
            throw Exception(Jammed);
    }

    TPrinterOrientation orientation = poPortrait;
    bool printing = false;
    PageCanvas canvas{*this};
};

// Records KVB0001, KVB0002, ... as a file would hold them.
QString SpecimenFile(int records)
{
    QString text = QStringLiteral("catalogNumber,scientificName,locality\r\n");
    for (int i = 1; i <= records; ++i)
        text += QStringLiteral("KVB%1,Quercus rugosa,Marrow Ford\r\n").arg(i, 4, 10, QLatin1Char('0'));
    return text;
}

// A click and a key press as the window system would deliver them to a control,
// queued behind whatever is running now.
void PostClick(QWidget* control)
{
    const QPointF at = QRectF(control->rect()).center();
    const QPointF global = control->mapToGlobal(at);
    QCoreApplication::postEvent(control, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                         Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(control, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                         Qt::NoButton, Qt::NoModifier));
}

void PostSpaceKey(QWidget* control)
{
    QCoreApplication::postEvent(control, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
    QCoreApplication::postEvent(control, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " "));
}

QStringList Numbers(int first, int last)
{
    QStringList numbers;
    for (int i = first; i <= last; ++i)
        numbers << QStringLiteral("KVB%1").arg(i, 4, 10, QLatin1Char('0'));
    return numbers;
}

class PrintCommands : public StartUpFixture {
protected:
    void SetUp() override
    {
        StartUpFixture::SetUp();
        PrinterChosen = false;
        auto recording = std::make_unique<RecordingPrinter>();
        printer = recording.get();
        SetPrinter(std::move(recording));
        SetPrintDialogHandler([this] {
            ++dialogs;
            return confirmDialog;
        });
        startWithFullConfig();
    }

    void TearDown() override
    {
        SetPrintDialogHandler(nullptr);
        SetPrinter(nullptr);
        UseRealFonts();
        PrinterChosen = false;
        StartUpFixture::TearDown();
    }

    // A file of records opened in a format: its first page is on screen.
    void showRecords(int records, int format)
    {
        Form1->FormatRadio->SetItemIndex(format);
        const QString file = folder.filePath("specimens.csv");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(SpecimenFile(records).toUtf8());
        out.close();
        SetOpenDialogHandler([file](TOpenDialog& dialog) {
            dialog.FileName = file;
            return true;
        });
        Form1->Open1Click();
        SetOpenDialogHandler(nullptr);
        ASSERT_EQ(ShownRecords.size(), records);
    }

    // The log of a job that went through, from the orientation to the end.
    static QStringList Job(bool landscape, TRect target, int pages)
    {
        QStringList log{landscape ? "Orientation landscape" : "Orientation portrait",
                        landscape ? "PageWidth 6600" : "PageWidth 4800", landscape ? "PageHeight 4800" : "PageHeight 6600",
                        "BeginDoc"};
        for (int i = 0; i < pages; ++i) {
            if (i > 0)
                log << "NewPage";
            log << QStringLiteral("StretchDraw (%1, %2, %3, %4)").arg(target.Left).arg(target.Top).arg(target.Right).arg(target.Bottom);
        }
        log << "EndDoc";
        return log;
    }

    RecordingPrinter* printer = nullptr;
    int dialogs = 0;
    bool confirmDialog = true;
};

TEST_F(PrintCommands, TheDialogShowsUntilOneIsConfirmed)
{
    showRecords(3, 0);
    confirmDialog = false;
    Form1->PrintButton->click();
    Form1->PrintAllButton->click();
    // Cancelled twice: asked twice, nothing printed, nothing changed.
    EXPECT_EQ(dialogs, 2);
    EXPECT_FALSE(PrinterChosen);
    EXPECT_TRUE(printer->log.isEmpty());
    EXPECT_EQ(CurrentIndex, 0);
    EXPECT_EQ(Form1->Label1->text(), "1 of 3");

    confirmDialog = true;
    Form1->PrintButton->click();
    EXPECT_EQ(dialogs, 3);
    EXPECT_TRUE(PrinterChosen);
    EXPECT_EQ(printer->pages.size(), 1);

    // Confirmed once: never asked again.
    Form1->PrintAllButton->click();
    Form1->PrintButton->click();
    EXPECT_EQ(dialogs, 3);
    EXPECT_EQ(printer->pages.size(), 5);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(exceptionBoxes.isEmpty());
}

TEST_F(PrintCommands, SetupChoosesThePrinterEvenWhenCancelled)
{
    showRecords(1, 0);
    confirmDialog = false;
    Form1->SetupPrinter->trigger();
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(PrinterChosen);
    EXPECT_TRUE(printer->log.isEmpty());

    // The page goes to the current printer without asking.
    Form1->PrintButton->click();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(printer->pages, QList<QStringList>{Numbers(1, 1)});

    // Setup always shows its dialog.
    Form1->SetupPrinter->trigger();
    EXPECT_EQ(dialogs, 2);
    EXPECT_TRUE(PrinterChosen);
}

TEST_F(PrintCommands, PrintCurrentSendsThePageOnScreenOverTheWholePage)
{
    // Packets, second record on screen.
    showRecords(3, 0);
    CurrentIndex = 1;
    ShowPacketPage();
    Form1->PrintButton->click();
    EXPECT_EQ(printer->log, Job(false, TRect{0, 0, 4800, 6600}, 1));
    EXPECT_EQ(printer->pages, QList<QStringList>{Numbers(2, 2)});
    EXPECT_EQ(CurrentIndex, 1);
    EXPECT_EQ(Form1->Label1->text(), "2 of 3");

    // Labels, 10 records, one page forward: records 5 to 8 print and the page is not
    // redrawn. Landscape is set before the size is read: PW is the long side.
    showRecords(10, 1);
    CurrentIndex = 4;
    ShowLabelsPage();
    printer->log.clear();
    printer->pages.clear();
    printer->counters.clear();
    Form1->PrintButton->click();
    EXPECT_EQ(printer->log, Job(true, TRect{0, 0, 6600, 4800}, 1));
    EXPECT_EQ(printer->pages, QList<QStringList>{Numbers(5, 8)});
    EXPECT_EQ(printer->counters, QStringList{"5, 6, 7, 8 of 10"});
    EXPECT_EQ(CurrentIndex, 8);
    EXPECT_TRUE(messages.isEmpty());
}

struct PrintAllCase {
    const char* name;
    int format;
    int records;
    QList<QStringList> pages;
    QStringList counters;  // shown while each page was printed
    QString counterAfter;
    int indexAfter;
    bool previousAfter;  // with Previous enabled before
};

TEST_F(PrintCommands, PrintAllSendsEveryPageInOneJob)
{
    const PrintAllCase cases[] = {
        {"Packets, 3 records: a page each, new pages between them only", 0, 3,
         {Numbers(1, 1), Numbers(2, 2), Numbers(3, 3)}, {"1 of 3", "2 of 3", "3 of 3"}, "1 of 3", 0, false},
        {"Packets, 1 record: one page, no new page", 0, 1, {Numbers(1, 1)}, {"1 of 1"}, "1 of 1", 0, false},
        {"Labels, 9 records: 4, 4 and 1; back at the first page", 1, 9,
         {Numbers(1, 4), Numbers(5, 8), Numbers(9, 9)}, {"1, 2, 3, 4 of 9", "5, 6, 7, 8 of 9", "9 of 9"},
         "1, 2, 3, 4 of 9", 4, true},
        {"Labels, 4 records: one page, no new page", 1, 4, {Numbers(1, 4)}, {"1, 2, 3, 4 of 4"}, "1, 2, 3, 4 of 4", 4,
         true},
    };
    PrinterChosen = true;
    for (const PrintAllCase& c : cases) {
        SCOPED_TRACE(c.name);
        showRecords(c.records, c.format);
        Form1->PreviousButton->setEnabled(true);
        printer->log.clear();
        printer->pages.clear();
        printer->counters.clear();

        Form1->PrintAllButton->click();
        const bool landscape = c.format == 1;
        EXPECT_EQ(printer->log, Job(landscape, landscape ? TRect{1, 1, 6599, 4799} : TRect{1, 1, 4799, 6599}, int(c.pages.size())));
        EXPECT_EQ(printer->pages, c.pages);
        // The screen follows the job page by page.
        EXPECT_EQ(printer->counters, c.counters);
        EXPECT_EQ(Form1->Label1->text(), c.counterAfter);
        EXPECT_EQ(CurrentIndex, c.indexAfter);
        EXPECT_EQ(Form1->PreviousButton->isEnabled(), c.previousAfter);
        EXPECT_FALSE(printer->Printing());
    }
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(exceptionBoxes.isEmpty());
}

TEST_F(PrintCommands, InputDuringAPrintJobIsDroppedNotReplayed)
{
    PrinterChosen = true;
    showRecords(3, 0);
    Form1->show();
    // Posted input reaches the buttons while no job runs.
    PostClick(Form1->NextButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(Form1->Label1->text(), "2 of 3");
    PostSpaceKey(Form1->PreviousButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(Form1->Label1->text(), "1 of 3");

    // A second Print All and Next, by mouse and key, while the first page prints, and
    // more of them after the last page, which no repaint of the job handles.
    printer->during = [this](const QString& call) {
        if (call == "EndDoc" || printer->pages.size() == 1) {
            PostClick(Form1->PrintAllButton);
            PostClick(Form1->NextButton);
            PostSpaceKey(Form1->NextButton);
            // The About menu's Alt+A.
            QCoreApplication::postEvent(Form1->About1, new QShortcutEvent(QKeySequence(Qt::ALT | Qt::Key_A), 0));
        }
    };
    Form1->PrintAllButton->click();
    printer->during = nullptr;
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();

    // One job of three pages, each drawn in turn, and the screen as Print All leaves it.
    EXPECT_EQ(printer->log, Job(false, TRect{1, 1, 4799, 6599}, 3));
    EXPECT_EQ(printer->pages, (QList<QStringList>{Numbers(1, 1), Numbers(2, 2), Numbers(3, 3)}));
    EXPECT_EQ(printer->counters, (QStringList{"1 of 3", "2 of 3", "3 of 3"}));
    EXPECT_EQ(CurrentIndex, 0);
    EXPECT_EQ(Form1->Label1->text(), "1 of 3");
    EXPECT_FALSE(Form1->PreviousButton->isEnabled());
    EXPECT_TRUE(Form1->NextButton->isEnabled());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(exceptionBoxes.isEmpty());

    // Input works again after the job.
    PostClick(Form1->NextButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(Form1->Label1->text(), "2 of 3");

    // Print Current: a second click while its page is sent prints nothing more.
    printer->log.clear();
    printer->pages.clear();
    printer->during = [this](const QString&) {
        PostClick(Form1->PrintButton);
        PostClick(Form1->NextButton);
    };
    Form1->PrintButton->click();
    printer->during = nullptr;
    QCoreApplication::processEvents();
    EXPECT_EQ(printer->log, Job(false, TRect{0, 0, 4800, 6600}, 1));
    EXPECT_EQ(printer->pages, QList<QStringList>{Numbers(2, 2)});
    EXPECT_EQ(Form1->Label1->text(), "2 of 3");
}

TEST_F(PrintCommands, ClosingTheMainWindowDuringPrintAllClosesItOnceTheJobIsSent)
{
    PrinterChosen = true;
    showRecords(3, 0);
    Form1->show();
    QCoreApplication::processEvents();
    bool shownAfterClose = false;
    printer->during = [&](const QString& call) {
        if (call == "StretchDraw" && printer->pages.size() == 2) {
            Form1->windowHandle()->close();  // as the window's close box does
            QCoreApplication::processEvents();
            shownAfterClose = Form1->isVisible();
        }
    };
    Form1->PrintAllButton->click();
    printer->during = nullptr;
    EXPECT_TRUE(shownAfterClose);
    EXPECT_EQ(printer->log, Job(false, TRect{1, 1, 4799, 6599}, 3));
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_TRUE(exceptionBoxes.isEmpty());
}

TEST_F(PrintCommands, JobsAreNamedAfterTheOpenFile)
{
    PrinterChosen = true;
    // Before any file: the program's own name.
    Form1->PrintButtonClick();
    EXPECT_EQ(printer->title, ApplicationTitle());

    showRecords(3, 1);
    Form1->PrintAllButton->click();
    EXPECT_EQ(printer->title, "specimens.csv");

    // A cancelled Open leaves the file's pages on screen, and its name on the job.
    SetOpenDialogHandler([](TOpenDialog&) { return false; });
    Form1->Open1Click();
    SetOpenDialogHandler(nullptr);
    printer->title.clear();
    Form1->PrintButton->click();
    EXPECT_EQ(printer->title, "specimens.csv");
    EXPECT_EQ(printer->pages.size(), 3);
}

TEST_F(PrintCommands, PrintAllWithNoRecordShownOpensNoJob)
{
    Form1->PrintAllButton->setEnabled(true);
    for (int format : {0, 1}) {
        Form1->FormatRadio->SetItemIndex(format);
        AllRecords.clear();
        ShownRecords.clear();
        CurrentIndex = 0;
        Form1->PrintAllButton->click();
    }
    EXPECT_EQ(dialogs, 0);
    EXPECT_FALSE(PrinterChosen);
    EXPECT_TRUE(printer->log.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(exceptionBoxes.isEmpty());
}

struct PrintCurrentFailure {
    const char* failOn;
    QStringList logTail;  // from BeginDoc on
};

TEST_F(PrintCommands, AFailedPrintCurrentSaysErrorPrintingAndLeavesNoJobOpen)
{
    const PrintCurrentFailure cases[] = {
        {"BeginDoc", {"BeginDoc"}},
        {"StretchDraw", {"BeginDoc", "StretchDraw (0, 0, 4800, 6600)", "Abort"}},
        {"EndDoc", {"BeginDoc", "StretchDraw (0, 0, 4800, 6600)", "EndDoc", "Abort"}},
    };
    PrinterChosen = true;
    showRecords(2, 0);
    for (const PrintCurrentFailure& c : cases) {
        SCOPED_TRACE(c.failOn);
        messages.clear();
        printer->log.clear();
        printer->failOn = c.failOn;
        printer->failOnCall = 1;
        Form1->PrintButton->click();
        EXPECT_EQ(messages, QStringList{Msg::ErrorPrinting});
        EXPECT_EQ(printer->log.mid(3), c.logTail);
        EXPECT_FALSE(printer->Printing());

        // The next command finds the printer free.
        printer->log.clear();
        Form1->PrintButton->click();
        EXPECT_EQ(printer->log, Job(false, TRect{0, 0, 4800, 6600}, 1));
        EXPECT_EQ(messages.size(), 1);
    }
    EXPECT_TRUE(exceptionBoxes.isEmpty());
    EXPECT_EQ(CurrentIndex, 0);
}

TEST_F(PrintCommands, AFailureBeforeTheJobIsShownAsItsOwnMessage)
{
    PrinterChosen = true;
    showRecords(2, 0);
    printer->failOn = "SetOrientation";
    Form1->PrintButton->click();
    EXPECT_EQ(printer->log, QStringList{"Orientation portrait"});
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(exceptionBoxes, QStringList{Jammed + '.'});
}

TEST_F(PrintCommands, AFailedPrintAllDropsItsJobAndStopsAtThePageItWasPrinting)
{
    PrinterChosen = true;
    showRecords(3, 0);
    Form1->PreviousButton->setEnabled(true);
    printer->failOn = "NewPage";
    printer->failOnCall = 2;
    Form1->PrintAllButton->click();
    EXPECT_EQ(printer->log.mid(3), (QStringList{"BeginDoc", "StretchDraw (1, 1, 4799, 6599)", "NewPage",
                                                "StretchDraw (1, 1, 4799, 6599)", "NewPage", "Abort"}));
    EXPECT_FALSE(printer->Printing());
    EXPECT_EQ(exceptionBoxes, QStringList{Jammed + '.'});
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(CurrentIndex, 1);
    EXPECT_EQ(Form1->Label1->text(), "2 of 3");
    EXPECT_TRUE(Form1->PreviousButton->isEnabled());

    // Not "Printing in progress": the next Print All goes through.
    printer->log.clear();
    printer->pages.clear();
    Form1->PrintAllButton->click();
    EXPECT_EQ(printer->log, Job(false, TRect{1, 1, 4799, 6599}, 3));
    EXPECT_EQ(exceptionBoxes.size(), 1);
    EXPECT_EQ(CurrentIndex, 0);

    // Labels, failing on the last page's drawing.
    showRecords(9, 1);
    printer->log.clear();
    printer->failOn = "StretchDraw";
    printer->failOnCall = 3;
    Form1->PrintAllButton->click();
    EXPECT_EQ(printer->log.last(), "Abort");
    EXPECT_FALSE(printer->Printing());
    EXPECT_EQ(exceptionBoxes.size(), 2);
    EXPECT_EQ(CurrentIndex, 9);
    EXPECT_EQ(Form1->Label1->text(), "9 of 9");
}

// How a Print All can fail, and where: a call of the printer, on its n-th time, or
// the drawing of one label ("build", as a page build that throws).
struct FailedPrintAll {
    const char* name;
    int format;
    int records;
    QString failOn;
    int failOnCall;  // for "build": the record whose label fails, counted from 1
    QString counter;
    bool previous;
    bool next;
    // The counter after Previous, and (from the same failure) after Next; unchanged
    // where the button is off.
    QString afterPrevious;
    QString afterNext;
};

// Fails the drawing of the label that measures number, once; every other text gets
// fixed widths.
void FailLabelOnce(const QString& number, std::shared_ptr<bool> armed)
{
    SetTextMetrics({[number, armed](const TFont& f, const QString& t) {
                        if (*armed && t.contains(number)) {
                            *armed = false;
                            throw Exception(Jammed);
                        }
                        return int(t.size()) * FixedCharWidth(f);
                    },
                    [](const TFont& f, const QString&) { return f.Size; }});
}

TEST_F(PrintCommands, AfterAFailedPrintAllTheButtonsMatchThePageOnScreen)
{
    const FailedPrintAll cases[] = {
        // Packets, 3 records.
        {"Packets: the job does not start", 0, 3, "BeginDoc", 1, "1 of 3", false, true, "1 of 3", "2 of 3"},
        {"Packets: the first page fails to be written", 0, 3, "StretchDraw", 1, "1 of 3", false, true, "1 of 3",
         "2 of 3"},
        {"Packets: a page write failure is reported on the second page", 0, 3, "NewPage", 2, "2 of 3", true, true,
         "1 of 3", "3 of 3"},
        {"Packets: the queue refuses the finished job", 0, 3, "EndDoc", 1, "3 of 3", true, false, "2 of 3", "3 of 3"},
        {"Packets: the first label cannot be drawn", 0, 3, "build", 1, "1 of 3", false, true, "1 of 3", "2 of 3"},
        {"Packets: the second label cannot be drawn; the first page stays", 0, 3, "build", 2, "1 of 3", false, true,
         "1 of 3", "2 of 3"},
        // Labels, 9 records: pages of 1 to 4, 5 to 8 and 9. Open shows "1 of 9".
        {"Labels: the job does not start", 1, 9, "BeginDoc", 1, "1 of 9", false, true, "1 of 9", "5, 6, 7, 8 of 9"},
        {"Labels: the first page fails to be written", 1, 9, "StretchDraw", 1, "1, 2, 3, 4 of 9", false, true,
         "1, 2, 3, 4 of 9", "5, 6, 7, 8 of 9"},
        {"Labels: a page write failure is reported on the second page", 1, 9, "NewPage", 2, "5, 6, 7, 8 of 9", true,
         true, "1, 2, 3, 4 of 9", "9 of 9"},
        // Previous steps back eight records from past the short last page.
        {"Labels: the queue refuses the finished job", 1, 9, "EndDoc", 1, "9 of 9", true, false, "2, 3, 4, 5 of 9",
         "9 of 9"},
        {"Labels: a label of the first page cannot be drawn", 1, 9, "build", 3, "1 of 9", false, true, "1 of 9",
         "5, 6, 7, 8 of 9"},
        {"Labels: a label of the second page cannot be drawn; the first page stays", 1, 9, "build", 6,
         "1, 2, 3, 4 of 9", false, true, "1, 2, 3, 4 of 9", "5, 6, 7, 8 of 9"},
    };
    PrinterChosen = true;
    for (const FailedPrintAll& c : cases) {
        SCOPED_TRACE(c.name);
        for (QPushButton* step : {Form1->PreviousButton, Form1->NextButton}) {
            showRecords(c.records, c.format);
            exceptionBoxes.clear();
            auto armed = std::make_shared<bool>(c.failOn == "build");
            if (*armed)
                FailLabelOnce(Numbers(c.failOnCall, c.failOnCall).first(), armed);
            else
                UseFixedMetrics();
            printer->failOn = *armed ? QString() : c.failOn;
            printer->failOnCall = c.failOnCall;

            Form1->PrintAllButton->click();
            EXPECT_FALSE(*armed);
            EXPECT_EQ(exceptionBoxes, QStringList{Jammed + '.'});
            EXPECT_FALSE(printer->Printing());
            EXPECT_EQ(Form1->Label1->text(), c.counter);
            EXPECT_EQ(Form1->PreviousButton->isEnabled(), c.previous);
            EXPECT_EQ(Form1->NextButton->isEnabled(), c.next);

            // The buttons step from the page on screen, as they would from any page.
            printer->failOn.clear();
            step->click();
            EXPECT_EQ(Form1->Label1->text(), step == Form1->NextButton ? c.afterNext : c.afterPrevious)
                << step->text().toStdString();
            EXPECT_EQ(exceptionBoxes.size(), 1);
        }
    }
    EXPECT_TRUE(messages.isEmpty());
}

}  // namespace
