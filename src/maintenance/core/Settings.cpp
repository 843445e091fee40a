/*
 * Moves the one row of table Setting between the database and a SettingRow. LoadSetting and
 * EditSetting name the same columns, so a new setting needs a line in both as well as a field in
 * TSettingMaper.
 */
#include "maintenance/core/Settings.h"

SettingRow LoadSetting(TDM &dm)
{
    TQuery q(dm);
    q.setSql(QStringLiteral("SELECT * FROM Setting"));
    q.open();
    SettingRow row;
    // Without a row the caller gets the defaults of TSettingMaper (empty texts, zeros, false) and
    // an empty logo.
    if (q.isEmpty())
        return row;
    TSettingMaper &v = row.values;
    v.CompanyName = q.asString(QStringLiteral("CompanyName"));
    v.Tell = q.asString(QStringLiteral("Tell"));
    v.EconomicCode = q.asString(QStringLiteral("EconomicCode"));
    v.NationalID = q.asString(QStringLiteral("NationalID"));
    v.RegNumber = q.asString(QStringLiteral("RegNumber"));
    v.Address = q.asString(QStringLiteral("Address"));
    v.PostalCode = q.asString(QStringLiteral("PostalCode"));
    v.PrintText = q.asString(QStringLiteral("PrintText"));
    v.PrintTextTop = q.asString(QStringLiteral("PrintTextTop"));
    v.DailyNote = int(q.asInteger(QStringLiteral("DailyNote")));
    // Some columns differ in name from their fields: IsShowLogo, IsFullScreen and DayAlram. The
    // text must match the table, so keep these spellings here and in EditSetting.
    v.ShowLogo = q.asBoolean(QStringLiteral("IsShowLogo"));
    v.FullScreen = q.asBoolean(QStringLiteral("IsFullScreen"));
    v.SoftLockTime = int(q.asInteger(QStringLiteral("SoftLockTime")));
    v.DayAlarm = int(q.asInteger(QStringLiteral("DayAlram")));
    row.Logo = q.asBytes(QStringLiteral("Logo"));
    return row;
}

void EditSetting(TDM &dm, const TSettingMaper &v, const QByteArray &logo)
{
    // One post for the logo and the values: a refused write leaves the row as it was.
    auto q = dm.borrowQry1();
    q->setSql(QStringLiteral("SELECT * FROM Setting"));
    q->open();
    // Only an existing row is changed; with an empty table nothing is inserted and the call
    // returns quietly.
    if (q->isEmpty())
        return;
    q->first();
    q->edit();
    // An invalid QVariant stands for null, so saving without a logo clears the stored one.
    q->setValue(QStringLiteral("Logo"), logo.isEmpty() ? QVariant() : QVariant(logo));
    q->setValue(QStringLiteral("CompanyName"), v.CompanyName);
    q->setValue(QStringLiteral("Tell"), v.Tell);
    q->setValue(QStringLiteral("EconomicCode"), v.EconomicCode);
    q->setValue(QStringLiteral("NationalID"), v.NationalID);
    q->setValue(QStringLiteral("RegNumber"), v.RegNumber);
    q->setValue(QStringLiteral("Address"), v.Address);
    q->setValue(QStringLiteral("PostalCode"), v.PostalCode);
    q->setValue(QStringLiteral("PrintText"), v.PrintText);
    q->setValue(QStringLiteral("PrintTextTop"), v.PrintTextTop);
    q->setValue(QStringLiteral("DailyNote"), v.DailyNote);
    q->setValue(QStringLiteral("IsShowLogo"), v.ShowLogo);
    q->setValue(QStringLiteral("IsFullScreen"), v.FullScreen);
    q->setValue(QStringLiteral("SoftLockTime"), v.SoftLockTime);
    q->setValue(QStringLiteral("DayAlram"), v.DayAlarm);
    // The values set above are sent to the table together here.
    q->post();
}
