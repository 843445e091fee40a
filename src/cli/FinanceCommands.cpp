/*
 * Runs the loan, finance and warning commands. Each entry point gives run() a list of subcommand
 * names and routines; run() matches the first word, opens the database and calls the routine with
 * the words that are left. A routine parses its options, fills an input structure or loads rows,
 * and leaves the business checks to the same core functions for saving, paying and listing.
 * Failures travel as CliRefusal exceptions, so a routine that returns at all returns 0. Adding or
 * editing prints just the record's ID, which a script can pass on to the next command.
 */
#include "cli/FinanceCommands.h"

#include "cli/CliOutput.h"
#include "cli/core/CliOptions.h"

#include "app/core/DataModule.h"
#include "app/core/Home.h"
#include "calendar/core/SolarDate.h"
#include "common/NumberText.h"
#include "finance/core/FinancialRecords.h"
#include "finance/core/Loans.h"
#include "finance/core/Warnings.h"
#include "personnel/core/PersonalInfo.h"

#include <QJsonArray>
#include <climits>
#include <QJsonDocument>
#include <QJsonObject>

const char *const kFinanceUsage =
    "  loan add --person CODE --amount N --instalments K [--percent P] [--date D]\n"
    "                Grant a loan with the checks of the loans window (0 instalments count\n"
    "                as 1); the date is today unless given. Prints the new loan's ID.\n"
    "  loan edit ID [--person CODE] [--amount N] [--instalments K] [--percent P] [--date D]\n"
    "                Rewrite a loan; options not given keep their values. The payments made\n"
    "                stay: what was received and what is still owed follow them. Prints the ID.\n"
    "  loan pay ID [--amount N] [--date D]\n"
    "                Pay an instalment (the loan's instalment and today unless given). A loan\n"
    "                with no instalment left to pay is refused.\n"
    "  loan undo-payment ID\n"
    "                Take back the loan's last payment.\n"
    "  loan delete ID\n"
    "                Delete a loan with its payments.\n"
    "  loan list [--person CODE] [--json]\n"
    "                List the loans with their figures and payments, tab-separated or as a JSON\n"
    "                array (amounts as whole numbers).\n"
    "  finance type add --title TEXT [--price N]\n"
    "                Add a financial type with its default amount; prints its ID.\n"
    "  finance type list [--json]\n"
    "                List the financial types.\n"
    "  finance add --person CODE --type ID [--sheet N] [--price N] [--date D] [--description TEXT]\n"
    "                Record a financial sheet with the checks of its window. The sheet number is\n"
    "                the largest in use plus 1, the amount the type's and the date today unless\n"
    "                given. Prints the new record's ID.\n"
    "  finance list [--person CODE] [--json]\n"
    "                List the financial records whose employee and type exist.\n"
    "  warning add --person CODE --text TEXT [--date D]\n"
    "                Record a warning (today unless dated); it keeps the employee's last name as\n"
    "                it is now. Prints the new warning's ID.\n"
    "  warning list [--person CODE] [--json]\n"
    "                List the warnings.\n";

namespace {

// Opens the home's database; a refusal when it cannot be opened.
void openDatabase(const AppHome &home, TDM &dm)
{
    if (!dm.DataModuleCreate())
        throw CliRefusal(CliRefusal::NotFound,
                         QStringLiteral("Cannot open %1: %2").arg(home.databaseSettings().describe(), dm.lastError()));
}

// A check the windows would show: its message, exit 1.
void refuseFailed(const TCheck &check)
{
    if (!check.passed())
        throw CliRefusal(CliRefusal::NotFound, check.message);
}

// The date of today in the solar calendar, as text like the dates that --date yields, so that
// either can go into the input structures.
QString today() { return Date_CurrentDate(dbSolar); }

// The person of `--person` when given (an unknown code is refused), else 0: the windows' own
// message then says an employee is needed.
int personOption(TDM &dm, const CliOptions &o)
{
    // The code 0 stands for no person throughout these routines, and it is handed on without a
    // lookup.
    if (!o.has("--person"))
        return 0;
    const int code = o.person("--person");
    RequirePerson(dm, code);
    return code;
}

// Hands the ID back so that the check can wrap an argument in place. Callers rely on it before
// they use the result of LoadLoan without testing it.
int requireLoan(TDM &dm, int id)
{
    if (!LoadLoan(dm, id))
        throw CliRefusal(CliRefusal::NotFound, QStringLiteral("No loan has the ID %1").arg(id));
    return id;
}

// The top level is an array even when there are no rows, so a reader of --json gets the same shape
// each time.
void printJson(const QJsonArray &rows)
{
    out() << QJsonDocument(rows).toJson(QJsonDocument::Indented);
}

// Nothing pairs a cell with its heading by name: callers must build each row in the order of the
// header. With no rows the header line is still printed.
void printTable(const QStringList &header, const QVector<QStringList> &rows)
{
    out() << header.join(QLatin1Char('\t')) << "\n";
    for (const QStringList &row : rows)
        out() << row.join(QLatin1Char('\t')) << "\n";
}

// ---- loans -------------------------------------------------------------------------------------

int loanAdd(TDM &dm, const QStringList &args)
{
    // Only the amount and the number of instalments are asked for as required. A missing person
    // becomes 0, and a missing percent is passed on as it is read, for SaveLoan to judge.
    CliOptions o(QStringLiteral("loan add"));
    o.option("--person").option("--amount").option("--instalments").option("--percent").option("--date").parse(args);
    TLoanInput in;
    in.amount = o.required("--amount");
    in.instalments = o.required("--instalments");
    in.percent = o.text("--percent");
    in.date = o.has("--date") ? o.day("--date").text() : today();
    in.personalCode = personOption(dm, o);
    // The ID 0 asks for a new loan; loanEdit passes the existing ID to the same function. The
    // result's ID is used only after its check has passed.
    const TLoanResult saved = SaveLoan(dm, 0, in);
    refuseFailed(saved.check);
    out() << saved.id << "\n";
    return 0;
}

// SaveLoan takes a complete input, not a set of changes, so the options given are laid over the
// values the loan has now.
int loanEdit(TDM &dm, const QStringList &args)
{
    CliOptions o(QStringLiteral("loan edit"));
    o.option("--person").option("--amount").option("--instalments").option("--percent").option("--date");
    o.words("ID").parse(args);
    // Tested before first() is called below, which needs a list that is not empty.
    if (o.words().isEmpty())
        throw CliRefusal(CliRefusal::Misused, QStringLiteral("loan edit needs the loan's ID"));
    // The range 1 to INT_MAX keeps the cast to int from overflowing and rules out 0, which
    // SaveLoan would take as a request for a new loan.
    const int id = requireLoan(dm, int(CliOptions::readNumber(QStringLiteral("ID"), o.words().first(), 1, INT_MAX)));
    // The loan can be read straight from the result because requireLoan has just found it.
    const TLoanMaper now = LoadLoan(dm, id)->loan;
    TLoanInput in;
    // A new person is looked up, the stored one is taken over as it stands. With only --amount 500
    // on a loan of 12 instalments, the input holds 500 and 12, with the old person, percent and
    // date. An option dropped from this block would blank that value on each edit.
    in.personalCode = o.has("--person") ? personOption(dm, o) : now.PersonalCode;
    in.amount = o.has("--amount") ? o.text("--amount") : QString::number(now.Loan);
    in.instalments = o.has("--instalments") ? o.text("--instalments") : QString::number(now.Ghest);
    in.percent = o.has("--percent") ? o.text("--percent") : QString::number(now.Persent);
    in.date = o.has("--date") ? o.day("--date").text() : now.Date;
    const TLoanResult saved = SaveLoan(dm, id, in);
    refuseFailed(saved.check);
    out() << saved.id << "\n";
    return 0;
}

// Reads the ID for pay, undo-payment and delete; the command's name serves only the message.
// Whether such a loan exists is a separate question, which the callers put to requireLoan.
int loanIdWord(const CliOptions &o, const char *command)
{
    if (o.words().isEmpty())
        throw CliRefusal(CliRefusal::Misused, QStringLiteral("%1 needs the loan's ID").arg(QLatin1String(command)));
    return int(CliOptions::readNumber(QStringLiteral("ID"), o.words().first(), 1, INT_MAX));
}

int loanPay(TDM &dm, const QStringList &args)
{
    CliOptions o(QStringLiteral("loan pay"));
    o.option("--amount").option("--date").words("ID").parse(args);
    const int id = requireLoan(dm, loanIdWord(o, "loan pay"));
    // The default is the instalment worked out in the loan's figures, an amount of money; Ghest,
    // by contrast, is the number of instalments. For a loan of 12 instalments of 100 each, the
    // payment is 100.
    const QString amount = o.has("--amount") ? o.text("--amount")
                                             : QString::number(LoadLoan(dm, id)->figures.instalment);
    const QString date = o.has("--date") ? o.day("--date").text() : today();
    // Nothing is printed on success, so the exit code alone tells that the payment was taken. A
    // loan that can take no payment comes back as a failed check.
    refuseFailed(PayInstalment(dm, id, date, amount).check);
    return 0;
}

int loanUndoPayment(TDM &dm, const QStringList &args)
{
    CliOptions o(QStringLiteral("loan undo-payment"));
    o.words("ID").parse(args);
    // The steps run from the inside out: the word is read as a number, the loan is found, the
    // payment is taken back, and a failed check becomes a refusal.
    refuseFailed(TakeBackLastPayment(dm, requireLoan(dm, loanIdWord(o, "loan undo-payment"))).check);
    return 0;
}

int loanDelete(TDM &dm, const QStringList &args)
{
    CliOptions o(QStringLiteral("loan delete"));
    o.words("ID").parse(args);
    // No check is read from this call, unlike saving and paying; a RostivalError raised in it is
    // turned into a refusal by run().
    DeleteLoan(dm, requireLoan(dm, loanIdWord(o, "loan delete")));
    return 0;
}

// Two similar keys differ in meaning: instalments is how many there are, instalment is the amount
// of one.
QJsonObject loanJson(const TLoanState &s)
{
    QJsonArray payments;
    for (const TLoanPayment &p : s.payments)
        payments.append(QJsonObject{{QStringLiteral("date"), p.date}, {QStringLiteral("amount"), p.amount}});
    // Before the first payment lastPaymentDate is null, where the table form leaves the field
    // empty. The payments are listed one by one here, while the table gives only their number.
    return QJsonObject{
        {QStringLiteral("id"), s.id},
        {QStringLiteral("person"), s.loan.PersonalCode},
        {QStringLiteral("amount"), s.loan.Loan},
        {QStringLiteral("instalments"), s.loan.Ghest},
        {QStringLiteral("percent"), s.loan.Persent},
        {QStringLiteral("instalment"), s.figures.instalment},
        {QStringLiteral("final"), s.figures.finalAmount},
        {QStringLiteral("received"), s.loan.Recived},
        {QStringLiteral("remaining"), s.loan.Remain},
        {QStringLiteral("instalmentsLeft"), s.loan.RemainGhest},
        {QStringLiteral("settled"), s.settled()},
        {QStringLiteral("lastPaymentDate"), s.lastPaymentDate.isEmpty() ? QJsonValue() : QJsonValue(s.lastPaymentDate)},
        {QStringLiteral("payments"), payments},
    };
}

int loanList(TDM &dm, const QStringList &args)
{
    CliOptions o(QStringLiteral("loan list"));
    o.option("--person").flag("--json").parse(args);
    // Without --person the code stays 0, which asks Loans for everybody's loans. A code that is
    // given is looked up first, so an unknown one is refused and not answered with an empty list.
    const int person = o.has("--person") ? o.person("--person") : 0;
    if (person != 0)
        RequirePerson(dm, person);
    const QVector<TLoanState> loans = Loans(dm, person);
    if (o.has("--json")) {
        QJsonArray rows;
        for (const TLoanState &s : loans)
            rows.append(loanJson(s));
        printJson(rows);
        return 0;
    }
    // The cells below follow the fourteen headings passed to printTable; a column added or moved
    // in one place must be added or moved in the other.
    QVector<QStringList> rows;
    for (const TLoanState &s : loans)
        rows.push_back({QString::number(s.id), QString::number(s.loan.PersonalCode), QString::number(s.loan.Loan),
                        QString::number(s.loan.Ghest), QString::number(s.loan.Persent), s.loan.Date,
                        QString::number(s.figures.instalment), QString::number(s.figures.finalAmount),
                        QString::number(s.loan.Recived), QString::number(s.loan.Remain),
                        QString::number(s.loan.RemainGhest), s.settled() ? QStringLiteral("yes") : QStringLiteral("no"),
                        s.lastPaymentDate, QString::number(s.payments.size())});
    printTable({"ID", "PersonalCode", "Loan", "Ghest", "Persent", "Date", "Instalment", "Final", "Recived", "Remain",
                "RemainGhest", "Settled", "DateGhest", "Payments"},
               rows);
    return 0;
}

// ---- financial types and records ---------------------------------------------------------------

int typeAdd(TDM &dm, const QStringList &args)
{
    // Neither option is required by the parser: a title or price left out goes to the validation
    // as it is read.
    CliOptions o(QStringLiteral("finance type add"));
    o.option("--title").option("--price").parse(args);
    TFinancialMaper maper;
    // The validation judges the two texts and fills maper from them, so maper may be inserted only
    // once the check has passed.
    refuseFailed(ValidationFinancialType(o.text("--title"), o.text("--price"), &maper));
    out() << InsertFinancialType(dm, maper) << "\n";
    return 0;
}

int typeList(TDM &dm, const QStringList &args)
{
    CliOptions o(QStringLiteral("finance type list"));
    o.flag("--json").parse(args);
    // Loaded once, ahead of the choice of format, so both forms show the same types in the same
    // order.
    const QVector<TFinancialTypeRow> types = FinancialTypes(dm);
    if (o.has("--json")) {
        QJsonArray rows;
        for (const TFinancialTypeRow &t : types)
            rows.append(QJsonObject{{QStringLiteral("id"), t.id}, {QStringLiteral("title"), t.title},
                                    {QStringLiteral("price"), t.price}});
        printJson(rows);
        return 0;
    }
    QVector<QStringList> rows;
    for (const TFinancialTypeRow &t : types)
        rows.push_back({QString::number(t.id), t.title, QString::number(t.price)});
    printTable({"ID", "Title", "Price"}, rows);
    return 0;
}

// The type is settled before the price because the default price comes from it. The type's
// existence is checked here, which lets its price be read later without another test.
int recordAdd(TDM &dm, const QStringList &args)
{
    CliOptions o(QStringLiteral("finance add"));
    o.option("--person").option("--type").option("--sheet").option("--price").option("--date").option("--description");
    o.parse(args);
    TFinancialInfoInput in;
    in.personalCode = personOption(dm, o);
    // For a type priced at 200, --type alone records 200, while --price 150 next to it records
    // 150. With neither option the price keeps its initial value and SaveFinancialInfo decides.
    if (o.has("--type")) {
        in.financialTypeId = o.id("--type");
        if (!LoadFinancialType(dm, in.financialTypeId))
            throw CliRefusal(CliRefusal::NotFound,
                             QStringLiteral("No financial type has the ID %1").arg(in.financialTypeId));
    }
    // The next number is asked for only when none is given: with 41 the largest in use, the record
    // gets 42. A number that is given goes to the save as text, to be checked there.
    in.sheetNumber = o.has("--sheet") ? o.text("--sheet") : QString::number(NextSheetNumber(dm));
    // As in the window, choosing the type puts its amount in the box.
    if (o.has("--price"))
        in.price = o.text("--price");
    else if (in.financialTypeId != 0)
        in.price = QString::number(LoadFinancialType(dm, in.financialTypeId)->price);
    in.registerDate = o.has("--date") ? o.day("--date").text() : today();
    in.description = o.text("--description");
    // As with loans, the ID 0 asks for a new record.
    const TFinanceSave saved = SaveFinancialInfo(dm, 0, in);
    refuseFailed(saved.check);
    out() << saved.id << "\n";
    return 0;
}

int recordList(TDM &dm, const QStringList &args)
{
    CliOptions o(QStringLiteral("finance list"));
    o.option("--person").flag("--json").parse(args);
    const int person = o.has("--person") ? o.person("--person") : 0;
    if (person != 0)
        RequirePerson(dm, person);
    TQuery q(dm);
    // The query is opened for one person, or for everybody when the code is 0, and then read once
    // by whichever form was chosen.
    OpenFinancialInfoList(q, person);
    if (o.has("--json")) {
        QJsonArray rows;
        // Each pass reads the current record and next() moves on; without that call the loop would
        // not end.
        for (q.first(); !q.eof(); q.next())
            rows.append(QJsonObject{
                {QStringLiteral("id"), q.asInteger(QStringLiteral("ID"))},
                {QStringLiteral("sheet"), q.asInteger(QStringLiteral("SheetNumber"))},
                {QStringLiteral("person"), q.asInteger(QStringLiteral("PersonalCode"))},
                {QStringLiteral("name"), q.asString(FinancialInfoField::Name)},
                {QStringLiteral("lastName"), q.asString(FinancialInfoField::LastName)},
                {QStringLiteral("type"), q.asInteger(QStringLiteral("FinancialTypeID"))},
                {QStringLiteral("typeTitle"), q.asString(FinancialInfoField::TypeName)},
                {QStringLiteral("price"), q.asInteger(QStringLiteral("Price"))},
                {QStringLiteral("date"), q.asString(QStringLiteral("RegisterDate"))},
                {QStringLiteral("description"), q.asString(QStringLiteral("Description"))},
            });
        printJson(rows);
        return 0;
    }
    // These headings are also the field names looked up in the query below, so changing one
    // changes what is read, not just what is printed.
    const QStringList header{"ID", "SheetNumber", "PersonalCode", "Name", "LastName", "FinancialTypeName", "Price",
                             "RegisterDate", "Description"};
    QVector<QStringList> rows;
    for (q.first(); !q.eof(); q.next()) {
        QStringList row;
        // Numbers and texts alike are fetched as strings, since the table prints text only.
        for (const QString &field : header)
            row << q.asString(field);
        rows.push_back(row);
    }
    printTable(header, rows);
    return 0;
}

// ---- warnings ----------------------------------------------------------------------------------

int warningAdd(TDM &dm, const QStringList &args)
{
    // The name is kept in the warning next to the code, so it is looked up at the time of saving.
    // A person without a last name gets an empty one, and with no person the lookup is skipped,
    // leaving the refusal to SaveWarning.
    CliOptions o(QStringLiteral("warning add"));
    o.option("--person").option("--text").option("--date").parse(args);
    TWarningInput in;
    in.text = o.text("--text");
    in.date = o.has("--date") ? o.day("--date").text() : today();
    in.personalCode = personOption(dm, o);
    // The name as the person box shows it now.
    if (in.personalCode != 0)
        in.personalName = PersonLastName(dm, in.personalCode).value_or(QString());
    const TWarningSave saved = SaveWarning(dm, 0, in);
    refuseFailed(saved.check);
    out() << saved.id << "\n";
    return 0;
}

int warningList(TDM &dm, const QStringList &args)
{
    CliOptions o(QStringLiteral("warning list"));
    o.option("--person").flag("--json").parse(args);
    const int person = o.has("--person") ? o.person("--person") : 0;
    if (person != 0)
        RequirePerson(dm, person);
    // The names shown come from the warnings themselves, not from the employee's present record,
    // so a later change of name does not alter the list.
    const QVector<TWarningRow> warnings = Warnings(dm, person);
    if (o.has("--json")) {
        QJsonArray rows;
        for (const TWarningRow &w : warnings)
            rows.append(QJsonObject{{QStringLiteral("id"), w.id},
                                    {QStringLiteral("person"), w.warning.PersonalCode},
                                    {QStringLiteral("name"), w.warning.PersonalName},
                                    {QStringLiteral("date"), w.warning.Date},
                                    {QStringLiteral("text"), w.warning.Warning}});
        printJson(rows);
        return 0;
    }
    QVector<QStringList> rows;
    for (const TWarningRow &w : warnings)
        rows.push_back({QString::number(w.id), QString::number(w.warning.PersonalCode), w.warning.PersonalName,
                        w.warning.Date, w.warning.Warning});
    // The headings follow the order of the cells pushed above; the last one, Desc, stands over the
    // warning's text.
    printTable({"ID", "PersonalCode", "PersonalName", "Date", "Desc"}, rows);
    return 0;
}

using TSubcommand = int (*)(TDM &, const QStringList &);

// The arguments come in by value because the first word is taken off them; the caller's list stays
// whole.
int run(const AppHome &home, const QString &command, const QList<QPair<QString, TSubcommand>> &subcommands,
        QStringList args)
{
    // With no words at all the name is empty, matches no subcommand and falls through to the
    // message at the end.
    const QString word = args.isEmpty() ? QString() : args.takeFirst();
    for (const auto &[name, routine] : subcommands)
        if (name == word) {
            // Opened only after a name has matched, so a mistyped subcommand never touches the
            // database. The module lives until the routine has returned or thrown.
            TDM dm(home.databaseSettings());
            openDatabase(home, dm);
            try {
                // A CliRefusal leaves with its own kind, so a missing loan ID stays Misused;
                // another RostivalError becomes NotFound with its message kept. The order of the
                // handlers matters, as the first one that fits is taken.
                return routine(dm, args);
            } catch (const CliRefusal &) {
                throw;
            } catch (const RostivalError &e) {
                throw CliRefusal(CliRefusal::NotFound, e.message());
            }
        }
    // The message is built from the same list that was searched: loan without a known word says
    // that it takes one of add, edit, pay, undo-payment, delete, list.
    QStringList names;
    for (const auto &s : subcommands)
        names << s.first;
    throw CliRefusal(CliRefusal::Misused,
                     QStringLiteral("%1 takes one of: %2").arg(command, names.join(QLatin1String(", "))));
}

} // namespace

int commandLoan(const AppHome &home, const QStringList &arguments)
{
    // A new subcommand needs an entry here and its lines in kFinanceUsage, which is written by
    // hand. The order here is the order of the names in the message for an unknown word.
    return run(home, QStringLiteral("loan"),
               {{QStringLiteral("add"), loanAdd},
                {QStringLiteral("edit"), loanEdit},
                {QStringLiteral("pay"), loanPay},
                {QStringLiteral("undo-payment"), loanUndoPayment},
                {QStringLiteral("delete"), loanDelete},
                {QStringLiteral("list"), loanList}},
               arguments);
}

int commandFinance(const AppHome &home, const QStringList &arguments)
{
    // The word type opens a second level with its own list. It is cut off with mid(1), so for
    // finance type add --title X the routine is chosen by add and receives --title X.
    if (!arguments.isEmpty() && arguments.first() == QLatin1String("type"))
        return run(home, QStringLiteral("finance type"),
                   {{QStringLiteral("add"), typeAdd}, {QStringLiteral("list"), typeList}}, arguments.mid(1));
    return run(home, QStringLiteral("finance"), {{QStringLiteral("add"), recordAdd}, {QStringLiteral("list"), recordList}},
               arguments);
}

int commandWarning(const AppHome &home, const QStringList &arguments)
{
    return run(home, QStringLiteral("warning"),
               {{QStringLiteral("add"), warningAdd}, {QStringLiteral("list"), warningList}}, arguments);
}
