/*
 * Presents a sheet as a flat table by keeping its own copy of the grid and translating table rows
 * to sheet rows through sheetRow. The title-row flag shifts that translation by one, and the row
 * count, cells and headers all follow it.
 */
#include "workbook/SheetModel.h"

TSheetTableModel::TSheetTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void TSheetTableModel::setSheet(const TSheetGrid &sheet, bool titleRow)
{
    // Grid and flag change inside one reset, so views never see the new cells with the old row
    // offset.
    beginResetModel();
    m_sheet = sheet;
    m_titleRow = titleRow;
    endResetModel();
}

void TSheetTableModel::clear()
{
    setSheet(TSheetGrid(), m_titleRow);
}

int TSheetTableModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // An empty sheet with a title row would give 0 - 1 = -1, hence the lower bound.
    return std::max(0, m_sheet.rowCount() - (m_titleRow ? 1 : 0));
}

int TSheetTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_sheet.columnCount();
}

QVariant TSheetTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_sheet.text(sheetRow(index.row()), index.column());
    // The edit role gives the raw value, so a number 12.0 stays a double here while it displays as
    // "12".
    if (role == Qt::EditRole)
        return m_sheet.cell(sheetRow(index.row()), index.column());
    return {};
}

QVariant TSheetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || section < 0)
        return QAbstractTableModel::headerData(section, orientation, role);
    // With a title row, table row 0 is sheet row 1 and is labelled 2.
    if (orientation == Qt::Vertical)
        return section < rowCount() ? QVariant(sheetRow(section) + 1) : QVariant();
    if (section >= columnCount())
        return {};
    // A column with an empty title falls back to its letters.
    if (m_titleRow) {
        const QString title = m_sheet.text(0, section);
        if (!title.isEmpty())
            return title;
    }
    return ColumnLetters(section);
}
