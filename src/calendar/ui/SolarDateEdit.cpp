#include "calendar/ui/SolarDateEdit.h"

#include "calendar/ui/SolarCalendarWidget.h"
#include "common/TextFold.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

SolarDateEdit::SolarDateEdit(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("solarDateEdit"));

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("edtSolarDate"));
    m_edit->setInputMask(kInputMask);
    // Digits and slashes read left to right even in a right-to-left window.
    m_edit->setLayoutDirection(Qt::LeftToRight);
    m_edit->setAlignment(Qt::AlignCenter);
    const QFontMetrics fm(m_edit->font());
    m_edit->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("00000/00/00")) + 16);

    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("btnSolarCalendar"));
    m_button->setText(QStringLiteral("..."));
    m_button->setFocusPolicy(Qt::NoFocus);

    m_calendar = new SolarCalendarWidget(this);
    m_calendar->hide();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    setFocusProxy(m_edit);

    connect(m_button, &QToolButton::clicked, this, &SolarDateEdit::toggleCalendar);
    connect(m_calendar, &SolarCalendarWidget::activated, this, &SolarDateEdit::pick);
    connect(m_calendar, &SolarCalendarWidget::dismissed, this, &SolarDateEdit::dismiss);
    // However the calendar goes (picked, dismissed, hidden by another field or with its
    // window), the application-wide watch over Esc and clicks ends with it.
    m_calendar->installEventFilter(this);
    connect(m_edit, &QLineEdit::textChanged, this, [this] { Q_EMIT textChanged(text()); });
    // Typed Persian or Arabic-Indic digits are shown as the digits the date is stored with.
    connect(m_edit, &QLineEdit::textEdited, this, [this] {
        const QString shown = m_edit->displayText();
        const QString latin = LatinDigits(shown);
        if (latin != shown) {
            const int cursor = m_edit->cursorPosition();
            m_edit->setText(latin);
            m_edit->setCursorPosition(cursor);
        }
    });
}

SolarDateEdit::~SolarDateEdit()
{
    qApp->removeEventFilter(this);
    // Once shown, the calendar lives in the window, not in this widget.
    if (m_calendar && m_calendar->parent() != this)
        delete m_calendar;
}

QString SolarDateEdit::text() const
{
    // A Persian keyboard types Persian digits: the date is read with the digits they are.
    return LatinDigits(m_edit->displayText());
}

void SolarDateEdit::setText(const QString &text)
{
    m_edit->setText(text);
}

void SolarDateEdit::clear()
{
    m_edit->clear();
}

bool SolarDateEdit::isCalendarVisible() const
{
    return m_calendar && m_calendar->isVisible();
}

void SolarDateEdit::setPersianDigits(bool on)
{
    m_calendar->setPersianDigits(on);
}

SolarDateEdit *SolarDateEdit::fromLineEdit(QLineEdit *edit)
{
    return edit ? qobject_cast<SolarDateEdit *>(edit->parentWidget()) : nullptr;
}

void SolarDateEdit::showCalendar()
{
    QWidget *host = window();
    if (m_calendar->parentWidget() != host)
        m_calendar->setParent(host);
    const auto calendars = host->findChildren<SolarCalendarWidget *>();
    for (SolarCalendarWidget *other : calendars) {
        if (other != m_calendar)
            other->hide();
    }

    // The edit's date when it holds one the calendar can show, else today.
    if (!m_calendar->setSelectedDate(text()))
        m_calendar->setSelectedDate(m_calendar->today());

    placeCalendar(host);
    m_calendar->show();
    m_calendar->raise();
    m_calendar->setFocus(Qt::PopupFocusReason);
    qApp->installEventFilter(this);
}

void SolarDateEdit::hideCalendar()
{
    m_calendar->hide();
}

void SolarDateEdit::toggleCalendar()
{
    if (isCalendarVisible())
        dismiss();
    else
        showCalendar();
}

void SolarDateEdit::dismiss()
{
    hideCalendar();
    m_edit->setFocus(Qt::OtherFocusReason);
}

bool SolarDateEdit::inCalendarWindow(QObject *object) const
{
    auto *widget = qobject_cast<QWidget *>(object);
    return widget && m_calendar && widget->window() == m_calendar->window();
}

bool SolarDateEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_calendar) {
        if (event->type() == QEvent::Hide)
            qApp->removeEventFilter(this);
        return false;
    }
    if (!isCalendarVisible())
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        // Esc belongs to the open calendar: claimed before the window's Back shortcut sees
        // it, then consumed.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier || !inCalendarWindow(watched))
            return false;
        event->accept();
        if (event->type() == QEvent::KeyPress)
            dismiss();
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // A click elsewhere in the window closes the calendar and goes on to what was clicked.
        // The button is left to its own click, which toggles.
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && inCalendarWindow(widget) && widget != m_calendar && !m_calendar->isAncestorOf(widget)
            && widget != m_button)
            hideCalendar();
        return false;
    }
    default:
        return false;
    }
}

void SolarDateEdit::pick(const QString &solar)
{
    setText(solar);
    hideCalendar();
    m_edit->setFocus(Qt::OtherFocusReason);
    Q_EMIT datePicked(solar);
}

void SolarDateEdit::placeCalendar(QWidget *host)
{
    m_calendar->resize(m_calendar->sizeHint());
    const QSize size = m_calendar->size();
    const QPoint topLeft = mapTo(host, QPoint(0, 0));
    const QPoint bottomRight = mapTo(host, QPoint(width(), height()));

    // The room ends at the window's bottom, or at the top of a widget that must stay in view
    // (the button bar) when one lies below the field.
    int bottom = host->height();
    const auto children = host->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (!child->property("keepUncovered").toBool() || !child->isVisible())
            continue;
        const int top = child->mapTo(host, QPoint(0, 0)).y();
        if (top >= bottomRight.y())
            bottom = qMin(bottom, top);
    }

    // Under the field, flush with its leading edge (the right one in a right-to-left window);
    // above it when the room below is short; at worst as low as the room allows.
    int x = layoutDirection() == Qt::RightToLeft ? bottomRight.x() - size.width() : topLeft.x();
    int y = bottomRight.y();
    if (y + size.height() > bottom) {
        if (topLeft.y() - size.height() >= 0)
            y = topLeft.y() - size.height();
        else
            y = qMax(0, bottom - size.height());
    }
    x = qMax(0, qMin(x, host->width() - size.width()));
    m_calendar->move(x, y);
}
