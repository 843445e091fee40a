#pragma once
// The single row of company details and program options (table Setting).
#include "app/core/DataModule.h"

#include <QByteArray>
#include <QString>

// The values the settings window saves.
struct TSettingMaper {
    QString CompanyName;
    QString Tell;
    QString EconomicCode;
    QString NationalID;
    QString RegNumber;
    QString Address;
    QString PostalCode;
    QString PrintText;
    QString PrintTextTop;
    int DailyNote = 0;     // 0 sayings from the file, 1 a saying per weekday
    bool ShowLogo = false;
    bool FullScreen = false;
    int SoftLockTime = 0;  // seconds, 0 never (stored only)
    int DayAlarm = 0;      // days, 0 off (stored only)
};

// The row as stored, with the logo's JPEG bytes (empty when null).
struct SettingRow {
    TSettingMaper values;
    QByteArray Logo;
};

SettingRow LoadSetting(TDM &dm);

// Writes the values and the logo (null when `logo` is empty) to the single row together: both
// or, when the engine refuses, neither.
void EditSetting(TDM &dm, const TSettingMaper &values, const QByteArray &logo);
