#pragma once
// The "بیمه" tab of the settings window: the workshop's details for the social-security
// list, the list number, the contract row, the three shares and the daily ceiling of each year.
#include "insurance/core/InsuranceSettings.h"

#include <QWidget>

class QLineEdit;
class QTableWidget;
class QToolButton;

class TInsuranceSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit TInsuranceSettingsPage(TDM &dm, QWidget *parent = nullptr);

    QLineEdit *edtWorkshopCode = nullptr;
    QLineEdit *edtWorkshopName = nullptr;
    QLineEdit *edtEmployer = nullptr;
    QLineEdit *edtWorkshopAddress = nullptr;
    QLineEdit *edtListNumber = nullptr;
    QLineEdit *edtContractRow = nullptr;
    QLineEdit *edtWorkerShare = nullptr;
    QLineEdit *edtEmployerShare = nullptr;
    QLineEdit *edtUnemploymentShare = nullptr;
    QTableWidget *grdCeilings = nullptr;   // year, daily ceiling in rials
    QToolButton *btnAddCeilingYear = nullptr;
    QToolButton *btnRemoveCeilingYear = nullptr;

    void load();
    // Shows the first problem (warning) and focuses its box; true when everything may be saved.
    bool check();
    // The boxes as settings (after check()).
    TInsuranceSettings collect() const;
    void save();

private:
    void addCeilingRow(int year, qint64 ceiling);

    TDM &m_dm;
};
