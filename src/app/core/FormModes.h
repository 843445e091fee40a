#pragma once
// The mode a list or entry window is in, and which list window asked the delete dialog.

enum TFormMode { fmNew = 0, fmEdit = 1, fmDelete = 2, fmCancel = 3 };

enum TDeleteFormMode {
    fmAttachment,
    fmPersonalInfo,
    fmBaseInfo,
    fmPhoneBook,
    fmWorkingTime,
    fmWorkingShift,
    fmHoliDay,
    fmAttendance,
    fmLeaveType,
    fmLeave,
    fmMissionType,
    fmMission,
    fmFasical,
    fmFinancial,
    fmFinancialInfo,
    fmLoan,
    fmWarning,
    fmUserType,
};
