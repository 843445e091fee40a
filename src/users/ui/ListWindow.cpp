/*
 * Runs the common life of a list window on the query, grid and key column that attachList stores.
 * attachList must come before the first show, because OpenList uses both pointers.
 */
#include "users/ui/ListWindow.h"

#include "app/core/DataModule.h"
#include "app/ui/DataGrid.h"
#include "app/ui/WindowHelpers.h"
#include "users/ui/AccessControl.h"

#include <QTableView>
#include <QShowEvent>

TfrmListWindow::TfrmListWindow(int accessFormId, QWidget *parent)
    : TfrmBase(parent)
    , m_accessFormId(accessFormId)
{
    RegisterGovernedWindow(accessFormId, this);
}

void TfrmListWindow::attachList(TQuery &list, TDataGrid *grid, const QString &keyField)
{
    m_list = &list;
    m_grid = grid;
    m_keyField = keyField;
}

void TfrmListWindow::OpenList(int key)
{
    openQuery(*m_list);
    m_grid->refresh();
    if (key > 0)
        m_grid->locate(m_keyField, key);
}

void TfrmListWindow::showEvent(QShowEvent *event)
{
    // Spontaneous shows come from the window system, such as restoring a minimised window; they
    // leave the list and its current row alone.
    if (!event->spontaneous()) {
        ApplyUserAccess(this, m_accessFormId);
        beforeOpen();
        OpenList();
    }
    TfrmBase::showEvent(event);
}

void TfrmListWindow::onDelete()
{
    if (!confirmDelete(m_grid->isEmpty()))
        return;
    // The key is read before the delete, while the query still stands on the row.
    const qint64 key = m_list->asInteger(m_keyField);
    if (!Guarded([&] { deleteRecord(key); }))
        return;
    ResetDataset(*m_list);
    m_grid->refresh();
    m_grid->view()->setFocus();
}
