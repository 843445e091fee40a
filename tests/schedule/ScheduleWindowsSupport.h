#pragma once
// Helpers of the schedule window tests: showing a window as the active one, finding its
// controls by name, seeding periods, shifts and holidays (ScheduleSeed.h).
#include "app/ui/DataGrid.h"
#include "schedule/ScheduleSeed.h"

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
