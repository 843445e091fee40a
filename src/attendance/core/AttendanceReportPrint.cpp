/*
 * Offers the attendance report as a registered print: the print arguments become a
 * TAttendanceReportFilter, AttendanceReport reads the rows and AttendanceReportTemplate lays them
 * out.
 */
#include "attendance/core/AttendanceReport.h"

#include "reports/engine/core/PrintRegistry.h"

namespace AttendanceReportPrint {

void RegisterPrints()
{
    QVector<rpt::PrintParameter> parameters = rpt::MonthParameters(QStringLiteral("the attendance listed"));
    parameters << rpt::PersonParameter() << rpt::PeriodShiftParameters();
    rpt::RegisterPrint({QStringLiteral("rpt") + AttendanceReportData::ReportName,
                        QStringLiteral("گزارش حضور و غیاب کارمندان"), &AttendanceReportTemplate, parameters,
                        [](TDM &dm, const rpt::PrintArguments &a) {
                            TAttendanceReportFilter f;
                            const TSolarRange days = a.range(rpt::ThisMonth());
                            // The date condition is on for every print, so employees without any
                            // attendance row do not appear here, though the unfiltered report
                            // lists them.
                            f.byDate = true;
                            f.fromInt = days.from.number();
                            f.toInt = days.to.number();
                            f.personalCode = a.person();
                            // Personnel codes count from 1; a zero or negative value means
                            // everyone.
                            f.byPerson = f.personalCode > 0;
                            const rpt::PrintArguments::PeriodShift ps = a.periodShift();
                            // When no pair is given the two keys are still copied, but the query
                            // ignores them.
                            f.byPeriodShift = ps.given;
                            f.workingTimeId = ps.period;
                            f.workingShiftId = ps.shift;
                            return rpt::PrintData{{rpt::RequireRows(AttendanceReport(dm, f))}, {}, {}};
                        }});
}

} // namespace AttendanceReportPrint
