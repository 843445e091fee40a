#pragma once
// The two files of the monthly list, field by field in their order (the current layout of
// the organisation's program): DSKKAR00.DBF the workshop, DSKWOR00.DBF the workers.
#include "insurance/core/Dbase.h"

#include <QString>
#include <QVector>

struct TInsuranceField {
    TDbfField dbf;
    QString label;   // what the field holds, in the program's words (messages, grid titles)
};

inline const QString WorkshopFileName = QStringLiteral("DSKKAR00.DBF");
inline const QString WorkersFileName = QStringLiteral("DSKWOR00.DBF");

const QVector<TInsuranceField> &WorkshopFields();
const QVector<TInsuranceField> &WorkerFields();
QVector<TDbfField> DbfFieldsOf(const QVector<TInsuranceField> &fields);
// The position of `name` among `fields`, -1 when absent.
int FieldIndex(const QVector<TInsuranceField> &fields, const QString &name);
