#pragma once
// The settings of the social-security list (table InsuranceSetting_tbl, one row a key): the
// workshop's details, the list number, the contract row, the three shares and the daily
// insurable ceiling of each year. A key without a row has its default.
#include "app/core/DataModule.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

struct TInsuranceSettings {
    QString workshopCode;
    QString workshopName;
    QString employer;
    QString address;
    QString listNumber = QStringLiteral("01");
    QString contractRow;
    int workerShare = 7;          // percent of the insurable wage
    int employerShare = 20;
    int unemploymentShare = 3;
    QMap<int, qint64> ceilings;   // solar year -> daily insurable ceiling in rials

    // The ceiling of `year`, or nothing when the year has no figure.
    std::optional<qint64> ceilingOf(int year) const;
};

namespace InsuranceKeys {
inline const QString WorkshopCode = QStringLiteral("insurance.workshopCode");
inline const QString WorkshopName = QStringLiteral("insurance.workshopName");
inline const QString Employer = QStringLiteral("insurance.employer");
inline const QString Address = QStringLiteral("insurance.address");
inline const QString ListNumber = QStringLiteral("insurance.listNumber");
inline const QString ContractRow = QStringLiteral("insurance.contractRow");
inline const QString WorkerShare = QStringLiteral("insurance.workerShare");
inline const QString EmployerShare = QStringLiteral("insurance.employerShare");
inline const QString UnemploymentShare = QStringLiteral("insurance.unemploymentShare");
inline const QString CeilingPrefix = QStringLiteral("insurance.ceiling.");
} // namespace InsuranceKeys

// The figures every installation starts with (1402 to 1404).
QMap<int, qint64> DefaultInsuranceCeilings();

TInsuranceSettings LoadInsuranceSettings(TDM &dm);
// Writes every value (ceilings of years no longer listed are removed), in one transaction.
void SaveInsuranceSettings(TDM &dm, const TInsuranceSettings &settings);

// Key by key, for the command line: every key with its value (ceilings of each year that has
// one), in a fixed order.
QList<QPair<QString, QString>> InsuranceSettingValues(const TInsuranceSettings &settings);
bool IsInsuranceSettingKey(const QString &key);
// Sets one key; an empty value for a ceiling removes that year's figure. Returns the reason
// when the value is refused (nothing written), else an empty text.
QString SetInsuranceSetting(TDM &dm, const QString &key, const QString &value);
