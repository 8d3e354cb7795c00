#pragma once

#include <QString>

#include <functional>
#include <memory>

class QFileDialog;
class QWidget;

// The open dialog. Execute shows it modally (through the installed handler) and
// returns true when the user chose a file; FileName then holds its full path.
class TOpenDialog {
public:
    QString InitialDir;
    QString FileName;
    bool Execute();
};

// Replaces the real dialog (tests). The handler may change the dialog's FileName
// and returns whether a file was chosen. An empty handler restores the real one.
void SetOpenDialogHandler(std::function<bool(TOpenDialog&)> handler);

// The dialog Execute shows: it starts in InitialDir with FileName typed in. A
// wildcard name such as "*.csv" lists only the files it matches, while a name typed
// in its place opens whatever file it names.
std::unique_ptr<QFileDialog> MakeOpenFileDialog(const TOpenDialog& dialog, QWidget* parent = nullptr);
