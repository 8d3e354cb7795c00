// A start-up in a folder of its own: a configuration file, recorders behind the
// message box, the exception box and process exit.
#pragma once

#include "app/Display.h"
#include "app/Main.h"
#include "app/StartUp.h"

#include "data/Globals.h"
#include "data/Seams.h"
#include "platform/Application.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// Every key, in the file's own form: CR LF line ends, a comment block on top.
inline std::vector<std::pair<QString, QString>> FullSettings()
{
    return {
        {"TitleTop", "12"},     {"SciNameTop", "15"},    {"LeftMargin", "10"},   {"CrossTop", "40"},
        {"CrossLeft", "20"},    {"CrossRight", "196"},   {"CrossBottom", "200"}, {"BarcodeTop", "60"},
        {"BarcodeLeft", "140"}, {"BarcodeHeight", "2"},  {"FourTop", "5"},       {"FourLeft", "5"},
        {"FourRight", "5"},     {"FontSize", "9"},       {"SciNameFont", "11"},  {"TitleFontSize", "12"},
        {"LineSpacing", "3.5"}, {"Herbarium", "KVB Zorvane Herbarium"},          {"Prefix", "Plants of"},
        {"DupText", "Duplicate ex KVB"}, {"TitleBold", "1"}, {"DupBold", "0"},
    };
}

// Builds the configuration file's bytes: a comment line on top, then one "key value" line per pair
// in the order given, each ended by CR LF and encoded as UTF-8, so {"FontSize", "9"} becomes
// "FontSize 9\r\n". A key given twice is written twice.
inline QByteArray ConfigFile(const std::vector<std::pair<QString, QString>>& settings)
{
    QString text = "// Test configuration\r\n";
    for (const auto& [key, value] : settings)
        text += key + ' ' + value + "\r\n";
    return text.toUtf8();
}

class StartUpFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The folder in use before the test is kept so TearDown can return to it. Each test then
        // works inside its own temporary folder, where writeConfig puts the file.
        previousDir = QDir::currentPath();
        QDir::setCurrent(folder.path());
        SetMessageBoxHandler([this](const QString& text) { messages << text; });
        SetExceptionBoxHandler([this](const QString& text) { exceptionBoxes << text; });
        // Exit throws instead of ending the process, so a test can catch ProcessExit and check the
        // code it carries.
        SetExitHandler([](int code) { throw ProcessExit{code}; });
    }

    void TearDown() override
    {
        // The windows, record lists and index are globals shared by every test, so they are reset
        // here; the next test starts with no form, no records and index 0.
        delete Form1;
        AllRecords.clear();
        ShownRecords.clear();
        CurrentIndex = 0;
        QDir::setCurrent(previousDir);
        SetMessageBoxHandler(nullptr);
        SetExceptionBoxHandler(nullptr);
        SetExitHandler(nullptr);
    }

    void writeConfig(const QByteArray& contents)
    {
        QFile file(folder.filePath("ZorvaneLabelConfig.txt"));
        // An ASSERT in this helper ends only the helper, not the calling test.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    void writeConfig(const std::vector<std::pair<QString, QString>>& settings) { writeConfig(ConfigFile(settings)); }

    // Starts with the full configuration; the windows exist and nothing is shown.
    void startWithFullConfig()
    {
        writeConfig(FullSettings());
        ASSERT_TRUE(CreateForms());
        ASSERT_NE(Form1, nullptr);
        ASSERT_NE(DisplayForm, nullptr);
    }

    // Lists the top-level widgets that are visible at the moment of the call.
    static QList<QWidget*> visibleWindows()
    {
        QList<QWidget*> shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                shown << w;
        return shown;
    }

    QTemporaryDir folder;
    QString previousDir;
    QStringList messages;
    QStringList exceptionBoxes;
};
