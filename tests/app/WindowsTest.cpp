// The preview window's close, and failures that escape a handler while the loop runs.
#include "AppFixture.h"

#include "data/Exception.h"
#include "data/Globals.h"
#include "platform/Controls.h"
#include "render/PageView.h"
#include "render/Pages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

namespace {

using Windows = StartUpFixture;

TEST_F(Windows, ThePreviewIsBuiltHiddenAsDesigned)
{
    startWithFullConfig();
    TDisplayForm& preview = *DisplayForm;
    EXPECT_FALSE(preview.isVisible());
    EXPECT_EQ(preview.windowTitle(), "Label Preview");
    EXPECT_EQ(preview.pos(), QPoint(436, 200));
    EXPECT_EQ(preview.size(), QSize(988, 562));
    EXPECT_EQ(preview.DisplayImage->geometry(), QRect(-8, 0, 1000, 600));
    EXPECT_FALSE(preview.DisplayImage->HasPicture());
    // Owned by the main window: it stays in front of it and goes with it.
    EXPECT_EQ(preview.parentWidget(), Form1);
    EXPECT_TRUE(preview.isWindow());
}

TEST_F(Windows, ClosingThePreviewHidesItAndPutsTheMainWindowBackAtItsLeftEdge)
{
    startWithFullConfig();
    TForm1& form = *Form1;
    TDisplayForm& preview = *DisplayForm;
    form.show();

    RecordMap record;
    record["catalogNumber"] = "KVB000123";
    record["scientificName"] = "Abies alba";
    AllRecords.push_back(record);
    ShownRecords.push_back(record);
    CurrentIndex = 0;
    const int top = form.frameGeometry().y();

    // A page build places the windows side by side and shows both.
    const auto showPage = [] {
        ShowPacketPage();
        QApplication::processEvents();
    };
    showPage();
    ASSERT_EQ(FormLeft(&form), 776 - FormWidth(&form));
    ASSERT_TRUE(preview.isVisible());

    EXPECT_TRUE(preview.close());
    EXPECT_FALSE(preview.isVisible());
    EXPECT_EQ(DisplayForm, &preview);  // hidden, not destroyed
    EXPECT_TRUE(preview.DisplayImage->HasPicture());
    EXPECT_EQ(FormLeft(&form), SavedMainLeft);
    EXPECT_EQ(form.frameGeometry().y(), top);
    EXPECT_TRUE(form.isVisible());

    // The next page build shows it again; Button1Click closes it the same way.
    showPage();
    EXPECT_TRUE(preview.isVisible());
    EXPECT_EQ(FormLeft(&preview), SavedMainLeft);
    preview.Button1Click();
    EXPECT_FALSE(preview.isVisible());
    EXPECT_EQ(FormLeft(&form), SavedMainLeft);
    EXPECT_TRUE(exceptionBoxes.isEmpty());
}

// Whether all of the label's text shows: wrapped at its width, it fits in the label,
// and the label lies inside the window's client area.
::testing::AssertionResult ShowsWhole(const QLabel& label)
{
    const QRect inside = label.contentsRect();
    const QRect text = label.fontMetrics().boundingRect(QRect(0, 0, inside.width(), 10000),
                                                        Qt::AlignLeft | Qt::TextWordWrap, label.text());
    const QRect client(QPoint(0, 0), label.parentWidget()->size());
    if (text.width() > inside.width() || text.height() > inside.height() || label.heightForWidth(label.width()) > label.height())
        return ::testing::AssertionFailure() << "text of " << text.width() << " x " << text.height() << " in "
                                             << inside.width() << " x " << inside.height();
    if (!client.contains(label.geometry()))
        return ::testing::AssertionFailure() << "label reaches " << label.geometry().right() << ", "
                                             << label.geometry().bottom();
    return ::testing::AssertionSuccess();
}

TEST_F(Windows, TheRecordCounterShowsWholeInsideTheMainWindow)
{
    startWithFullConfig();
    TForm1& form = *Form1;
    form.show();
    QApplication::processEvents();
    QLabel& counter = *form.Label1;

    // A Labels page far into a large file, as the page builder writes its counter.
    form.FormatRadio->SetItemIndex(1);
    RecordMap record;
    record["catalogNumber"] = "KVB000123";
    for (int i = 0; i < 100000; ++i)
        ShownRecords.push_back(record);
    CurrentIndex = 24268;
    ShowLabelsPage();
    QApplication::processEvents();
    EXPECT_EQ(counter.text(), "24269, 24270, 24271, 24272 of 100000");
    EXPECT_TRUE(ShowsWhole(counter));
    EXPECT_GT(counter.height(), counter.fontMetrics().height());  // on more than one line

    // Short counters stay on one line; the window keeps its size and the counter its place.
    for (const char* text : {"1 of 3", "1, 2, 3, 4 of 37", "999997, 999998, 999999, 1000000 of 1000000"}) {
        SCOPED_TRACE(text);
        counter.setText(text);
        QApplication::processEvents();
        EXPECT_EQ(counter.text(), text);
        EXPECT_TRUE(ShowsWhole(counter));
    }
    counter.setText("1 of 3");
    QApplication::processEvents();
    EXPECT_LE(counter.height(), counter.fontMetrics().height() + 1);
    EXPECT_EQ(counter.pos(), QPoint(100, 390));
    EXPECT_EQ(form.centralWidget()->size(), QSize(258, 427));
}

TEST_F(Windows, AFailureEscapingACommandIsShownAndTheProgramGoesOn)
{
    startWithFullConfig();
    TForm1& form = *Form1;
    form.show();
    // File > Exit through its menu item, with an exit that fails.
    SetExitHandler([](int) { throw Exception("Cannot end now"); });
    form.Exit1->trigger();
    SetExitHandler([](int) { throw std::bad_alloc(); });
    form.Exit1->trigger();
    EXPECT_EQ(exceptionBoxes, QStringList({"Cannot end now.", ""}));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Form1, &form);
}

// An event receiver that fails.
class FailingReceiver : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw EConvertError("'x' is not a valid integer value");
        return QObject::event(e);
    }
};

TEST_F(Windows, TheApplicationObjectShowsWhatEscapesAnyEvent)
{
    FailingReceiver receiver;
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&receiver, &event);
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    EXPECT_EQ(exceptionBoxes, QStringList({"'x' is not a valid integer value.", "'x' is not a valid integer value."}));
}

}  // namespace
