#include "Application.h"

#include "data/Exception.h"
#include "data/Seams.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

std::function<void(const QString&)>& exceptionBoxHandler()
{
    static std::function<void(const QString&)> handler;
    return handler;
}

// Without the real box installed there is nobody to click OK: say it on stderr.
void writeToStderr(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

}  // namespace

QString ApplicationTitleFor(const QString& fileName)
{
    QString title = fileName.section(QLatin1Char('.'), 0, 0);
    if (title.isEmpty())
        return {};
    return title.left(1) + title.mid(1).toLower();
}

QString ApplicationTitle()
{
    QString fileName;
    if (QCoreApplication::instance())
        fileName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QString title = ApplicationTitleFor(fileName);
    return title.isEmpty() ? QStringLiteral("Zorvanelabeler") : title;
}

QString ExceptionBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + QLatin1Char('.');
    return message;
}

void ShowException(const std::exception* error)
{
    // Only our own exceptions carry a message meant for the user.
    const auto* known = dynamic_cast<const Exception*>(error);
    const QString text = known ? ExceptionBoxText(known->Message) : QString();
    if (const auto& handler = exceptionBoxHandler())
        handler(text);
    else
        writeToStderr(text);
}

void SetExceptionBoxHandler(std::function<void(const QString&)> handler)
{
    exceptionBoxHandler() = std::move(handler);
}

void RunHandler(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const ProcessExit&) {
        // A test's stand-in for the end of the process, not a failure of the handler.
        throw;
    } catch (const std::exception& error) {
        ShowException(&error);
    } catch (...) {
        ShowException(nullptr);
    }
}

class UserInputBlock::Filter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A modal box shown meanwhile has its own loop and must be answerable.
        if (QGuiApplication::modalWindow())
            return false;
        // Mouse, keyboard, wheel, touch and tablet events, from the window system
        // or posted, and the shortcuts keys would trigger (a menu's Alt+letter).
        if (event->isInputEvent() || event->type() == QEvent::Shortcut)
            return true;
        // The user closing a window: held, not lost.
        if (event->type() == QEvent::Close && event->spontaneous() && watched->isWindowType()) {
            auto* window = static_cast<QWindow*>(watched);
            if (!closeAsked.contains(window))
                closeAsked << window;
            return true;
        }
        return false;
    }

    QList<QPointer<QWindow>> closeAsked;
};

UserInputBlock::UserInputBlock() : filter_(std::make_unique<Filter>())
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(filter_.get());
}

UserInputBlock::~UserInputBlock()
{
    // Input that came in since the last repaint still waits: it goes now rather than
    // reaching the windows after the block.
    try {
        ProcessEvents();
    } catch (...) {
    }
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(filter_.get());
    for (const QPointer<QWindow>& window : std::as_const(filter_->closeAsked)) {
        if (window)
            window->close();
    }
}

void UserInputBlock::ProcessEvents()
{
    QElapsedTimer cost;
    cost.start();
    // All events, user input included: input held back by the event loop would only
    // be handled after the block, which is what it is here to prevent.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    lastCostNs_ = cost.nsecsElapsed();
    sinceProcessed_.start();
}

void UserInputBlock::ProcessEventsAtScreenRate()
{
    // The windows' share of the time: one part in WindowsShare; but they show the
    // job at least four times a second.
    constexpr qint64 WindowsShare = 20;
    constexpr qint64 LongestWaitNs = 250'000'000;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal rate = screen && screen->refreshRate() > 1 ? screen->refreshRate() : 60;
    const qint64 refreshNs = qint64(1e9 / rate);
    const qint64 waitNs = std::clamp((WindowsShare - 1) * lastCostNs_, refreshNs, std::max(refreshNs, LongestWaitNs));
    if (sinceProcessed_.isValid() && sinceProcessed_.nsecsElapsed() < waitNs)
        return;
    ProcessEvents();
}

void InstallQtSeams()
{
    const auto showBox = [](QMessageBox::Icon icon, const QString& text) {
        QMessageBox box(icon, ApplicationTitle(), text, QMessageBox::Ok);
        // File names and field values reach these boxes: never read them as markup.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    };
    SetMessageBoxHandler([showBox](const QString& text) { showBox(QMessageBox::Information, text); });
    SetExceptionBoxHandler([showBox](const QString& text) { showBox(QMessageBox::Critical, text); });
}

int ScreenPixelsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInch()) : 96;
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Qt's PDF writer and raster painter take and free large buffers at every page.
    // By default glibc gives such blocks back to the system at once and faults them
    // in again for the next page; freed memory is kept for reuse instead, up to these
    // bounds. Print All of 1,000 generated records (Release print_bench, medians of 9
    // alternating runs) takes 0.43 s in Labels and 0.62 s in Packets with them, 1.20
    // and 2.37 s without: they save about two thirds of a job's time (64% and 74%),
    // for the same peak memory (40 MB).
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    RunHandler([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
