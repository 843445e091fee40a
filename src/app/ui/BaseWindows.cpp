/*
 * Builds modal, right-to-left dialogs from a painted band, a content area and a button bar, and
 * turns window shortcuts into button clicks so keyboard and mouse end in the same slot. The
 * derived constructors add a button first and then its action; the pairs are kept in m_actions,
 * which both the enabling code and the text box filter read. Clicks run virtual slots that are
 * empty here and meant for subclasses. Deleting a list row goes from the question through one SQL
 * statement to a reset of the list.
 */
#include "app/ui/BaseWindows.h"
#include "app/ui/SvgIcon.h"

#include "app/ui/DataGrid.h"
#include "app/ui/HintBalloon.h"
#include "app/ui/Ports.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A 32 pixel icon in a 48 pixel button leaves 8 pixels on each side for the hover tint and border.
const int BarButtonSize = 48;
const int BarIconSize = 32;
// With the band's vertical margins of 8 and 8, a picture has 48 of these 64 pixels.
const int BandHeight = 64;

// Texts of the bar buttons.
const QString TipInsert = QStringLiteral("افزودن F1");
const QString TipEdit = QStringLiteral("ویرایش F2");
const QString TipDelete = QStringLiteral("حذف Ctrl+Del");
const QString TipBack = QStringLiteral("بازگشت Esc");
const QString TipOk = QStringLiteral("ثبت F2");
const QString TipPrint = QStringLiteral("چاپ Ctrl + P");

} // namespace

// The accent's red, green and blue fill every %1, %2 and %3, so the hover background becomes
// rgba(31,122,140,30); the last number is the opacity out of 255. The resting border is
// transparent rather than absent, so showing it on hover or focus does not shift the icon.
QString BaseLook::flatButtonStyle()
{
    const QColor a = accent();
    return QStringLiteral(
               "QToolButton { border: 1px solid transparent; border-radius: 8px; background: transparent; padding: 0px; }"
               "QToolButton:hover { background: rgba(%1,%2,%3,30); border-color: rgba(%1,%2,%3,70); }"
               "QToolButton:pressed { background: rgba(%1,%2,%3,60); }"
               "QToolButton:focus { border-color: rgba(%1,%2,%3,110); }")
        .arg(a.red()).arg(a.green()).arg(a.blue());
}

QPixmap BasePixmap(const QString &name, int size)
{
    return SvgPixmap(QStringLiteral(":/icons/base/%1.svg").arg(name), size);
}

QIcon BaseIcon(const QString &name)
{
    return SvgIcon(QStringLiteral(":/icons/base/%1.svg").arg(name));
}

// ---------------------------------------------------------------------------------------

TPictureBand::TPictureBand(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlBand"));
    setFixedHeight(BandHeight);
    // paintEvent fills the whole rectangle, so Qt need not erase the background first. Painting
    // that leaves a part uncovered would show leftover pixels there.
    setAttribute(Qt::WA_OpaquePaintEvent);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(18, 8, 18, 8);
    layout->setSpacing(12);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("imgBand"));
    // A hidden label takes no room in the layout, so the caption starts at the margin until
    // setPicture gets a picture that is not null.
    m_picture->hide();
    layout->addWidget(m_picture);

    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("lblBand"));
    QFont f = m_caption->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.35);
    m_caption->setFont(f);
    QPalette pal = m_caption->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    m_caption->setPalette(pal);
    layout->addWidget(m_caption, 1);

    // The title is usually set after the band is built, so the band watches its parent for title
    // changes. It must therefore be a direct child of the window whose title it shows.
    if (parent)
        parent->installEventFilter(this);
}

void TPictureBand::setCaption(const QString &caption)
{
    m_ownCaption = caption;
    updateCaption();
}

// Returns the text on show, which is the window title when no caption of its own was set.
QString TPictureBand::caption() const { return m_caption->text(); }

void TPictureBand::setPicture(const QPixmap &picture)
{
    m_picture->setPixmap(picture);
    m_picture->setVisible(!picture.isNull());
}

// Runs on setCaption and on each title change of the parent. A caption of its own wins, so a later
// title change then leaves the text as it is.
void TPictureBand::updateCaption()
{
    const QString title = window() ? window()->windowTitle() : QString();
    m_caption->setText(m_ownCaption.isEmpty() ? title : m_ownCaption);
}

bool TPictureBand::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::WindowTitleChange)
        updateCaption();
    // The event is only observed: passing it on lets the parent still handle its own title change.
    return QWidget::eventFilter(watched, event);
}

void TPictureBand::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    const bool rtl = layoutDirection() == Qt::RightToLeft;

    // The gradient runs from the start side (dark) to the end side (light).
    QLinearGradient g(rtl ? r.topRight() : r.topLeft(), rtl ? r.topLeft() : r.topRight());
    g.setColorAt(0.0, BaseLook::bandStart());
    g.setColorAt(1.0, BaseLook::bandEnd());
    p.fillRect(r, g);

    // Two soft rings at the end side give the band some depth without drawing attention.
    p.setPen(Qt::NoPen);
    // In a right-to-left band 600 wide, endX is 40 and the second ring is centred at 110; left to
    // right they are 560 and 490. Both centres lie outside the band's height, so only arcs show.
    const qreal endX = rtl ? r.left() + 40 : r.right() - 40;
    p.setBrush(QColor(255, 255, 255, 18));
    p.drawEllipse(QPointF(endX, r.bottom() + 6), 70, 70);
    p.setBrush(QColor(255, 255, 255, 12));
    p.drawEllipse(QPointF(endX + (rtl ? 70 : -70), r.top() - 10), 48, 48);

    // A thin light line under the band separates it from the content.
    p.fillRect(QRectF(r.left(), r.bottom() - 1, r.width(), 2), QColor(255, 255, 255, 40));
}

// ---------------------------------------------------------------------------------------

TfrmBaseWindow::TfrmBaseWindow(QWidget *parent)
    : QDialog(parent)
{
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    Band = new TPictureBand(this);
    root->addWidget(Band);

    Content = new QWidget(this);
    Content->setObjectName(QStringLiteral("pnlContent"));
    ContentLayout = new QVBoxLayout(Content);
    ContentLayout->setContentsMargins(16, 14, 16, 14);
    ContentLayout->setSpacing(10);
    root->addWidget(Content, 1);

    ButtonBar = new QWidget(this);
    ButtonBar->setObjectName(QStringLiteral("pnlButtons"));
    ButtonBar->setAttribute(Qt::WA_StyledBackground);
    // Date fields open their calendars anywhere but over the bar.
    ButtonBar->setProperty("keepUncovered", true);
    ButtonBar->setStyleSheet(
        QStringLiteral("#pnlButtons { background: %1; border-top: 1px solid %2; }")
            .arg(BaseLook::barBackground().name(), BaseLook::barBorder().name())
        + BaseLook::flatButtonStyle());
    m_barLayout = new QHBoxLayout(ButtonBar);
    m_barLayout->setContentsMargins(12, 6, 12, 6);
    m_barLayout->setSpacing(6);
    // This stretch divides the bar: Start buttons are inserted before it and End buttons after it,
    // which pushes the groups to opposite edges.
    m_barLayout->addStretch(1);
    root->addWidget(ButtonBar);

    // btnCancel is still null during this call, so addBarButton appends it at the very end. Later
    // End buttons find it set and go in front of it.
    btnCancel = addBarButton(QStringLiteral("btnCancel"), BaseIcon(QStringLiteral("back")), TipBack,
                             BarSide::End);
    Back = addWindowAction(QStringLiteral("Back"), QKeySequence(Qt::Key_Escape), btnCancel);
    connect(btnCancel, &QToolButton::clicked, this, &QWidget::close);

    NorvastelHint1 = new TNorvastelHint(this);
}

QToolButton *TfrmBaseWindow::addBarButton(const QString &objectName, const QIcon &icon,
                                          const QString &toolTip, BarSide side)
{
    auto *button = new QToolButton(ButtonBar);
    button->setObjectName(objectName);
    button->setIcon(icon);
    button->setIconSize(QSize(BarIconSize, BarIconSize));
    button->setFixedSize(BarButtonSize, BarButtonSize);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    button->setToolTip(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::TabFocus);
    // In a list window the three Start buttons take indexes 0, 1 and 2, the stretch moves to 3 and
    // Back to 4. An End button added then goes to 5 - 1 = 4 and Back moves to 5.
    if (side == BarSide::Start)
        m_barLayout->insertWidget(m_startCount++, button);
    else
        m_barLayout->insertWidget(m_barLayout->count() - (btnCancel ? 1 : 0), button);
    return button;
}

QAction *TfrmBaseWindow::addWindowAction(const QString &name, const QKeySequence &key,
                                         QAbstractButton *button)
{
    auto *action = new QAction(this);
    action->setObjectName(name);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    // QAbstractButton::click() does nothing on a disabled button.
    connect(action, &QAction::triggered, button, [button] { button->click(); });
    addAction(action);
    // One button may have several actions. An action made without this entry would be missed by
    // setButtonEnabled and by the text box filter.
    m_actions[button].append(action);
    return action;
}

// Disabling only the button would leave its action enabled, and the shortcut would still be taken
// from text boxes although the click does nothing. A button without actions is simply switched
// itself.
void TfrmBaseWindow::setButtonEnabled(QAbstractButton *button, bool enabled)
{
    button->setEnabled(enabled);
    for (QAction *action : m_actions.value(button))
        action->setEnabled(enabled);
}

// Searching at each showing, not in the constructor, also finds boxes that subclasses and their
// grids create later. A box added while the window is open is picked up at the next showing.
void TfrmBaseWindow::showEvent(QShowEvent *event)
{
    // A text box claims some window shortcuts as editing keys (Ctrl+A selects its text): it
    // is asked through this window first. Installing twice keeps one filter.
    for (QLineEdit *box : findChildren<QLineEdit *>())
        box->installEventFilter(this);
    QDialog::showEvent(event);
}

// Qt sends ShortcutOverride before the key press, and a box that accepts it gets the key as
// typing. Returning true keeps the event from the box, so Qt goes on to match shortcuts. Keys of
// disabled actions reach the box as usual.
bool TfrmBaseWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && qobject_cast<QLineEdit *>(watched)) {
        // Ctrl+Del typed in a box therefore edits its text and does not trigger the Delete action
        // of a list window.
        const auto *key = static_cast<QKeyEvent *>(event);
        // Deleting keys keep their editing meaning in a box.
        if (key->key() != Qt::Key_Delete && key->key() != Qt::Key_Backspace) {
            // Modifiers are part of the comparison, so Shift+F2 does not match an action on plain
            // F2.
            const QKeySequence typed(key->keyCombination());
            for (const QList<QAction *> &actions : std::as_const(m_actions))
                for (QAction *action : actions)
                    if (action->isEnabled() && action->shortcut() == typed)
                        return true; // left unclaimed: the window's shortcut runs
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmBaseWindow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Not QDialog's "press the default push button".
        QWidget::keyPressEvent(event);
        return;
    case Qt::Key_Escape:
        // Only ever through Back: when Back is disabled Esc does nothing either.
        if (event->modifiers() == Qt::NoModifier) {
            // An enabled Back normally takes Esc as a shortcut before it gets here. The return
            // below applies in either case, because QDialog would otherwise reject the dialog on
            // Esc even with Back disabled.
            if (Back->isEnabled())
                btnCancel->click();
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------

TfrmBase::TfrmBase(QWidget *parent)
    : TfrmBaseWindow(parent)
{
    btnInsert = addBarButton(QStringLiteral("btnInsert"), BaseIcon(QStringLiteral("insert")), TipInsert,
                             BarSide::Start);
    btnEdit = addBarButton(QStringLiteral("btnEdit"), BaseIcon(QStringLiteral("edit")), TipEdit,
                           BarSide::Start);
    btnDelete = addBarButton(QStringLiteral("btnDelete"), BaseIcon(QStringLiteral("delete")), TipDelete,
                             BarSide::Start);
    New = addWindowAction(QStringLiteral("New"), QKeySequence(Qt::Key_F1), btnInsert);
    Insert = addWindowAction(QStringLiteral("Insert"), QKeySequence(Qt::Key_F2), btnEdit);
    Delete = addWindowAction(QStringLiteral("Delete"), QKeySequence(Qt::CTRL | Qt::Key_Delete), btnDelete);

    // The slots are virtual, so connecting to the base's pointers still runs the subclass's
    // override when a button is clicked.
    connect(btnInsert, &QToolButton::clicked, this, &TfrmBase::onInsert);
    connect(btnEdit, &QToolButton::clicked, this, &TfrmBase::onEdit);
    connect(btnDelete, &QToolButton::clicked, this, &TfrmBase::onDelete);
}

// On an empty list no question is asked and FormMode keeps its earlier value.
bool TfrmBase::confirmDelete(bool listEmpty)
{
    if (listEmpty)
        return false;
    FormMode = Ports::deletion().confirmDelete(DeleteQuestion);
    return FormMode == fmDelete;
}

// A list that is closed counts as empty. The table and column names become part of the SQL text,
// so they must be fixed identifiers from the calling code; the key value is bound to the question
// mark.
bool TfrmBase::deleteCurrentRow(TQuery &list, const QString &table, const QString &keyColumn, QWidget *grid)
{
    const bool listEmpty = !list.isOpen() || list.isEmpty();
    if (!confirmDelete(listEmpty))
        return false;
    // The key is read while the list still stands on the row to delete, before the reset can move
    // it.
    const QVariant key = list.value(keyColumn);
    {
        // The enclosing block ends this handle's life before the list is reset.
        auto qry = list.dm().borrowQry1();
        qry->setSql(QStringLiteral("Delete From %1 Where %2 = ?").arg(table, keyColumn));
        qry->addBindValue(key);
        qry->execSql();
    }
    ResetDataset(list);
    if (grid)
        grid->setFocus();
    return true;
}

// ---------------------------------------------------------------------------------------

TfrmBaseInsert::TfrmBaseInsert(QWidget *parent)
    : TfrmBaseWindow(parent)
{
    btnOk = addBarButton(QStringLiteral("btnOk"), BaseIcon(QStringLiteral("ok")), TipOk, BarSide::Start);
    // F2 confirms here, whereas in list windows the action of the same name clicks Edit.
    Insert = addWindowAction(QStringLiteral("Insert"), QKeySequence(Qt::Key_F2), btnOk);
    connect(btnOk, &QToolButton::clicked, this, &TfrmBaseInsert::onOk);
}

// ---------------------------------------------------------------------------------------

TfrmBaseReport::TfrmBaseReport(TDM &dm, QWidget *parent)
    : TfrmBaseWindow(parent)
    , ADOQuery1(dm)
{
    btnOk = addBarButton(QStringLiteral("btnOk"), BaseIcon(QStringLiteral("print")), TipPrint,
                         BarSide::Start);
    Print = addWindowAction(QStringLiteral("Print"), QKeySequence(Qt::CTRL | Qt::Key_P), btnOk);
    connect(btnOk, &QToolButton::clicked, this, &TfrmBaseReport::onPrint);

    DBGrid1 = new TDataGrid(QStringLiteral("DBGrid1"), Content);
    // Binding comes before the first open because it switches the query to paged reading, which
    // takes effect from the next open. ADOQuery1 is a member and is destroyed before the child
    // widgets, so the grid must not use the query while it is being destroyed.
    DBGrid1->bind(ADOQuery1);
    ContentLayout->addWidget(DBGrid1, 1);

    NorvastelHint1->setTextPlaceColor(hintTextColor());
}
