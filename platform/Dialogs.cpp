#include "Dialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

std::function<bool(TOpenDialog&)>& openDialogHandler()
{
    static std::function<bool(TOpenDialog&)> handler;
    return handler;
}

// The real dialog: starts in InitialDir with FileName filled in. A wildcard name
// such as "*.csv" acts as the dialog's filter; there is no filter list.
bool executeQtOpenDialog(TOpenDialog& dialog)
{
    QString start = dialog.FileName;
    if (!dialog.InitialDir.isEmpty())
        start = dialog.InitialDir + QLatin1Char('/') + dialog.FileName;
    const QString chosen = QFileDialog::getOpenFileName(nullptr, QString(), start);
    if (chosen.isEmpty())
        return false;
    dialog.FileName = chosen;
    return true;
}

}  // namespace

bool TOpenDialog::Execute()
{
    const bool chosen = openDialogHandler() ? openDialogHandler()(*this) : executeQtOpenDialog(*this);
    // The chosen name is always reported as a full path.
    if (chosen && !FileName.isEmpty())
        FileName = QFileInfo(FileName).absoluteFilePath();
    return chosen;
}

void SetOpenDialogHandler(std::function<bool(TOpenDialog&)> handler)
{
    openDialogHandler() = std::move(handler);
}
