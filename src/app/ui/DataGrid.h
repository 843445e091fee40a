#pragma once
// The grid of every list window: a search box above a table of the window's query.
//
//   grid = new TDataGrid(QStringLiteral("dbgPersonnalInfo"), Content);
//   grid->setColumns({TGridColumn::hidden("PersonalID"),
//                     {"PersonalCode", "...", TColumnKind::Integer}, {"Name", "..."}, ...});
//   grid->bind(qryList);                  // the window's own TQuery
//   qryList.open(); grid->refresh();      // after every open / ResetDataset
//   connect(grid, &TDataGrid::activated, this, &TfrmX::onEdit);   // double click, Enter
//
// The grid's current row is the query's current row: moving in the grid moves the query,
// so the window reads the selected row through its TQuery as usual. After a save the window
// re-opens its query and puts the grid back with locate(key field, key) or goLast().
// The grid follows its query's change signal: after a routine re-runs, posts to or deletes
// from the query, the grid takes the new rows once control returns to the event loop (and
// at once on show and on focus).
//
// Whole rows are selected, rows alternate colours, the grid is right to left, a click on a
// title sorts by that column (third click: the query's order again), typing in the rows
// starts a search (emptied whenever the grid's window is closed, so every showing of a window
// starts unfiltered), Ctrl+F goes to the search box, and the export button beside the search
// (and the context menu) exports the rows shown (after the search, in the shown order,
// visible columns only) to Excel or CSV. The grid reads its query in pages, and the database
// does the search and the sort (TQueryFilterModel), so a list of a hundred thousand rows
// opens, searches and sorts without reading them all; its row numbers are those of the
// query, which holds the rows in the order shown.
// Function keys and Ctrl+Del are left to the window's actions.
#include "app/core/QueryTableModel.h"

#include <QPointer>
#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;
class QTimer;
class QToolButton;

class TDataGrid : public QWidget {
    Q_OBJECT
public:
    // `gridName` is the table view's objectName (the name the window's grid has).
    explicit TDataGrid(const QString &gridName = QStringLiteral("DBGrid1"), QWidget *parent = nullptr);

    // The column table (see TGridColumn); may be set before or after bind().
    void setColumns(const TGridColumns &columns);
    // Shows `query`; the grid keeps a reference, the window keeps the query.
    void bind(TQuery &query);
    TQuery *query() const;

    // Takes the query's rows again after it was opened or re-run, and stands on the row
    // the query stands on (the first shown row when the search hides it).
    void refresh();

    // Query row number of the grid's current row; 0 when no row is shown.
    int currentRecNo() const;
    // True when rows exist but the search hides every one of them, or there are none.
    bool isEmpty() const;
    // Stands on the first row whose `field` equals `value` (clearing the search when it hides
    // that row); false, staying put, when there is no such row.
    bool locate(const QString &field, const QVariant &value);
    // Stands on the query's last / first row (clearing the search when it hides it).
    void goLast();
    void goFirst();
    // Stands on query row `recNo`; false when there is no such row.
    bool selectRecNo(int recNo);

    void setSearchText(const QString &text);
    QString searchText() const;

    // Writes the rows shown to `path` without asking; false with `error` on failure.
    enum class ExportFormat { Xlsx, Csv };
    bool exportTo(const QString &path, ExportFormat format, QString *error = nullptr) const;
    // Sheet name and suggested file name of exports; the window title when empty.
    void setExportName(const QString &name) { m_exportName = name; }

    QTableView *view() const { return m_view; }
    QLineEdit *searchBox() const { return m_search; }
    TQueryModel *model() const { return m_model; }
    TQueryFilterModel *filterModel() const { return m_proxy; }
    QAction *exportExcelAction() const { return m_actExcel; }
    QAction *exportCsvAction() const { return m_actCsv; }
    // "خروجی" beside the search box: a menu of the two exports.
    QToolButton *exportButton() const { return m_export; }

Q_SIGNALS:
    // The current row changed (query row number, 0 when no row is shown); the query already
    // stands on it.
    void currentRowChanged(int recNo);
    // Double click or Enter on a row; the query already stands on it.
    void activated(int recNo);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void onCurrentChanged();
    void ensureCurrentShown();
    void syncWithQuery();
    void fitColumns();
    void applyColumnVisibility();
    void updateCount();
    void exportShown(ExportFormat format);
    QString exportName() const;
    bool showRecNo(int recNo);

    QLineEdit *m_search = nullptr;
    QLabel *m_count = nullptr;
    QTableView *m_view = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_actExcel = nullptr;
    QAction *m_actCsv = nullptr;
    QToolButton *m_export = nullptr;
    bool m_syncPending = false;
    TGridColumns m_columns;
    TQueryModel *m_model = nullptr;
    TQueryFilterModel *m_proxy = nullptr;
    int m_lastRecNo = 0;
    bool m_widthsPending = true;
    bool m_positioning = false;
    QString m_exportName;
    QPointer<QWidget> m_window; // the window whose closing empties the search
};
