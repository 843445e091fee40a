#pragma once
// A temporary home folder with Rostival.ini and a fresh database (the encrypted file, or a
// database of its own on the run's test server, see TestBackend), and the data module
// opened on it (also installed as the global DM while the fixture lives).
#include "app/core/DataModule.h"
#include "app/core/Home.h"

#include <QTemporaryDir>
#include <memory>

class TestHome {
public:
    // `withDatabase` false leaves the home with its ini only (no Data folder).
    explicit TestHome(bool withDatabase = true);
    ~TestHome();

    const AppHome &home() const { return *m_home; }
    QString dir() const { return m_dir.path(); }
    TDM &dm() { return *m_dm; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<AppHome> m_home;
    std::unique_ptr<TDM> m_dm;
    QString m_serverDatabase; // the run's server database of this home, when it uses one
};
