#pragma once
// Small pieces the payroll windows share.
#include <QIcon>
#include <QString>

namespace PayrollUi {
// One of the payroll windows' pictures (":/icons/payroll/<name>.svg"), sharp at any size.
QIcon Icon(const QString &name);
} // namespace PayrollUi
