/*
 * Opens a workbook by choosing a reader from the file's signature, then lets that reader fill a
 * bounded TSheetGrid. Failures, exceptions included, end up in fail, which records an error code
 * and a detail text. The free functions convert between cell values, references and text, and
 * ReadWorkbookSheet runs the whole sequence of open, find and read for one sheet.
 */
#include "workbook/Workbook.h"

#include "workbook/WorkbookReaders.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cmath>
#include <exception>
#include <new>

namespace {

// Excel's limits.
constexpr int kMaxRows = 1048576;
// These bounds decide what counts as a cell reference; the smaller ones in TSheetGrid decide what
// is stored. "A200000" parses, but setCell refuses it.
constexpr int kMaxColumns = 16384;

} // namespace

// Rows differ in length, so the column is checked against this row's own size and not against
// columnCount().
QVariant TSheetGrid::cell(int row, int column) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    const QVector<QVariant> &cells = m_rows.at(row);
    if (column < 0 || column >= cells.size())
        return {};
    return cells.at(column);
}

QString TSheetGrid::text(int row, int column) const
{
    return WorkbookCellText(cell(row, column));
}

// True means "no limit was hit", not "stored": negative positions and empty values are skipped and
// also return true. An empty value therefore does not erase a cell set earlier.
bool TSheetGrid::setCell(int row, int column, const QVariant &value)
{
    if (row < 0 || column < 0 || !value.isValid())
        return true;
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return true; // empty text is an empty cell
    if (row >= MaxRows || column >= MaxColumns)
        return false;
    // Both limits are tested before anything is resized, so a refusal leaves the grid untouched.
    // Writing column 5 in a row of 3 cells adds 5 + 1 - 3 = 3 cells to the total, two of them
    // empty.
    const qint64 width = row < m_rows.size() ? m_rows.at(row).size() : 0;
    if (column >= width && m_cells + (column + 1 - width) > MaxCells)
        return false;
    if (row >= m_rows.size())
        m_rows.resize(row + 1);
    QVector<QVariant> &cells = m_rows[row];
    if (column >= cells.size()) {
        m_cells += column + 1 - cells.size();
        cells.resize(column + 1);
    }
    cells[column] = value;
    m_columns = std::max(m_columns, column + 1);
    return true;
}

QString WorkbookCellText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // The bound lies just under 2^63, about 9.22e18, so the cast to qint64 cannot overflow.
        // Larger values, infinities and NaN take the general form below.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18)
            return QString::number(qint64(d));
        // Shortest text that reads back as the same number.
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    default:
        return value.toString();
    }
}

// Reads an optional "$", letters, an optional "$" and digits up to the end of the text. The
// outputs are written only on success, and either pointer may be null.
bool ParseCellReference(QStringView reference, int *row, int *column)
{
    int i = 0;
    const int n = int(reference.size());
    auto skipAnchor = [&] {
        if (i < n && reference.at(i) == QLatin1Char('$'))
            ++i;
    };
    skipAnchor();
    qint64 col = 0;
    int letters = 0;
    while (i < n) {
        const QChar ch = reference.at(i);
        const char16_t u = ch.unicode();
        int value;
        if (u >= 'A' && u <= 'Z')
            value = u - 'A' + 1;
        else if (u >= 'a' && u <= 'z')
            value = u - 'a' + 1;
        else
            break;
        // Letters are base-26 digits running from 1 to 26, with no zero. "AB" gives 1, then 1 * 26
        // + 2 = 28, which is index 27 once 1 is taken off below.
        col = col * 26 + value;
        // The caps of three letters here and seven digits below keep the sums small however long
        // the text is; the exact limits are tested at the end.
        if (++letters > 3)
            return false;
        ++i;
    }
    skipAnchor();
    qint64 r = 0;
    int digits = 0;
    while (i < n) {
        const char16_t u = reference.at(i).unicode();
        if (u < '0' || u > '9')
            return false;
        r = r * 10 + (u - '0');
        if (++digits > 7)
            return false;
        ++i;
    }
    if (letters == 0 || digits == 0 || col > kMaxColumns || r < 1 || r > kMaxRows)
        return false;
    if (row)
        *row = int(r - 1);
    if (column)
        *column = int(col - 1);
    return true;
}

// The inverse of the letter part of ParseCellReference. For 27, c is 28: 27 % 26 = 1 gives "B",
// then c becomes 27 / 26 = 1 and gives "A", so the result is "AB".
QString ColumnLetters(int column)
{
    QString letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters;
}

QString SheetLimitDetail(int row, int column)
{
    // The row is widened before 1 is added, so the largest int does not overflow.
    return QStringLiteral("cell %1%2 lies beyond what a sheet may hold here (%3 rows, %4 columns, %5 cells)")
        .arg(ColumnLetters(column))
        .arg(qint64(row) + 1)
        .arg(TSheetGrid::MaxRows)
        .arg(TSheetGrid::MaxColumns)
        .arg(TSheetGrid::MaxCells);
}

// Constructor and destructor are defined here because the header only declares Reader, and the
// unique_ptr needs the complete type to delete it.
TWorkbook::TWorkbook() = default;
TWorkbook::~TWorkbook() = default;

void TWorkbook::fail(Error error, const QString &detail)
{
    m_error = error;
    m_detail = detail;
}

bool TWorkbook::open(const QString &fileName)
{
    try {
        return openFile(fileName);
    } catch (const std::bad_alloc &) {
        // close() also resets the error, so it has to come before fail.
        close();
        fail(Error::TooLarge, QStringLiteral("%1 needs more memory than there is").arg(fileName));
    } catch (const std::exception &e) {
        close();
        fail(Error::Damaged, QStringLiteral("%1: %2").arg(fileName, QString::fromLocal8Bit(e.what())));
    }
    return false;
}

// On failure the file name stays set and no reader is held, so isOpen() is false.
bool TWorkbook::openFile(const QString &fileName)
{
    close();
    m_fileName = fileName;
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly)) {
        fail(Error::FileNotFound, QStringLiteral("cannot read %1").arg(fileName));
        return false;
    }
    // The format is in the first bytes: a compound file (Excel 97-2003) or a zip package.
    const QByteArray head = file.read(8);
    // Closed before the readers run, since they open the file again by name.
    file.close();
    // The length is given explicitly so that exactly these 8 bytes are compared. A shorter file
    // gives a shorter head and cannot match.
    static const QByteArray compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    WorkbookReaders::Opened opened;
    if (head == compound)
        opened = WorkbookReaders::openXls(fileName);
    else if (head.startsWith("PK\x03\x04"))
        opened = WorkbookReaders::openXlsx(fileName);
    else {
        fail(Error::NotAWorkbook, QStringLiteral("%1 is neither an Excel 97-2003 workbook nor an xlsx package")
                                      .arg(fileName));
        return false;
    }
    if (!opened.reader) {
        fail(opened.error, opened.detail);
        return false;
    }
    m_reader = std::move(opened.reader);
    return true;
}

void TWorkbook::close()
{
    m_reader.reset();
    m_fileName.clear();
    m_error = Error::None;
    m_detail.clear();
}

bool TWorkbook::isOpen() const
{
    return m_reader != nullptr;
}

TWorkbook::Format TWorkbook::format() const
{
    return m_reader ? m_reader->format() : Format::None;
}

QStringList TWorkbook::sheetNames() const
{
    return m_reader ? m_reader->sheetNames() : QStringList();
}

// The exact pass runs over all names first, so with sheets "data" and "Data" a search for "Data"
// finds the second.
int TWorkbook::sheetIndex(const QString &name) const
{
    const QStringList names = sheetNames();
    const int exact = int(names.indexOf(name));
    if (exact >= 0)
        return exact;
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TSheetGrid TWorkbook::readSheet(int index)
{
    TSheetGrid grid;
    const QStringList names = sheetNames();
    // This also covers a workbook that is not open: it has no sheet names, so no index passes and
    // m_reader is not used while null.
    if (index < 0 || index >= names.size()) {
        fail(Error::Damaged, QStringLiteral("there is no sheet %1").arg(index));
        return grid;
    }
    grid.name = names.at(index);
    QString detail;
    // Stands as the reported error if the reader fails without setting one.
    Error error = Error::Damaged;
    bool read = false;
    try {
        read = m_reader->readSheet(index, &grid, &detail, &error);
    } catch (const std::bad_alloc &) {
        error = Error::TooLarge;
        detail = QStringLiteral("sheet %1 needs more memory than there is").arg(grid.name);
    } catch (const std::exception &e) {
        error = Error::Damaged;
        detail = QStringLiteral("sheet %1: %2").arg(grid.name, QString::fromLocal8Bit(e.what()));
    }
    if (!read) {
        fail(error, detail);
        // Cells read before the failure are dropped, so a partial sheet is not mistaken for a
        // whole one; only the name is kept.
        TSheetGrid empty;
        empty.name = grid.name;
        return empty;
    }
    return grid;
}

TSheetRead ReadWorkbookSheet(const QString &fileName, const QString &sheetName)
{
    TSheetRead read;
    TWorkbook book;
    if (!book.open(fileName)) {
        read.error = book.error();
        read.detail = book.errorDetail();
        return read;
    }
    read.sheets = book.sheetNames();
    const int index = book.sheetIndex(sheetName);
    // A missing sheet is not an error: ok and sheetFound stay false, while sheets already lists
    // the names that do exist.
    if (index < 0)
        return read;
    read.sheetFound = true;
    read.grid = book.readSheet(index);
    // The grid alone cannot show a failure, as an empty sheet looks the same. The book is new
    // here, so an error at this point comes from readSheet.
    if (book.error() != TWorkbook::Error::None) {
        read.error = book.error();
        read.detail = book.errorDetail();
        return read;
    }
    read.ok = true;
    return read;
}
