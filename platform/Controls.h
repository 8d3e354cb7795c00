#pragma once

#include "Graphics.h"

#include "data/RadioChoice.h"

#include <QGroupBox>
#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <memory>

class QButtonGroup;

// A radio group showing a RadioChoice: items in one column, top to bottom. A user's
// click on an item that is not selected, or a write of ItemIndex from code that
// changes it, runs OnClick once; an unchanged write or a click on the selected item
// runs nothing.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    // Shows choice, which must outlive the group.
    TRadioGroup(const QString& caption, const QStringList& items, RadioChoice& choice, QWidget* parent = nullptr);
    // Shows a choice of its own.
    TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);
    ~TRadioGroup() override;

    int ItemIndex() const { return choice_->ItemIndex(); }
    void SetItemIndex(int index) { choice_->SetItemIndex(index); }
    RadioChoice& Choice() { return *choice_; }
    // Runs when the choice changes (the window binds its handler here).
    void SetOnClick(std::function<void()> handler) { choice_->OnClick = std::move(handler); }
    // Acts as a user's click on item index, run as an event handler (RunHandler).
    void ClickItem(int index);

private:
    void build(const QStringList& items);
    void showSelection(int index);
    std::unique_ptr<RadioChoice> own_;
    RadioChoice* choice_;
    QButtonGroup* buttons_ = nullptr;
};

// An image control with a drawing surface. Its first use of Canvas() gives it a
// white picture of the control's current size; the picture is shown unscaled.
class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);
    ~TImage() override;

    TCanvas& Canvas();
    int Width() const { return width(); }
    int Height() const { return height(); }
    bool HasPicture() const;
    // The picture as shown (null before the first use of Canvas()).
    QImage Picture() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A label that sizes itself to its text inside its parent: a text that would run
// past the parent's right edge wraps at its blanks, so that all of it shows.
class TLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent = nullptr);
    QSize sizeHint() const override;
};

// Keeps a label sized to its text: at once, and again whenever its text changes
// while it is shown or its parent is resized (a caption set with setText alone is
// resized before the next paint; setText followed by adjustSize is exact at once).
void KeepSizedToText(QLabel* label);

// Window geometry as the page builders use it: the outer (frame) left edge and width.
int FormLeft(const QWidget* window);
int FormWidth(const QWidget* window);
void SetFormLeft(QWidget* window, int left);
// Makes a window visible and brings it to the front.
void ShowForm(QWidget* window);

// A window's global reference (Form1, DisplayForm): set as the window starts being
// built, null again when the window is destroyed or its construction fails. Make it
// the window's first member.
template <class Form>
class FormReference {
public:
    FormReference(Form*& reference, Form* form) : reference_(reference), form_(form) { reference_ = form_; }
    ~FormReference()
    {
        if (reference_ == form_)
            reference_ = nullptr;
    }
    FormReference(const FormReference&) = delete;
    FormReference& operator=(const FormReference&) = delete;

private:
    Form*& reference_;
    Form* form_;
};
