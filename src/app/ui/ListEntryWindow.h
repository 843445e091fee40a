#pragma once
// Windows that show a list and, in the same window, the boxes of one of its records (users,
// reference lists, attachments, holidays).
//
// Such a window remembers the key of the record it loaded into its boxes and saves onto that
// key only, never onto whatever row of the grid happens to be current when the user saves
// (a search typed into the grid's box moves the current row). While a record is loaded, the
// boxes follow the grid: when its current row becomes another record, that record is loaded.
//
//   m_record = new TLoadedRecord(grid, QStringLiteral("ID"), this);
//   connect(m_record, &TLoadedRecord::loadRequested, this, &TfrmX::fillBoxes);
//   ... save: m_record->key() == 0 ? insert : UpdateRecord(..., m_record->key(), ...)
#include "app/ui/BaseWindows.h"

#include <QObject>
#include <QString>

class TDataGrid;

class TLoadedRecord : public QObject {
    Q_OBJECT
public:
    TLoadedRecord(TDataGrid *grid, const QString &keyField, QObject *parent = nullptr);

    // The key of the record in the boxes; 0 while they hold a new record.
    int key() const { return m_key; }
    bool loaded() const { return m_key != 0; }
    // The key of the grid's current row; 0 when no row is shown.
    int currentKey() const;

    // Loads the grid's current row (nothing when no row is shown).
    void loadCurrent();
    // The boxes hold a new record from now on.
    void forget() { m_key = 0; }
    // While off, moves of the grid's current row load nothing (a window re-reading its list
    // after a delete).
    void setFollowing(bool on) { m_following = on; }

Q_SIGNALS:
    // Fill the boxes from the record with `key` (key() is already `key`).
    void loadRequested(int key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onCurrentRowChanged();

    TDataGrid *m_grid;
    QString m_keyField;
    int m_key = 0;
    bool m_keyHeld = false; // a key is down in the grid: the user moves through the rows
    bool m_following = true;
};

// The entry base for a list with its boxes in one window: New (F1), Save (F2), Delete
// (Ctrl+Del) from the start side, Back (Esc) at the end; a click, Enter or the arrow keys in
// the grid load a row into the boxes.
class TfrmListEntry : public TfrmBaseInsert {
    Q_OBJECT
public:
    TfrmListEntry(const QString &newTip, const QString &deleteTip, const QString &deleteActionName,
                  QWidget *parent = nullptr);

    QToolButton *btnInsert = nullptr; // F1, action New
    QToolButton *btnDelete = nullptr; // Ctrl+Del
    QAction *New = nullptr;
    QAction *DeleteAction = nullptr;  // named as the window's Part names it

    // The record in the boxes (valid once attachList was called).
    TLoadedRecord *record() const { return m_record; }
    // The key of the record in the boxes, 0 for a new one.
    int loadedKey() const { return m_record ? m_record->key() : 0; }

protected:
    // Call once the grid exists: the key column of its rows.
    void attachList(TDataGrid *grid, const QString &keyField);
    // Fills the boxes from the record with `key`; FormMode is fmEdit already.
    virtual void loadRecord(int key) = 0;
    // Empties the boxes for a new record.
    virtual void clearRecord() = 0;
    // New: empty boxes, a later save adds a row.
    void startNew();

protected Q_SLOTS:
    virtual void onNew() { startNew(); }
    virtual void onDelete() {}

private:
    TLoadedRecord *m_record = nullptr;
};
