#pragma once
// Helpers of the schedule window tests: showing a window as the active one, finding its
// controls by name, seeding periods, shifts and holidays through the subsystem's own routines.
#include "app/ui/DataGrid.h"
#include "schedule/core/HolyDay.h"
#include "schedule/core/WorkingShift.h"
#include "schedule/core/WorkingTime.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace sched_test {

inline bool showActive(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

template <typename T>
T *child(QWidget *w, const QString &name)
{
    T *c = w->findChild<T *>(name);
    if (!c)
        qFatal("no control %s in %s", qPrintable(name), qPrintable(w->objectName()));
    return c;
}

inline int addPeriod(TDM &dm, const QString &title)
{
    return InsertWorkingTime(dm, MakeWorkingTimeMaper(title, QString(), QStringLiteral("1403/01/01"),
                                                      QStringLiteral("1403/12/29")));
}

inline int addShift(TDM &dm, int period, const QString &title, const QString &entry, const QString &exit,
                    const QString &entrySpecific = QStringLiteral("00:00"),
                    const QString &exitSpecific = QStringLiteral("00:00"))
{
    TWorkingShiftMaper m;
    m.Title = title;
    m.EntryTime = entry;
    m.ExitTime = exit;
    m.EntryTimeSpecific = entrySpecific;
    m.ExitTimeSpecific = exitSpecific;
    m.WorkingTimeID = period;
    ComputeShiftLengths(m);
    return InsertWorkingShift(dm, m);
}

inline void addHoliday(TDM &dm, int period, int shift, const QString &date, const QString &description = {})
{
    InsertHolyDay(dm, MakeHolyDayMaper(dm, period, shift, date, description));
}

// Replaces the whole text of a line edit by typing, the way a user does.
inline void retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, text);
}

// Clicks the cell of `field` in grid row `row` (as shown).
inline void clickRow(TDataGrid *grid, int row, const QString &field)
{
    QTableView *view = grid->view();
    const int column = grid->model()->columnOf(field);
    const QModelIndex index = view->model()->index(row, column);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

inline int count(TDM &dm, const QString &sql) { return dm.scalar(sql).toInt(); }

} // namespace sched_test
