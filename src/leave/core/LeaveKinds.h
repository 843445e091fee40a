#pragma once
// The catalogues of leave kinds (LeaveType_tbl, with its pay flag) and mission kinds
// (MissionType_tbl). Titles need not be unique; deleting a kind leaves the records that name
// it in place (lists and reports join the kinds with outer joins, so they show no kind).
#include "app/core/DataModule.h"
#include "app/core/Check.h"
#include "app/core/InputRules.h"

#include <QString>

struct TLeaveTypeMaper {
    QString Title;
    QString Description;
    QString LeaveTypeTitle;   // text of the pay choice: "بدون حقوق" or "با حقوق"
    int LeaveType = 0;        // 0 without pay, 1 with pay
};

struct TMissionTypeMaper {
    QString Title;
    QString Description;
};

// The pay choices of the leave-kind entry window, in the order of their index.
QStringList LeaveTypePayChoices();
// The record of the entry window's values; `payIndex` outside 0..1 raises EConvertError.
TLeaveTypeMaper MakeLeaveTypeMaper(const QString &title, int payIndex, const QString &description);

// Both kinds need a title; only an empty box is refused (blanks pass).
TCheck ValidationKindTitle(const QString &title);

// Appends a row; returns its ID.
int InsertLeaveType(TDM &dm, const TLeaveTypeMaper &maper);
// Rewrites the four values of the row `id`; raises EDatabaseError when there is none.
void EditLeaveType(TDM &dm, int id, const TLeaveTypeMaper &maper);
// Deletes the row `id` only; the leave records naming it stay.
void DeleteLeaveType(TDM &dm, int id);

int InsertMissionType(TDM &dm, const TMissionTypeMaper &maper);
void EditMissionType(TDM &dm, int id, const TMissionTypeMaper &maper);
void DeleteMissionType(TDM &dm, int id);

// The kinds' list window's query: every column of the leave kinds (`leaveKinds`) or of the
// mission kinds, in ID order.
void OpenKindList(TQuery &query, bool leaveKinds);

// True when a row of `kindTable` (LeaveType_tbl or MissionType_tbl) has the ID `id`.
bool KindExists(TDM &dm, const QString &kindTable, int id);
