#pragma once
// Templates built into the program (Qt resources :/reports/templates/<name>.xml) and the
// builder of the common frame every list template shares: logo and company name, the title,
// print date, time and page number, a row-number column and the footer text.
#include "reports/engine/core/ReportTemplate.h"

#include <QStringList>

namespace rpt {

// The resources and every print of the registry (PrintRegistry.h), sorted.
QStringList builtinTemplateNames();
bool builtinTemplate(const QString &name, ReportTemplate *t, QString *error = nullptr);

// A page of a paper size: "A4", "A5", "Letter", portrait or landscape, equal margins.
PageSetup pageOf(const QString &paper, bool landscape, double marginMm = 10);

// "((" title "))".
QString frameTitle(const QString &title);

struct ListColumn {
    QString caption;
    QString expression;      // e.g. [frxDBDataset1."Name"] [frxDBDataset1."LastName"]
    double widthMm = 25;     // widths are scaled to fill the page width
    HAlign align = HAlign::Center;
    QString format;          // "n0" for amounts
    QString total;           // a SUM expression for the total row, empty for none
};

struct FrameOptions {
    QString name;                 // template name, e.g. "rptLeaveKol"
    QString title;                // printed as is (give it its parentheses)
    PageSetup page = pageOf(QStringLiteral("Letter"), false);   // lists print on letter-size pages
    QString dataset = QStringLiteral("frxDBDataset1");
    double fontSizePt = 9;
    QString totalCaption;         // caption of the total row, when a column has a total
};

// Page header of the frame (logo, company name, title, date, time, page number), height in mm.
Band framePageHeader(const PageSetup &page, const QString &title, double fontSizePt = 9);
// Page footer: the settings' footer text, centred under a rule.
Band framePageFooter(const PageSetup &page, double fontSizePt = 9);

// A whole list: the frame, a column header with "ردیف" first (at the right), one data row per
// dataset row with the running row number, an optional total row, the footer. Columns are given
// right to left.
ReportTemplate buildListTemplate(const FrameOptions &options, const QVector<ListColumn> &columns);

// The sample list that ships with the program: a records list with an amount total.
ReportTemplate sampleListTemplate();

// Writes a copy of every built-in template into `reportDir` under its user file name
// (rpt<Name>), creating the folder. A file that is there already is left as it is: it may
// hold the user's design. False with a message when a file cannot be written.
bool installDefaultTemplates(const QString &reportDir, QStringList *written = nullptr, QString *error = nullptr);

} // namespace rpt
