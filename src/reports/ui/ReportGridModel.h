#pragma once
// A read-only grid over a report's result (a dataset of a report core) showing the columns the
// core declares, and the table view the report windows put it in.
#include "reports/engine/core/ReportColumns.h"
#include "reports/engine/core/ReportData.h"

#include <QAbstractTableModel>
#include <memory>

class QTableView;
class QWidget;

class TReportGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TReportGridModel(rpt::GridColumns columns, QObject *parent = nullptr);

    void setRows(std::shared_ptr<rpt::MemoryDataset> rows);
    // Null before the first search.
    const std::shared_ptr<rpt::MemoryDataset> &rows() const { return m_rows; }
    bool hasRows() const { return m_rows && m_rows->rowCount() > 0; }
    const rpt::GridColumns &columns() const { return m_columns; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    rpt::GridColumns m_columns;
    std::shared_ptr<rpt::MemoryDataset> m_rows;
};

// A read-only, row-selecting table view named `objectName` over `model`.
QTableView *MakeReportGrid(QWidget *parent, const QString &objectName, TReportGridModel *model);
