#pragma once
// A column of a report's result as a grid or a list print shows it: the dataset field and
// its caption. Report cores declare their columns once; windows and templates read them.
#include <QString>
#include <QVector>

namespace rpt {

struct GridColumn {
    QString field;
    QString caption;
};

using GridColumns = QVector<GridColumn>;

} // namespace rpt
