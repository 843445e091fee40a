#pragma once
// Driving the personnel windows in tests: showing them without a modal loop, clicking grid
// rows, making JPEG and non-JPEG files.
#include "app/ui/DataGrid.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTableView>
#include <QTest>

namespace PersonnelTest {

inline void showActive(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// The list windows open their entry windows through this: a plain show().
inline void showPlain(QDialog *w)
{
    showActive(w);
}

inline int firstShownColumn(const QTableView *view)
{
    for (int c = 0; c < view->model()->columnCount(); ++c)
        if (!view->isColumnHidden(c))
            return c;
    return 0;
}

// Clicks grid row `row` (as shown) the way a user does.
inline void clickRow(TDataGrid *grid, int row)
{
    QTableView *view = grid->view();
    const QModelIndex index = view->model()->index(row, firstShownColumn(view));
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

inline void doubleClickRow(TDataGrid *grid, int row)
{
    QTableView *view = grid->view();
    const QModelIndex index = view->model()->index(row, firstShownColumn(view));
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

inline int shownRows(TDataGrid *grid)
{
    return grid->view()->model()->rowCount();
}

// A small JPEG picture of one colour; returns its bytes as written.
inline QByteArray writeJpeg(const QString &path, QColor colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, "JPEG");
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace PersonnelTest
