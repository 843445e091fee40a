/*
 * Turns a personnel sheet into rows of PersonalInfo_tbl. A sheet passes through three steps: the
 * check reads the titles and cells into accepted rows, skipped rows with a reason, or a stop; the
 * reference step matches names to Dic_tbl IDs and adds the names it lacks; the insert writes the
 * accepted rows. ImportExcelSheet runs them in that order inside one transaction. Static column
 * tables drive the title lookup, the reading and the insert, so their order matters. The text
 * functions at the end turn the result into messages for the user.
 */
#include "personnel/core/PersonnelImport.h"

#include "app/core/Schema.h"
#include "common/TextFold.h"

#include "calendar/core/SolarDate.h"
#include "personnel/core/Dic.h"

#include <QHash>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace {

using M = TExcelMaper;

const QString SavedText = QStringLiteral("اطلاعات با موفقیت ثبت شد");

// Empty and Bad are kept apart because callers treat them differently: an empty wage cell counts
// as 0 and the row stays, while a bad one rejects the row.
enum class Whole { Empty, Ok, Bad };

// A cell read as a whole number: a number without fraction, or text holding one (digits of
// either script, thousands separators allowed). Anything beyond the 32-bit range is no
// whole number here: the columns are Long Integers.
Whole readWhole(const QVariant &cell, int *value)
{
    if (!cell.isValid() || cell.isNull())
        return Whole::Empty;
    double number = 0;
    // Only numeric and text cells are read; a cell of another type, such as a boolean or a date
    // value, ends as Bad.
    if (cell.typeId() == QMetaType::Double) {
        number = cell.toDouble();
    } else if (cell.typeId() == QMetaType::QString) {
        QString text = LatinDigits(cell.toString().trimmed());
        // Thousands separators go and the Arabic decimal mark becomes a point, so "1,200" is read
        // as 1200 and "1200٫0" reaches the parser as "1200.0". A text left with nothing after this
        // counts as empty.
        text.remove(QLatin1Char(',')).remove(QChar(0x066C));
        text.replace(QChar(0x066B), QLatin1Char('.'));
        if (text.isEmpty())
            return Whole::Empty;
        bool ok = false;
        const qlonglong whole = text.toLongLong(&ok);
        if (ok)
            number = double(whole);
        else {
            // Reached for text that is no plain integer, such as "12.0" or "1e3". This conversion
            // also accepts "inf" and "nan", which the finite test below turns away.
            number = text.toDouble(&ok);
            if (!ok)
                return Whole::Bad;
        }
    } else {
        return Whole::Bad;
    }
    const double rounded = std::round(number);
    // The tolerance absorbs floating-point noise: 1200.0000001 gives 1200, while 12.5 is 0.5 away
    // from 13 and is Bad. The range must be tested before the cast, since converting a double
    // outside int's range is undefined; 2147483647 passes and 2147483648 does not.
    if (!std::isfinite(number) || std::fabs(number - rounded) > 1e-6
        || rounded < double(std::numeric_limits<int>::min()) || rounded > double(std::numeric_limits<int>::max()))
        return Whole::Bad;
    *value = int(rounded);
    // The output is written only on this path, so a caller that starts with 0 still has 0 after
    // Empty or Bad.
    return Whole::Ok;
}

// Control characters a workbook can smuggle into a text (Excel's "_x0000_" escapes): line
// breaks and tabs read as spaces, the rest, and halves of broken surrogate pairs, go.
QString withoutControlCharacters(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        const char16_t u = ch.unicode();
        // Each such character becomes one space, so a CR LF pair leaves two; nothing is collapsed
        // here.
        if (u == u'\t' || u == u'\n' || u == u'\r' || u == 0x0B || u == 0x0C || u == 0x2028 || u == 0x2029) {
            out.append(QLatin1Char(' '));
        } else if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0xFFFE || u == 0xFFFF) {
            continue;
        } else if (ch.isHighSurrogate()) {
            // A complete pair is copied whole and its second half stepped over. A high half
            // without a partner is dropped, and the character after it is judged on its own in the
            // next round.
            if (i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                out.append(ch).append(text.at(i + 1));
                ++i;
            }
        } else if (!ch.isLowSurrogate()) {
            out.append(ch);
        }
    }
    return out;
}

// A text cell as written to the table: empty cells stay empty (NULL).
QString cellText(const QVariant &cell)
{
    const QString text = withoutControlCharacters(WorkbookCellText(cell));
    return text.isEmpty() ? QString() : text;
}

// Width of a text column of PersonalInfo_tbl; 0 when it is no text column.
int textWidth(const char *column)
{
    // Built from the schema on the first call and kept. Names are stored in lower case so that
    // lookup ignores case; if the table is not found the map is empty, every width is 0 and
    // fitted() cuts nothing.
    static const QHash<QString, int> widths = [] {
        QHash<QString, int> w;
        if (const TableDef *table = FindTable(QStringLiteral("PersonalInfo_tbl")))
            for (const ColumnDef &c : table->columns)
                if (c.type == ColumnType::Text)
                    w.insert(c.name.toLower(), c.size);
        return w;
    }();
    return widths.value(QString::fromLatin1(column).toLower(), 0);
}

// Cuts to the column's width without splitting a surrogate pair.
QString fitted(const QString &text, const char *column)
{
    const int width = textWidth(column);
    if (width <= 0 || text.size() <= width)
        return text;
    // The width counts UTF-16 units. With a width of 50, a high surrogate at index 49 would lose
    // its partner, so the text is cut to 49 instead.
    qsizetype n = width;
    if (text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

// A date cell: "YYYY/M/D" with either script's digits is written "YYYY/MM/DD"; its int
// companion is set when that is a real solar date. Any other text is kept as it is.
void readDate(const QVariant &cell, QString *text, int *number)
{
    *number = 0;
    const QString raw = cellText(cell).trimmed();
    if (raw.isEmpty()) {
        *text = QString();
        return;
    }
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})/(\\d{1,2})/(\\d{1,2})$"));
    // The digits are converted first because \d in this pattern matches ASCII digits only; without
    // it a date typed in Persian digits would be kept as plain text with number 0.
    const QRegularExpressionMatch m = pattern.match(LatinDigits(raw));
    if (!m.hasMatch()) {
        *text = raw;
        return;
    }
    const QString date = FormatDateText(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    *text = date;
    // A text that has the right shape but is no real date, such as one with month 13, keeps its
    // formatted text and a number of 0, which the insert writes as NULL.
    if (Date_IsValidDate(date, dbSolar))
        *number = intDate(date).toInt();
}

// A cell holding only spaces does not count as content. Rows found empty here are left out of
// dataRows and are not reported as skipped.
bool rowIsEmpty(const TSheetGrid &sheet, int row)
{
    for (const QVariant &cell : sheet.row(row)) {
        if (cell.isValid() && !WorkbookCellText(cell).trimmed().isEmpty())
            return false;
    }
    return true;
}

// The insert's columns in the order its values are bound.
struct InsertColumns {
    QStringList names;
    QString sql;
};

// Builds the statement once. The order is the required columns, the optional ones, the reference
// IDs, then JobCode. The placeholders are positional, so InsertExcel must bind in exactly this
// order; a column added here needs its value at the same place there.
const InsertColumns &insertColumns()
{
    static const InsertColumns columns = [] {
        InsertColumns c;
        for (const TExcelColumn &col : ExcelColumns())
            c.names << QLatin1String(col.column);
        for (const TExcelOptionalColumn &col : ExcelOptionalColumns()) {
            c.names << QLatin1String(col.column);
            // A date takes two neighbouring columns: BirthDate is followed at once by
            // intBirthDate.
            if (col.isDate())
                c.names << QStringLiteral("int") + QLatin1String(col.column);
        }
        for (const TExcelReference &ref : ExcelReferences())
            c.names << QLatin1String(ref.idColumn);
        c.names << QStringLiteral("JobCode");
        QStringList marks;
        for (int i = 0; i < c.names.size(); ++i)
            marks << QStringLiteral("?");
        c.sql = QStringLiteral("INSERT INTO PersonalInfo_tbl (%1) VALUES (%2)")
                    .arg(c.names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        return c;
    }();
    return columns;
}

// For numbers where 0 means "none": the int companion of a date and a reference ID. Wage items do
// not go through here, so their 0 is stored as 0.
QVariant intOrNull(int value)
{
    return value == 0 ? QVariant() : QVariant(value);
}

// An empty text is written as NULL, as an empty cell reads.
QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

const QString ExcelImport::SheetName = QStringLiteral("Sheet1");
// The text a date column gets when it was not chosen for the import. A chosen column whose cell is
// empty gets NULL instead.
const QString ExcelImport::NoDate = QStringLiteral("1300/00/00");
// This title stands outside both column tables: the column is read whenever the sheet has it, and
// its absence does not stop the import.
const QString ExcelJobCodeTitle = QStringLiteral("کد شغل");

// The columns a sheet must have. PersonalCode has to stay first: the check reads entry 0 as the
// code, and the loops that use the text member start at 1 because this entry's pointer is null.
const QVector<TExcelColumn> &ExcelColumns()
{
    static const QVector<TExcelColumn> columns = {
        {QStringLiteral("کد کارمند"), "PersonalCode", nullptr},
        {QStringLiteral("نام"), "Name", &M::Name},
        {QStringLiteral("نام خانوادگی"), "LastName", &M::LastName},
        {QStringLiteral("نام پدر"), "FatherName", &M::FatherName},
        {QStringLiteral("کد ملی"), "NationalCode", &M::NationalCode},
        {QStringLiteral("شماره شناسنامه"), "NumberSh", &M::NumberSh},
        {QStringLiteral("محل صدور"), "Place", &M::Place},
        {QStringLiteral("وضعیت تاهل"), "Married", &M::Married},
        {QStringLiteral("تعداد فرزند"), "NumChild", &M::NumChild},
        {QStringLiteral("افراد تحت تکفل"), "PepoleOfDependent", &M::PepoleOfDependent},
        {QStringLiteral("تحصیلات"), "Education", &M::Education},
        {QStringLiteral("رشته تحصیلی"), "Schooling", &M::Schooling},
        {QStringLiteral("بیمه"), "Insurance", &M::Insurance},
        {QStringLiteral("موبایل"), "Tell", &M::Tell},
        {QStringLiteral("تلفن"), "HomeTell", &M::HomeTell},
        {QStringLiteral("شماره بیمه"), "EnsuranceNum", &M::EnsuranceNum},
        {QStringLiteral("نوع استخدام"), "EmploymentType", &M::EmploymentType},
        {QStringLiteral("پست سازمانی"), "Post", &M::Post},
        {QStringLiteral("آدرس"), "Address", &M::Address},
        {QStringLiteral("محل خدمت"), "ServisPlace", &M::ServisPlace},
        {QStringLiteral("نام بانک"), "Bank", &M::Bank},
        {QStringLiteral("شماره حساب"), "AccountNumber", &M::AccountNumber},
        {QStringLiteral("شماره شبا"), "ShabaNumber", &M::ShabaNumber},
        {QStringLiteral("توضیحات"), "Description", &M::Description},
        {QStringLiteral("کارت بانکی"), "CartBank", &M::CartBank},
        {QStringLiteral("جنسیت"), "Sex", &M::Sex},
        {QStringLiteral("واحد سازمانی"), "Unit", &M::unt},
    };
    return columns;
}

// The columns that are required only when chosen. Dates fill both member pointers; wage items have
// a null text member, so code must ask isDate() before using it. The title is what the sheet is
// searched for, the caption what missingOptional lists. A trailing space in a title does no harm,
// since normalizing removes it.
const QVector<TExcelOptionalColumn> &ExcelOptionalColumns()
{
    static const QVector<TExcelOptionalColumn> columns = {
        {QStringLiteral("تاریخ تولد"), QStringLiteral("تاریخ تولد"), "BirthDate", &M::BirthDate, &M::intBirthDate},
        {QStringLiteral("تاریخ عقد قرارداد"), QStringLiteral("تاریخ عقد قرارداد"), "DatePickerStart", &M::DatePickerStart, &M::intDatePickerStart},
        {QStringLiteral("تاریخ پایان قرارداد"), QStringLiteral("تاریخ پایان قرارداد"), "DatePickerEnd", &M::DatePickerEnd, &M::intDatePickerEnd},
        {QStringLiteral("تاریخ نامه کارت بهداشت"), QStringLiteral("تاریخ نامه کارت بهداشت"), "DateHealthCard", &M::DateHealthCard, &M::intDateHealthCard},
        {QStringLiteral("تاریخ نامه سوء پیشینه"), QStringLiteral("تاریخ نامه سوء پیشینه"), "DateNoWrong", &M::DateNoWrong, &M::intDateNoWrong},
        {QStringLiteral("تاریخ نامه عدم اعتیاد "), QStringLiteral("تاریخ نامه عدم اعتیاد"), "DateNoAddiction", &M::DateNoAddiction, &M::intDateNoAddiction},
        {QStringLiteral("تاریخ اعتبار کارت بهداشت"), QStringLiteral("تاریخ اعتبار کارت بهداشت"), "EndDateHealthCard", &M::EndDateHealthCard, &M::intEndDateHealthCard},
        {QStringLiteral("تاریخ اعتبار نامه سوء پیشینه"), QStringLiteral("تاریخ اعتبار نامه سوء پیشینه"), "EndDateNoWrong", &M::EndDateNoWrong, &M::intEndDateNoWrong},
        {QStringLiteral("تاریخ اعتبار نامه عدم اعتیاد "), QStringLiteral("تاریخ اعتبار نامه عدم اعتیاد"), "EndDateNoAddiction", &M::EndDateNoAddiction, &M::intEndDateNoAddiction},
        {QStringLiteral("پایه حقوق (روزانه)"), QStringLiteral("پایه حقوق روزانه"), "BaseSalary", nullptr, &M::BaseSalary},
        {QStringLiteral("پایه سنوات (روزانه)"), QStringLiteral("پایه سنوات روزانه"), "BaseYears", nullptr, &M::BaseYears},
        {QStringLiteral("حق مسکن"), QStringLiteral("حق مسکن"), "RightOfHome", nullptr, &M::RightOfHome},
        {QStringLiteral("حق بیمه"), QStringLiteral("حق بیمه"), "RightOfInsurance", nullptr, &M::RightOfInsurance},
        {QStringLiteral("حق اولاد"), QStringLiteral("حق اولاد"), "RightOfChildren", nullptr, &M::RightOfChildren},
        {QStringLiteral("وام"), QStringLiteral("وام"), "Loan", nullptr, &M::Loan},
        {QStringLiteral("جمع مزد مبنا"), QStringLiteral("جمع مزد مبنا"), "TotalMozd", nullptr, &M::TotalMozd},
        {QStringLiteral("پاداش تولید"), QStringLiteral("پاداش تولید"), "ProductionReward", nullptr, &M::ProductionReward},
        {QStringLiteral("خوار و بار"), QStringLiteral("خواروبار"), "Beans", nullptr, &M::Beans},
        {QStringLiteral("کسر مساعده"), QStringLiteral("کسر مساعده"), "Help", nullptr, &M::Help},
        {QStringLiteral("سایر کسورات"), QStringLiteral("سایر کسورات"), "Other", nullptr, &M::Other},
        {QStringLiteral("سایر اضافات"), QStringLiteral("سایر اضافات"), "Additions", nullptr, &M::Additions},
        {QStringLiteral("بن کارگری"), QStringLiteral("بن کارگری"), "Bon", nullptr, &M::Bon},
        {QStringLiteral("مزد سنوات (گذشته)"), QStringLiteral("مزد سنوات گذشته"), "YearsOld", nullptr, &M::YearsOld},
        {QStringLiteral("مزد سنوات (جدید)"), QStringLiteral("مزد سنوات جدید"), "YearsNew", nullptr, &M::YearsNew},
        {QStringLiteral("مزد گروه (شغل)"), QStringLiteral("مزد گروه"), "JobGroup", nullptr, &M::JobGroup},
        {QStringLiteral("ضریب پاداش تولید"), QStringLiteral("ضریب پاداش تولید"), "RewardRatio", nullptr, &M::RewardRatio},
        {QStringLiteral("درصد حق بیمه"), QStringLiteral("درصد حق بیمه"), "PremiumPercent", nullptr, &M::PremiumPercent},
        {QStringLiteral("مبلغ غیبت ( روز )"), QStringLiteral("مبلغ غیبت ( روز )"), "MissingAmount", nullptr, &M::MissingAmount},
        {QStringLiteral("مبلغ ماموریت ( روز )"), QStringLiteral("مبلغ ماموریت ( روز )"), "MissionAmountDay", nullptr, &M::MissionAmountDay},
        {QStringLiteral("مبلغ ماموریت ( ساعت )"), QStringLiteral("مبلغ ماموریت ( ساعت )"), "MissionAmountHour", nullptr, &M::MissionAmountHour},
        {QStringLiteral("مبلغ اضافه کار ( ساعت )"), QStringLiteral("مبلغ اضافه کار ( ساعت )"), "OvertimeAmount", nullptr, &M::OvertimeAmount},
        {QStringLiteral("مبلغ اضافه کار - روز تعطیل ( ساعت )"), QStringLiteral("مبلغ اضافه کار - روز تعطیل ( ساعت )"), "HolydayOvertimeAmount", nullptr, &M::HolydayOvertimeAmount},
        {QStringLiteral("مبلغ کسر کار ( ساعت )"), QStringLiteral("مبلغ کسر کار ( ساعت )"), "KasreKarAmount", nullptr, &M::KasreKarAmount},
    };
    return columns;
}

// Accepts the column name in any letter case, the sheet title or the caption, so "basesalary"
// finds BaseSalary. The first match wins. The pointer leads into the static table and stays valid;
// it is null when nothing matches.
const TExcelOptionalColumn *FindExcelOptionalColumn(const QString &name)
{
    const QString wanted = NormalizeExcelTitle(name);
    for (const TExcelOptionalColumn &col : ExcelOptionalColumns()) {
        if (wanted.compare(QLatin1String(col.column), Qt::CaseInsensitive) == 0
            || wanted == NormalizeExcelTitle(col.title) || wanted == NormalizeExcelTitle(col.caption))
            return &col;
    }
    return nullptr;
}

// Required titles come first, then the optional ones, each in table order. The job code title is
// not among them.
QStringList ExcelTitles()
{
    QStringList titles;
    for (const TExcelColumn &col : ExcelColumns())
        titles << col.title;
    for (const TExcelOptionalColumn &col : ExcelOptionalColumns())
        titles << col.title;
    return titles;
}

// A choice holds column names, not titles, because CheckExcelSheet tests its entries against the
// column name.
TExcelChoice AllExcelOptionalColumns()
{
    TExcelChoice all;
    for (const TExcelOptionalColumn &col : ExcelOptionalColumns())
        all.insert(QLatin1String(col.column));
    return all;
}

// Both sides of a title comparison must pass through here: titleColumns stores normalized keys, so
// looking up a raw title could miss its column.
QString NormalizeExcelTitle(const QString &title)
{
    // A title's words may be joined by a zero-width non-joiner where another workbook has a
    // space: it counts as a space here, then the search folding rule applies.
    return SearchFold(QString(title).replace(QChar(0x200C), QLatin1Char(' '))).simplified();
}

namespace {

// Column of each title in the first row (the first one when a title repeats).
QHash<QString, int> titleColumns(const TSheetGrid &sheet)
{
    QHash<QString, int> columns;
    if (sheet.rowCount() == 0)
        return columns;
    const QVector<QVariant> &titles = sheet.row(0);
    for (int c = 0; c < titles.size(); ++c) {
        const QString title = NormalizeExcelTitle(WorkbookCellText(titles.at(c)));
        // Blank headers are left out so they can never match. For a title standing in columns 2
        // and 7 the map keeps 2, and the later column is ignored.
        if (!title.isEmpty() && !columns.contains(title))
            columns.insert(title, c);
    }
    return columns;
}

} // namespace

// The result can be handed to CheckExcelSheet as the choice for the same sheet: it names only
// optional columns whose titles were found, so none of them can be reported missing.
TExcelChoice ExcelOptionalColumnsPresent(const TSheetGrid &sheet)
{
    const QHash<QString, int> columns = titleColumns(sheet);
    TExcelChoice present;
    for (const TExcelOptionalColumn &col : ExcelOptionalColumns())
        if (columns.contains(NormalizeExcelTitle(col.title)))
            present.insert(QLatin1String(col.column));
    return present;
}

// Reads the table but writes nothing. A missing title stops the whole sheet, whereas a bad row is
// only skipped. Accepted rows carry the reference names as the sheet gives them; their IDs are
// filled in later by ResolveExcelReferences.
TExcelImport CheckExcelSheet(TDM &dm, const TSheetGrid &sheet, const TExcelChoice &chosen)
{
    TExcelImport result;
    const QHash<QString, int> columns = titleColumns(sheet);

    // Every title needed, before any row is looked at.
    QVector<int> baseAt;
    for (const TExcelColumn &col : ExcelColumns()) {
        const int at = columns.value(NormalizeExcelTitle(col.title), -1);
        if (at < 0)
            result.missingTitles << col.title;
        // Pushed even when the title is missing, so that baseAt keeps the same indexes as
        // ExcelColumns. The return on missing titles below keeps a -1 from being used as a column.
        baseAt << at;
    }
    struct Chosen {
        const TExcelOptionalColumn *col;
        int at;
    };
    QVector<Chosen> optional;
    for (const TExcelOptionalColumn &col : ExcelOptionalColumns()) {
        if (!chosen.contains(QLatin1String(col.column)))
            continue;
        const int at = columns.value(NormalizeExcelTitle(col.title), -1);
        if (at < 0) {
            result.missingTitles << col.title;
            // Listed a second time under its caption, because ExcelStopText adds its advice to
            // untick columns only when this list has entries.
            result.missingOptional << col.caption;
        }
        optional.push_back({&col, at});
    }
    if (!result.missingTitles.isEmpty()) {
        result.stop = TExcelStop::MissingTitles;
        return result;
    }
    const int jobCodeAt = columns.value(NormalizeExcelTitle(ExcelJobCodeTitle), -1);

    // The stored codes are loaded once, so each row needs a set lookup and not a query. The inner
    // scope gives up the borrowed query before the rows are read.
    QSet<qint64> inTable;
    {
        auto q = dm.borrowQry1();
        q->setSql(QStringLiteral("SELECT PersonalCode FROM PersonalInfo_tbl WHERE PersonalCode IS NOT NULL"));
        q->open();
        for (q->first(); !q->eof(); q->next())
            inTable.insert(q->asInteger(QStringLiteral("PersonalCode")));
    }

    QHash<int, int> firstRowOf; // code -> workbook row that brought it first
    const QVector<TExcelColumn> &base = ExcelColumns();
    for (int r = 1; r < sheet.rowCount(); ++r) {
        if (rowIsEmpty(sheet, r))
            continue;
        // From here a row ends in exactly one place, rows or skipped, so dataRows equals the sum
        // of their sizes.
        ++result.dataRows;
        // Grid row 0 holds the titles, and workbook rows count from 1: grid row 1 is reported as
        // row 2, the number the user sees in Excel.
        const int workbookRow = r + 1;
        auto skip = [&](TExcelSkip reason, const QString &value, const QString &title = QString(), int firstRow = 0) {
            result.skipped.push_back({workbookRow, reason, value, title, firstRow});
        };

        const QVariant codeCell = sheet.cell(r, baseAt.at(0));
        int code = 0;
        // The tests on the code run from empty through not whole, zero and already stored to
        // repeated, and the first that fails gives the row its single reason.
        const Whole read = readWhole(codeCell, &code);
        if (read == Whole::Empty) {
            skip(TExcelSkip::EmptyCode, QString());
            continue;
        }
        const QString codeText = WorkbookCellText(codeCell).trimmed();
        if (read == Whole::Bad) {
            skip(TExcelSkip::CodeNotWhole, codeText);
            continue;
        }
        if (code == 0) {
            skip(TExcelSkip::ZeroCode, codeText);
            continue;
        }
        // Tested before repetition: a stored code that occurs twice in the sheet is reported both
        // times as stored, since it never enters firstRowOf.
        if (inTable.contains(code)) {
            skip(TExcelSkip::CodeInTable, QString::number(code));
            continue;
        }
        if (firstRowOf.contains(code)) {
            skip(TExcelSkip::CodeRepeated, QString::number(code), QString(), firstRowOf.value(code));
            continue;
        }
        // The code is noted before the wage cells are read. If row 4 brings code 12 and fails on
        // an amount, row 9 with code 12 is still skipped as a repeat of row 4.
        firstRowOf.insert(code, workbookRow);

        TExcelMaper m;
        m.Row = workbookRow;
        m.PersonalCode = code;
        // Starts at 1 because entry 0, the code, has no text member. Text too long for its column
        // is cut without a skip reason.
        for (int i = 1; i < base.size(); ++i)
            m.*(base.at(i).text) = fitted(cellText(sheet.cell(r, baseAt.at(i))), base.at(i).column);
        if (jobCodeAt >= 0)
            m.JobCode = fitted(cellText(sheet.cell(r, jobCodeAt)), "JobCode");

        // Every optional column gets a value first, since the insert always names all of them; the
        // loop over the chosen ones then overwrites its share.
        for (const TExcelOptionalColumn &col : ExcelOptionalColumns()) {
            if (col.isDate()) {
                m.*(col.date) = ExcelImport::NoDate;
                m.*(col.number) = 0;
            } else {
                m.*(col.number) = 0;
            }
        }
        bool good = true;
        for (const Chosen &c : optional) {
            const QVariant cell = sheet.cell(r, c.at);
            if (c.col->isDate()) {
                // A date never rejects its row: text that is no date is kept and only its number
                // stays 0.
                readDate(cell, &(m.*(c.col->date)), &(m.*(c.col->number)));
                m.*(c.col->date) = fitted(m.*(c.col->date), c.col->column);
                continue;
            }
            int value = 0;
            // An empty cell is not Bad, so value is still 0 and that is stored. The loop ends at
            // the first bad amount, which keeps the row to one skip entry.
            if (readWhole(cell, &value) == Whole::Bad) {
                skip(TExcelSkip::NotWhole, WorkbookCellText(cell), c.col->title);
                good = false;
                break;
            }
            m.*(c.col->number) = value;
        }
        if (good)
            result.rows.push_back(m);
    }
    return result;
}

namespace {

// Meant for a read that failed. Without a workbook error the file did open but the wanted sheet
// was not found, so the sheet names go along for the message.
TExcelImport readFailure(const TSheetRead &read)
{
    TExcelImport result;
    result.sheets = read.sheets;
    if (read.error != TWorkbook::Error::None) {
        result.stop = TExcelStop::Unreadable;
        result.workbookError = read.error;
        result.detail = read.detail;
    } else {
        result.stop = TExcelStop::NoSheet;
    }
    return result;
}

} // namespace

// A trial run with the rules of the import that leaves the tables alone. It need not come before
// ImportExcel, which does its own check.
TExcelImport CheckExcelWorkbook(TDM &dm, const QString &fileName, const TExcelChoice &chosen)
{
    const TSheetRead read = ReadWorkbookSheet(fileName, ExcelImport::SheetName);
    if (!read.ok)
        return readFailure(read);
    return CheckExcelSheet(dm, read.grid, chosen);
}

// Writes one accepted row. It opens no transaction itself, and the reference IDs must have been
// resolved before, or the columns for them would not match the names.
void InsertExcel(TDM &dm, const TExcelMaper &m)
{
    auto q = dm.borrowQry1();
    q->setSql(insertColumns().sql);
    q->addBindValue(m.PersonalCode);
    const QVector<TExcelColumn> &base = ExcelColumns();
    // The texts are cleaned and cut again because ResolveExcelReferences may have put a list
    // entry's name in place of the cell's text, and that name was not fitted to this column.
    for (int i = 1; i < base.size(); ++i)
        q->addBindValue(textOrNull(ExcelStoredText(m.*(base.at(i).text), base.at(i).column)));
    for (const TExcelOptionalColumn &col : ExcelOptionalColumns()) {
        if (col.isDate()) {
            q->addBindValue(textOrNull(ExcelStoredText(m.*(col.date), col.column)));
            // Bound right after its text, as insertColumns names the pair.
            q->addBindValue(intOrNull(m.*(col.number)));
        } else {
            q->addBindValue(m.*(col.number));
        }
    }
    for (const TExcelReference &ref : ExcelReferences())
        q->addBindValue(intOrNull(m.*(ref.id)));
    q->addBindValue(textOrNull(ExcelStoredText(m.JobCode, "JobCode")));
    q->execSql();
}

// Ties each list to the row's name and ID members. The kind is the Parent value of that list in
// Dic_tbl, and the ID columns join the insert in this order.
const QVector<TExcelReference> &ExcelReferences()
{
    static const QVector<TExcelReference> references = {
        {dkEducation, "Education", "EducationID", &M::Education, &M::EducationID},
        {dkInsurance, "Insurance", "InsuranceID", &M::Insurance, &M::InsuranceID},
        {dkEmploymentType, "EmploymentType", "EmploymentTypeID", &M::EmploymentType, &M::EmploymentTypeID},
        {dkBank, "Bank", "BankID", &M::Bank, &M::BankID},
        {dkUnit, "Unit", "UnitID", &M::unt, &M::untID},
    };
    return references;
}

// Cleaning comes before cutting, so removed characters do not use up the width. Applying it to
// text that has already been through it changes nothing.
QString ExcelStoredText(const QString &text, const char *column)
{
    return fitted(withoutControlCharacters(text), column);
}

namespace {

// A reference name as the lists are searched: the search box's folding, spaces collapsed.
// A zero-width non-joiner only shapes the letters around it ("قرارداد‌ی" is "قراردادی"), so
// it is no character of the name.
QString referenceKey(const QString &name)
{
    // Titles turn the same character into a space, so this key and a normalized title are not
    // interchangeable.
    return SearchFold(QString(name).remove(QChar(0x200C))).simplified();
}

} // namespace

// Runs after the check and before the inserts. Only accepted rows are looked at, so a name that
// occurs just in skipped rows adds nothing to the lists. Each list is loaded once and then serves
// all rows.
void ResolveExcelReferences(TDM &dm, TExcelImport &result)
{
    for (const TExcelReference &ref : ExcelReferences()) {
        struct Entry {
            int id;
            QString name;
        };
        QHash<QString, Entry> entries; // the first entry of a name wins, as the lists show them
        {
            auto q = dm.borrowQry1();
            // The order decides between entries that share a key: the lowest ID is met first and
            // stays.
            q->setSql(QStringLiteral("SELECT ID, Comment FROM Dic_tbl WHERE Parent = %1 ORDER BY ID").arg(ref.parent));
            q->open();
            for (q->first(); !q->eof(); q->next()) {
                const QString name = q->asString(QStringLiteral("Comment"));
                const QString key = referenceKey(name);
                if (!key.isEmpty() && !entries.contains(key))
                    entries.insert(key, {int(q->asInteger(QStringLiteral("ID"))), name});
            }
        }
        const TDicKindInfo *kind = FindDicKind(ref.parent);
        for (TExcelMaper &row : result.rows) {
            QString &name = row.*(ref.name);
            const QString key = referenceKey(name);
            if (key.isEmpty()) {
                // No name means no reference: the ID 0 is written as NULL, and no list entry is
                // made.
                row.*(ref.id) = 0;
                continue;
            }
            auto found = entries.constFind(key);
            if (found == entries.constEnd()) {
                // The new entry goes into the map as well, so it is added once. If one row has
                // "North  Unit" with two spaces and a later one "North Unit", both have the same
                // key; the first creates the entry and the second takes its ID.
                TDicMaper entry;
                entry.Parent = QString::number(ref.parent);
                entry.Comment = name.trimmed();
                entry.Title = kind ? kind->title : QString();
                const int id = InsertDic(dm, entry);
                result.addedEntries.push_back({ref.parent, entry.Comment, id});
                found = entries.insert(key, {id, entry.Comment});
            }
            row.*(ref.id) = found->id;
            // The row takes over the list's spelling, so the stored name agrees with the entry its
            // ID points to.
            name = found->name;
        }
    }
}

// The check is inside the transaction too, so the codes it compares with are read in the same unit
// of work as the inserts. A stop leaves before any write, and imported is set only after the last
// insert.
TExcelImport ImportExcelSheet(TDM &dm, const TSheetGrid &sheet, const TExcelChoice &chosen)
{
    TExcelImport result;
    dm.transaction([&] {
        result = CheckExcelSheet(dm, sheet, chosen);
        if (result.stopped())
            return;
        ResolveExcelReferences(dm, result);
        for (const TExcelMaper &row : result.rows)
            InsertExcel(dm, row);
        result.imported = int(result.rows.size());
    });
    return result;
}

// The file is read before the transaction starts, so an unreadable workbook never opens one and a
// slow read does not prolong it.
TExcelImport ImportExcel(TDM &dm, const QString &fileName, const TExcelChoice &chosen)
{
    const TSheetRead read = ReadWorkbookSheet(fileName, ExcelImport::SheetName);
    if (!read.ok)
        return readFailure(read);
    return ImportExcelSheet(dm, read.grid, chosen);
}

// Gives an empty string when nothing stopped the import. Each other message says that nothing was
// recorded, which holds because a stop comes before the first write.
QString ExcelStopText(const TExcelImport &result)
{
    const QString nothing = QStringLiteral("هیچ اطلاعاتی ثبت نشد.");
    switch (result.stop) {
    case TExcelStop::None:
        return {};
    case TExcelStop::Unreadable: {
        QString why;
        switch (result.workbookError) {
        case TWorkbook::Error::FileNotFound:
            why = QStringLiteral("فایل انتخاب شده پیدا نشد یا قابل خواندن نیست.");
            break;
        case TWorkbook::Error::Protected:
            why = QStringLiteral("فایل اکسل رمز دارد؛ رمز آن را در اکسل بردارید و دوباره انتخاب کنید.");
            break;
        case TWorkbook::Error::Damaged:
            why = QStringLiteral("فایل اکسل آسیب دیده است و خوانده نمیشود.");
            break;
        case TWorkbook::Error::TooLarge:
            // The limit is kept in bytes and shown in whole megabytes; the integer division drops
            // a remainder.
            why = QStringLiteral("فایل اکسل پس از باز شدن از %1 مگابایت بزرگتر میشود و چنین فایلی خوانده نمیشود.")
                      .arg(TWorkbook::MaxPartBytes / (1024 * 1024));
            break;
        default:
            why = QStringLiteral("فایل انتخاب شده فایل اکسل نیست.");
            break;
        }
        return why + QLatin1Char('\n') + nothing;
    }
    case TExcelStop::NoSheet: {
        QString text = QStringLiteral("برگه %1 در فایل اکسل وجود ندارد.").arg(ExcelImport::SheetName);
        if (!result.sheets.isEmpty())
            text += QLatin1Char('\n') + QStringLiteral("برگه های فایل : %1").arg(result.sheets.join(QStringLiteral("، ")));
        return text + QLatin1Char('\n') + nothing;
    }
    case TExcelStop::MissingTitles: {
        QString text = QStringLiteral("این ستون ها در ردیف اول برگه %1 پیدا نشد :").arg(ExcelImport::SheetName);
        for (const QString &title : result.missingTitles)
            text += QStringLiteral("\n- ") + title;
        text += QLatin1Char('\n') + nothing;
        // Unticking helps only with optional columns, so the advice is left out when just required
        // titles are missing.
        if (!result.missingOptional.isEmpty())
            text += QLatin1Char('\n') + QStringLiteral("اگر ستونی در فایل اکسل وجود ندارد تیک مربوط به آن را بردارید.");
        return text;
    }
    }
    return {};
}

// Which fields of the entry are filled depends on the reason: firstRow belongs to CodeRepeated and
// title to NotWhole, while EmptyCode has no value to show.
QString ExcelSkipText(const TExcelSkippedRow &s)
{
    const QString row = QStringLiteral("ردیف %1 : ").arg(s.row);
    switch (s.reason) {
    case TExcelSkip::EmptyCode:
        return row + QStringLiteral("کد کارمند خالی است");
    case TExcelSkip::ZeroCode:
        return row + QStringLiteral("کد کارمند نمیتواند صفر باشد");
    case TExcelSkip::CodeNotWhole:
        return row + QStringLiteral("کد کارمند «%1» عدد صحیح نیست").arg(s.value);
    case TExcelSkip::CodeInTable:
        return row + QStringLiteral("کد کارمند %1 قبلا ثبت شده است").arg(s.value);
    case TExcelSkip::CodeRepeated:
        return row + QStringLiteral("کد کارمند %1 تکراری است (همان کد ردیف %2)").arg(s.value).arg(s.firstRow);
    case TExcelSkip::NotWhole:
        // Both texts go into one arg call, which fills the places in a single pass. With chained
        // calls a "%2" typed in the cell would be taken for a placeholder.
        return row + QStringLiteral("مقدار «%1» در ستون «%2» عدد صحیح نیست").arg(s.value, s.title);
    }
    return row;
}

// Blank rows appear in neither number, since the check passes over them without a skip entry.
QString ExcelSummaryText(const TExcelImport &result)
{
    if (result.skipped.isEmpty())
        return QStringLiteral("%1 نفر ثبت شد.").arg(result.imported);
    return QStringLiteral("%1 نفر ثبت شد و %2 ردیف ثبت نشد.").arg(result.imported).arg(result.skipped.size());
}

QString ExcelAddedEntriesText(const TExcelImport &result)
{
    if (result.addedEntries.isEmpty())
        return {};
    // The first few by name; a workbook that brings hundreds is summed up after them.
    constexpr int Named = 15;
    QString text = QStringLiteral("این نام ها در فهرست های پایه نبود و به آنها افزوده شد :");
    for (int i = 0; i < result.addedEntries.size() && i < Named; ++i) {
        const TExcelImport::AddedEntry &entry = result.addedEntries.at(i);
        const TDicKindInfo *kind = FindDicKind(entry.parent);
        text += QStringLiteral("\n- %1 : %2").arg(kind ? kind->title : QString(), entry.name);
    }
    // With 18 added names the first 15 are listed and this line reports the other 3.
    if (result.addedEntries.size() > Named)
        text += QStringLiteral("\n- و %1 نام دیگر").arg(result.addedEntries.size() - Named);
    return text;
}

// For results that were not stopped: a stopped one has no skipped rows either and would get the
// success text, so callers must test stopped() and use ExcelStopText there.
QString ExcelDoneText(const TExcelImport &result)
{
    QString text;
    if (result.skipped.isEmpty())
        text = SavedText;
    else {
        const QString summary = ExcelSummaryText(result);
        // When every row was skipped the success sentence is left out and the summary stands
        // alone.
        text = result.imported > 0 ? SavedText + QLatin1Char('\n') + summary : summary;
    }
    const QString added = ExcelAddedEntriesText(result);
    if (!added.isEmpty())
        text += QLatin1Char('\n') + added;
    return text;
}
