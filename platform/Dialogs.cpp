#include "Dialogs.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace {

std::function<bool(TOpenDialog&)>& openDialogHandler()
{
    static std::function<bool(TOpenDialog&)> handler;
    return handler;
}

// Qt's own dialog turns its Open button off for a typed name that its filter hides,
// even when the file is there. The button follows the name instead: any file that
// exists can be opened by its name.
class OpenFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void setVisible(bool visible) override
    {
        QFileDialog::setVisible(visible);
        if (!visible || hooked_)
            return;
        auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        if (!name || !buttons)
            return;  // the platform's own dialog
        hooked_ = true;
        // Connected after the dialog's own handler, so it has the last word.
        connect(name, &QLineEdit::textChanged, this, [this, buttons](const QString& text) {
            QPushButton* open = buttons->button(QDialogButtonBox::Open);
            if (open && !text.isEmpty() && QFileInfo(directory(), text).isFile())
                open->setEnabled(true);
        });
    }

private:
    bool hooked_ = false;
};

// The real dialog.
bool executeQtOpenDialog(TOpenDialog& dialog)
{
    const auto fileDialog = MakeOpenFileDialog(dialog);
    if (fileDialog->exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = fileDialog->selectedFiles();
    if (chosen.isEmpty() || chosen.constFirst().isEmpty())
        return false;
    dialog.FileName = chosen.constFirst();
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

std::unique_ptr<QFileDialog> MakeOpenFileDialog(const TOpenDialog& dialog, QWidget* parent)
{
    auto fileDialog = std::make_unique<OpenFileDialog>(parent);
    fileDialog->setAcceptMode(QFileDialog::AcceptOpen);
    fileDialog->setFileMode(QFileDialog::ExistingFile);
    if (!dialog.InitialDir.isEmpty())
        fileDialog->setDirectory(QDir(dialog.InitialDir).absolutePath());
    // The name's pattern is the list's only filter; there is no list of filters to
    // choose from.
    if (dialog.FileName.contains(QLatin1Char('*')) || dialog.FileName.contains(QLatin1Char('?')))
        fileDialog->setNameFilter(dialog.FileName);
    fileDialog->selectFile(dialog.FileName);
    return std::unique_ptr<QFileDialog>(std::move(fileDialog));
}
