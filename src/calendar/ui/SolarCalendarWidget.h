#pragma once
// A solar month calendar drawn from the calendar routines: a header with year and month
// arrows and choosers (a month list cmbMonth and a year box spnYear, so a year decades away is
// one choice, not dozens of clicks), and a grid of days with weeks starting on Saturday, laid
// out right to left under Persian weekday initials. Today is framed, the selected day filled.
// Arrows move the selected day, Page Up / Page Down the month, Enter or a double-click picks
// the day (activated).
#include <QFrame>
#include <QString>
#include <QStringList>

class QComboBox;
class QSpinBox;
class QToolButton;
class SolarDayGrid;

class SolarCalendarWidget : public QFrame {
    Q_OBJECT
public:
    explicit SolarCalendarWidget(QWidget *parent = nullptr);

    // The selected solar day "YYYY/MM/DD".
    QString selectedDate() const { return m_selected; }
    // Selects a day and shows its month; anything but a valid solar day from 1300/01/01 to
    // 3000/12/30 is ignored (returns false).
    bool setSelectedDate(const QString &solar);

    int shownYear() const { return m_year; }
    int shownMonth() const { return m_month; }
    // Shows a month (1300/01 .. 3000/12, clamped); the selection is kept.
    void setCurrentPage(int year, int month);

    // Today's solar date as highlighted; follows the clock unless fixed with setToday.
    QString today() const;
    void setToday(const QString &solar);

    bool persianDigits() const { return m_persianDigits; }
    void setPersianDigits(bool on);

    // The month and year shown: month name, a space, the year.
    QString title() const;
    // The weekday initials over the columns, Saturday first, in Persian letters.
    static const QStringList &weekdayHeads();

    // The day grid and the cell of a day of the shown month in its coordinates (an empty
    // rectangle for a day not on the page).
    QWidget *dayGrid() const;
    QRect dayCellRect(int day) const;
    // Day number of the cell under a point of the grid, 0 for none.
    int dayAt(const QPoint &gridPos) const;

    // Digits of a number, in Persian when asked.
    static QString numberText(int value, bool persian);

public Q_SLOTS:
    void showNextMonth();
    void showPreviousMonth();
    void showNextYear();
    void showPreviousYear();

Q_SIGNALS:
    void selectionChanged(const QString &solar);
    void currentPageChanged(int year, int month);
    // A day was picked: double-click or Enter.
    void activated(const QString &solar);
    // Escape: the owner may hide the calendar.
    void dismissed();

protected:
    void changeEvent(QEvent *event) override;

private:
    friend class SolarDayGrid;

    void moveSelection(int days);
    void moveMonths(int months);
    void pickDay(int day, bool activate);
    void refresh();
    void updateArrows();

    SolarDayGrid *m_grid = nullptr;
    QToolButton *m_prevYear = nullptr;
    QToolButton *m_prevMonth = nullptr;
    QToolButton *m_nextMonth = nullptr;
    QToolButton *m_nextYear = nullptr;
    QComboBox *m_monthBox = nullptr;
    QSpinBox *m_yearBox = nullptr;
    QString m_selected;
    QString m_fixedToday;
    int m_year = 1300;
    int m_month = 1;
    bool m_persianDigits = false;
};
