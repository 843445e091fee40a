#pragma once
// A read-only table model over a sheet, for grids that show a workbook as it is. With
// `titleRow` the sheet's first row gives the column titles and the other rows are the
// table's rows; row headers are the rows' numbers in the workbook either way.
#include "workbook/Workbook.h"

#include <QAbstractTableModel>

class TSheetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TSheetTableModel(QObject *parent = nullptr);

    void setSheet(const TSheetGrid &sheet, bool titleRow);
    void clear();
    const TSheetGrid &sheet() const { return m_sheet; }
    bool titleRow() const { return m_titleRow; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int sheetRow(int row) const { return m_titleRow ? row + 1 : row; }

    TSheetGrid m_sheet;
    bool m_titleRow = true;
};
