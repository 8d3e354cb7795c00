#pragma once

#include "app/Main.h"
#include "app/StartUp.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QString>
#include <QTemporaryDir>

// Starts the program's windows as at start, with folder as the current folder
// holding the examples' configuration (read from there at start), and the open
// dialog answering file. False when any of it fails.
inline bool StartWindowsOn(const QTemporaryDir& folder, const QString& file)
{
    // The offscreen platform cannot stack windows and warns at every raise, which a
    // page shown raises its preview: a desktop raises it without a word, so a
    // benchmark does not write those lines.
    static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (message.endsWith(QLatin1String("does not support raise()")))
            return;
        if (previous)
            previous(type, context, message);
    });
    if (!folder.isValid()
        || !QFile::copy(QStringLiteral(ZL_SOURCE_DIR "/examples/ZorvaneLabelConfig.txt"),
                        folder.filePath(QStringLiteral("ZorvaneLabelConfig.txt"))))
        return false;
    QDir::setCurrent(folder.path());
    SetOpenDialogHandler([file](TOpenDialog& dialog) {
        dialog.FileName = file;
        return true;
    });
    if (!CreateForms())
        return false;
    Form1->show();
    QApplication::processEvents();
    return true;
}
