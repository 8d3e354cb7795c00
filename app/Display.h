#pragma once

#include "platform/Controls.h"

#include <QWidget>

// The preview window "Label Preview": one image showing the current page. Closing
// it only hides it and puts the main window back where it stood at start.
class TDisplayForm : public QWidget {
    Q_OBJECT
public:
    // With the main window as owner it stays in front of it and goes with it.
    explicit TDisplayForm(QWidget* owner = nullptr);
    ~TDisplayForm() override;

private:
    FormReference<TDisplayForm> reference_;  // first: DisplayForm refers to this window while it is built

public:
    TImage* DisplayImage = nullptr;

    // Runs as the window closes, by any means; the window is then hidden, not destroyed.
    void FormClose();
    // Closes the window (bound to no control).
    void Button1Click();

protected:
    void closeEvent(QCloseEvent* event) override;
};

extern TDisplayForm* DisplayForm;
