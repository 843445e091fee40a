#pragma once
// The three base windows every list, entry and report window derives from: a picture band
// at the top, a content area the subclass fills, and a bottom bar of icon-only buttons whose
// keyboard shortcuts are window actions that simply click their button.
//
// Windows are created once and reused: Back (Esc) only hides them, so their queries and
// filters keep their state between showings.
#include "app/core/DataModule.h"
#include "app/core/FormModes.h"
#include "app/ui/DataGrid.h"
#include "app/ui/DialogDelete.h"
#include "app/ui/HintBalloon.h"

#include <QAction>
#include <QColor>
#include <QDialog>
#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

class QHBoxLayout;
class QLabel;

// The program's colours for the shared windows, kept in one place.
namespace BaseLook {
inline QColor bandStart() { return QColor(0x0B, 0x3C, 0x49); }  // deep teal
inline QColor bandEnd() { return QColor(0x1F, 0x7A, 0x8C); }    // lighter teal-blue
inline QColor barBackground() { return QColor(0xF2, 0xF5, 0xF7); }
inline QColor barBorder() { return QColor(0xD5, 0xDD, 0xE2); }
inline QColor accent() { return QColor(0x1F, 0x7A, 0x8C); }
// Style sheet of a flat icon-only button with a hover and pressed tint.
QString flatButtonStyle();
} // namespace BaseLook

// One of the shared pictures (":/icons/base/<name>.svg"), rendered sharp at any size.
QIcon BaseIcon(const QString &name);
QPixmap BasePixmap(const QString &name, int size);

// The coloured band at the top of a window: a gradient with the window's title (or a caption
// of its own) and an optional picture at the start side.
class TPictureBand : public QWidget {
    Q_OBJECT
public:
    explicit TPictureBand(QWidget *parent = nullptr);
    // An empty caption shows the window title.
    void setCaption(const QString &caption);
    QString caption() const;
    void setPicture(const QPixmap &picture);
    QLabel *captionLabel() const { return m_caption; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateCaption();
    QString m_ownCaption;
    QLabel *m_picture;
    QLabel *m_caption;
};

// What the three bases share: band, content, bar with Back, and the button/action pairs.
class TfrmBaseWindow : public QDialog {
    Q_OBJECT
public:
    enum class BarSide { Start, End }; // Start: right in a right-to-left window

    explicit TfrmBaseWindow(QWidget *parent = nullptr);

    TPictureBand *Band = nullptr;
    QWidget *Content = nullptr;            // filled by the subclass
    QVBoxLayout *ContentLayout = nullptr;  // Content's layout
    QWidget *ButtonBar = nullptr;
    QToolButton *btnCancel = nullptr;      // Back
    QAction *Back = nullptr;               // Esc
    TNorvastelHint *NorvastelHint1 = nullptr;
    // The words of this window's delete question.
    QString DeleteQuestion = DefaultDeleteQuestion;

    // Enables or disables a button together with every window action that clicks it; the
    // access rights go through here so a disabled button's shortcut does nothing either.
    void setButtonEnabled(QAbstractButton *button, bool enabled);
    // The window actions that click `button`.
    QList<QAction *> actionsOf(QAbstractButton *button) const { return m_actions.value(button); }

    // A bar button in the shared look; Start buttons line up from the start side in the
    // order added, End buttons sit just before Back.
    QToolButton *addBarButton(const QString &objectName, const QIcon &icon, const QString &toolTip,
                              BarSide side);
    // A window action named `name` (its objectName) with `key` that clicks `button`.
    QAction *addWindowAction(const QString &name, const QKeySequence &key, QAbstractButton *button);

protected:
    // Enter does not press a push button of the window; Esc only ever acts through Back.
    void keyPressEvent(QKeyEvent *event) override;
    // The window's shortcuts work from its text boxes too (Ctrl+A shows all from a filter box).
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QHBoxLayout *m_barLayout = nullptr;
    int m_startCount = 0;
    QHash<QAbstractButton *, QList<QAction *>> m_actions;
};

// List windows: Insert (F1), Edit (F2), Delete (Ctrl+Del) at the start, Back (Esc) at the end.
class TfrmBase : public TfrmBaseWindow {
    Q_OBJECT
public:
    explicit TfrmBase(QWidget *parent = nullptr);

    TFormMode FormMode = fmNew;

    QToolButton *btnInsert = nullptr;
    QToolButton *btnEdit = nullptr;
    QToolButton *btnDelete = nullptr;
    QAction *New = nullptr;     // F1 -> btnInsert
    QAction *Insert = nullptr;  // F2 -> btnEdit
    QAction *Delete = nullptr;  // Ctrl+Del -> btnDelete

    // The delete question: nothing at all on an empty list; otherwise asks the delete port
    // the window's DeleteQuestion, keeps the answer in FormMode and tells whether to delete.
    bool confirmDelete(bool listEmpty);

    // The whole Delete of a list: confirmDelete, then one DELETE of the current row of `list`
    // (by `keyColumn` of `table`) through Qry1, ResetDataset(list) and the focus to `grid`.
    // True when a row was deleted.
    bool deleteCurrentRow(TQuery &list, const QString &table, const QString &keyColumn,
                          QWidget *grid = nullptr);

protected Q_SLOTS:
    virtual void onInsert() {}
    virtual void onEdit() {}
    virtual void onDelete() {}
};

// Entry windows (and single-purpose windows): OK (F2) at the start, Back (Esc) at the end.
class TfrmBaseInsert : public TfrmBaseWindow {
    Q_OBJECT
public:
    explicit TfrmBaseInsert(QWidget *parent = nullptr);

    TFormMode FormMode = fmNew;

    QToolButton *btnOk = nullptr;
    QAction *Insert = nullptr;  // F2 -> btnOk

protected Q_SLOTS:
    virtual void onOk() {}
};

// Report windows: Print (Ctrl+P) at the start, Back (Esc) at the end, a grid on the window's
// own query.
class TfrmBaseReport : public TfrmBaseWindow {
    Q_OBJECT
public:
    explicit TfrmBaseReport(TDM &dm, QWidget *parent = nullptr);

    QToolButton *btnOk = nullptr;
    QAction *Print = nullptr;   // Ctrl+P -> btnOk
    // The shared data grid over ADOQuery1 (its table view is named DBGrid1 as well); a
    // member calls DBGrid1->refresh() after opening the query.
    TDataGrid *DBGrid1 = nullptr;
    TQuery ADOQuery1;

    // Light cream text area of this window's hint balloon.
    static QColor hintTextColor() { return QColor(252, 251, 220); }

protected Q_SLOTS:
    virtual void onPrint() {}
};
