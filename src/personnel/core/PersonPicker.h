#pragma once
// The person picker's hand-back: a window that lets the user choose a person through the
// picker (frmSearchPersonal) registers here under its number (SearchValue) the routine that
// takes the chosen PersonalCode: it sets that window's person box and runs its FillData (the
// financial record entry, number 5, only sets its box). The picker then hands the choice back
// by number, knowing nothing of the windows it serves.
//
//   PersonPicker::registerWindow(16, [this](int code) { setPerson(code); FillData(); });
//   ...
//   TfrmSearchPersonal::open(16, this);   // shows the picker modally
//
// A window registers once (in its constructor) and unregisters when it goes.
#include <functional>

namespace PersonPicker {

using FillData = std::function<void(int personalCode)>;

// The windows the picker serves, by SearchValue.
enum SearchValue {
    svFasicalInsert = 1,
    svFasicalList = 2,
    svAttendanceInsert = 3,
    svWarningInsert = 4,
    svFinancialInfoInsert = 5,
    svAttendanceList = 6,
    svReportDayli = 7,
    svReportMission = 8,
    svReportLeave = 9,
    svReportMissionKol = 10,
    svReportLeaveKol = 11,
    svReportMissionShort = 12,
    svReportLeaveShort = 13,
    svReportFinancial = 14,
    svMissionList = 15,
    svLeaveList = 16,
    svReportKoli = 17,
};

// Registers (or replaces) the routine of window `searchValue`.
void registerWindow(int searchValue, FillData fillData);
void unregisterWindow(int searchValue);
bool isRegistered(int searchValue);

// Runs the routine registered under `searchValue` with `personalCode`; false when no window
// is registered under it (nothing happens then).
bool handBack(int searchValue, int personalCode);

} // namespace PersonPicker
