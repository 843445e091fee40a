#pragma once
// The users window: the list of accounts with their picture and type, and the boxes to add,
// change and delete them. Administrators only (the dashboard checks that before opening it).
#include "app/ui/ListEntryWindow.h"

#include <QByteArray>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class TDataGrid;

class TfrmUser : public TfrmListEntry {
    Q_OBJECT
public:
    explicit TfrmUser(TDM &dm, QWidget *parent = nullptr);

    QLineEdit *edtUser = nullptr;
    QLineEdit *edtPass = nullptr;
    QLineEdit *edtName = nullptr;
    QComboBox *cmbType = nullptr;
    QCheckBox *chbIsActive = nullptr;
    QCheckBox *chbShow = nullptr;
    QLabel *Img1 = nullptr;
    QToolButton *btnPicture = nullptr;       // choose a JPEG file
    QToolButton *btnClearPicture = nullptr;
    TDataGrid *DBGrid1 = nullptr;

    TQuery qryUser; // all accounts, the grid's rows

    // The picture as it will be saved: JPEG bytes, empty for none.
    const QByteArray &picture() const { return m_picture; }

    // Fills the boxes from the grid's current row and switches to editing it.
    void chooseCurrentRow() { record()->loadCurrent(); }
    // Checks the boxes in order; false after showing the first failure's message.
    bool Validation();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

protected Q_SLOTS:
    void onOk() override;
    void onNew() override;
    void onDelete() override;

private:
    void loadRecord(int usersId) override;
    void clearRecord() override;
    void openList();
    void setPicture(const QByteArray &jpeg);
    void showPlaceholder();

    TDM &m_dm;
    QByteArray m_picture;
};
