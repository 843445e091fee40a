#pragma once
// Small pieces for report templates made in code beyond the common list: a text object, a
// band of caption and value lines under the frame's title, a list built from grid columns,
// a second list appended to a template, a form band of labelled values.
#include "reports/engine/core/BuiltinTemplates.h"
#include "reports/engine/core/ReportColumns.h"

namespace rpt {

ReportObject textObject(const QString &name, const QRectF &geometry, const QString &content,
                        HAlign align = HAlign::Start, bool bold = false, double sizePt = 0);

// "[dataset."field"]".
QString fieldExpr(const QString &dataset, const QString &field);

// One caption and its value: `value` is an expression, or empty for a named field (`name`)
// the program fills.
struct InfoLine {
    QString caption;
    QString name;
    QString value;
    QString unit;   // printed after the value (e.g. "ساعت"), may be empty
};

// The lines two a row, right to left, under the title of the frame's page header (so they
// head every page).
void addInfoBand(ReportTemplate &t, const QVector<InfoLine> &lines, const QString &heading = QString());

// The list columns of grid columns (widths in designed millimetres, equal when not given).
QVector<ListColumn> listColumns(const QString &dataset, const GridColumns &columns,
                                const QVector<double> &widths = {});

// Appends the column header and data band of `list` (a template from buildListTemplate) to
// `t` before its page footer, under a heading line; the bands are renamed with `suffix`.
void appendList(ReportTemplate &t, const ReportTemplate &list, const QString &heading, const QString &suffix);

// A heading line band before the first column header of `t`.
void addListHeading(ReportTemplate &t, const QString &heading);

} // namespace rpt
