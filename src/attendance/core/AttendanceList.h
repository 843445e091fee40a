#pragma once
// The attendance list's query: every column of Attendance_tbl with the person's name, the
// period's and shift's titles and the name of the kind of day, narrowed by the ticked filters
// (all values bound), oldest day first.
#include "app/core/DataModule.h"

#include <QString>

struct TAttendanceFilter {
    bool byDate = false;
    QString fromDate, toDate;     // "YYYY/MM/DD", both ends included
    bool byPerson = false;
    int personalCode = 0;
    bool byPeriodShift = false;
    int workingTimeId = 0;
    int workingShiftId = 0;
    bool byStatus = false;
    int status = 0;               // 0, 1 or 2
};

// Sets `query`'s text and parameters (it is not opened). A date that is no complete date
// raises EConvertError.
void SetAttendanceListSql(TQuery &query, const TAttendanceFilter &filter);
