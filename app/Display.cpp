/*
 * Builds the preview window and registers it and its image in View for the page code. The
 * destructor withdraws them, and every close passes through closeEvent to FormClose, which moves
 * the main window back to its saved left edge.
 */
#include "Display.h"

#include "Main.h"

#include "data/Globals.h"
#include "platform/Application.h"
#include "render/PageView.h"

#include <QCloseEvent>

TDisplayForm* DisplayForm = nullptr;

TDisplayForm::TDisplayForm(QWidget* owner) : QWidget(owner, Qt::Window), reference_(DisplayForm, this)
{
    setWindowTitle(QStringLiteral("Label Preview"));
    move(436, 200);
    resize(988, 562);

    // Wider and taller than the client area: the parts outside are cut off, and
    // nothing scrolls.
    DisplayImage = new TImage(this);
    DisplayImage->setGeometry(-8, 0, 1000, 600);

    View.PreviewWindow = this;
    View.DisplayImage = DisplayImage;
}

TDisplayForm::~TDisplayForm()
{
    // Cleared only while View still names this window, so a window registered later keeps its
    // entries.
    if (View.PreviewWindow == this) {
        View.PreviewWindow = nullptr;
        View.DisplayImage = nullptr;
    }
}

void TDisplayForm::FormClose()
{
    if (Form1)
        SetFormLeft(Form1, SavedMainLeft);
}

void TDisplayForm::Button1Click()
{
    close();
}

void TDisplayForm::closeEvent(QCloseEvent* event)
{
    RunHandler([this] { FormClose(); });
    event->accept();
}
