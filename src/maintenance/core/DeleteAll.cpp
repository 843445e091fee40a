/*
 * Empties the working tables behind two gates. DeleteAllData first checks the password and then
 * has a backup written, and a failure at either returns early with its own result before any row
 * is touched. After that, the list from DeleteAllSteps drives both the deletions and the progress
 * reports, inside one transaction.
 */
#include "maintenance/core/DeleteAll.h"

#include "maintenance/core/Backup.h"
#include "users/core/Users.h"

const std::vector<TDeleteAllStep> &DeleteAllSteps()
{
    // Built on the first call and shared afterwards. Progress values may repeat (both loan tables
    // give 90) but must not fall from one step to the next, and the last must be 100.
    static const std::vector<TDeleteAllStep> steps = {
        {QStringLiteral("aHoliday"), 10},          {QStringLiteral("Attendance_tbl"), 20},
        {QStringLiteral("Attachment"), 30},        {QStringLiteral("Dic_tbl"), 40},
        {QStringLiteral("Fasical_tbl"), 50},       {QStringLiteral("FinancialInfo_tbl"), 60},
        {QStringLiteral("FinancialType_tbl"), 70}, {QStringLiteral("LeaveType_tbl"), 80},
        // A loan's instalments go with it: left behind they would belong to no loan.
        {QStringLiteral("LoanPayment_tbl"), 90},   {QStringLiteral("Loan_tbl"), 90},          {QStringLiteral("Mission_tbl"), 92},
        {QStringLiteral("MissionType_tbl"), 94},   {QStringLiteral("PersonalInfo_tbl"), 96},
        {QStringLiteral("PhoneBook_tbl"), 98},     {QStringLiteral("Leave_tbl"), 98},
        {QStringLiteral("ReportDayli_tbl"), 98},   {QStringLiteral("ReportKol_tbl"), 98},
        {QStringLiteral("Salary_Tbl"), 98},        {QStringLiteral("Warning_tbl"), 98},
        {QStringLiteral("WorkingShift_tbl"), 98},  {QStringLiteral("WorkingTime_tbl"), 100},
    };
    return steps;
}

TDeleteAllOutcome DeleteAllData(TDM &dm, const AppHome &home, const QString &password, const QDateTime &now,
                                const std::function<void(int)> &onProgress)
{
    TDeleteAllOutcome out;
    // The first account of the database, normally its first administrator.
    constexpr int kFirstAccount = 1;
    if (LoginUser(dm, kFirstAccount, password) != TLoginResult::Ok) {
        out.result = TDeleteAllResult::WrongPassword;
        return out;
    }
    // There is no undo but a backup: none, no deletion.
    const TBackupOutcome backup = WriteBackupBeforeDeleteAll(dm, home, now);
    // Copied before the check, so a failed backup also reports the path it was meant for.
    out.backupPath = backup.path;
    if (!backup.ok) {
        out.result = TDeleteAllResult::BackupFailed;
        out.error = backup.error;
        return out;
    }
    if (onProgress)
        onProgress(0);
    // Progress is reported from inside the transaction, so 100 arrives before the deletions are
    // final.
    dm.transaction([&] {
        for (const TDeleteAllStep &step : DeleteAllSteps()) {
            auto qry = dm.borrowQry1();
            qry->setSql(QStringLiteral("DELETE * FROM ") + step.table);
            qry->execSql();
            if (onProgress)
                onProgress(step.progress);
        }
    });
    return out;
}
