// The application object's title and exception box, and the handler guard.
#include "platform/Application.h"

#include "data/Exception.h"
#include "data/Seams.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Each row pairs a file name with its expected title. For example, "zorvane.Labeler.exe" is cut at
// its first full stop to "zorvane", and "ÄBCD.x" becomes "Äbcd", so letters outside ASCII are
// lowered too.
TEST(ApplicationTitle, IsTheFileNameUpToItsFirstFullStopInLowerCaseAfterTheFirstCharacter)
{
    const struct {
        const char* fileName;
        const char* title;
    } rows[] = {
        {"ZorvaneLabeler", "Zorvanelabeler"},
        {"ZorvaneLabeler.exe", "Zorvanelabeler"},
        {"zorvane.Labeler.exe", "zorvane"},      // first character kept as it is
        {"ÄBCD.x", "Äbcd"},
        {".hidden", ""},
        {"", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ApplicationTitleFor(QString::fromUtf8(row.fileName)), QString::fromUtf8(row.title)) << row.fileName;
    EXPECT_FALSE(ApplicationTitle().isEmpty());
}

// A full stop is added only when the last character's code is above '.'. So "/" and "0" get one,
// while ",", "-", a blank and ")" sort below it and get none.
TEST(ExceptionBox, AddsAFullStopOnlyAfterACharacterAboveIt)
{
    const struct {
        const char* message;
        const char* shown;
    } rows[] = {
        {"'12x' is not a valid floating point value", "'12x' is not a valid floating point value."},
        {"Ends with a full stop.", "Ends with a full stop."},
        {"Ends with a comma,", "Ends with a comma,"},
        {"Ends with a hyphen-", "Ends with a hyphen-"},
        {"Ends with a blank ", "Ends with a blank "},
        {"(parenthesis)", "(parenthesis)"},
        {"slash/", "slash/."},               // "/" comes right after "."
        {"digit 0", "digit 0."},
        {"", ""},                             // an empty message gets none
    };
    for (const auto& row : rows)
        EXPECT_EQ(ExceptionBoxText(QString::fromUtf8(row.message)), QString::fromUtf8(row.shown)) << row.message;
}

// Collects each box's text in boxes instead of showing it.
class HandlerGuard : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetExceptionBoxHandler([this](const QString& text) { boxes << text; });
    }
    // Clearing the handler stops later tests from calling a lambda that points into this destroyed
    // fixture.
    void TearDown() override { SetExceptionBoxHandler(nullptr); }
    QStringList boxes;
};

TEST_F(HandlerGuard, ShowsWhatEscapesAHandlerAndGoesOn)
{
    bool after = false;
    RunHandler([&] {
        throw EConvertError(QStringLiteral("'abc' is not a valid integer value"));
        // Never reached, so after stays false: the throw ended the handler.
        after = true;
    });
    EXPECT_FALSE(after);
    RunHandler([] { throw std::runtime_error("not ours"); });
    // Even a thrown int is caught, and it gives an empty box.
    RunHandler([] { throw 42; });
    RunHandler([] {});
    // Our exceptions show their message; anything else an empty box.
    EXPECT_EQ(boxes, QStringList({"'abc' is not a valid integer value.", "", ""}));
}

TEST_F(HandlerGuard, LetsATestsProcessExitThrough)
{
    // ProcessExit must pass through RunHandler unshown, so this catch receives it with its code.
    try {
        RunHandler([] { throw ProcessExit{3}; });
        FAIL() << "ProcessExit was swallowed";
    } catch (const ProcessExit& exit) {
        EXPECT_EQ(exit.code, 3);
    }
    EXPECT_TRUE(boxes.isEmpty());
}

}  // namespace

namespace {

// The real boxes show file names and field values: markup in them stays text.
TEST(RealBoxes, ShowTheirTextAsPlainText)
{
    InstallQtSeams();
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    // The timer fires inside the modal box's event loop, once ShowMessage is waiting. It reads the
    // box's format and text, then accepts the box so ShowMessage returns.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        format = box->textFormat();
        shown = box->text();
        box->accept();
    });
    // Under AutoText the "<b>" in this path could be taken as markup; PlainText keeps it as
    // characters.
    ShowMessage(QStringLiteral("Unable to open file: /tmp/<b>x.csv"));
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shown, QStringLiteral("Unable to open file: /tmp/<b>x.csv"));
    // Resetting both handlers keeps later tests from opening real modal boxes.
    SetMessageBoxHandler(nullptr);
    SetExceptionBoxHandler(nullptr);
}

}  // namespace
