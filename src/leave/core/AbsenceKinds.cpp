/*
 * Holds the two fixed descriptions of an absence, one for leave and one for missions, each built
 * on its first call and returned by reference for the rest of the program.
 */
#include "leave/core/AbsenceKinds.h"

#include "leave/core/LeaveTexts.h"

using namespace LeaveText;

const TAbsenceKindInfo &LeaveKindInfo()
{
    // The values are positional, so their order must follow the fields of TAbsenceKindInfo; two
    // swapped strings would still compile.
    static const TAbsenceKindInfo info{
        TAbsenceSubject::Leave,
        QStringLiteral("Leave_tbl"),
        QStringLiteral("Mission_tbl"),
        QStringLiteral("LeaveDate"),
        QStringLiteral("intLeaveDate"),
        QStringLiteral("LeaveType"),
        QStringLiteral("MissionType"),
        QStringLiteral("LeaveTypeID"),
        QStringLiteral("LeaveType_tbl"),
        true,
        false,
        MsgLeaveEmployeeRequired,
        MsgDailyMissionExists,
        MsgDailyLeaveExists,
        MsgHourlyLeaveExists,
        MsgInserted,
        MsgEdited,
    };
    return info;
}

const TAbsenceKindInfo &MissionKindInfo()
{
    // Mirrors the leave description: table and otherTable trade places, and so do the two messages
    // about daily records.
    static const TAbsenceKindInfo info{
        TAbsenceSubject::Mission,
        QStringLiteral("Mission_tbl"),
        QStringLiteral("Leave_tbl"),
        QStringLiteral("MissionDate"),
        QStringLiteral("intMissionDate"),
        QStringLiteral("MissionType"),
        QStringLiteral("LeaveType"),
        QStringLiteral("MissionTypeID"),
        QStringLiteral("MissionType_tbl"),
        false,
        true,
        MsgMissionEmployeeRequired,
        MsgDailyLeaveExists,
        MsgDailyMissionExists,
        MsgHourlyMissionExists,
        MsgMissionInserted,
        MsgEdited,
    };
    return info;
}

// A subject other than Leave gets the mission description.
const TAbsenceKindInfo &AbsenceKindInfo(TAbsenceSubject subject)
{
    return subject == TAbsenceSubject::Leave ? LeaveKindInfo() : MissionKindInfo();
}
