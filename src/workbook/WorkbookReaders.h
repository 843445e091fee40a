#pragma once
// The two readers behind TWorkbook; each knows one file format.
#include "workbook/Workbook.h"

class TWorkbook::Reader {
public:
    virtual ~Reader() = default;
    virtual Format format() const = 0;
    virtual QStringList sheetNames() const = 0;
    // Fills `grid` with sheet `index`; false with `detail` and `error` (Damaged unless set
    // otherwise) when its part cannot be read or holds cells beyond the grid's limits.
    virtual bool readSheet(int index, TSheetGrid *grid, QString *detail, TWorkbook::Error *error) = 0;
};

namespace WorkbookReaders {

struct Opened {
    std::unique_ptr<TWorkbook::Reader> reader;
    TWorkbook::Error error = TWorkbook::Error::None;
    QString detail;
};

// Excel 97-2003 compound file.
Opened openXls(const QString &fileName);
// Office Open XML package.
Opened openXlsx(const QString &fileName);

} // namespace WorkbookReaders
