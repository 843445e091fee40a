/*
 * Decides what a user may open and press: a fixed table describes the program's windows, and the
 * UserAccess table holds each user's rights for them. The two meet in the form id, which is the
 * table's key here and the FormID column there. Records are read into UserAccessRow values through
 * one shared helper and written back by InsertUserAccess. From such a row, DashboardEffectOf
 * derives what happens to the dashboard button, and AdvancedControlStates derives the state of the
 * single controls inside a window. Neither of these two touches a widget or the database; they
 * only return the decision.
 */
#include "users/core/AccessRights.h"

// Gives the UserAccess column that stores a permission. Reading in rowFrom and writing in
// InsertUserAccess both take the name from here, so the two directions cannot drift apart.
QString PermissionColumn(Permission permission)
{
    // The names stand in the order of the enumerators' values: 0 gives AccessNew, 4 gives
    // AccessOther. Reordering the enumeration without this list would read and write rights under
    // the wrong column. If kPermissionCount grows without a new name here, the code still
    // compiles, but the added places hold empty column names.
    static const std::array<QString, kPermissionCount> columns = {
        QStringLiteral("AccessNew"), QStringLiteral("AccessInsert"), QStringLiteral("AccessDelete"),
        QStringLiteral("AccessPrint"), QStringLiteral("AccessOther"),
    };
    // The index is not checked, so `permission` must be a real enumerator with a value below
    // kPermissionCount. The loops in this file keep to that by counting from 0 up to that limit.
    return columns[size_t(permission)];
}

// The rows are grouped by dashboard tab, not sorted by form id: 18 to 21 stand between 9 and 10.
// Look a row up by its id, not by its position. Each id occurs once and matches the FormID stored
// in UserAccess, so changing an id here would detach the rights already saved for that window.
// Control names count only within their own window: AdvMetroButton3 is the dashboard button of
// form 18 and also a control inside the window of form 5. The windows with a reference kind from 1
// to 6 share frmBankInsert and differ only in that kind.
const std::vector<AccessWindow> &AccessWindows()
{
    // formId, label, tab, dashboard button, window, reference kind, full access enables,
    // advanced access governs.
    static const std::vector<AccessWindow> windows = {
        {1, QStringLiteral("ثبت اطلاعات پرسنل :"), QStringLiteral("اطلاعات پایه"), QStringLiteral("btnpersonalInfo"), QStringLiteral("frmPersonalInfo"), 0, {QStringLiteral("btnInsert"), QStringLiteral("btnSearch"), QStringLiteral("btnAtt2"), QStringLiteral("btnEdit"), QStringLiteral("btnDelete"), QStringLiteral("Search"), QStringLiteral("New"), QStringLiteral("Insert"), QStringLiteral("Delete")}, {{Permission::AccessNew, {QStringLiteral("btnInsert"), QStringLiteral("New")}}, {Permission::AccessInsert, {QStringLiteral("btnEdit"), QStringLiteral("Insert")}}, {Permission::AccessDelete, {QStringLiteral("btnDelete"), QStringLiteral("Delete")}}, {Permission::AccessOther, {QStringLiteral("btnAtt2"), QStringLiteral("att")}}}},
        {2, QStringLiteral("تعریف دوره کاری :"), QStringLiteral("اطلاعات پایه"), QStringLiteral("btndore"), QStringLiteral("frmWorkingTime"), 0, {QStringLiteral("btnInsert"), QStringLiteral("btnEdit"), QStringLiteral("btnDelete"), QStringLiteral("New"), QStringLiteral("Insert"), QStringLiteral("Delete")}, {{Permission::AccessNew, {QStringLiteral("btnInsert"), QStringLiteral("New")}}, {Permission::AccessInsert, {QStringLiteral("btnEdit"), QStringLiteral("Insert")}}, {Permission::AccessDelete, {QStringLiteral("btnDelete"), QStringLiteral("Delete")}}}},
        {3, QStringLiteral("تعریف شیفت کاری :"), QStringLiteral("اطلاعات پایه"), QStringLiteral("btnShift"), QStringLiteral("frmWorkingShift"), 0, {QStringLiteral("btnInsert"), QStringLiteral("btnEdit"), QStringLiteral("btnDelete"), QStringLiteral("New"), QStringLiteral("Insert"), QStringLiteral("Delete")}, {{Permission::AccessNew, {QStringLiteral("btnInsert"), QStringLiteral("New")}}, {Permission::AccessInsert, {QStringLiteral("btnEdit"), QStringLiteral("Insert")}}, {Permission::AccessDelete, {QStringLiteral("btnDelete"), QStringLiteral("Delete")}}}},
        {4, QStringLiteral("انواع مرخصی :"), QStringLiteral("اطلاعات پایه"), QStringLiteral("btnLeave"), QStringLiteral("frmLeaveType"), 0, {QStringLiteral("btnInsert"), QStringLiteral("btnEdit"), QStringLiteral("btnDelete"), QStringLiteral("New"), QStringLiteral("Insert"), QStringLiteral("Delete")}, {{Permission::AccessNew, {QStringLiteral("btnInsert"), QStringLiteral("New")}}, {Permission::AccessInsert, {QStringLiteral("btnEdit"), QStringLiteral("Insert")}}, {Permission::AccessDelete, {QStringLiteral("btnDelete"), QStringLiteral("Delete")}}}},
        {5, QStringLiteral("تقویم روز های تعطیل :"), QStringLiteral("اطلاعات پایه"), QStringLiteral("AdvMetroButton7"), QStringLiteral("frmHolyDay"), 0, {QStringLiteral("btnInsert"), QStringLiteral("btnEdit"), QStringLiteral("btnDelete"), QStringLiteral("AdvMetroButton3"), QStringLiteral("sImage2"), QStringLiteral("New"), QStringLiteral("Insert"), QStringLiteral("Delete"), QStringLiteral("Print")}, {{Permission::AccessNew, {QStringLiteral("btnInsert"), QStringLiteral("New")}}, {Permission::AccessInsert, {QStringLiteral("btnEdit"), QStringLiteral("Insert")}}, {Permission::AccessDelete, {QStringLiteral("btnDelete"), QStringLiteral("Delete")}}, {Permission::AccessPrint, {QStringLiteral("sImage2"), QStringLiteral("Print")}}, {Permission::AccessOther, {QStringLiteral("AdvMetroButton1")}}}},
        {6, QStringLiteral("انواع ماموریت :"), QStringLiteral("اطلاعات پایه"), QStringLiteral("btnMission"), QStringLiteral("frmMissionType"), 0, {QStringLiteral("btnInsert"), QStringLiteral("btnEdit"), QStringLiteral("btnDelete"), QStringLiteral("New"), QStringLiteral("Insert"), QStringLiteral("Delete")}, {{Permission::AccessNew, {QStringLiteral("btnInsert"), QStringLiteral("New")}}, {Permission::AccessInsert, {QStringLiteral("btnEdit"), QStringLiteral("Insert")}}, {Permission::AccessDelete, {QStringLiteral("btnDelete"), QStringLiteral("Delete")}}}},
        {7, QStringLiteral("ورود اطلاعات از اکسل :"), QStringLiteral("اطلاعات پایه"), QStringLiteral("btnExcel"), QStringLiteral("frmImportExcel"), 0, {QStringLiteral("btnExcel"), QStringLiteral("btnOk")}, {{Permission::AccessInsert, {QStringLiteral("btnOk"), QStringLiteral("Insert")}}, {Permission::AccessOther, {QStringLiteral("btnExcel")}}}},
        {8, QStringLiteral("تعریف بانک :"), QStringLiteral("اطلاعات پایه"), QStringLiteral("AdvMetroButton2"), QStringLiteral("frmBankInsert"), 1, {QStringLiteral("del")}, {{Permission::AccessNew, {QStringLiteral("btnInsert"), QStringLiteral("New")}}, {Permission::AccessInsert, {QStringLiteral("btnOk"), QStringLiteral("Insert")}}, {Permission::AccessDelete, {QStringLiteral("btnDelete"), QStringLiteral("del")}}}},
        {9, QStringLiteral("بیمه تکمیلی :"), QStringLiteral("اطلاعات پایه"), QStringLiteral("btnOther"), QStringLiteral("frmBankInsert"), 2, {QStringLiteral("del")}, {{Permission::AccessNew, {QStringLiteral("btnInsert"), QStringLiteral("New")}}, {Permission::AccessInsert, {QStringLiteral("btnOk"), QStringLiteral("Insert")}}, {Permission::AccessDelete, {QStringLiteral("btnDelete"), QStringLiteral("del")}}}},
        {18, QStringLiteral("رشته تحصیلی :"), QStringLiteral("اطلاعات پایه 2"), QStringLiteral("AdvMetroButton3"), QStringLiteral("frmBankInsert"), 3, {QStringLiteral("del")}, {{Permission::AccessNew, {QStringLiteral("btnInsert"), QStringLiteral("New")}}, {Permission::AccessInsert, {QStringLiteral("btnOk"), QStringLiteral("Insert")}}, {Permission::AccessDelete, {QStringLiteral("btnDelete"), QStringLiteral("del")}}}},
        {19, QStringLiteral("مدرک تحصیلی :"), QStringLiteral("اطلاعات پایه 2"), QStringLiteral("AdvMetroButton4"), QStringLiteral("frmBankInsert"), 4, {QStringLiteral("del")}, {{Permission::AccessNew, {QStringLiteral("btnInsert"), QStringLiteral("New")}}, {Permission::AccessInsert, {QStringLiteral("btnOk"), QStringLiteral("Insert")}}, {Permission::AccessDelete, {QStringLiteral("btnDelete"), QStringLiteral("del")}}}},
        {20, QStringLiteral("نوع استخدام :"), QStringLiteral("اطلاعات پایه 2"), QStringLiteral("AdvMetroButton5"), QStringLiteral("frmBankInsert"), 5, {QStringLiteral("del")}, {{Permission::AccessNew, {QStringLiteral("btnInsert"), QStringLiteral("New")}}, {Permission::AccessInsert, {QStringLiteral("btnOk"), QStringLiteral("Insert")}}, {Permission::AccessDelete, {QStringLiteral("btnDelete"), QStringLiteral("del")}}}},
        {21, QStringLiteral("واحد سازمانی :"), QStringLiteral("اطلاعات پایه 2"), QStringLiteral("AdvMetroButton6"), QStringLiteral("frmBankInsert"), 6, {QStringLiteral("del")}, {{Permission::AccessNew, {QStringLiteral("btnInsert"), QStringLiteral("New")}}, {Permission::AccessInsert, {QStringLiteral("btnOk"), QStringLiteral("Insert")}}, {Permission::AccessDelete, {QStringLiteral("btnDelete"), QStringLiteral("del")}}}},
        {10, QStringLiteral("اطلاعات حضور و غیاب :"), QStringLiteral("اطلاعات حضور و غیاب"), QStringLiteral("btnEmployeInfo"), QStringLiteral("frmAttendance"), 0, {QStringLiteral("btnInsert"), QStringLiteral("btnEdit"), QStringLiteral("btnDelete"), QStringLiteral("New"), QStringLiteral("Insert"), QStringLiteral("Delete")}, {{Permission::AccessNew, {QStringLiteral("btnInsert"), QStringLiteral("New")}}, {Permission::AccessInsert, {QStringLiteral("btnEdit"), QStringLiteral("Insert")}}, {Permission::AccessDelete, {QStringLiteral("btnDelete"), QStringLiteral("Delete")}}}},
        {11, QStringLiteral("نوع کارکرد مالی :"), QStringLiteral("اطلاعات حضور و غیاب"), QStringLiteral("btnFasicalType"), QStringLiteral("frmFinancialType"), 0, {QStringLiteral("btnInsert"), QStringLiteral("btnEdit"), QStringLiteral("btnDelete"), QStringLiteral("New"), QStringLiteral("Insert"), QStringLiteral("Delete")}, {{Permission::AccessNew, {QStringLiteral("btnInsert"), QStringLiteral("New")}}, {Permission::AccessInsert, {QStringLiteral("btnEdit"), QStringLiteral("Insert")}}, {Permission::AccessDelete, {QStringLiteral("btnDelete"), QStringLiteral("Delete")}}}},
        {12, QStringLiteral("ثبت اخطار ها :"), QStringLiteral("اطلاعات حضور و غیاب"), QStringLiteral("btnDnger"), QStringLiteral("frmWarning"), 0, {QStringLiteral("btnInsert"), QStringLiteral("btnEdit"), QStringLiteral("btnDelete"), QStringLiteral("New"), QStringLiteral("Insert"), QStringLiteral("Delete")}, {{Permission::AccessNew, {QStringLiteral("btnInsert"), QStringLiteral("New")}}, {Permission::AccessInsert, {QStringLiteral("btnEdit"), QStringLiteral("Insert")}}, {Permission::AccessDelete, {QStringLiteral("btnDelete"), QStringLiteral("Delete")}}}},
        {13, QStringLiteral("کارکرد مالی :"), QStringLiteral("اطلاعات حضور و غیاب"), QStringLiteral("btnFasical"), QStringLiteral("frmFinancialInfo"), 0, {QStringLiteral("btnInsert"), QStringLiteral("btnEdit"), QStringLiteral("btnDelete"), QStringLiteral("New"), QStringLiteral("Insert"), QStringLiteral("Delete")}, {{Permission::AccessNew, {QStringLiteral("btnInsert"), QStringLiteral("New")}}, {Permission::AccessInsert, {QStringLiteral("btnEdit"), QStringLiteral("Insert")}}, {Permission::AccessDelete, {QStringLiteral("btnDelete"), QStringLiteral("Delete")}}}},
        {14, QStringLiteral("اطلاعات ماموریت :"), QStringLiteral("اطلاعات حضور و غیاب"), QStringLiteral("btnMissionInfo"), QStringLiteral("frmMission"), 0, {QStringLiteral("btnInsert"), QStringLiteral("btnEdit"), QStringLiteral("btnDelete"), QStringLiteral("New"), QStringLiteral("Insert"), QStringLiteral("Delete")}, {{Permission::AccessNew, {QStringLiteral("btnInsert"), QStringLiteral("New")}}, {Permission::AccessInsert, {QStringLiteral("btnEdit"), QStringLiteral("Insert")}}, {Permission::AccessDelete, {QStringLiteral("btnDelete"), QStringLiteral("Delete")}}}},
        {15, QStringLiteral("اطلاعات مرخصی :"), QStringLiteral("اطلاعات حضور و غیاب"), QStringLiteral("btnLeaveInfo"), QStringLiteral("frmLeave"), 0, {QStringLiteral("btnInsert"), QStringLiteral("btnEdit"), QStringLiteral("btnDelete"), QStringLiteral("New"), QStringLiteral("Insert"), QStringLiteral("Delete")}, {{Permission::AccessNew, {QStringLiteral("btnInsert"), QStringLiteral("New")}}, {Permission::AccessInsert, {QStringLiteral("btnEdit"), QStringLiteral("Insert")}}, {Permission::AccessDelete, {QStringLiteral("btnDelete"), QStringLiteral("Delete")}}}},
        {16, QStringLiteral("فیش حقوقی :"), QStringLiteral("اطلاعات حضور و غیاب"), QStringLiteral("btnFainansial"), QStringLiteral("frmFasical"), 0, {QStringLiteral("btnInsert"), QStringLiteral("btnEdit"), QStringLiteral("btnDelete"), QStringLiteral("btnMali"), QStringLiteral("btnDastmozdList"), QStringLiteral("btnFish"), QStringLiteral("btnGroupFish"), QStringLiteral("btnDesignReport"), QStringLiteral("Insert"), QStringLiteral("New"), QStringLiteral("Delete"), QStringLiteral("Print"), QStringLiteral("Print2"), QStringLiteral("Print3"), QStringLiteral("Print4")}, {{Permission::AccessNew, {QStringLiteral("btnInsert"), QStringLiteral("New")}}, {Permission::AccessInsert, {QStringLiteral("btnEdit"), QStringLiteral("Insert")}}, {Permission::AccessDelete, {QStringLiteral("btnDelete"), QStringLiteral("Delete")}}, {Permission::AccessPrint, {QStringLiteral("btnMali"), QStringLiteral("btnDastmozdList"), QStringLiteral("btnFish"), QStringLiteral("btnGroupFish"), QStringLiteral("Print"), QStringLiteral("Print2"), QStringLiteral("Print3"), QStringLiteral("Print4")}}, {Permission::AccessOther, {QStringLiteral("btnDesignReport")}}}},
        {17, QStringLiteral("اعطای وام پرسنل :"), QStringLiteral("اطلاعات حضور و غیاب"), QStringLiteral("btnLoan"), QStringLiteral("frmLoan"), 0, {QStringLiteral("btnInsert"), QStringLiteral("btnEdit"), QStringLiteral("btnDelete"), QStringLiteral("New"), QStringLiteral("Insert"), QStringLiteral("Delete")}, {{Permission::AccessNew, {QStringLiteral("btnInsert"), QStringLiteral("New")}}, {Permission::AccessInsert, {QStringLiteral("btnEdit"), QStringLiteral("Insert")}}, {Permission::AccessDelete, {QStringLiteral("btnDelete"), QStringLiteral("Delete")}}}},
        {22, QStringLiteral("گزارش حضور و غیاب :"), QStringLiteral("گزارشات"), QStringLiteral("btnReportEmploye"), QStringLiteral("frmAttendanceReport"), 0, {QStringLiteral("btnSearch"), QStringLiteral("btnDesignReport"), QStringLiteral("btnOk"), QStringLiteral("Print"), QStringLiteral("Search")}, {{Permission::AccessPrint, {QStringLiteral("btnOk"), QStringLiteral("Print")}}, {Permission::AccessOther, {QStringLiteral("btnSearch"), QStringLiteral("btnDesignReport"), QStringLiteral("Search")}}}},
        {23, QStringLiteral("گزارش کلی کارمندان :"), QStringLiteral("گزارشات"), QStringLiteral("btnReportKoli"), QStringLiteral("frmReportKoli"), 0, {QStringLiteral("btnSearch"), QStringLiteral("btnOk"), QStringLiteral("btnDesignReport"), QStringLiteral("Print")}, {}},
        {24, QStringLiteral("گزارش روزانه کارمندان :"), QStringLiteral("گزارشات"), QStringLiteral("btnReportDayli"), QStringLiteral("frmReportDayliNew"), 0, {QStringLiteral("btnSearch"), QStringLiteral("btnOk"), QStringLiteral("Print"), QStringLiteral("Search")}, {{Permission::AccessPrint, {QStringLiteral("btnOk"), QStringLiteral("Print")}}, {Permission::AccessOther, {QStringLiteral("btnSearch"), QStringLiteral("Search")}}}},
        {25, QStringLiteral("سوابق ماموریت :"), QStringLiteral("گزارشات"), QStringLiteral("btnReportSavabeq"), QStringLiteral("frmReportMission"), 0, {QStringLiteral("btnSearch"), QStringLiteral("btnDesignReport"), QStringLiteral("sImage2"), QStringLiteral("Search"), QStringLiteral("Insert")}, {{Permission::AccessPrint, {QStringLiteral("btnOk"), QStringLiteral("Insert")}}, {Permission::AccessOther, {QStringLiteral("btnSearch"), QStringLiteral("btnDesignReport"), QStringLiteral("Search")}}}},
        {26, QStringLiteral("سوابق مرخصی :"), QStringLiteral("گزارشات"), QStringLiteral("btnReportSavabeqLeave"), QStringLiteral("frmReportLeave"), 0, {QStringLiteral("btnOk"), QStringLiteral("btnDesignReport"), QStringLiteral("sImage2"), QStringLiteral("Search"), QStringLiteral("Insert")}, {{Permission::AccessPrint, {QStringLiteral("sImage2"), QStringLiteral("Insert")}}, {Permission::AccessOther, {QStringLiteral("btnOk"), QStringLiteral("btnDesignReport"), QStringLiteral("Search")}}}},
        {27, QStringLiteral("گزارش کلی ماموریت :"), QStringLiteral("گزارشات"), QStringLiteral("btnReportKoliMission"), QStringLiteral("frmReportMissionKol"), 0, {QStringLiteral("btnOk"), QStringLiteral("sImage2"), QStringLiteral("btnDesignReport"), QStringLiteral("search"), QStringLiteral("Insert")}, {{Permission::AccessPrint, {QStringLiteral("sImage2"), QStringLiteral("Insert")}}, {Permission::AccessOther, {QStringLiteral("btnOk"), QStringLiteral("btnDesignReport"), QStringLiteral("search")}}}},
        {28, QStringLiteral("گزارش کلی مرخصی :"), QStringLiteral("گزارشات"), QStringLiteral("btnReportKoliLeave"), QStringLiteral("frmReportLeaveKol"), 0, {QStringLiteral("btnOk"), QStringLiteral("btnDesignReport"), QStringLiteral("sImage2"), QStringLiteral("Search"), QStringLiteral("Insert")}, {{Permission::AccessPrint, {QStringLiteral("sImage2"), QStringLiteral("Insert")}}, {Permission::AccessOther, {QStringLiteral("btnOk"), QStringLiteral("btnDesignReport"), QStringLiteral("Search")}}}},
        {29, QStringLiteral("گزارش خلاصه ماموریت :"), QStringLiteral("گزارشات"), QStringLiteral("btnReportMission"), QStringLiteral("frmReportMissionShort"), 0, {QStringLiteral("btnOk"), QStringLiteral("btnDesignReport"), QStringLiteral("sImage2"), QStringLiteral("Search"), QStringLiteral("Insert")}, {{Permission::AccessPrint, {QStringLiteral("sImage2"), QStringLiteral("Insert")}}, {Permission::AccessOther, {QStringLiteral("btnOk"), QStringLiteral("btnDesignReport"), QStringLiteral("Search")}}}},
        {30, QStringLiteral("گزارش خلاصه مرخصی :"), QStringLiteral("گزارشات"), QStringLiteral("btnReportLeave"), QStringLiteral("frmReportLeaveShort"), 0, {QStringLiteral("btnOk"), QStringLiteral("btnDesignReport"), QStringLiteral("sImage2"), QStringLiteral("Search"), QStringLiteral("Insert")}, {{Permission::AccessPrint, {QStringLiteral("sImage2"), QStringLiteral("Insert")}}, {Permission::AccessOther, {QStringLiteral("btnOk"), QStringLiteral("btnDesignReport"), QStringLiteral("Search")}}}},
        {31, QStringLiteral("گزارش عملکرد مالی :"), QStringLiteral("گزارشات"), QStringLiteral("btnReportFasical"), QStringLiteral("frmReportFinancial"), 0, {QStringLiteral("btnOk"), QStringLiteral("btnDesignReport"), QStringLiteral("sImage2"), QStringLiteral("Search"), QStringLiteral("Insert")}, {{Permission::AccessPrint, {QStringLiteral("sImage2"), QStringLiteral("Insert")}}, {Permission::AccessOther, {QStringLiteral("btnOk"), QStringLiteral("btnDesignReport"), QStringLiteral("Search")}}}},
        {32, QStringLiteral("گزارش لیست کارمندان :"), QStringLiteral("امکانات"), QStringLiteral("btnPersonalList"), QStringLiteral("frmReportPersonal"), 0, {QStringLiteral("btnOk"), QStringLiteral("btnSearch"), QStringLiteral("btnDesignReport"), QStringLiteral("Print"), QStringLiteral("Search")}, {{Permission::AccessPrint, {QStringLiteral("btnOk"), QStringLiteral("Print")}}, {Permission::AccessOther, {QStringLiteral("btnSearch"), QStringLiteral("btnDesignReport"), QStringLiteral("Search")}}}},
        {33, QStringLiteral("فرم تنظیمات برنامه :"), QStringLiteral("امکانات"), QStringLiteral("btnSetting"), QStringLiteral("frmSetting"), 0, {QStringLiteral("btnOk"), QStringLiteral("Insert")}, {{Permission::AccessInsert, {QStringLiteral("btnOk"), QStringLiteral("Insert")}}}},
        {34, QStringLiteral("دفترچه تلفن :"), QStringLiteral("امکانات"), QStringLiteral("btnPhoneBook"), QStringLiteral("frmPhonebook"), 0, {QStringLiteral("btnOk"), QStringLiteral("btnInsert"), QStringLiteral("btnDelete"), QStringLiteral("Insert"), QStringLiteral("Delete"), QStringLiteral("New")}, {{Permission::AccessNew, {QStringLiteral("btnInsert"), QStringLiteral("New")}}, {Permission::AccessInsert, {QStringLiteral("btnEdit"), QStringLiteral("Insert")}}, {Permission::AccessDelete, {QStringLiteral("btnDelete"), QStringLiteral("Delete")}}, {Permission::AccessPrint, {QStringLiteral("btnOk"), QStringLiteral("Print")}}}},
        {35, QStringLiteral("تهییه و بازیابی پشتیبان :"), QStringLiteral("امکانات"), QStringLiteral("btnBackup"), QStringLiteral("frmBackup"), 0, {QStringLiteral("btnOk"), QStringLiteral("btnLoad")}, {}},
    };
    // The table is built on the first call and lives until the program ends, so references and
    // pointers into it stay valid. FindAccessWindow depends on this when it hands out the address
    // of a row.
    return windows;
}

// Returns a pointer into the shared table, which the caller must not delete. For example, 2 leads
// to the row of frmWorkingTime, the same number that TfrmWorkingTime carries as its AccessFormId.
const AccessWindow *FindAccessWindow(int formId)
{
    // Has to be a reference: with a copy, the returned address would point to a local object that
    // is gone after the return.
    for (const AccessWindow &w : AccessWindows())
        if (w.formId == formId)
            return &w;
    // An id without a row, such as 0 or 36, ends here, so callers have to test the result before
    // using it.
    return nullptr;
}

// Translates the kind of a reference list into the form id under which its rights are stored. The
// kinds 1 to 6 give the ids 8, 9, 18, 19, 20 and 21, so the id cannot be calculated from the kind
// and has to be looked up.
int ReferenceListFormId(int kind)
{
    // Kind 0 marks a window that is no reference list, and many rows carry it. Without the test
    // against 0, asking for kind 0 would return 1, the id of the first row in the table.
    for (const AccessWindow &w : AccessWindows())
        if (w.referenceKind == kind && kind != 0)
            return w.formId;
    // No window has the id 0, so it can stand for "no such list".
    return 0;
}

namespace {

// Copies the record the query currently stands on, so the query must be open and on a record. The
// result holds its own values and stays usable after the query moves on or is closed.
UserAccessRow rowFrom(const TQuery &q)
{
    UserAccessRow row;
    row.formId = int(q.asInteger(QStringLiteral("FormID")));
    // NULL in the column means that no access type was stored. It is turned into alUnset here, so
    // later code compares plain numbers and does not need to know about NULL.
    row.accessType = q.isNull(QStringLiteral("AccessType")) ? alUnset : int(q.asInteger(QStringLiteral("AccessType")));
    // Goes through the permissions by number, which requires the enumerators to run from 0 without
    // gaps. The position in `permissions` and the column name come from the same number, so they
    // belong together.
    for (int p = 0; p < kPermissionCount; ++p)
        row.permissions[size_t(p)] = q.asBoolean(PermissionColumn(Permission(p)));
    return row;
}

} // namespace

// Returns the user's rights for every form that has a record, whatever its access type. A user
// without records gives an empty list. The statement names no order, so a caller has to find a
// form by `formId` and not by its place in the list.
QVector<UserAccessRow> LoadUserAccessRows(TDM &dm, int usersId)
{
    TQuery q(dm);
    // All columns are fetched because rowFrom reads the form id, the access type and each
    // permission column by name. The id is an int, so only a number can enter the statement text.
    q.setSql(QStringLiteral("SELECT * FROM UserAccess WHERE UsersID = %1").arg(usersId));
    q.open();
    QVector<UserAccessRow> rows;
    // The list is complete before the function returns; the local query is not needed by the
    // caller afterwards.
    for (q.first(); !q.eof(); q.next())
        rows.push_back(rowFrom(q));
    return rows;
}

// Returns a row only if the stored access type for this user and form is 1. A missing record, a
// NULL type and any other type all give an empty optional, so the caller cannot tell these cases
// apart from the result alone. Use LoadUserAccessRows where the type itself matters.
std::optional<UserAccessRow> AdvancedAccessRow(TDM &dm, int usersId, int formId)
{
    // This is a reference to a query owned by the data module, not a private one as in
    // LoadUserAccessRows. Setting its SQL replaces whatever statement it held before, so it must
    // not be in use elsewhere during this call.
    TQuery &q = dm.qryUserAccess();
    q.setSql(QStringLiteral("SELECT * FROM UserAccess WHERE AccessType = 1 AND FormID = %1 AND UsersID = %2")
                 .arg(formId)
                 .arg(usersId));
    q.open();
    std::optional<UserAccessRow> row;
    // If several records matched, only the one the query stands on after opening would be read.
    if (!q.isEmpty())
        row = rowFrom(q);
    // The values were copied into `row` above, so the shared query can be closed before they are
    // returned.
    q.close();
    return row;
}

// Changes records that already exist and adds none, in spite of its name. For each given row it
// finds the record by user and form, then overwrites the access type and all permissions. Forms
// that are not in `rows` keep what they have, and an empty list changes nothing.
void InsertUserAccess(TDM &dm, int usersId, const QVector<UserAccessRow> &rows)
{
    // All rows or none: a failure half way must not leave a user with a mixture of old and
    // new rights.
    dm.transaction([&] {
        // The form id decides the record, so the order of `rows` does not matter unless a form
        // occurs twice; then the later row's values remain.
        for (const UserAccessRow &row : rows) {
            auto q = dm.borrowQry1();
            q->setSql(QStringLiteral("SELECT * FROM UserAccess WHERE UsersID = %1 AND FormID = %2").arg(usersId).arg(row.formId));
            q->open();
            // A form without a record for this user is passed over without an error, and the loop
            // goes on with the next row. The records therefore have to be there before the rights
            // are saved.
            if (q->isEmpty())
                continue;
            q->edit();
            // The values are set between edit() and post(): the first opens the record for change
            // and the second stores it. The access type is written as a plain number, so a row
            // that was read as alUnset from NULL is stored with that number and not as NULL again.
            q->setValue(QStringLiteral("AccessType"), row.accessType);
            for (int p = 0; p < kPermissionCount; ++p)
                q->setValue(PermissionColumn(Permission(p)), row.permissions[size_t(p)]);
            // Posted once per row, after the type and all permissions are set, so a record is not
            // stored with a new type and old permissions.
            q->post();
        }
    });
}

// Works out which controls of a window are on or off under advanced access. Take form 2 and a row
// that grants only AccessInsert: btnEdit and Insert become true, while btnInsert, New, btnDelete
// and Delete become false. Mind the names: the control btnInsert belongs to AccessNew, and
// AccessInsert governs btnEdit.
QHash<QString, bool> AdvancedControlStates(const AccessWindow &window, const UserAccessRow &row)
{
    QHash<QString, bool> states;
    // Only the controls listed in `governs` get an entry. A control missing from the result has no
    // decision, which differs from false. Forms 23 and 35 govern nothing, so their result is empty
    // whatever the row says.
    for (const auto &[permission, controls] : window.governs)
        for (const QString &control : controls)
            states.insert(control, row.has(permission));
    // Inserting a name again replaces its value, so a control listed under two permissions would
    // follow the later one alone. No window in the table does this, and new rows should keep to
    // it.
    return states;
}

// Translates a stored access type into what the dashboard does with the window's button. It looks
// at the type only; the single permissions of the row play no part here.
DashboardEffect DashboardEffectOf(int accessType)
{
    switch (accessType) {
    case alFull:
        return DashboardEffect::EnableButtonAndWindow;
    // Advanced access opens the way to the window but does not enable the window as a whole. What
    // works inside it follows from the permissions, through AdvancedControlStates.
    case alAdvanced:
        return DashboardEffect::EnableButton;
    case alNone:
        return DashboardEffect::DisableButton;
    // Any number other than the three types above ends here and leaves the button in the state it
    // already has. That is not the same as alNone, which actively disables it, so a caller that
    // needs a definite state has to set one beforehand.
    default:
        return DashboardEffect::Unchanged;
    }
}
