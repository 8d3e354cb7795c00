#include "Controls.h"

#include "Application.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------
// TRadioGroup

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, RadioChoice& choice, QWidget* parent)
    : QGroupBox(caption, parent), choice_(&choice)
{
    build(items);
}

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent),
      own_(std::make_unique<RadioChoice>(static_cast<int>(items.size()))),
      choice_(own_.get())
{
    build(items);
}

TRadioGroup::~TRadioGroup()
{
    // A shared choice outlives the group: the handlers bound here go with it.
    choice_->OnChanged = nullptr;
    choice_->OnClick = nullptr;
}

void TRadioGroup::build(const QStringList& items)
{
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(2, 0, 0, 0);
    buttons_ = new QButtonGroup(this);
    buttons_->setExclusive(true);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        buttons_->addButton(button, i);
        // Items share the height evenly, one column, top to bottom.
        column->addWidget(button, 1);
    }
    showSelection(choice_->ItemIndex());
    choice_->OnChanged = [this](int index) { showSelection(index); };
    connect(buttons_, &QButtonGroup::idClicked, this, [this](int index) { ClickItem(index); });
}

void TRadioGroup::showSelection(int index)
{
    if (QAbstractButton* button = buttons_->button(index)) {
        button->setChecked(true);
        return;
    }
    // No item selected: an exclusive group cannot uncheck its last button.
    buttons_->setExclusive(false);
    for (QAbstractButton* button : buttons_->buttons())
        button->setChecked(false);
    buttons_->setExclusive(true);
}

void TRadioGroup::ClickItem(int index)
{
    RunHandler([this, index] {
        // Clicking the item already selected runs nothing.
        if (index != choice_->ItemIndex())
            choice_->SetItemIndex(index);
        else
            showSelection(index);
    });
}

// ---------------------------------------------------------------------------
// TImage

namespace {

// Drawing steps past this many, none of which covers the whole picture, are turned
// into pixels at once, so that a picture drawn over and over keeps a bounded list.
constexpr qsizetype PendingStepsKept = 64;

// Turns the steps drawn since into pixels of the picture.
void PaintPending(QImage& picture, QList<DrawOp>& pending)
{
    if (pending.isEmpty())
        return;
    if (!picture.isNull()) {
        QPainter painter(&picture);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        PaintOps(painter, pending);
    }
    pending.clear();
}

// Keeps what is drawn on the image as drawing steps and has the control repainted.
class ImageCanvas : public TCanvas {
public:
    ImageCanvas(QWidget* control, QImage& picture, QList<DrawOp>& pending)
        : control_(control), picture_(picture), pending_(pending)
    {
    }

protected:
    void Apply(const DrawOp& op) override
    {
        if (HidesAllBefore(op, picture_.width(), picture_.height()))
            pending_.clear();
        else if (pending_.size() >= PendingStepsKept)
            PaintPending(picture_, pending_);
        pending_.append(op);
        control_->update();
    }
    QSize SurfaceSize() const override { return picture_.size(); }

private:
    QWidget* control_;
    QImage& picture_;
    QList<DrawOp>& pending_;
};

}  // namespace

// A page drawn on the image while it is not painted (a print job draws pages faster
// than a screen shows them) is never turned into pixels: the steps wait until the
// picture is painted or read.
struct TImage::Impl {
    explicit Impl(QWidget* control) : canvas(control, picture, pending) {}
    QImage picture;         // the pixels, up to the pending steps
    QList<DrawOp> pending;  // drawn since
    ImageCanvas canvas;

    const QImage& Current()
    {
        PaintPending(picture, pending);
        return picture;
    }
};

TImage::TImage(QWidget* parent) : QWidget(parent), d(std::make_unique<Impl>(this))
{
    // The control paints every pixel of itself, so the window's ground under it is
    // not painted first: a page repainted many times a second costs one fill less.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TImage::~TImage() = default;

TCanvas& TImage::Canvas()
{
    if (d->picture.isNull()) {
        // The first use gives the image a white picture of its current size.
        d->picture = QImage(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
        d->picture.fill(Qt::white);
    }
    return d->canvas;
}

bool TImage::HasPicture() const
{
    return !d->picture.isNull();
}

QImage TImage::Picture() const
{
    return d->Current().copy();
}

void TImage::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Unscaled at the control's top-left; what lies outside the control is cut off,
    // and where the picture does not reach the window's ground shows.
    const QRect pictureRect = d->picture.isNull() ? QRect() : d->picture.rect();
    for (const QRect& ground : event->region() - QRegion(pictureRect))
        painter.fillRect(ground, palette().window());
    if (!d->picture.isNull())
        painter.drawImage(0, 0, d->Current());
}

// ---------------------------------------------------------------------------
// Labels

namespace {

// Room kept between a label and its parent's right edge.
constexpr int LabelRightMargin = 8;

}  // namespace

TLabel::TLabel(QWidget* parent) : QLabel(parent)
{
    setWordWrap(true);
}

QSize TLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const int extraWidth = margins.left() + margins.right() + 2 * margin();
    const int extraHeight = margins.top() + margins.bottom() + 2 * margin();
    const int unbounded = QWIDGETSIZE_MAX / 2;
    int room = unbounded;
    if (const QWidget* parent = parentWidget())
        room = std::max(parent->contentsRect().right() + 1 - x() - LabelRightMargin - extraWidth, 1);
    // One line where it fits; else lines broken at blanks, as the label draws them.
    // A word longer than the room keeps its own width.
    const QFontMetrics metrics = fontMetrics();
    QRect text = metrics.boundingRect(QRect(0, 0, unbounded, unbounded), Qt::AlignLeft | Qt::AlignTop, this->text());
    if (text.width() > room)
        text = metrics.boundingRect(QRect(0, 0, room, unbounded), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                    this->text());
    return {text.width() + extraWidth, text.height() + extraHeight};
}

namespace {

// Resizes a label to its text whenever its parent is asked to lay out again,
// which a shown label's text change does.
class SizeToText : public QObject {
public:
    SizeToText(QLabel* label) : QObject(label), label_(label) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool relayout = event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize;
        if (relayout && watched == label_->parentWidget())
            label_->adjustSize();
        return false;
    }

private:
    QLabel* label_;
};

}  // namespace

void KeepSizedToText(QLabel* label)
{
    label->adjustSize();
    if (QWidget* parent = label->parentWidget())
        parent->installEventFilter(new SizeToText(label));
}

// ---------------------------------------------------------------------------
// Window geometry

int FormLeft(const QWidget* window)
{
    return window->frameGeometry().x();
}

int FormWidth(const QWidget* window)
{
    return window->frameGeometry().width();
}

void SetFormLeft(QWidget* window, int left)
{
    // A window's position is that of its frame; the top stays. A window already
    // placed there is left alone: a move, even to the same place, has the window
    // system send a new geometry and repaint the whole window, at every page of a job.
    if (window->testAttribute(Qt::WA_Moved) && FormLeft(window) == left)
        return;
    window->move(left, window->pos().y());
}

void ShowForm(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}
