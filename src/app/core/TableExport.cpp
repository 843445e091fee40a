/*
 * Writes a table, supplied row by row through TExportSource, as CSV in memory, as a CSV file or as
 * an Excel workbook. TModelExportSource adapts a Qt item model to that interface. Column count
 * comes from titles(), and the writers keep asking for rows until hasRow() says no, so rowCount()
 * serves only as an early size check. The two CSV writers share the same line builders, while the
 * workbook goes to a side file that replaces the target once it has been closed without error.
 */
#include "app/core/TableExport.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <xlsxwriter.h>

#include <cmath>

namespace {

const int kXlsxMaxRows = 1048576;      // including the title row
const int kXlsxMaxString = 32767;      // characters of one cell
const int kWidthSampleRows = 200;      // rows looked at for column widths

bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Fifteen significant digits hide binary rounding noise, so 0.1 + 0.2 comes out as 0.3. Integer
// types take the other path and keep all their digits.
QString numberText(const QVariant &v)
{
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return QString::number(v.toDouble(), 'g', 15);
    return QString::number(v.toLongLong());
}

// A text cell that a spreadsheet would take for a formula.
bool looksLikeFormula(const QString &text)
{
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('@')
        || c == QLatin1Char('\t') || c == QLatin1Char('\r');
}

void appendCsvField(QString &line, const QVariant &v)
{
    // An absent value adds nothing, but the caller has already written the comma, so the later
    // columns stay in place: "a", null, "b" becomes a,,b.
    if (!v.isValid() || v.isNull())
        return;
    if (v.typeId() == QMetaType::Bool) {
        if (v.toBool())
            line += QStringLiteral("\u2713");
        return;
    }
    // Numbers return before the formula test below, so a numeric -5 stays -5 while the text "-5"
    // becomes '-5.
    if (isNumber(v)) {
        line += numberText(v);
        return;
    }
    QString text = v.toString();
    // The apostrophe goes in before quoting so that it ends up inside the quotes: the text =A1,B1
    // is written as "'=A1,B1".
    if (looksLikeFormula(text))
        text.prepend(QLatin1Char('\''));
    const bool quote = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"'))
        || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    if (quote) {
        // Inner quotes must be doubled before the outer pair is added, otherwise the outer pair
        // would be doubled too. The text a"b becomes "a""b".
        text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        line += QLatin1Char('"') + text + QLatin1Char('"');
    } else {
        line += text;
    }
}

QByteArray csvTitleLine(const QStringList &titles)
{
    QString line;
    for (int c = 0; c < titles.size(); ++c) {
        if (c)
            line += QLatin1Char(',');
        appendCsvField(line, titles.at(c));
    }
    line += QLatin1String("\r\n");
    return line.toUtf8();
}

QByteArray csvLine(const TExportSource &source, int row, int columns)
{
    QString line;
    for (int c = 0; c < columns; ++c) {
        if (c)
            line += QLatin1Char(',');
        appendCsvField(line, source.cell(row, c));
    }
    line += QLatin1String("\r\n");
    return line.toUtf8();
}

// The UTF-8 byte order mark, by which Excel recognises the encoding of a CSV file. The array also
// holds a terminating zero, so it must be written as three bytes or as a C string, not by its
// sizeof.
const char kBom[] = "\xEF\xBB\xBF";

// Excel's rules for sheet names: at most 31 characters, none of []:*?/\ and no apostrophe
// at either end.
QByteArray cleanSheetName(const QString &name)
{
    // The result may be empty, for instance when the name consists only of forbidden characters;
    // the caller then lets the library choose a name.
    QString out;
    for (const QChar c : name)
        if (!QStringLiteral("[]:*?/\\").contains(c) && c.unicode() >= 0x20)
            out += c;
    out = out.trimmed();
    while (out.startsWith(QLatin1Char('\'')))
        out.remove(0, 1);
    while (out.endsWith(QLatin1Char('\'')))
        out.chop(1);
    out = out.left(31).trimmed();
    return out.toUtf8();
}

int cellWidth(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    if (isNumber(v)) {
        const QString text = numberText(v);
        // One extra place for each three characters: 1234567 has 7 characters and gives 7 + 2 = 9.
        return int(text.size() + text.size() / 3); // room for separators
    }
    if (v.typeId() == QMetaType::Bool)
        return 1;
    return int(v.toString().size());
}

// What a failed export tells the user: in Persian, naming the file, never the library's own
// English text.
QString cannotWrite(const QString &path)
{
    return QStringLiteral("فایل «%1» ساخته نشد؛ پوشه و اجازه نوشتن در آن را بررسی نمایید")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace

// ---------------------------------------------------------------------------------------------

TModelExportSource::TModelExportSource(const QAbstractItemModel *model, QList<int> columns, int role)
    : m_model(model), m_columns(std::move(columns)), m_role(role)
{
}

QStringList TModelExportSource::titles() const
{
    QStringList out;
    for (int c : m_columns)
        out << m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return out;
}

int TModelExportSource::rowCount() const { return m_model->rowCount(); }

QVariant TModelExportSource::cell(int row, int column) const
{
    // The column is a position in m_columns, not a model column: with columns {4, 2}, cell(r, 0)
    // reads model column 4. titles() walks the same list, which keeps headings and cells aligned.
    return m_model->index(row, m_columns.at(column)).data(m_role);
}

// ---------------------------------------------------------------------------------------------

QByteArray CsvBytes(const TExportSource &source)
{
    const QStringList titles = source.titles();
    const int columns = int(titles.size());
    QByteArray out(kBom);
    out += csvTitleLine(titles);
    for (int r = 0; source.hasRow(r); ++r)
        out += csvLine(source, r, columns);
    return out;
}

// Produces the same bytes as CsvBytes, but line by line, so the whole text is never held in
// memory. The error pointer may be null.
bool ExportCsv(const TExportSource &source, const QString &path, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = cannotWrite(path);
        return false;
    }
    const QStringList titles = source.titles();
    const int columns = int(titles.size());
    file.write(kBom, 3);
    file.write(csvTitleLine(titles));
    for (int r = 0; source.hasRow(r); ++r)
        file.write(csvLine(source, r, columns));
    // QSaveFile writes to a temporary file and remembers a failed write, so the results of write()
    // need no check: commit() then returns false and the target keeps its old content.
    if (!file.commit()) {
        if (error)
            *error = cannotWrite(path);
        return false;
    }
    return true;
}

bool ExportXlsx(const TExportSource &source, const QString &path, const QString &sheetName, QString *error)
{
    auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };

    const QStringList titles = source.titles();
    const int columns = int(titles.size());
    const int knownRows = source.rowCount();
    // The title takes one row, so 1048575 data rows still fit and 1048576 are refused before any
    // file is created.
    if (knownRows + 1 > kXlsxMaxRows)
        return fail(QStringLiteral("تعداد ردیف‌ها (%1) برای یک برگه اکسل بیش از اندازه است").arg(knownRows));

    // Rows are streamed to a temporary file instead of being kept in memory.
    lxw_workbook_options options = {};
    // In this mode the library flushes a row once a later one is started, so cells must be written
    // in rising row order: titles first, then the data from top to bottom.
    options.constant_memory = LXW_TRUE;
    // Written beside the target and moved over it at the end, so a failure leaves an
    // existing file as it was.
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    const QByteArray file = QFile::encodeName(partial);
    lxw_workbook *workbook = workbook_new_opt(file.constData(), &options);
    if (!workbook)
        return fail(cannotWrite(path));

    const QByteArray name = cleanSheetName(sheetName);
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, name.isEmpty() ? nullptr : name.constData());
    // The library rejects a name it finds invalid by returning null; a null name makes it use its
    // default one.
    if (!sheet)
        sheet = workbook_add_worksheet(workbook, nullptr);
    worksheet_right_to_left(sheet);
    worksheet_freeze_panes(sheet, 1, 0);

    lxw_format *bold = workbook_add_format(workbook);
    format_set_bold(bold);
    // A null entry means the column has no number format of its own, and its numbers are written
    // with the default one.
    QVector<lxw_format *> numberFormats(columns, nullptr);
    for (int c = 0; c < columns; ++c) {
        const QByteArray code = source.numberFormat(c).toUtf8();
        if (!code.isEmpty()) {
            numberFormats[c] = workbook_add_format(workbook);
            format_set_num_format(numberFormats[c], code.constData());
        }
    }

    // Widths from the titles and the first rows, in characters.
    for (int c = 0; c < columns; ++c) {
        int width = int(titles.at(c).size()) + 2;
        for (int r = 0; r < kWidthSampleRows && source.hasRow(r); ++r)
            width = qMax(width, cellWidth(source.cell(r, c)) + 2);
        // A three-character title over empty cells gives 5 and is raised to 8; a 100-character
        // text gives 102 and is cut to 60, so one long cell can't stretch the sheet.
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), qBound(8, width, 60), nullptr);
    }

    lxw_error failed = LXW_NO_ERROR;
    // Keeps the first error. The row loop tests it before each row, so a failure ends the export
    // after the current row.
    auto check = [&failed](lxw_error e) {
        if (e != LXW_NO_ERROR && failed == LXW_NO_ERROR)
            failed = e;
    };
    for (int c = 0; c < columns; ++c)
        check(worksheet_write_string(sheet, 0, lxw_col_t(c), titles.at(c).toUtf8().constData(), bold));

    int r = 0;
    for (; failed == LXW_NO_ERROR && source.hasRow(r); ++r) {
        // Repeats the limit for a source that delivers more rows than rowCount() announced. Data
        // row r lands on sheet row r + 2 counted from one, so r = 1048574 is the last that fits.
        if (r + 2 > kXlsxMaxRows) {
            // Closing frees the workbook and also writes the file, so the removal has to come
            // after it.
            workbook_close(workbook);
            QFile::remove(partial);
            return fail(QStringLiteral("تعداد ردیف‌ها (%1) برای یک برگه اکسل بیش از اندازه است").arg(r + 1));
        }
        const lxw_row_t row = lxw_row_t(r + 1);
        for (int c = 0; c < columns; ++c) {
            const QVariant v = source.cell(r, c);
            const lxw_col_t col = lxw_col_t(c);
            if (!v.isValid() || v.isNull())
                continue;
            if (v.typeId() == QMetaType::Bool) {
                check(worksheet_write_boolean(sheet, row, col, v.toBool() ? 1 : 0, nullptr));
            } else if (isNumber(v) && std::isfinite(v.toDouble())) {
                check(worksheet_write_number(sheet, row, col, v.toDouble(), numberFormats.at(c)));
            } else {
                const QString text = v.toString();
                // Text is cut to the cell limit because the library refuses a longer string with
                // an error, which would fail the whole export.
                if (!text.isEmpty())
                    check(worksheet_write_string(sheet, row, col, text.left(kXlsxMaxString).toUtf8().constData(),
                                                 nullptr));
            }
        }
    }

    const lxw_error closed = workbook_close(workbook); // frees the workbook in every case
    if (failed != LXW_NO_ERROR || closed != LXW_NO_ERROR) {
        QFile::remove(partial);
        return fail(cannotWrite(path));
    }
    // QFile::rename does not overwrite, so the old file has to go first. This point is reached
    // only when the new workbook is complete on disk.
    if (QFile::exists(path) && !QFile::remove(path)) {
        QFile::remove(partial);
        return fail(cannotWrite(path));
    }
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        return fail(cannotWrite(path));
    }
    return true;
}
