#pragma once
// The monthly social-security list from the saved payslips: one worker record a payslip whose
// range lies in the month (optionally of one work period and shift), identity from the
// personnel record, and the workshop record with the sums. The list is checked whole before
// anything is written: every refusal names the person and the field.
#include "app/core/DataModule.h"
#include "insurance/core/InsuranceLayout.h"
#include "insurance/core/InsuranceSettings.h"

#include <QByteArray>
#include <QDate>
#include <QStringList>
#include <QVariant>
#include <QVector>

struct TInsuranceListRequest {
    int year = 0;                 // solar
    int month = 0;
    qint64 workingTimeId = 0;     // 0: every period
    qint64 workingShiftId = 0;    // 0: every shift
    bool skipIncomplete = false;  // leave out workers without insurance number, national code or job code
};

// One record as it will be written: a value a field, qint64 for numbers and the cleaned text
// for texts.
struct TInsuranceRecord {
    qint64 personalCode = 0;      // 0 for the workshop record
    QString personName;
    qint64 fiscalId = 0;
    bool capped = false;          // the insurable wage was cut to the year's ceiling
    QVector<QVariant> values;

    QVariant value(const QVector<TInsuranceField> &fields, const QString &name) const
    {
        return values.value(FieldIndex(fields, name));
    }
};

struct TInsuranceList {
    TInsuranceListRequest request;
    TInsuranceSettings settings;
    TInsuranceRecord workshop;
    QVector<TInsuranceRecord> workers;
    QStringList problems;   // why the list cannot be written; empty when it can
    QStringList leftOut;    // incomplete workers left out on request, named
    bool ok() const { return problems.isEmpty(); }
};

TInsuranceList ComputeInsuranceList(TDM &dm, const TInsuranceListRequest &request);

struct TInsuranceFiles {
    QByteArray workshop;    // DSKKAR00.DBF
    QByteArray workers;     // DSKWOR00.DBF
    QStringList problems;   // values that do not fit (the bytes are then incomplete)
};
TInsuranceFiles EncodeInsuranceList(const TInsuranceList &list, const QDate &updated);

// Writes DIR/DSKKAR00.DBF and DIR/DSKWOR00.DBF under temporary names and renames both into
// place. Refuses (false, `problems` filled, nothing written) a list with problems.
bool WriteInsuranceList(const TInsuranceList &list, const QString &dir, QStringList *problems,
                        const QDate &updated = QDate::currentDate());
