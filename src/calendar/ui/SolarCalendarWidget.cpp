/*
 * Shows one month as a page of day cells and turns clicks, wheel steps and keys into a selected
 * day or another page. The calendar holds the state: the shown month and the selected day are
 * separate, so paging leaves the selection alone, while selecting a day brings its month into
 * view. The grid passes input on to the calendar, which goes through setSelectedDate() and
 * setCurrentPage(). A page change ends in refresh(), which recomputes the grid's layout numbers
 * and sets the header boxes with their signals blocked. The grid must therefore exist before the
 * first refresh().
 */
#include "calendar/ui/SolarCalendarWidget.h"

#include "calendar/core/SolarDate.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

constexpr int kFirstYear = 1300;
constexpr int kLastYear = 3000;
// Six rows cover the worst case: a 31-day month starting in column 6 ends at index 6 + 31 - 1 =
// 36, which is row 5 counted from 0.
constexpr int kRows = 6;    // week rows under the weekday header
constexpr int kColumns = 7; // Saturday first

// Only plain "dddd/dd/dd" texts are read, so a half-typed field never raises.
bool isPickable(const QString &solar)
{
    // The length comes first, so the loop below never reads past the end of a short text.
    if (solar.size() != 10)
        return false;
    for (int i = 0; i < 10; ++i) {
        const char16_t c = solar[i].unicode();
        const bool ok = (i == 4 || i == 7) ? c == u'/' : (c >= u'0' && c <= u'9');
        if (!ok)
            return false;
    }
    // With fixed-width Latin digits, text order is date order ("1399/12/01" sorts before
    // "1400/01/01"), so the range check needs no conversion. The validity call runs last and sees
    // only well-formed texts.
    return solar >= FIRST_SOLAR_DATE && solar <= LAST_SOLAR_DATE && Date_IsValidDate(solar, dbSolar);
}

// The year box: digits in the calendar's script; typed Persian or Arabic-Indic digits read as
// the digits they are.
class YearBox : public QSpinBox {
public:
    explicit YearBox(QWidget *parent) : QSpinBox(parent) {}
    bool persian = false;

    // Shows `year` in the chosen digits, even when the value itself does not change.
    void showYear(int year, bool persianDigits)
    {
        persian = persianDigits;
        setValue(year);
        lineEdit()->setText(textFromValue(year));
    }

protected:
    QString textFromValue(int value) const override { return SolarCalendarWidget::numberText(value, persian); }
    int valueFromText(const QString &text) const override { return latin(text).toInt(); }
    // A number outside the range is Intermediate, not Invalid, because it may be on its way to a
    // good one: "14" has to be allowed before "1405" can be typed. A letter or a minus sign is
    // refused at once.
    QValidator::State validate(QString &text, int &) const override
    {
        const QString digits = latin(text).trimmed();
        if (digits.isEmpty())
            return QValidator::Intermediate;
        for (const QChar c : digits)
            if (c < u'0' || c > u'9')
                return QValidator::Invalid;
        const int value = digits.toInt();
        // This also keeps a digit string too long for an int away from the range test below.
        if (digits.size() > 4)
            return QValidator::Invalid;
        return value >= minimum() && value <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
    }

private:
    // Swaps one character for one, so the length stays the same: U+06F5 and U+0665 both become
    // '5'. Other characters pass through for validate() to judge.
    static QString latin(const QString &text)
    {
        QString out = text;
        for (QChar &c : out) {
            const char16_t u = c.unicode();
            if (u >= 0x06F0 && u <= 0x06F9)
                c = QChar(char16_t(u'0' + (u - 0x06F0)));
            else if (u >= 0x0660 && u <= 0x0669)
                c = QChar(char16_t(u'0' + (u - 0x0660)));
        }
        return out;
    }
};

} // namespace

// The day cells. Painted and hit-tested here; all state lives in the calendar.
class SolarDayGrid : public QWidget {
public:
    explicit SolarDayGrid(SolarCalendarWidget *calendar) : QWidget(calendar), m_calendar(calendar)
    {
        setObjectName(QStringLiteral("solarDayGrid"));
        setFocusPolicy(Qt::StrongFocus);
        // Qt does not clear the background for this widget, so paintEvent() has to fill the whole
        // rectangle itself before drawing.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // Column of the first day of the shown month and the month's length, set by refresh().
    int firstColumn = 0;
    // Zero means no month has been loaded yet; setCurrentPage() relies on that to avoid skipping
    // the first load.
    int monthLength = 0;

    QSize sizeHint() const override
    {
        const QFontMetrics fm(font());
        const int cell = qMax(fm.horizontalAdvance(QStringLiteral("0000")), fm.height() + 10);
        return {cell * kColumns, (fm.height() + 10) * (kRows + 1)};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Fractional cell sizes spread a width that does not divide by seven evenly. Right to left,
    // column 0 is the rightmost: at a width of 700 its x is 700 - 100 = 600. Painting and hit
    // testing both use this, so the mirroring is done in one place.
    QRectF cellRect(int row, int column) const // row -1 is the weekday header
    {
        const qreal w = width() / qreal(kColumns);
        const qreal h = height() / qreal(kRows + 1);
        const qreal x = layoutDirection() == Qt::RightToLeft ? width() - (column + 1) * w : column * w;
        return {x, (row + 1) * h, w, h};
    }

    // Days count on from the first day's column: with firstColumn 3, day 10 has index 12, which is
    // row 1, column 5.
    QRect dayRect(int day) const
    {
        if (day < 1 || day > monthLength)
            return {};
        const int index = firstColumn + day - 1;
        return cellRect(index / kColumns, index % kColumns).toAlignedRect();
    }

    // Tests the painted cells themselves instead of inverting the arithmetic. On an edge shared by
    // two cells the lower day wins, since the search stops at the first match.
    int dayAt(const QPoint &pos) const
    {
        for (int day = 1; day <= monthLength; ++day) {
            const int index = firstColumn + day - 1;
            if (cellRect(index / kColumns, index % kColumns).contains(pos))
                return day;
        }
        return 0;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QPalette &pal = palette();
        p.fillRect(rect(), pal.base());
        p.setRenderHint(QPainter::Antialiasing);

        // Weekday initials, Saturday first.
        QFont headerFont = font();
        headerFont.setBold(true);
        p.setFont(headerFont);
        const QStringList &heads = SolarCalendarWidget::weekdayHeads();
        for (int column = 0; column < kColumns; ++column) {
            const QRectF r = cellRect(-1, column);
            p.fillRect(r, pal.alternateBase());
            p.setPen(column == kColumns - 1 ? QColor(Qt::red).darker(130) : pal.text().color());
            p.drawText(r, Qt::AlignCenter, heads.at(column));
        }

        p.setFont(font());
        const QString today = m_calendar->today();
        // The date texts are built in the stored form, since they are compared as text with today
        // and the selection: "1405/08/" plus "05" for day 5. When the selected day is in another
        // month nothing matches and no cell is filled.
        const QString prefix = FormatDateText(m_calendar->m_year, m_calendar->m_month, 1).left(8);
        for (int day = 1; day <= monthLength; ++day) {
            const int index = firstColumn + day - 1;
            const int column = index % kColumns;
            const QRectF r = cellRect(index / kColumns, column).adjusted(2, 2, -2, -2);
            const QString date = prefix + FormatDateText(0, 0, day).right(2);
            const bool selected = date == m_calendar->m_selected;
            if (selected) {
                p.setPen(Qt::NoPen);
                p.setBrush(pal.highlight());
                p.drawRoundedRect(r, 4, 4);
            }
            // Drawn after the fill, so the frame still shows when today is also the selected day.
            if (date == today) {
                p.setPen(QPen(QColor(0xd0, 0x60, 0x00), 2));
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(r, 4, 4);
            }
            // The highlight's text colour goes before the red of the Friday column, to stay
            // readable on the fill.
            if (selected)
                p.setPen(pal.highlightedText().color());
            else if (column == kColumns - 1)
                p.setPen(QColor(Qt::red).darker(130));
            else
                p.setPen(pal.text().color());
            p.drawText(r, Qt::AlignCenter, SolarCalendarWidget::numberText(day, m_calendar->m_persianDigits));
        }
        if (hasFocus()) {
            p.setPen(QPen(pal.highlight().color(), 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return QWidget::mousePressEvent(event);
        setFocus(Qt::MouseFocusReason);
        // Day 0 means an empty cell, and the click then only moves the focus.
        if (const int day = dayAt(event->position().toPoint()))
            m_calendar->pickDay(day, false);
    }

    // The first press of the double-click has already selected the day through mousePressEvent();
    // this one also activates it.
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return QWidget::mouseDoubleClickEvent(event);
        if (const int day = dayAt(event->position().toPoint()))
            m_calendar->pickDay(day, true);
    }

    void wheelEvent(QWheelEvent *event) override
    {
        const int delta = event->angleDelta().y();
        // Only the sign counts, so each vertical wheel event moves one month however large its
        // delta is.
        if (delta != 0)
            m_calendar->moveMonths(delta > 0 ? -1 : 1);
        event->accept();
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        // Days run right to left, so the left arrow goes to the next day.
        const int forward = layoutDirection() == Qt::RightToLeft ? 1 : -1;
        // Arrow keys count from the selected day, even when another month is shown, and bring its
        // page back. Home and End take the first and last day of the shown month.
        switch (event->key()) {
        case Qt::Key_Left: m_calendar->moveSelection(forward); break;
        case Qt::Key_Right: m_calendar->moveSelection(-forward); break;
        case Qt::Key_Up: m_calendar->moveSelection(-7); break;
        case Qt::Key_Down: m_calendar->moveSelection(7); break;
        case Qt::Key_PageUp: m_calendar->moveMonths(-1); break;
        case Qt::Key_PageDown: m_calendar->moveMonths(1); break;
        case Qt::Key_Home: m_calendar->pickDay(1, false); break;
        case Qt::Key_End: m_calendar->pickDay(monthLength, false); break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Sends the selected day, which need not be in the month on show.
            Q_EMIT m_calendar->activated(m_calendar->m_selected);
            break;
        case Qt::Key_Escape: Q_EMIT m_calendar->dismissed(); break;
        // Returns before accept(), so keys the grid has no use for can go on to the parent.
        default: return QWidget::keyPressEvent(event);
        }
        event->accept();
    }

    void focusInEvent(QFocusEvent *event) override
    {
        // The dotted focus frame is part of paintEvent(), so gaining or losing focus needs a
        // repaint.
        update();
        QWidget::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        update();
        QWidget::focusOutEvent(event);
    }

private:
    SolarCalendarWidget *m_calendar;
};

SolarCalendarWidget::SolarCalendarWidget(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("solarCalendar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    auto makeButton = [this](const char *name, void (SolarCalendarWidget::*slot)()) {
        auto *button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        button->setAutoRaise(true);
        button->setAutoRepeat(true);
        // Without focus of their own, the arrows leave the keyboard with the day grid when
        // clicked.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, slot);
        return button;
    };
    m_prevYear = makeButton("btnPreviousYear", &SolarCalendarWidget::showPreviousYear);
    m_prevMonth = makeButton("btnPreviousMonth", &SolarCalendarWidget::showPreviousMonth);
    m_nextMonth = makeButton("btnNextMonth", &SolarCalendarWidget::showNextMonth);
    m_nextYear = makeButton("btnNextYear", &SolarCalendarWidget::showNextYear);
    m_monthBox = new QComboBox(this);
    m_monthBox->setObjectName(QStringLiteral("cmbMonth"));
    // Items go in month order, so the index is the month less one; refresh() and the activated
    // handler both count on it.
    for (int month = 1; month <= 12; ++month)
        m_monthBox->addItem(Date_SolarMonthName(month), month);
    m_monthBox->setFocusPolicy(Qt::ClickFocus);
    auto *yearBox = new YearBox(this);
    m_yearBox = yearBox;
    m_yearBox->setObjectName(QStringLiteral("spnYear"));
    // Must come before valueChanged is connected: the new minimum lifts the box from 0 to 1300,
    // and the handler would call setCurrentPage() while m_grid is still null.
    m_yearBox->setRange(kFirstYear, kLastYear);
    m_yearBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_yearBox->setAlignment(Qt::AlignCenter);
    // valueChanged waits until typing is finished, so the page does not turn in the middle of a
    // year.
    m_yearBox->setKeyboardTracking(false);
    m_yearBox->setFocusPolicy(Qt::ClickFocus);
    QFont chooserFont = m_monthBox->font();
    chooserFont.setBold(true);
    m_monthBox->setFont(chooserFont);
    m_yearBox->setFont(chooserFont);
    m_yearBox->setMinimumWidth(QFontMetrics(chooserFont).horizontalAdvance(QStringLiteral("00000")) + 12);
    // activated fires only for a user's choice, unlike the year box's valueChanged, which also
    // answers setValue().
    connect(m_monthBox, &QComboBox::activated, this, [this](int index) { setCurrentPage(m_year, index + 1); });
    connect(m_yearBox, &QSpinBox::valueChanged, this, [this](int year) { setCurrentPage(year, m_month); });

    // In a right-to-left layout the first item sits on the right: earlier months on the right.
    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(2);
    header->addWidget(m_prevYear);
    header->addWidget(m_prevMonth);
    header->addStretch(1);
    header->addWidget(m_monthBox);
    header->addWidget(m_yearBox);
    header->addStretch(1);
    header->addWidget(m_nextMonth);
    header->addWidget(m_nextYear);

    m_grid = new SolarDayGrid(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    layout->addLayout(header);
    layout->addWidget(m_grid, 1);
    // Focus given to the calendar lands on the grid, where the keys are handled.
    setFocusProxy(m_grid);

    setLayoutDirection(Qt::RightToLeft);
    // Called outright because no change event comes when the direction was already right to left.
    updateArrows();
    const QString today = this->today();
    // The selection is a full date from here on, which the mid() calls below and the text
    // comparisons elsewhere need.
    m_selected = isPickable(today) ? today : FIRST_SOLAR_DATE;
    m_year = m_selected.mid(0, 4).toInt();
    m_month = m_selected.mid(5, 2).toInt();
    refresh();
}

// The day is stored before the page turns, so a listener to currentPageChanged already sees the
// new selection; selectionChanged follows, and only for a different day.
bool SolarCalendarWidget::setSelectedDate(const QString &solar)
{
    if (!isPickable(solar))
        return false;
    const bool changed = solar != m_selected;
    m_selected = solar;
    setCurrentPage(solar.mid(0, 4).toInt(), solar.mid(5, 2).toInt());
    // setCurrentPage() returns early when the month stays the same, so the moved highlight needs
    // its own repaint.
    m_grid->update();
    if (changed)
        Q_EMIT selectionChanged(m_selected);
    return true;
}

void SolarCalendarWidget::setCurrentPage(int year, int month)
{
    // Counting in months lets callers pass a month outside 1..12: 1405 with month 13 gives 16872,
    // which is 1406 month 1, and month 0 gives 1404 month 12.
    int index = year * 12 + (month - 1);
    // A step past the end stops at the edge month: a year on from 3000/05 shows 3000/12.
    index = qBound(kFirstYear * 12, index, kLastYear * 12 + 11);
    const int newYear = index / 12;
    const int newMonth = index % 12 + 1;
    if (newYear == m_year && newMonth == m_month && m_grid->monthLength != 0)
        return;
    m_year = newYear;
    m_month = newMonth;
    refresh();
    Q_EMIT currentPageChanged(m_year, m_month);
}

QString SolarCalendarWidget::today() const
{
    return m_fixedToday.isEmpty() ? Date_CurrentDate(dbSolar) : m_fixedToday;
}

// An empty text goes back to the clock. The text is not checked; one that matches no shown day
// just draws no frame.
void SolarCalendarWidget::setToday(const QString &solar)
{
    m_fixedToday = solar;
    m_grid->update();
}

void SolarCalendarWidget::setPersianDigits(bool on)
{
    if (m_persianDigits == on)
        return;
    m_persianDigits = on;
    // A repaint of the grid would not do, as the year box has to be rewritten in the new digits
    // too.
    refresh();
}

QString SolarCalendarWidget::title() const
{
    return Date_SolarMonthName(m_month) + u' ' + numberText(m_year, m_persianDigits);
}

// The header painting reads one entry for each column, so the list must keep its seven.
const QStringList &SolarCalendarWidget::weekdayHeads()
{
    // Saturday to Friday; Persian yeh and keheh, as the office reads them.
    static const QStringList heads = {QStringLiteral("ش"), QStringLiteral("ی"), QStringLiteral("د"),
                                      QStringLiteral("س"), QStringLiteral("چ"), QStringLiteral("پ"),
                                      QStringLiteral("ج")};
    return heads;
}

QWidget *SolarCalendarWidget::dayGrid() const
{
    return m_grid;
}

QRect SolarCalendarWidget::dayCellRect(int day) const
{
    return m_grid->dayRect(day);
}

int SolarCalendarWidget::dayAt(const QPoint &gridPos) const
{
    return m_grid->dayAt(gridPos);
}

QString SolarCalendarWidget::numberText(int value, bool persian)
{
    QString text = QString::number(value);
    if (persian) {
        for (QChar &c : text) {
            if (c >= u'0' && c <= u'9')
                c = QChar(char16_t(0x06F0 + (c.unicode() - u'0')));
        }
    }
    return text;
}

void SolarCalendarWidget::showNextMonth()
{
    moveMonths(1);
}

void SolarCalendarWidget::showPreviousMonth()
{
    moveMonths(-1);
}

void SolarCalendarWidget::showNextYear()
{
    moveMonths(12);
}

void SolarCalendarWidget::showPreviousYear()
{
    moveMonths(-12);
}

void SolarCalendarWidget::changeEvent(QEvent *event)
{
    // A direction change can arrive before the arrows are made. The next-year button is created
    // last, so once it is set all four exist.
    if (event->type() == QEvent::LayoutDirectionChange && m_nextYear)
        updateArrows();
    QFrame::changeEvent(event);
}

void SolarCalendarWidget::moveSelection(int days)
{
    const QString moved = Date_MoveDate(m_selected, days, dbSolar);
    // Beyond either end of the range the conversion falls back to 1300/01/01; a move that
    // would go the wrong way is refused.
    if ((days > 0 && moved <= m_selected) || (days < 0 && moved >= m_selected))
        return;
    // Turns the page when the move crosses a month's end.
    setSelectedDate(moved);
}

void SolarCalendarWidget::moveMonths(int months)
{
    setCurrentPage(m_year, m_month + months);
}

// activated goes out after the selection is stored, so it carries the picked day and follows any
// selectionChanged.
void SolarCalendarWidget::pickDay(int day, bool activate)
{
    if (day < 1 || day > m_grid->monthLength)
        return;
    setSelectedDate(FormatDateText(m_year, m_month, day));
    if (activate)
        Q_EMIT activated(m_selected);
}

// Brings the grid and the header in line with m_year and m_month, which must be set first. It
// emits nothing itself; setCurrentPage() announces the new page.
void SolarCalendarWidget::refresh()
{
    m_grid->monthLength = Date_DaysPerMonth(m_year, m_month, dbSolar);
    // Saturday (weekday 7) is the first column.
    m_grid->firstColumn = SolarDayOfWeek(FormatDateText(m_year, m_month, 1)) % kColumns;
    {
        // Without the blockers a changed year would call setCurrentPage() again from inside this
        // refresh.
        const QSignalBlocker blockMonth(m_monthBox);
        const QSignalBlocker blockYear(m_yearBox);
        m_monthBox->setCurrentIndex(m_month - 1);
        // The cast holds because the constructor puts a YearBox into m_yearBox; any replacement
        // must be one too.
        static_cast<YearBox *>(m_yearBox)->showYear(m_year, m_persianDigits);
    }
    m_grid->update();
}

void SolarCalendarWidget::updateArrows()
{
    // Earlier months point outward on the side where the days begin.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    m_prevYear->setText(rtl ? QStringLiteral("\u00BB") : QStringLiteral("\u00AB"));
    m_prevMonth->setText(rtl ? QStringLiteral("\u203A") : QStringLiteral("\u2039"));
    m_nextMonth->setText(rtl ? QStringLiteral("\u2039") : QStringLiteral("\u203A"));
    m_nextYear->setText(rtl ? QStringLiteral("\u00AB") : QStringLiteral("\u00BB"));
}
