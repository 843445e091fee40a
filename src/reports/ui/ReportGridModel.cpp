/*
 * Shows a report's result rows in a read-only table. The columns are fixed at construction, while
 * each search hands over a whole new dataset; cells are read from it on demand by field name, so
 * nothing is copied into the model. The dataset is shared with whoever else holds it, such as the
 * code that prints it.
 */
#include "reports/ui/ReportGridModel.h"

#include <QHeaderView>
#include <QTableView>

TReportGridModel::TReportGridModel(rpt::GridColumns columns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{
}

// The full model reset makes attached views drop their selection and old indexes, which could
// point past the end of the new rows. A null pointer empties the grid but leaves its columns.
void TReportGridModel::setRows(std::shared_ptr<rpt::MemoryDataset> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int TReportGridModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat, so a valid parent has no children.
    return parent.isValid() || !m_rows ? 0 : m_rows->rowCount();
}

int TReportGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TReportGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_rows || index.row() >= m_rows->rowCount() || index.column() >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole) {
        const QVariant v = m_rows->value(index.row(), m_columns.at(index.column()).field);
        // Binary fields such as pictures are shown as an empty cell rather than as raw bytes.
        return v.typeId() == QMetaType::QByteArray ? QVariant() : v;
    }
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

QVariant TReportGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns.at(section).caption;
    // Row headers fall through to the base class, which numbers them from 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}

// The parent owns the view, but setModel() does not take ownership of the model, so the caller
// must keep it alive as long as the view.
QTableView *MakeReportGrid(QWidget *parent, const QString &objectName, TReportGridModel *model)
{
    auto *view = new QTableView(parent);
    view->setObjectName(objectName);
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setAlternatingRowColors(true);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Row height follows the font: a font height of 16 gives rows of 24 pixels.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 8);
    return view;
}
