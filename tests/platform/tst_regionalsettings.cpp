// The start-up check of the user's regional settings against the per-user registry store.
#include "platform/core/RegionalSettings.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using Values = QMap<QString, QString>;
// Registers the map type with Qt's meta-type system so that it can be a test data column. The
// alias is needed because the comma in QMap<QString, QString> would split the macro's argument.
Q_DECLARE_METATYPE(Values)

class TestRegionalSettings : public QObject {
    Q_OBJECT

private:
    QTemporaryDir *m_dir = nullptr;
    // The number returned by addListener, kept so that cleanup can remove exactly this listener.
    int m_listener = 0;
    QStringList m_sections;

    QString storePath() const { return m_dir->filePath(QStringLiteral("user-registry.ini")); }

    // Built from the same table that the check itself uses, so the expected values are not
    // repeated here and cannot drift from it.
    static Values correctValues()
    {
        Values values;
        for (const TRegionalValue &value : RegionalValues())
            values.insert(value.name, value.expected);
        return values;
    }

    static void store(const Values &values)
    {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            QVERIFY(WriteRegistryString(HKEY_CURRENT_USER, REG_PATH_USER_INTL, it.key(), it.value()));
    }

    // Reads back only the names in RegionalValues(). A missing value reads as an empty string and
    // is left out of the map, so a store lacking a value compares equal to a map lacking it.
    static Values stored()
    {
        Values values;
        for (const TRegionalValue &value : RegionalValues()) {
            const QString text = ReadRegistryString(HKEY_CURRENT_USER, REG_PATH_USER_INTL, value.name);
            if (!text.isEmpty())
                values.insert(value.name, text);
        }
        return values;
    }

    // The raw file is compared as bytes to detect a rewrite even when the values stay the same. A
    // file that cannot be opened gives an empty array.
    QByteArray storeBytes() const
    {
        QFile file(storePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so every case starts with a
    // fresh folder, no store file and an empty list of announced sections.
    void init()
    {
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        RegistryStore::setPath(storePath());
        m_sections.clear();
        m_listener = SettingChange::addListener([this](const QString &section) { m_sections << section; });
    }

    void cleanup()
    {
        // The listener captures this object and the path points into the temporary folder, so both
        // are released before the folder is deleted.
        SettingChange::removeListener(m_listener);
        RegistryStore::setPath({});
        delete m_dir;
        m_dir = nullptr;
    }

    void readAndWrite()
    {
        QCOMPARE(ReadRegistryString(HKEY_CURRENT_USER, REG_PATH_USER_INTL, QStringLiteral("LocaleName")), QString());
        // Reading a value that is not there must not create the store as a side effect.
        QVERIFY(!QFile::exists(storePath()));

        QVERIFY(WriteRegistryString(HKEY_CURRENT_USER, REG_PATH_USER_INTL, QStringLiteral("LocaleName"),
                                    QStringLiteral("en-US")));
        // The same value name under another key, to show further down that the two do not
        // overwrite each other.
        QVERIFY(WriteRegistryString(HKEY_CURRENT_USER, QStringLiteral("Control Panel\\Desktop"),
                                    QStringLiteral("LocaleName"), QStringLiteral("other key")));
        QCOMPARE(ReadRegistryString(HKEY_CURRENT_USER, REG_PATH_USER_INTL, QStringLiteral("LocaleName")),
                 QStringLiteral("en-US"));
        // Value names compare without case; rewriting keeps one value, not two.
        QCOMPARE(ReadRegistryString(HKEY_CURRENT_USER, REG_PATH_USER_INTL, QStringLiteral("localename")),
                 QStringLiteral("en-US"));
        QVERIFY(WriteRegistryString(HKEY_CURRENT_USER, REG_PATH_USER_INTL, QStringLiteral("LOCALENAME"),
                                    QStringLiteral("fa-IR")));
        QCOMPARE(ReadRegistryString(HKEY_CURRENT_USER, REG_PATH_USER_INTL, QStringLiteral("LocaleName")),
                 QStringLiteral("fa-IR"));
        // Opened directly as an INI file to see what is really stored. The root and the key form
        // the group, with backslashes turned into slashes, and the value keeps the spelling of its
        // first write although LOCALENAME was written later.
        QSettings raw(storePath(), QSettings::IniFormat);
        raw.beginGroup(QStringLiteral("HKEY_CURRENT_USER/Control Panel/International"));
        QCOMPARE(raw.childKeys(), QStringList{QStringLiteral("LocaleName")});
        raw.endGroup();
        // Other keys and other roots are separate.
        QCOMPARE(ReadRegistryString(HKEY_CURRENT_USER, QStringLiteral("Control Panel\\Desktop"),
                                    QStringLiteral("LocaleName")),
                 QStringLiteral("other key"));
        QCOMPARE(ReadRegistryString(HKEY_LOCAL_MACHINE, REG_PATH_USER_INTL, QStringLiteral("LocaleName")),
                 QString());
    }

    void storeLocation()
    {
        // The path set by init has to be dropped first because it wins over the environment
        // variable. The steps then show the order: the built-in location, the variable over it,
        // and an explicit path over both.
        RegistryStore::setPath({});
        qunsetenv("ROSTIVAL_USER_REGISTRY");
        QVERIFY(RegistryStore::path().endsWith(QStringLiteral("/Rostival/user-registry.ini")));
        qputenv("ROSTIVAL_USER_REGISTRY", storePath().toUtf8());
        QCOMPARE(RegistryStore::path(), storePath());
        const QString other = m_dir->filePath(QStringLiteral("other.ini"));
        RegistryStore::setPath(other);
        QCOMPARE(RegistryStore::path(), other);
        // The variable belongs to the whole process and is removed so that later tests do not pick
        // up this folder.
        qunsetenv("ROSTIVAL_USER_REGISTRY");
    }

    void startupCheck_data()
    {
        QTest::addColumn<Values>("before");
        QTest::addColumn<QString>("differs"); // the one flag expected false, "" when all match
        QTest::addColumn<bool>("rewritten");

        const Values correct = correctValues();
        QTest::newRow("all seven correct") << correct << QString() << false;

        // These two values are written when the settings are applied but take no part in the
        // check, so their absence alone must not trigger a rewrite.
        Values withoutUncompared = correct;
        withoutUncompared.remove(QStringLiteral("iTime"));
        withoutUncompared.remove(QStringLiteral("iTLZero"));
        QTest::newRow("uncompared values missing") << withoutUncompared << QString() << false;

        // Comparison ignores case for the locale and, in the next row, for a format, so neither
        // counts as a difference.
        Values upper = correct;
        upper[QStringLiteral("LocaleName")] = QStringLiteral("FA-IR");
        QTest::newRow("locale in upper case") << upper << QString() << false;

        Values lowerFormat = correct;
        lowerFormat[QStringLiteral("sLongDate")] = QStringLiteral("DDDD, DD mmmm YYYY");
        QTest::newRow("format in other case") << lowerFormat << QString() << false;

        Values locale = correct;
        locale[QStringLiteral("LocaleName")] = QStringLiteral("en-US");
        QTest::newRow("locale differs") << locale << QStringLiteral("UserLocaleOK") << true;

        Values shortTime = correct;
        shortTime[QStringLiteral("sShortTime")] = QStringLiteral("h:mm tt");
        QTest::newRow("short time differs") << shortTime << QStringLiteral("ShortTimeOK") << true;

        Values longTime = correct;
        longTime[QStringLiteral("sTimeFormat")] = QStringLiteral("HH:mm");
        QTest::newRow("long time differs") << longTime << QStringLiteral("LongTimeOK") << true;

        Values shortDate = correct;
        shortDate[QStringLiteral("sShortDate")] = QStringLiteral("dd/MM/yyyy");
        QTest::newRow("short date differs") << shortDate << QStringLiteral("ShortDateOK") << true;

        // A missing value reads as empty, which differs from the expected format, so it is treated
        // like a wrong one.
        Values longDateMissing = correct;
        longDateMissing.remove(QStringLiteral("sLongDate"));
        QTest::newRow("long date missing") << longDateMissing << QStringLiteral("LongDateOK") << true;

        // Only case is forgiven: a single trailing space makes the value differ.
        Values timeWithSpace = correct;
        timeWithSpace[QStringLiteral("sShortTime")] = QStringLiteral("HH:mm ");
        QTest::newRow("trailing space differs") << timeWithSpace << QStringLiteral("ShortTimeOK") << true;
    }

    void startupCheck()
    {
        QFETCH(Values, before);
        QFETCH(QString, differs);
        QFETCH(bool, rewritten);

        store(before);
        const QByteArray bytesBefore = storeBytes();
        // The counter keeps running across tests, so only its growth is compared, not its absolute
        // value.
        const int sentBefore = SettingChange::broadcastCount();

        const TRegionalCheck check = CheckRegionalSettings();
        // Each flag is expected true unless the row names it. With differs set to "ShortTimeOK",
        // only that flag is expected false, and AllOK is false too because differs is not empty.
        QCOMPARE(check.UserLocaleOK, differs != QLatin1String("UserLocaleOK"));
        QCOMPARE(check.ShortTimeOK, differs != QLatin1String("ShortTimeOK"));
        QCOMPARE(check.LongTimeOK, differs != QLatin1String("LongTimeOK"));
        QCOMPARE(check.ShortDateOK, differs != QLatin1String("ShortDateOK"));
        QCOMPARE(check.LongDateOK, differs != QLatin1String("LongDateOK"));
        QCOMPARE(check.AllOK, differs.isEmpty());

        const TRegionalOutcome outcome = EnsureRegionalSettings();
        if (rewritten) {
            QCOMPARE(outcome, TRegionalOutcome::Applied);
            // One differing value causes the whole set to be put right, and the change is
            // announced once under "Intl", not once per value.
            QCOMPARE(stored(), correctValues());
            QCOMPARE(m_sections, QStringList{QStringLiteral("Intl")});
            QCOMPARE(SettingChange::broadcastCount(), sentBefore + 1);
            QVERIFY(CheckRegionalSettings().AllOK);
        } else {
            QCOMPARE(outcome, TRegionalOutcome::AlreadySet);
            // When nothing differs the file must stay untouched byte for byte. The values below
            // also stay as they were, so the row with two missing values still lacks them
            // afterwards.
            QCOMPARE(storeBytes(), bytesBefore);
            QCOMPARE(stored(), before);
            QVERIFY(m_sections.isEmpty());
            QCOMPARE(SettingChange::broadcastCount(), sentBefore);
        }
    }

    void emptyStoreIsWritten()
    {
        // init has set a path but written no file, so this is a user with no settings stored at
        // all.
        QCOMPARE(EnsureRegionalSettings(), TRegionalOutcome::Applied);
        QCOMPARE(stored(), correctValues());
        QCOMPARE(m_sections.size(), 1);
        // The next start finds everything in place.
        QCOMPARE(EnsureRegionalSettings(), TRegionalOutcome::AlreadySet);
        // Still one announcement: the second run found everything set and stayed silent.
        QCOMPARE(m_sections.size(), 1);
    }

    void unwritableStore_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder is a file") << QStringLiteral("file as folder");
        QTest::newRow("store is a folder") << QStringLiteral("folder as store");
    }

    void unwritableStore()
    {
        QFETCH(QString, kind);
        // Paths no user can write, root included.
        QString path;
        // A regular file stands where the path needs a folder, so the store's folder cannot be
        // created beneath it.
        if (kind == QLatin1String("file as folder")) {
            QFile blocker(m_dir->filePath(QStringLiteral("blocker")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.close();
            path = blocker.fileName() + QStringLiteral("/user-registry.ini");
        } else {
            // The store's own path is an existing folder, so it cannot be opened as a file for
            // writing.
            path = m_dir->filePath(QStringLiteral("store-folder"));
            QVERIFY(QDir().mkpath(path));
        }
        // Replaces the path chosen by init; the listener registered there stays active and would
        // record any announcement.
        RegistryStore::setPath(path);
        const int sentBefore = SettingChange::broadcastCount();

        QVERIFY(!WriteRegistryString(HKEY_CURRENT_USER, REG_PATH_USER_INTL, QStringLiteral("LocaleName"),
                                     PERSIAN_LOCALE_NAME));
        // A store that cannot be read yields empty values, so the check fails and
        // EnsureRegionalSettings goes on to try writing.
        QVERIFY(!CheckRegionalSettings().AllOK);
        QVERIFY(!ApplyRegionalSettings());
        QCOMPARE(EnsureRegionalSettings(), TRegionalOutcome::ApplyFailed);
        // A failed write must not be announced, since nothing changed for other programs to pick
        // up.
        QVERIFY(m_sections.isEmpty());
        QCOMPARE(SettingChange::broadcastCount(), sentBefore);
    }
};

QTEST_GUILESS_MAIN(TestRegionalSettings)
#include "tst_regionalsettings.moc"
