#pragma once
// The registry of the program's prints: every print registers here once, with its built-in
// template and the search that feeds it, so the template list, the default files written into
// Report/, the design menus and the headless print command all see the same set.
//
// Registering a print (in the owner's core, called from RegisterAllPrints):
//
//   rpt::RegisterPrint({
//       QStringLiteral("rptAttendance"),            // template name = user file Report/rptAttendance
//       QStringLiteral("لیست تردد"),                 // Persian title
//       &AttendancePrint::Template,                 // builds the built-in template
//       {{"from", "first day listed", "the first day of this month"},
//        {"to", "last day listed", "today"},
//        {"person", "personnel code", "everyone"}},
//       [](TDM &dm, const rpt::PrintArguments &a) {  // the window's search with those values
//           const TSolarDay from = a.day("from", rpt::FirstOfThisMonth());
//           ...
//           return rpt::PrintData{{dataset}, {{"MemoHeading", text}}, {}};
//       }});
//
// Printing one (what `rostival-cli print` does):
//
//   const rpt::PrintEntry *e = rpt::FindPrint("rptAttendance");
//   rpt::Report report = rpt::MakeRegisteredReport(dm, *e, rpt::PrintArguments(values), reportDir);
//
// A data routine refuses a value it cannot read, and a one-record print that finds no record,
// by throwing rpt::PrintRefusal. Parameters left out take their defaults: every print prints
// with no parameter at all.
#include "calendar/core/SolarDay.h"
#include "reports/engine/core/Report.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <functional>

class TDM;

namespace rpt {

// One parameter: its name (`--param NAME=VALUE`), what it means, and what leaving it out means.
struct PrintParameter {
    QString name;
    QString meaning;
    QString byDefault;
};

// Why a print cannot be made: a parameter value that cannot be read (BadValue), or nothing to
// print (NothingToPrint: a one-record print with no record).
struct PrintRefusal {
    enum Kind { BadValue, NothingToPrint };
    Kind kind = BadValue;
    QString message;
};

// The values given for a print's parameters, by name, with typed readers that fall back to
// the routine's default when the value is not given and throw PrintRefusal for bad text.
class PrintArguments {
public:
    PrintArguments() = default;
    explicit PrintArguments(QHash<QString, QString> values) : m_values(std::move(values)) {}

    bool has(const QString &name) const { return m_values.contains(name); }
    QString text(const QString &name, const QString &fallback = {}) const;
    qint64 number(const QString &name, qint64 fallback, qint64 low, qint64 high) const;
    TSolarDay day(const QString &name, const TSolarDay &fallback) const;
    // "from" and "to" (or the names given) as a range, defaulting to `fallback`; a first day
    // after the last is refused.
    TSolarRange range(const TSolarRange &fallback, const QString &from = QStringLiteral("from"),
                      const QString &to = QStringLiteral("to")) const;
    // "person": a personnel code, 0 when not given.
    int person() const;
    // "period" and "shift" (WorkingTimeID, WorkingShiftID): given together or not at all.
    struct PeriodShift {
        bool given = false;
        int period = 0, shift = 0;
    };
    PeriodShift periodShift() const;
    const QHash<QString, QString> &values() const { return m_values; }

private:
    QHash<QString, QString> m_values;
};

// The parameters most prints share: "person" (everyone by default unless `byDefault` says
// otherwise), "period" with "shift", and "from" with "to" over `what` (this month by default).
PrintParameter PersonParameter(const QString &byDefault = QStringLiteral("everyone"));
QVector<PrintParameter> PeriodShiftParameters();
QVector<PrintParameter> MonthParameters(const QString &what);

// Today, the days of this solar month (the windows' default range), and this month's days up
// to today (for evaluations, where a day still to come would count as an absence).
TSolarDay Today();
TSolarRange ThisMonth();
TSolarRange ThisMonthToToday();
// A print's title without the frame's "((" and "))": "(( لیست اخطار ها ))" -> "لیست اخطار ها".
QString PlainTitle(const QString &framedTitle);

// What a print's search hands its template: the datasets it reads (the settings dataset
// frxDBSetting is added by MakeRegisteredReport), the named objects to fill, and for prints
// that fill objects by a rule of their own a routine run on the report last.
struct PrintData {
    QVector<DatasetPtr> datasets;
    QHash<QString, QString> fields;
    std::function<void(Report &)> fill;
};

struct PrintEntry {
    QString name;   // the template's name and its user file Report/<name>, e.g. "rptAttendance"
    QString title;  // the Persian title
    std::function<ReportTemplate()> builtin;
    QVector<PrintParameter> parameters;
    std::function<PrintData(TDM &, const PrintArguments &)> data;
};

// Adds a print; a print of the same name registered again replaces the earlier one.
void RegisterPrint(PrintEntry entry);
// Every registered print, by name.
QVector<PrintEntry> RegisteredPrints();
// Nullptr when no print has that name.
const PrintEntry *FindPrint(const QString &name);
// Forgets every registration (tests).
void ClearRegisteredPrints();

// The user's file of the template `name` in `reportDir`: <reportDir>/<name>.
QString UserTemplateFile(const QString &reportDir, const QString &name);

// The template `name` prints with, for the report windows and the command line alike: the
// user's file <reportDir>/<name> when there is one, else `builtin()`. False with the reader's
// reason for a user file that cannot be read; `t` then holds the built-in template.
bool UserOrBuiltinTemplate(const QString &name, const QString &reportDir,
                           const std::function<ReportTemplate()> &builtin, ReportTemplate *t, bool *fromUserFile,
                           QString *reason);

// The template a print prints with (UserOrBuiltinTemplate of the entry). False with a message
// naming the file for a user file that cannot be read.
bool PrintTemplate(const PrintEntry &entry, const QString &reportDir, ReportTemplate *t, bool *fromUserFile,
                   QString *error);

// The print's refusal of an empty result ("nothing to print", as the windows say it).
[[noreturn]] void RefuseNothingToPrint();
// Refuses a dataset without rows; hands it back otherwise.
DatasetPtr RequireRows(DatasetPtr rows);

// The report of a print: its template (as PrintTemplate), the data of its search with `args`
// (may throw PrintRefusal), the settings dataset and today's solar date in MemoDate. An
// unknown parameter name is refused (PrintRefusal::BadValue). False with a message when the
// user file is damaged.
bool MakeRegisteredReport(TDM &dm, const PrintEntry &entry, const PrintArguments &args, const QString &reportDir,
                          Report *report, QString *error);

} // namespace rpt
