// The preview window's close, and failures that escape a handler while the loop runs.
#include "AppFixture.h"

#include "data/Exception.h"
#include "data/Globals.h"
#include "platform/Controls.h"
#include "render/PageView.h"
#include "render/Pages.h"

#include <QCoreApplication>
#include <QEvent>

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
