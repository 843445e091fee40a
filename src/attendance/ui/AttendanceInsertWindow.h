#pragma once
// frmAttendanceInsert: one person's working day under a period and shift, with up to three
// arrival / departure pairs typed or stamped with the current time. Opened by the attendance
// list in new or edit mode; the save goes through SaveAttendance (attendance/core).
#include "app/ui/BaseWindows.h"

#include <QTime>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SolarDateEdit;

class TfrmAttendanceInsert : public TfrmBaseInsert {
    Q_OBJECT
public:
    explicit TfrmAttendanceInsert(TDM &dm, QWidget *parent = nullptr);

    // Set by the list before it shows the window in edit mode.
    int intPersonalCode = 0;
    int intWorkingTimeID = 0;
    int intWorkingShiftID = 0;
    int intAttendanceID = 0;      // the list's row the edit rewrites

    // The chosen shift's lengths (set by the shift box).
    QString strTime;
    QString strTimeKhas;

    QComboBox *cmbPersonalName = nullptr;
    QLineEdit *edtPersonalCode = nullptr;
    QToolButton *btnSearchPersonal = nullptr;
    QComboBox *cmbWorkingTime = nullptr;
    QComboBox *cmbWorkingShift = nullptr;
    QLabel *lblWorkingTime = nullptr;      // the period line
    QLabel *lblWorkingShift = nullptr;     // the shift line
    SolarDateEdit *edtDate = nullptr;      // its line edit is named edtDate
    QCheckBox *chbSpecificTime = nullptr;  // "روز خاص :"
    std::array<QCheckBox *, 3> chbPair{};
    std::array<QLineEdit *, 3> edtArrivalTime{};
    std::array<QLineEdit *, 3> edtExitTime{};
    std::array<QPushButton *, 3> btnIn{};
    std::array<QPushButton *, 3> btnOut{};
    QLabel *imgPersonal = nullptr;
    QLabel *lblNationalCode = nullptr;
    QLabel *lblUnit = nullptr;
    QLabel *lblDateStart = nullptr;
    QLabel *lblPost = nullptr;

    // The time a stamp button writes; the clock in the program, a fixed time in tests.
    std::function<QTime()> now = [] { return QTime::currentTime(); };

    // The person's details into the person panel and the code box (the person box's choice).
    void FillData();
    // Chooses a person as the picker does: the person box, then FillData.
    void setPerson(int personalCode);

Q_SIGNALS:
    void written(int attendanceId);

protected:
    void showEvent(QShowEvent *event) override;
    void onOk() override;

private:
    void Load();
    void applyManualEntry();
    void pairToggled(int k);
    void shiftChosen();
    void periodChosen();
    void showPhoto(const QByteArray &jpeg);

    TDM &m_dm;
};
