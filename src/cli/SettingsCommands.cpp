/*
 * Reads and changes settings kept in three places under one set of dotted keys: the settings row
 * of the database, the insurance settings, and the ini file. get gathers them all into one list
 * and picks from it; set tries the places in the same order and stops at the first that knows the
 * key. The rowSettings table serves both directions for the row, and iniKeys decides which ini
 * keys exist. commandSettings opens the database before either runs, so even an ini key needs a
 * database that opens.
 */
#include "cli/SettingsCommands.h"

#include "cli/CliOutput.h"
#include "cli/core/CliOptions.h"

#include "app/core/DataModule.h"
#include "app/core/Home.h"
#include "common/NumberText.h"
#include "insurance/core/InsuranceSettings.h"
#include "maintenance/core/Settings.h"

#include <QSettings>
#include <functional>

const char *const kSettingsUsage =
    "  settings get [KEY]\n"
    "                Every setting of the program with its value, one \"KEY=VALUE\" a line, or\n"
    "                the value of KEY alone. Keys: company.* and options of the settings\n"
    "                window, insurance.* (the social-security list, insurance.ceiling.YYYY the\n"
    "                daily ceiling of a year), installation.* and database.* (Rostival.ini).\n"
    "                Secrets (passwords, the database key) are shown as ***.\n"
    "  settings set KEY VALUE\n"
    "                Change one setting. The database key is changed with rekey only.\n";

namespace {

// Printed in place of a secret ini value. An unset secret is shown this way too, so the output
// does not tell whether one is set.
constexpr const char *Secret = "***";

// One setting of the settings window's row: how to read it from the row and write it back.
struct RowSetting {
    // The name the user types; get and set compare it without regard to case.
    const char *key;
    std::function<QString(const TSettingMaper &)> get;
    // Returns the reason when the value is refused.
    std::function<QString(TSettingMaper &, const QString &)> set;
};

// The setters share one contract: an empty string means the value was accepted and stored in the
// row, other text is the reason for refusing it. Text is taken as it is, so this one does not
// refuse.
std::function<QString(TSettingMaper &, const QString &)> textSetter(QString TSettingMaper::*member)
{
    return [member](TSettingMaper &m, const QString &v) { m.*member = v; return QString(); };
}

// Case and surrounding blanks do not matter: " Yes " sets true and "0" sets false. Another word,
// or an empty value, is refused and leaves the member as it was.
std::function<QString(TSettingMaper &, const QString &)> flagSetter(bool TSettingMaper::*member)
{
    return [member](TSettingMaper &m, const QString &v) {
        const QString t = v.trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("yes"))
            m.*member = true;
        else if (t == QLatin1String("false") || t == QLatin1String("0") || t == QLatin1String("no"))
            m.*member = false;
        else
            return QStringLiteral("takes true or false");
        return QString();
    };
}

std::function<QString(TSettingMaper &, const QString &)> numberSetter(int TSettingMaper::*member, int largest)
{
    // The limit is captured by value because the setter is called long after numberSetter has
    // returned. With largest 1, as for main.dailyNote, "1" is stored, while "2" is refused with
    // "takes a whole number from 0 to 1".
    return [member, largest](TSettingMaper &m, const QString &v) {
        const TNumberRead n = ReadWholeNumber(v, largest);
        if (!n.ok())
            return QStringLiteral("takes a whole number from 0 to %1").arg(largest);
        m.*member = int(n.value);
        return QString();
    };
}

// The table that ties each key to a member of the settings row. A new row setting needs one line
// here and then works in get and set alike.
const QVector<RowSetting> &rowSettings()
{
    using M = TSettingMaper;
    // These getters mirror the setters above: a flag reads back as "true" or "false" and a number
    // in plain digits, forms that the matching setter accepts again.
    auto text = [](QString M::*member) { return [member](const M &m) { return m.*member; }; };
    auto flag = [](bool M::*member) {
        return [member](const M &m) { return m.*member ? QStringLiteral("true") : QStringLiteral("false"); };
    };
    auto number = [](int M::*member) { return [member](const M &m) { return QString::number(m.*member); }; };
    // Built on the first call and kept for the life of the program, so returning a reference is
    // fine. Key and member names can differ: attendance.manualTimes reads and writes FullScreen,
    // and print.header is PrintTextTop.
    static const QVector<RowSetting> settings = {
        {"company.name", text(&M::CompanyName), textSetter(&M::CompanyName)},
        {"company.tell", text(&M::Tell), textSetter(&M::Tell)},
        {"company.economicCode", text(&M::EconomicCode), textSetter(&M::EconomicCode)},
        {"company.nationalId", text(&M::NationalID), textSetter(&M::NationalID)},
        {"company.regNumber", text(&M::RegNumber), textSetter(&M::RegNumber)},
        {"company.address", text(&M::Address), textSetter(&M::Address)},
        {"company.postalCode", text(&M::PostalCode), textSetter(&M::PostalCode)},
        {"print.footer", text(&M::PrintText), textSetter(&M::PrintText)},
        {"print.header", text(&M::PrintTextTop), textSetter(&M::PrintTextTop)},
        {"main.dailyNote", number(&M::DailyNote), numberSetter(&M::DailyNote, 1)},
        {"main.showLogo", flag(&M::ShowLogo), flagSetter(&M::ShowLogo)},
        {"attendance.manualTimes", flag(&M::FullScreen), flagSetter(&M::FullScreen)},
        {"program.softLockTime", number(&M::SoftLockTime), numberSetter(&M::SoftLockTime, std::numeric_limits<int>::max())},
        {"program.dayAlarm", number(&M::DayAlarm), numberSetter(&M::DayAlarm, std::numeric_limits<int>::max())},
    };
    return settings;
}

// Rostival.ini: [Installation] as installation.*, [Database] as database.*; the key's first
// letter lower case ("installation.updateHost" is UpdateHost).
struct IniGroup {
    // Ends with the dot, because iniPathOf cuts off exactly this length to get the name of the
    // key.
    const char *prefix;
    // The section name in the ini file, without a slash; the callers add it.
    const char *group;
};
constexpr IniGroup kIniGroups[] = {{"installation.", "Installation"}, {"database.", "Database"}};

QString lowerFirst(QString s)
{
    if (!s.isEmpty())
        s[0] = s[0].toLower();
    return s;
}

// Goes by the words inside the name, in any case: "Password" and "DatabasePassword" both match. A
// new ini key that holds a secret must have one of these words in its name, or iniValues shows its
// value.
bool isSecret(const QString &iniKey)
{
    return iniKey.contains(QLatin1String("Password"), Qt::CaseInsensitive)
        || iniKey.contains(QLatin1String("Secret"), Qt::CaseInsensitive);
}

// Every key of the group: the defaults of a new file and whatever else the file holds.
QStringList iniKeys(const AppHome &home, const IniGroup &g)
{
    // The known names come first and in a fixed order, so they are listed even when the file lacks
    // them.
    QStringList keys;
    if (QLatin1String(g.group) == QLatin1String("Installation"))
        for (const auto &[key, value] : AppHome::defaultSettings())
            keys << key;
    else
        keys << QStringLiteral("Backend") << QStringLiteral("Host") << QStringLiteral("Port") << QStringLiteral("Name")
             << QStringLiteral("User") << QStringLiteral("Password") << QStringLiteral("SslMode");
    QSettings ini(home.iniPath(), QSettings::IniFormat);
    ini.beginGroup(QLatin1String(g.group));
    // Adds what the file holds beyond the known names. Case is ignored, so a file that spells Host
    // as "host" does not get the key listed twice.
    for (const QString &k : ini.childKeys())
        if (!keys.contains(k, Qt::CaseInsensitive))
            keys << k;
    return keys;
}

QList<QPair<QString, QString>> iniValues(const AppHome &home)
{
    QList<QPair<QString, QString>> values;
    QSettings ini(home.iniPath(), QSettings::IniFormat);
    for (const IniGroup &g : kIniGroups)
        for (const QString &k : iniKeys(home, g)) {
            // A key that is listed but missing from the file gives an empty value here, not its
            // default.
            const QString value = ini.value(QLatin1String(g.group) + QLatin1Char('/') + k).toString();
            values.append({QLatin1String(g.prefix) + lowerFirst(k),
                           isSecret(k) || k == QLatin1String("DatabasePassword") ? QString::fromLatin1(Secret) : value});
        }
    return values;
}

// The ini key `key` stands for (group/Key), or empty when it stands for none.
QString iniPathOf(const AppHome &home, const QString &key)
{
    for (const IniGroup &g : kIniGroups) {
        if (!key.startsWith(QLatin1String(g.prefix)))
            continue;
        // For "database.sslmode" the prefix of 9 characters is cut, "sslmode" matches SslMode, and
        // the result is "Database/SslMode". The spelling of the list is returned, so set writes to
        // the known key. A name outside the list gives no path, which keeps set from creating new
        // keys.
        const QString name = key.mid(int(qstrlen(g.prefix)));
        for (const QString &k : iniKeys(home, g))
            if (k.compare(name, Qt::CaseInsensitive) == 0)
                return QLatin1String(g.group) + QLatin1Char('/') + k;
    }
    return {};
}

QList<QPair<QString, QString>> allValues(const AppHome &home, TDM &dm)
{
    // The order here is the order of the output: settings row, insurance, ini file.
    QList<QPair<QString, QString>> values;
    const TSettingMaper row = LoadSetting(dm).values;
    for (const RowSetting &s : rowSettings())
        values.append({QLatin1String(s.key), s.get(row)});
    values << InsuranceSettingValues(LoadInsuranceSettings(dm));
    values << iniValues(home);
    return values;
}

int get(const AppHome &home, TDM &dm, const QStringList &args)
{
    CliOptions o(QStringLiteral("settings get"));
    o.words("KEY").parse(args);
    // The whole list is loaded even for a single key, so a key asked for alone gives the same text
    // as in the full listing, secrets hidden included.
    const QList<QPair<QString, QString>> values = allValues(home, dm);
    if (o.words().isEmpty()) {
        for (const auto &[key, value] : values)
            out() << key << "=" << value << "\n";
        return 0;
    }
    const QString wanted = o.words().first();
    for (const auto &[key, value] : values)
        if (key.compare(wanted, Qt::CaseInsensitive) == 0) {
            out() << value << "\n";
            return 0;
        }
    // A year's ceiling that has no figure is a key too, only empty.
    if (IsInsuranceSettingKey(wanted)) {
        out() << "\n";
        return 0;
    }
    throw CliRefusal(CliRefusal::NotFound, QStringLiteral("settings: there is no setting %1").arg(wanted));
}

int set(const AppHome &home, TDM &dm, const QStringList &args)
{
    CliOptions o(QStringLiteral("settings set"));
    o.words("KEY VALUE", 2).parse(args);
    if (o.words().size() != 2)
        throw CliRefusal(CliRefusal::Misused, QStringLiteral("settings set takes a key and a value"));
    const QString key = o.words().at(0);
    const QString value = o.words().at(1);

    for (const RowSetting &s : rowSettings()) {
        if (key.compare(QLatin1String(s.key), Qt::CaseInsensitive) != 0)
            continue;
        // EditSetting takes the whole row with its logo, so the current row is loaded first, one
        // member is changed and the rest is handed back as read. A refused value stops before
        // EditSetting, and nothing is saved.
        SettingRow row = LoadSetting(dm);
        const QString refused = s.set(row.values, value);
        if (!refused.isEmpty())
            throw CliRefusal(CliRefusal::Misused, QStringLiteral("settings: %1 %2").arg(QLatin1String(s.key), refused));
        EditSetting(dm, row.values, row.Logo);
        return 0;
    }
    if (IsInsuranceSettingKey(key)) {
        const QString refused = SetInsuranceSetting(dm, key, value);
        if (!refused.isEmpty())
            throw CliRefusal(CliRefusal::Misused, refused);
        return 0;
    }
    const QString iniPath = iniPathOf(home, key);
    if (iniPath.isEmpty())
        throw CliRefusal(CliRefusal::NotFound, QStringLiteral("settings: there is no setting %1").arg(key));
    if (iniPath.endsWith(QLatin1String("/DatabasePassword")))
        throw CliRefusal(CliRefusal::Misused,
                         QStringLiteral("settings: the database key is changed with \"rostival-cli rekey\", "
                                        "which re-encrypts the file"));
    QSettings ini(home.iniPath(), QSettings::IniFormat);
    ini.setValue(iniPath, value);
    // setValue may only keep the change in memory. sync writes it out, and only then does status
    // tell whether the file could be written.
    ini.sync();
    if (ini.status() != QSettings::NoError) {
        err() << "Cannot write " << home.iniPath() << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int commandSettings(const AppHome &home, const QStringList &arguments)
{
    QStringList rest = arguments;
    const QString sub = rest.isEmpty() ? QString() : rest.takeFirst();
    // Checked ahead of the database, so a wrong subcommand is told without opening it.
    if (sub != QLatin1String("get") && sub != QLatin1String("set"))
        throw CliRefusal(CliRefusal::Misused, QStringLiteral("settings needs get or set\n\n") + QString::fromUtf8(kSettingsUsage));
    TDM dm(home.databaseSettings());
    if (!dm.DataModuleCreate()) {
        err() << "Cannot open the database " << home.databaseSettings().describe() << ": " << dm.lastError() << "\n";
        return 1;
    }
    // Errors of the database code end here as a message and exit code 1.
    try {
        return sub == QLatin1String("get") ? get(home, dm, rest) : set(home, dm, rest);
    } catch (const RostivalError &e) {
        err() << e.message() << "\n";
        return 1;
    }
}
