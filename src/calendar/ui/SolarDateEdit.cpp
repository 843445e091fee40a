#include "calendar/ui/SolarDateEdit.h"

#include "calendar/ui/SolarCalendarWidget.h"
#include "common/TextFold.h"

#include <QHBoxLayout>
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

    connect(m_button, &QToolButton::clicked, this, &SolarDateEdit::showCalendar);
    connect(m_calendar, &SolarCalendarWidget::activated, this, &SolarDateEdit::pick);
    connect(m_calendar, &SolarCalendarWidget::dismissed, this, [this] {
        hideCalendar();
        m_edit->setFocus(Qt::OtherFocusReason);
    });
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
}

void SolarDateEdit::hideCalendar()
{
    m_calendar->hide();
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

    // Under the field, flush with its leading edge (the right one in a right-to-left window).
    int x = layoutDirection() == Qt::RightToLeft ? bottomRight.x() - size.width() : topLeft.x();
    int y = bottomRight.y();
    if (y + size.height() > host->height() && topLeft.y() - size.height() >= 0)
        y = topLeft.y() - size.height();
    x = qMax(0, qMin(x, host->width() - size.width()));
    m_calendar->move(x, y);
}
