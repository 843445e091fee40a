#pragma once
// Reading spreadsheet workbooks: Excel 97-2003 (.xls, through FreeXL) and Office Open XML
// (.xlsx, the zip package read with libzip and its XML parts with QXmlStreamReader).
//
//   TWorkbook book;
//   if (!book.open(fileName)) { ... book.error(), book.errorDetail() ... }
//   const int index = book.sheetIndex(QStringLiteral("Sheet1"));
//   const TSheetGrid grid = book.readSheet(index);
//   for (int r = 0; r < grid.rowCount(); ++r) ... grid.cell(r, c) ...
//
// The format is told by the file's first bytes, not by its name, so a workbook saved under
// the other extension still opens. Cells come as QVariant: QString for text, double for
// numbers, bool for booleans, an invalid QVariant for empty cells. Formulas give their
// stored result. Error cells (#N/A, ...) come as their text. Dates that an .xls stores as
// dates come as FreeXL's text ("YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS", "HH:MM:SS"); an .xlsx
// stores dates as numbers and they come as numbers (its styles are not read). FreeXL skips
// the boolean cells of .xls files: they come as empty cells.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

// A sheet's cells, row-major, 0-based; rows hold cells up to their last non-empty one.
// The grid is bounded: a sheet of personnel never comes near these limits, and a damaged or
// hostile file that places a cell in row 2 000 000 000 or fills column XFD must not make us
// allocate gigabytes. setCell refuses what lies beyond them.
class TSheetGrid {
public:
    static constexpr int MaxRows = 100000;
    static constexpr int MaxColumns = 1024;
    // Cells held, counting the empty ones before a row's last value.
    static constexpr qint64 MaxCells = 4000000;

    QString name;

    int rowCount() const { return int(m_rows.size()); }
    // The widest row's width.
    int columnCount() const { return m_columns; }
    // An invalid QVariant outside the cells read or for an empty cell.
    QVariant cell(int row, int column) const;
    // The cell as text: numbers without a fraction are written without one ("12", not
    // "12.0"), other numbers in the shortest form that reads back the same; booleans as
    // "TRUE"/"FALSE"; empty cells as "".
    QString text(int row, int column) const;
    const QVector<QVariant> &row(int row) const { return m_rows.at(row); }

    // Building (readers and tests). False, with nothing stored, for a cell beyond MaxRows or
    // MaxColumns or one that would make the grid hold more than MaxCells.
    bool setCell(int row, int column, const QVariant &value);

private:
    QVector<QVector<QVariant>> m_rows;
    int m_columns = 0;
    qint64 m_cells = 0;
};

// Text of a cell value, as TSheetGrid::text.
QString WorkbookCellText(const QVariant &value);

// "A1" → (0, 0), "AB12" → (11, 27). False for anything that is no cell reference (letters
// then digits, columns A..XFD, rows 1..1048576; "$" anchors are accepted).
bool ParseCellReference(QStringView reference, int *row, int *column);
// Column letters of a 0-based column: 0 → "A", 27 → "AB".
QString ColumnLetters(int column);
// Why setCell refused the cell at (row, column), for errorDetail().
QString SheetLimitDetail(int row, int column);

class TWorkbook {
public:
    enum class Format { None, Xls, Xlsx };
    enum class Error {
        None,
        FileNotFound,   // missing or unreadable
        NotAWorkbook,   // neither an Excel 97-2003 file nor an Office Open XML package
        Protected,      // password-protected (encrypted) workbook
        Damaged,        // the right kind of file, but its parts cannot be read
        TooLarge,       // a part unpacks to more than MaxPartBytes
    };

    // The most one part of a package may unpack to. A personnel workbook's largest part is a
    // few megabytes; a small file that inflates to hundreds is refused before it is unpacked.
    static constexpr qint64 MaxPartBytes = 64ll * 1024 * 1024;

    TWorkbook();
    ~TWorkbook();
    TWorkbook(const TWorkbook &) = delete;
    TWorkbook &operator=(const TWorkbook &) = delete;

    // Opens `fileName`; false with error() and errorDetail() when it cannot. Opening again
    // closes the previous workbook first. Neither open nor readSheet lets an exception out:
    // whatever a damaged file provokes comes back as an error.
    bool open(const QString &fileName);
    void close();
    bool isOpen() const;

    Format format() const;
    QString fileName() const { return m_fileName; }
    Error error() const { return m_error; }
    // What went wrong, in English, for logs and command-line output.
    QString errorDetail() const { return m_detail; }

    // Sheet names in workbook order (worksheets only).
    QStringList sheetNames() const;
    // Index of the sheet named `name`: an exact match first, else one that differs only in
    // letter case; -1 when there is none.
    int sheetIndex(const QString &name) const;
    // The cells of sheet `index`. An empty grid (with error() set to Damaged) when the
    // sheet's part cannot be read.
    TSheetGrid readSheet(int index);

    class Reader;

private:
    void fail(Error error, const QString &detail);
    bool openFile(const QString &fileName);

    std::unique_ptr<Reader> m_reader;
    QString m_fileName;
    Error m_error = Error::None;
    QString m_detail;
};

// Opens `fileName` and reads the sheet named `sheetName` in one go. On failure returns false
// with `error` (and `detail`); a workbook without such a sheet gives Error::None with
// `sheetFound` false and the workbook's sheet names in `sheets`.
struct TSheetRead {
    bool ok = false;
    TWorkbook::Error error = TWorkbook::Error::None;
    QString detail;
    bool sheetFound = false;
    QStringList sheets;
    TSheetGrid grid;
};
TSheetRead ReadWorkbookSheet(const QString &fileName, const QString &sheetName);
