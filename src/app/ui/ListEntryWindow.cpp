/*
 * Keeps a window's entry boxes in step with the current row of its grid. TLoadedRecord turns
 * clicks, activation and row changes into loadRequested with the row's key, and the window answers
 * by switching to edit mode and loading that record. Starting a new record resets the key to 0,
 * which limits the later row changes that are followed.
 */
#include "app/ui/ListEntryWindow.h"

#include "app/ui/DataGrid.h"
#include "app/ui/WindowHelpers.h"

#include <QEvent>
#include <QTableView>

TLoadedRecord::TLoadedRecord(TDataGrid *grid, const QString &keyField, QObject *parent)
    : QObject(parent)
    , m_grid(grid)
    , m_keyField(keyField)
{
    // A click loads even when the row was already current, for instance after startNew().
    connect(grid->view(), &QAbstractItemView::clicked, this, &TLoadedRecord::loadCurrent);
    connect(grid, &TDataGrid::activated, this, &TLoadedRecord::loadCurrent);
    connect(grid, &TDataGrid::currentRowChanged, this, &TLoadedRecord::onCurrentRowChanged);
    grid->view()->installEventFilter(this);
}

bool TLoadedRecord::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the key before the view does, so the flag is set by the time the row moves.
    // Losing the focus clears it because the release then goes elsewhere.
    if (event->type() == QEvent::KeyPress)
        m_keyHeld = true;
    else if (event->type() == QEvent::KeyRelease || event->type() == QEvent::FocusOut)
        m_keyHeld = false;
    return QObject::eventFilter(watched, event);
}

int TLoadedRecord::currentKey() const
{
    const int recNo = m_grid->currentRecNo();
    TQuery *query = m_grid->query();
    if (recNo == 0 || !query || !query->isOpen())
        return 0;
    const int column = query->fieldIndex(m_keyField);
    return column < 0 ? 0 : query->valueAt(recNo, column).toInt();
}

void TLoadedRecord::loadCurrent()
{
    const int key = currentKey();
    if (key == 0)
        return;
    m_key = key;
    Q_EMIT loadRequested(key);
}

void TLoadedRecord::onCurrentRowChanged()
{
    // Skipping the key already loaded keeps typed changes from being overwritten. With m_key 0 a
    // move to key 7 loads only while a key is held in the grid; with m_key 5 it loads at once.
    const int current = currentKey();
    if (!m_following || current == 0 || current == m_key)
        return;
    // The boxes follow the grid while they show a record, and when the user moves through
    // the rows with the keys; a new record being typed stays while a search narrows the list
    // or the list is read again.
    if (m_key != 0 || m_keyHeld)
        loadCurrent();
}

TfrmListEntry::TfrmListEntry(const QString &newTip, const QString &deleteTip, const QString &deleteActionName,
                             QWidget *parent)
    : TfrmBaseInsert(parent)
{
    btnInsert = addBarButton(QStringLiteral("btnInsert"), BaseIcon(QStringLiteral("insert")), newTip, BarSide::Start);
    btnDelete = addBarButton(QStringLiteral("btnDelete"), BaseIcon(QStringLiteral("delete")), deleteTip,
                             BarSide::Start);
    New = addWindowAction(QStringLiteral("New"), QKeySequence(Qt::Key_F1), btnInsert);
    DeleteAction = addWindowAction(deleteActionName, QKeySequence(Qt::CTRL | Qt::Key_Delete), btnDelete);
    // New, save, delete from the start side.
    MoveBarButton(ButtonBar, btnOk, 1);
    connect(btnInsert, &QToolButton::clicked, this, [this] { onNew(); });
    connect(btnDelete, &QToolButton::clicked, this, [this] { onDelete(); });
}

void TfrmListEntry::attachList(TDataGrid *grid, const QString &keyField)
{
    m_record = new TLoadedRecord(grid, keyField, this);
    connect(m_record, &TLoadedRecord::loadRequested, this, [this](int key) {
        FormMode = fmEdit;
        loadRecord(key);
    });
}

void TfrmListEntry::startNew()
{
    // Forgetting comes first, so loadedKey() is already 0 while clearRecord() runs.
    if (m_record)
        m_record->forget();
    FormMode = fmNew;
    clearRecord();
}
