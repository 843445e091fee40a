#pragma once
// The list window every list of records is built on: on each show the user's rights on the
// window's number and the list read again; Delete asks the window's question, deletes the
// current row through its owner and reads the list again, standing where it was. A window
// keeps only its differences: the query that lists, the owner's delete, its entry window.
//
//   TfrmWarning::TfrmWarning(...) : TfrmListWindow(AccessFormId, parent) { ...; attachList(qryList, grid, "ID"); }
//   void openQuery(TQuery &list) override { OpenWarningList(list); }
//   void deleteRecord(qint64 id) override { DeleteWarning(m_dm, int(id)); }
#include "app/ui/BaseWindows.h"

#include <QString>

class TDataGrid;
class TQuery;

class TfrmListWindow : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmListWindow(int accessFormId, QWidget *parent = nullptr);

    // Reads the list again and stands on the row whose key is `key` (0: the first row).
    void OpenList(int key = 0);

protected:
    // Call once the grid exists: the list's query, its grid and its key column.
    void attachList(TQuery &list, TDataGrid *grid, const QString &keyField);
    // Runs the list's query.
    virtual void openQuery(TQuery &list) = 0;
    // Deletes the record `key` through its owner; the question was answered yes.
    virtual void deleteRecord(qint64 key) = 0;
    // What a show does before the list is read again (clearing a filter box).
    virtual void beforeOpen() {}

    void showEvent(QShowEvent *event) override;
    void onDelete() override;

private:
    int m_accessFormId;
    TQuery *m_list = nullptr;
    TDataGrid *m_grid = nullptr;
    QString m_keyField;
};
