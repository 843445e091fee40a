#pragma once
// The regional settings the program expects of the current user (Persian locale, 24-hour
// times, "yyyy/MM/dd" dates): checked at every start and rewritten when any differs.
#include "platform/core/RegistryStore.h"

#include <QString>
#include <QVector>
#include <functional>

inline const QString REG_PATH_USER_INTL = QStringLiteral("Control Panel\\International");
inline const QString PERSIAN_LOCALE_NAME = QStringLiteral("fa-IR");

struct TRegionalCheck {
    bool UserLocaleOK = false;
    bool ShortTimeOK = false;
    bool LongTimeOK = false;
    bool ShortDateOK = false;
    bool LongDateOK = false;
    bool AllOK = false;
};

struct TRegionalValue {
    QString name;
    QString expected;
    bool compared;
};

// The seven values in the order they are written; the first five are compared.
const QVector<TRegionalValue> &RegionalValues();

// Reads the five compared values (case-insensitive; a missing value counts as different).
TRegionalCheck CheckRegionalSettings();
// Writes all seven values in order, stopping at the first failed write; after a complete
// write broadcasts the settings-changed notice for "Intl". True when all seven were written.
bool ApplyRegionalSettings();

enum class TRegionalOutcome {
    AlreadySet, // nothing written, nothing broadcast
    Applied,    // all seven written and the notice broadcast
    ApplyFailed // a write failed: the caller shows its error message
};
// The whole start-up check: compare, and rewrite when anything differs.
TRegionalOutcome EnsureRegionalSettings();

// The settings-changed broadcast. Other programs on Windows would hear it as
// WM_SETTINGCHANGE; here listeners inside the process (and tests) hear it.
namespace SettingChange {
using Listener = std::function<void(const QString &section)>;
// Returns an id for removeListener().
int addListener(Listener listener);
void removeListener(int id);
// Sends `section` to every listener.
void broadcast(const QString &section);
// Broadcasts sent since the program started.
int broadcastCount();
} // namespace SettingChange
