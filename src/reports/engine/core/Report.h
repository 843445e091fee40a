#pragma once
// A report: a template, the datasets it reads, and the named fields the program fills before
// printing. prepare() lays it out into pages (twice when the template shows the page count).
//
//   rpt::Report report;
//   report.loadBuiltin("rptSampleList");          // or loadFile(user copy), or setTemplate(t)
//   report.addDataset(listDataset);               // each dataset by its name
//   report.addDataset(rpt::settingsDataset(dm));  // frxDBSetting
//   report.setField("MemoDate", today);           // false (and skipped) when the template lacks it
//   rpt::PreparedReport pages = report.prepare();
//   rpt::writePdf(pages, "out.pdf");
#include "reports/engine/core/PageModel.h"
#include "reports/engine/core/ReportData.h"
#include "reports/engine/core/ReportTemplate.h"

#include <QDateTime>
#include <QHash>
#include <QString>

namespace rpt {

class Report {
public:
    Report() = default;
    explicit Report(ReportTemplate t) : m_template(std::move(t)) {}

    const ReportTemplate &reportTemplate() const { return m_template; }
    ReportTemplate &reportTemplate() { return m_template; }
    void setTemplate(const ReportTemplate &t) { m_template = t; }

    // Replace the template. On failure the template is left empty (an empty page).
    bool loadFile(const QString &path, QString *error = nullptr);
    bool loadBuiltin(const QString &name, QString *error = nullptr);

    void addDataset(DatasetPtr dataset);
    void clearDatasets() { m_datasets.clear(); }
    DatasetPtr dataset(const QString &name) const;

    // Sets the text of the template object named `name` for the next prints; the template
    // itself is not changed. False, and nothing happens, when the template has no such object.
    bool setField(const QString &name, const QString &text);
    QString field(const QString &name) const { return m_fields.value(name.toLower()); }
    void clearFields() { m_fields.clear(); }

    // The moment [Date] and [Time] show; the current time when never set.
    void setPrintTime(const QDateTime &when) { m_printTime = when; }

    // Lays the report out. A report that would pass limits::kMaxPages pages gives no pages and
    // its message (also in PreparedReport::error).
    PreparedReport prepare(QString *error = nullptr) const;

private:
    ReportTemplate m_template;
    QHash<QString, DatasetPtr> m_datasets;   // lower-case name -> dataset
    QHash<QString, QString> m_fields;        // lower-case object name -> text
    QDateTime m_printTime;
};

// The datasets a template reads (data bands, fields, sums and counts), lower-case, sorted.
QStringList templateDatasets(const ReportTemplate &t);

// How a value prints: numbers without a needless fraction, bytes as nothing, and with format
// "n0" / "n2" numbers grouped by thousands with no / two decimals.
QString formatValue(const QVariant &value, const QString &format);

} // namespace rpt
