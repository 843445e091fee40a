// Excel 97-2003 workbooks through FreeXL, which parses the whole file when it opens it.
#include "workbook/WorkbookReaders.h"

#include <QFile>

#include <freexl.h>

namespace {

class XlsReader : public TWorkbook::Reader {
public:
    XlsReader(const void *handle, const QStringList &names) : m_handle(handle), m_names(names) {}
    ~XlsReader() override { freexl_close(m_handle); }

    TWorkbook::Format format() const override { return TWorkbook::Format::Xls; }
    QStringList sheetNames() const override { return m_names; }

    bool readSheet(int index, TSheetGrid *grid, QString *detail, TWorkbook::Error *) override
    {
        int rc = freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(index));
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (rc == FREEXL_OK)
            rc = freexl_worksheet_dimensions(m_handle, &rows, &columns);
        if (rc != FREEXL_OK) {
            *detail = QStringLiteral("cannot select sheet %1 (FreeXL error %2)").arg(index).arg(rc);
            return false;
        }
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue value;
                rc = freexl_get_cell_value(m_handle, r, c, &value);
                if (rc != FREEXL_OK) {
                    *detail = QStringLiteral("cannot read cell %1%2 (FreeXL error %3)")
                                  .arg(ColumnLetters(c)).arg(r + 1).arg(rc);
                    return false;
                }
                if (!grid->setCell(int(r), int(c), cellValue(value))) {
                    *detail = SheetLimitDetail(int(r), int(c));
                    return false;
                }
            }
        }
        return true;
    }

private:
    static QVariant cellValue(const FreeXL_CellValue &value)
    {
        switch (value.type) {
        case FREEXL_CELL_INT:
            return double(value.value.int_value);
        case FREEXL_CELL_DOUBLE:
            return value.value.double_value;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
            return QString::fromUtf8(value.value.text_value ? value.value.text_value : "");
        default:
            return {};
        }
    }

    const void *m_handle;
    QStringList m_names;
};

// An Office document saved with a password is a compound file holding an encrypted package
// (a stream named "EncryptedPackage"), whatever kind of document is inside.
bool looksEncrypted(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    static const QByteArray marker = [] {
        QByteArray m;
        for (char ch : QByteArrayLiteral("EncryptedPackage")) {
            if (ch)
                m.append(ch).append('\0');
        }
        return m;
    }();
    // The directory sits near the start in small files and anywhere in large ones; a plain
    // search of the first megabytes is enough to tell.
    return file.read(8 * 1024 * 1024).contains(marker);
}

} // namespace

WorkbookReaders::Opened WorkbookReaders::openXls(const QString &fileName)
{
    Opened opened;
    const void *handle = nullptr;
    const int rc = freexl_open(QFile::encodeName(fileName).constData(), &handle);
    if (rc != FREEXL_OK) {
        if (handle)
            freexl_close(handle);
        if (rc == FREEXL_FILE_NOT_FOUND)
            opened.error = TWorkbook::Error::FileNotFound;
        else if (looksEncrypted(fileName))
            opened.error = TWorkbook::Error::Protected;
        else if (rc == FREEXL_BIFF_WORKBOOK_NOT_FOUND)
            opened.error = TWorkbook::Error::NotAWorkbook;
        else
            opened.error = TWorkbook::Error::Damaged;
        opened.detail = QStringLiteral("FreeXL cannot open %1 (error %2)").arg(fileName).arg(rc);
        return opened;
    }
    unsigned int password = FREEXL_BIFF_PLAIN;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED) {
        freexl_close(handle);
        opened.error = TWorkbook::Error::Protected;
        opened.detail = QStringLiteral("%1 is protected by a password").arg(fileName);
        return opened;
    }
    // The sheet table: every workbook has at least one sheet, and each has a name. A file
    // whose table cannot be read is damaged; it is not a workbook that lacks a sheet.
    unsigned int count = 0;
    QStringList names;
    bool readable = freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) == FREEXL_OK && count > 0;
    for (unsigned int i = 0; readable && i < count; ++i) {
        const char *name = nullptr;
        readable = freexl_get_worksheet_name(handle, static_cast<unsigned short>(i), &name) == FREEXL_OK && name;
        if (readable)
            names << QString::fromUtf8(name);
    }
    if (!readable) {
        freexl_close(handle);
        opened.error = TWorkbook::Error::Damaged;
        opened.detail = QStringLiteral("the sheet table of %1 cannot be read").arg(fileName);
        return opened;
    }
    opened.reader = std::make_unique<XlsReader>(handle, names);
    return opened;
}
