#pragma once
// The phone book: the list frmPhonebook (searches as the user types, deletes, prints) and the
// entry window frmPhoneBookInsert, which stays open with empty boxes for the next contact.
#include "app/ui/BaseWindows.h"
#include "personnel/core/PhoneBook.h"
#include "personnel/ui/PersonnelUi.h"
#include "app/ui/UGeneral.h"
#include "app/ui/WindowHelpers.h"

class QLineEdit;
class TDataGrid;
class TfrmPhonebook;
namespace rpt { class Report; }

class TfrmPhoneBookInsert : public TfrmBaseInsert {
    Q_OBJECT
public:
    TfrmPhoneBookInsert(TDM &dm, TfrmPhonebook *list);

    // The contact edited (fmEdit), taken from the list's current row.
    int PhoneBookID = 0;
    TPhoneBookMaper PhoneBookMaper;

    QLineEdit *edtTitle = nullptr;
    QLineEdit *edtCompanyName = nullptr;
    QLineEdit *edtTell = nullptr;
    QLineEdit *edtMobile = nullptr;
    QLineEdit *edtFax = nullptr;
    QLineEdit *edtAddress = nullptr;
    QLineEdit *edtWebsite = nullptr;
    QLineEdit *edtEmail = nullptr;

    void clearBoxes();

protected:
    void showEvent(QShowEvent *event) override;
    void onOk() override;

private:
    QList<QLineEdit *> boxes() const;

    TDM &m_dm;
    TfrmPhonebook *m_list;
};

class TfrmPhonebook : public TfrmBase {
    Q_OBJECT
public:
    static constexpr int AccessFormId = 34;

    explicit TfrmPhonebook(TDM &dm, QWidget *parent = nullptr);

    TDataGrid *dbMiss = nullptr;
    TQuery qryPhoneBook;
    QLineEdit *edtSearchName = nullptr;   // "نام و نام خانوادگی"
    QLineEdit *edtSearchTell = nullptr;   // "تلفن - موبایل"
    QToolButton *btnOk = nullptr;         // print, Ctrl+P
    QAction *Print = nullptr;

    TfrmPhoneBookInsert *frmPhoneBookInsert = nullptr;
    TShowWindow showWindow = ModalShow();

    // Reopens the list as it was last searched.
    void OpenList();
    // The printed list: the phone-book template over the rows listed now.
    rpt::Report buildReport();

protected:
    void showEvent(QShowEvent *event) override;
    void onInsert() override;
    void onEdit() override;
    void onDelete() override;

private:
    void onPrint();
    void searchByName(const QString &text);
    void searchByTell(const QString &text);

    TDM &m_dm;
};
