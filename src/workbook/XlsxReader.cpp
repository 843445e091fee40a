// Office Open XML workbooks: a zip package whose XML parts are found through relationship
// parts (_rels/.rels → workbook → its sheets and shared strings).
#include "workbook/WorkbookReaders.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <zip.h>

namespace {

// No part of a workbook we read comes near this; a larger one is refused rather than
// unpacked into memory.
constexpr zip_uint64_t kMaxPartSize = 512ull * 1024 * 1024;

// Relationship types are compared by their last segment, because the transitional and strict forms
// of Office Open XML put different prefixes before the same ending. The slash is part of the test,
// so a type that merely ends in the same letters does not match.
bool endsWithType(QStringView type, QLatin1StringView kind)
{
    return type.endsWith(QLatin1Char('/') + QString(kind));
}

// "_x000D_" and friends: characters Excel escapes in strings ("_x005F_" escapes the "_").
QString unescapeExcel(const QString &text)
{
    // Text without "_x" holds no escape and is returned as it is, which spares the copy below.
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        // An escape is seven characters long, so its closing "_" has to exist at i + 6: in
        // "_x000D_" with i = 0 that is index 6, the last character.
        if (text.at(i) == QLatin1Char('_') && i + 6 < text.size() && text.at(i + 1) == QLatin1Char('x')
            && text.at(i + 6) == QLatin1Char('_')) {
            bool ok = false;
            // The four characters after "_x" are read as hexadecimal: "000D" gives 13, a carriage
            // return. If they form no number, the underscore is copied like any other character
            // and the scan goes on behind it.
            const uint code = QStringView(text).mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out.append(QChar(char16_t(code)));
                // Lands on the closing "_", which the loop's own step then passes, so it cannot
                // open another escape. "_x005F_x000D_" therefore becomes the literal text
                // "_x000D_", not an underscore and a carriage return.
                i += 6;
                continue;
            }
        }
        out.append(text.at(i));
    }
    return out;
}

// Text of a string item (<si> or <is>): its <t> elements, plain or in runs, without the
// phonetic guides (<rPh>). The reader stands on the item's start element.
QString readStringItem(QXmlStreamReader &xml)
{
    QString text;
    // Counts the open elements, the item itself included; reaching 0 means its end tag was read.
    // An item with two runs goes 1, 2, 1, 2, 1, 0. Text and phonetic elements never change the
    // count, because the calls that read or skip them also consume their end tags.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh")) {
                xml.skipCurrentElement();
            } else if (xml.name() == QLatin1String("t")) {
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else {
                ++depth;
            }
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    return unescapeExcel(text);
}

// Works in two stages. load() runs once, before the reader is handed out, and fills m_sheets and
// m_sharedPath from the workbook part and its relationships. readSheet() then unpacks one sheet
// part per call, and the first call also fills m_shared, which readCell() needs to resolve text
// cells. Each part is unpacked whole by readPart() and then parsed as a stream.
class XlsxReader : public TWorkbook::Reader {
public:
    explicit XlsxReader(zip_t *zip) : m_zip(zip) {}
    // The reader owns the archive handle. It was opened read-only, so there are no changes to
    // write and it is simply discarded.
    ~XlsxReader() override { zip_discard(m_zip); }

    TWorkbook::Format format() const override { return TWorkbook::Format::Xlsx; }
    // A name's position in this list is the index readSheet() takes; both follow the order of
    // m_sheets.
    QStringList sheetNames() const override
    {
        QStringList names;
        for (const Sheet &s : m_sheets)
            names << s.name;
        return names;
    }

    // Reads the workbook part and its relationships; false with `detail` when the package
    // is no workbook.
    bool load(QString *detail, TWorkbook::Error *error)
    {
        // The main part, from the package relationships (xl/workbook.xml by convention).
        QString workbookPath = QStringLiteral("xl/workbook.xml");
        QByteArray rels;
        // Package relationships that are absent or cannot be unpacked are no failure: the
        // conventional path stays set and is tried instead.
        if (readPart(QStringLiteral("_rels/.rels"), &rels) == Part::Read) {
            for (const Relationship &r : parseRelationships(rels, QString())) {
                if (endsWithType(r.type, QLatin1StringView("officeDocument"))) {
                    workbookPath = r.target;
                    break;
                }
            }
        }
        QByteArray workbook;
        const Part got = readPart(workbookPath, &workbook);
        // A zip without the main part is some other kind of archive, so it is reported differently
        // from a workbook whose main part exists but cannot be unpacked.
        if (got == Part::Missing) {
            *error = TWorkbook::Error::NotAWorkbook;
            *detail = QStringLiteral("the package has no workbook part (%1)").arg(workbookPath);
            return false;
        }
        if (got != Part::Read) {
            *error = got == Part::TooLarge ? TWorkbook::Error::TooLarge : TWorkbook::Error::Damaged;
            *detail = partFailure(got, workbookPath);
            return false;
        }

        // The relationships of a part lie in a _rels folder beside it: "xl/workbook.xml" has its
        // slash at 2, which gives folder "xl" and relsPath "xl/_rels/workbook.xml.rels". Without a
        // slash the index is -1, the folder is empty and mid(0) keeps the whole name.
        const int slash = int(workbookPath.lastIndexOf(QLatin1Char('/')));
        const QString folder = slash >= 0 ? workbookPath.left(slash) : QString();
        const QString relsPath = (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/")
            + workbookPath.mid(slash + 1) + QStringLiteral(".rels");
        QHash<QString, Relationship> byId;
        QByteArray workbookRels;
        if (readPart(relsPath, &workbookRels) == Part::Read) {
            for (const Relationship &r : parseRelationships(workbookRels, folder)) {
                byId.insert(r.id, r);
                if (endsWithType(r.type, QLatin1StringView("sharedStrings")))
                    m_sharedPath = r.target;
            }
        }
        // With no relationship to name the part, the usual file beside the workbook part is
        // assumed. If that is absent too, loadSharedStrings() accepts it.
        if (m_sharedPath.isEmpty())
            m_sharedPath = (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("sharedStrings.xml");

        QXmlStreamReader xml(workbook);
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement() || xml.name() != QLatin1String("sheet"))
                continue;
            QString name, id;
            // The relationship id is recognised by its namespace and not by its prefix, which a
            // file may choose freely.
            for (const QXmlStreamAttribute &a : xml.attributes()) {
                if (a.name() == QLatin1String("name") && a.namespaceUri().isEmpty())
                    name = a.value().toString();
                else if (a.name() == QLatin1String("id") && a.namespaceUri().contains(QLatin1String("relationships")))
                    id = a.value().toString();
            }
            const auto rel = byId.constFind(id);
            // Chart sheets and dialog sheets hold no cells: only worksheets are listed.
            if (rel == byId.constEnd() || !endsWithType(rel->type, QLatin1StringView("worksheet")))
                continue;
            m_sheets.push_back({name, rel->target});
        }
        if (xml.hasError()) {
            *error = TWorkbook::Error::Damaged;
            *detail = QStringLiteral("%1: %2").arg(workbookPath, xml.errorString());
            return false;
        }
        return true;
    }

    bool readSheet(int index, TSheetGrid *grid, QString *detail, TWorkbook::Error *error) override
    {
        // The shared strings wait for the first sheet that is read, so listing the sheet names
        // does not unpack them.
        if (!m_sharedLoaded && !loadSharedStrings(detail, error))
            return false;
        const QString &path = m_sheets.at(index).path;
        QByteArray part;
        const Part got = readPart(path, &part);
        if (got != Part::Read) {
            *detail = partFailure(got, path);
            if (got == Part::TooLarge)
                *error = TWorkbook::Error::TooLarge;
            return false;
        }
        QXmlStreamReader xml(part);
        // Rows and columns are counted in 64 bits: a row number is whatever the file says
        // until a cell is stored, and the grid refuses what lies beyond its limits.
        qint64 row = -1;
        qint64 column = -1;
        bool inData = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == QLatin1String("sheetData"))
                inData = false;
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("sheetData")) {
                inData = true;
            } else if (!inData) {
                continue;
            } else if (xml.name() == QLatin1String("row")) {
                bool ok = false;
                const qint64 r = xml.attributes().value(QLatin1String("r")).toLongLong(&ok);
                // Row numbers in the file start at 1 and may be left out: r="7" gives row 6, and a
                // following row without a number becomes 7.
                row = ok && r >= 1 ? r - 1 : row + 1;
                column = -1;
            } else if (xml.name() == QLatin1String("c")) {
                const QXmlStreamAttributes attributes = xml.attributes();
                int r = 0, c = 0;
                // A cell's own reference overrides the running position, and cells without one
                // continue from it: after "C5" (row 4, column 2) the next such cell lands in
                // column 3, which is D5.
                if (ParseCellReference(attributes.value(QLatin1String("r")), &r, &c)) {
                    row = r;
                    column = c;
                } else {
                    row = std::max<qint64>(row, 0);
                    ++column;
                }
                const QString type = attributes.value(QLatin1String("t")).toString();
                QVariant value;
                // Decided before the casts to int below, which are made only for positions inside
                // the grid. A position outside is named by its numbers in the R1C1 manner.
                const bool inGrid = row < TSheetGrid::MaxRows && column < TSheetGrid::MaxColumns;
                const QString where = inGrid ? ColumnLetters(int(column)) + QString::number(row + 1)
                                             : QStringLiteral("R%1C%2").arg(row + 1).arg(column + 1);
                if (!readCell(xml, type, &value, detail)) {
                    *detail = QStringLiteral("%1, cell %2: %3").arg(path, where, *detail);
                    return false;
                }
                // Cells without a value are passed over before the limits are applied, so
                // formatting alone far outside the grid does not make the sheet fail.
                if (!value.isValid())
                    continue;
                if (!inGrid || !grid->setCell(int(row), int(column), value)) {
                    *detail = QStringLiteral("%1: %2").arg(path, inGrid ? SheetLimitDetail(int(row), int(column))
                                                                       : QStringLiteral("cell %1 lies beyond what a sheet may hold here").arg(where));
                    return false;
                }
            }
        }
        // A parse error also ends the loop above, so a truncated part is only noticed here. Cells
        // stored before the error stay in the grid.
        if (xml.hasError()) {
            *detail = QStringLiteral("%1: %2").arg(path, xml.errorString());
            return false;
        }
        return true;
    }

private:
    struct Sheet {
        QString name;
        QString path;
    };
    struct Relationship {
        QString id;
        QString type;
        QString target; // part name inside the package
    };

    // Targets are relative to the folder of the part the relationships belong to, or
    // absolute from the package root; external targets are left out.
    static QVector<Relationship> parseRelationships(const QByteArray &xmlText, const QString &folder)
    {
        QVector<Relationship> list;
        QXmlStreamReader xml(xmlText);
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement() || xml.name() != QLatin1String("Relationship"))
                continue;
            const QXmlStreamAttributes a = xml.attributes();
            if (a.value(QLatin1String("TargetMode")) == QLatin1String("External"))
                continue;
            QString target = a.value(QLatin1String("Target")).toString();
            // With folder "xl", both "worksheets/sheet1.xml" and "/xl/worksheets/sheet1.xml"
            // become "xl/worksheets/sheet1.xml". cleanPath() then resolves "..", since zip entries
            // are looked up by their plain names.
            if (target.startsWith(QLatin1Char('/')))
                target = target.mid(1);
            else if (!folder.isEmpty())
                target = folder + QLatin1Char('/') + target;
            target = QDir::cleanPath(target);
            list.push_back({a.value(QLatin1String("Id")).toString(), a.value(QLatin1String("Type")).toString(), target});
        }
        return list;
    }

    // Missing is kept apart from Unreadable because callers judge it differently: no workbook part
    // means this is no workbook, and no shared strings part is accepted.
    enum class Part { Read, Missing, TooLarge, Unreadable };

    static QString partFailure(Part got, const QString &path)
    {
        switch (got) {
        case Part::TooLarge:
            return QStringLiteral("the part %1 unpacks to more than %2 MB").arg(path).arg(TWorkbook::MaxPartBytes / (1024 * 1024));
        case Part::Unreadable:
            return QStringLiteral("the part %1 cannot be unpacked").arg(path);
        default:
            return QStringLiteral("the package has no part %1").arg(path);
        }
    }

    // Part names compare without regard to case. A part is unpacked only when the package
    // says it is no larger than MaxPartBytes, and never beyond what it says.
    Part readPart(const QString &name, QByteArray *data) const
    {
        const QByteArray utf8 = name.toUtf8();
        const zip_int64_t index = zip_name_locate(m_zip, utf8.constData(), ZIP_FL_NOCASE);
        if (index < 0)
            return Part::Missing;
        zip_stat_t st;
        zip_stat_init(&st);
        // Without a recorded size there is nothing to hold against the limit or to size the buffer
        // by, so such a part is refused.
        if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            return Part::Unreadable;
        if (st.size > zip_uint64_t(TWorkbook::MaxPartBytes))
            return Part::TooLarge;
        zip_file_t *file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
        if (!file)
            return Part::Unreadable;
        data->resize(qsizetype(st.size));
        zip_int64_t done = 0;
        // zip_fread() may return less than was asked for, so it is called until the stated size is
        // reached. An early end or an error leaves `done` short, and the part is then dropped
        // instead of being passed on half filled.
        while (done < zip_int64_t(st.size)) {
            const zip_int64_t n = zip_fread(file, data->data() + done, st.size - zip_uint64_t(done));
            if (n <= 0)
                break;
            done += n;
        }
        zip_fclose(file);
        if (done != zip_int64_t(st.size)) {
            data->clear();
            return Part::Unreadable;
        }
        return Part::Read;
    }

    bool loadSharedStrings(QString *detail, TWorkbook::Error *error)
    {
        m_sharedLoaded = true;
        QByteArray part;
        const Part got = readPart(m_sharedPath, &part);
        if (got == Part::Missing)
            return true; // a workbook without text cells has none
        if (got != Part::Read) {
            *detail = partFailure(got, m_sharedPath);
            if (got == Part::TooLarge)
                *error = TWorkbook::Error::TooLarge;
            m_sharedLoaded = false;
            return false;
        }
        QXmlStreamReader xml(part);
        while (!xml.atEnd()) {
            xml.readNext();
            // Cells refer to these strings by position, so an empty item is appended as well;
            // leaving it out would shift the index of every string after it.
            if (xml.isStartElement() && xml.name() == QLatin1String("si"))
                m_shared << readStringItem(xml);
        }
        if (xml.hasError()) {
            *detail = QStringLiteral("%1: %2").arg(m_sharedPath, xml.errorString());
            return false;
        }
        return true;
    }

    // Reads the cell the reader stands on (its <c> start element) up to its end.
    bool readCell(QXmlStreamReader &xml, const QString &type, QVariant *value, QString *detail) const
    {
        QString raw;
        bool haveRaw = false;
        QString inlineText;
        bool haveInline = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                break;
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("v")) {
                // Raises a parse error if the value contains child elements; readSheet() finds it
                // through hasError() after its loop.
                raw = xml.readElementText();
                haveRaw = true;
            } else if (xml.name() == QLatin1String("is")) {
                inlineText = readStringItem(xml);
                haveInline = true;
            } else {
                xml.skipCurrentElement(); // formula text, extensions
            }
        }
        if (type == QLatin1String("inlineStr")) {
            *value = haveInline ? QVariant(inlineText) : QVariant();
            return true;
        }
        // An invalid QVariant means an empty cell, which readSheet() does not store. Cells that
        // carry only a style end up here.
        if (!haveRaw) {
            *value = QVariant();
            return true;
        }
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int index = raw.trimmed().toInt(&ok);
            // With three shared strings the valid indexes are 0 to 2. A wrong index fails the
            // whole sheet, so a text is not silently lost.
            if (!ok || index < 0 || index >= m_shared.size()) {
                *detail = QStringLiteral("shared string %1 does not exist").arg(raw);
                return false;
            }
            *value = m_shared.at(index);
        } else if (type == QLatin1String("b")) {
            *value = raw.trimmed() == QLatin1String("1");
        } else if (type == QLatin1String("str") || type == QLatin1String("e") || type == QLatin1String("d")) {
            *value = unescapeExcel(raw);
        } else {
            // Reached by numeric cells, with or without an explicit type: "1.5E3" becomes 1500.0.
            // Content that does not parse as a number is kept as text.
            bool ok = false;
            const double number = raw.trimmed().toDouble(&ok);
            *value = ok ? QVariant(number) : QVariant(raw);
        }
        return true;
    }

    zip_t *m_zip;
    QVector<Sheet> m_sheets;
    QString m_sharedPath;
    QStringList m_shared;
    bool m_sharedLoaded = false;
};

} // namespace

WorkbookReaders::Opened WorkbookReaders::openXlsx(const QString &fileName)
{
    Opened opened;
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, &code);
    if (!zip) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        // These three codes mean that the file could not be found, opened or read. Other codes,
        // such as the one for a file that is no zip archive, count as damage.
        opened.error = code == ZIP_ER_NOENT || code == ZIP_ER_OPEN || code == ZIP_ER_READ
            ? TWorkbook::Error::FileNotFound
            : TWorkbook::Error::Damaged;
        opened.detail = QStringLiteral("cannot open the package %1: %2").arg(fileName, QString::fromUtf8(zip_error_strerror(&error)));
        zip_error_fini(&error);
        return opened;
    }
    // From here on the reader owns the handle, so the early return after a failed load() also
    // releases the archive. The caller then gets an empty `reader` with `error` and `detail` set.
    auto reader = std::make_unique<XlsxReader>(zip);
    if (!reader->load(&opened.detail, &opened.error))
        return opened;
    opened.reader = std::move(reader);
    return opened;
}
