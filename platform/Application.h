#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

// The application title: the program file's name up to its first full stop, every
// character after the first in lower case ("Zorvanelabeler").
QString ApplicationTitle();
// The same rule on a given program file name; empty for an empty name.
QString ApplicationTitleFor(const QString& fileName);

// The text of the exception box: the message, with a full stop added when the code
// of its last character is above that of ".".
QString ExceptionBoxText(const QString& message);

// Shows an exception the way the application object does: a modal error box with
// the application title as caption. Anything that is not our Exception shows as an
// empty error box.
void ShowException(const std::exception* error);
void SetExceptionBoxHandler(std::function<void(const QString&)> handler);

// Runs one event handler. Whatever escapes it is shown with ShowException and goes
// no further: exceptions never cross Qt's event loop.
void RunHandler(const std::function<void()>& handler);

// While one lives, mouse and keyboard input is dropped as it arrives: a click during a
// print job must neither act on the job nor be handled once it ends. Repaints and
// other window events go on. A window the user closes meanwhile closes when the block
// ends, so the job is finished first.
class UserInputBlock {
public:
    UserInputBlock();
    ~UserInputBlock();
    UserInputBlock(const UserInputBlock&) = delete;
    UserInputBlock& operator=(const UserInputBlock&) = delete;

    // Handles what is waiting now: the windows repaint, input goes.
    void ProcessEvents();
    // The same, at most once a screen refresh: a job's pages come faster than a
    // screen shows them, and a repaint of each would cost more than the page. A call
    // that waits leaves its repaint to the next one, which shows the latest page.
    // The windows take at most a twentieth of the job's time: when a repaint costs
    // more than a twentieth of a refresh, the next waits longer, a quarter of a
    // second at most.
    void ProcessEventsAtScreenRate();

private:
    class Filter;
    std::unique_ptr<Filter> filter_;
    QElapsedTimer sinceProcessed_;
    qint64 lastCostNs_ = 0;  // of the last ProcessEvents
};

// Installs the real Qt message box, exception box and dialogs behind the seams.
void InstallQtSeams();

// The screen's logical pixels per inch, rounded: 96 at 100 % scaling, 120 at 125 %.
int ScreenPixelsPerInch();

// The application object. Its event dispatch is the last guard behind RunHandler:
// what escapes an event is shown with ShowException and the loop goes on.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
