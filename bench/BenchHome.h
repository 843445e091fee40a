#pragma once
// The home a benchmark works in: a temporary home folder with a new database on the encrypted
// file or, when the run names a test server (ROSTIVAL_TEST_PG_HOST ... as tests/with-postgres.sh
// sets them), on a throwaway database of that server, dropped again at the end.
//
//   BenchHome home(server);          // home.dm is open on the new database
//   forEachEngine([](bool server, const std::string &on) {
//       benchmark::RegisterBenchmark(("BM_X" + on).c_str(), BM_X, server);   // "/file", "/postgresql"
//   });
#include "app/core/DataModule.h"
#include "app/core/Home.h"
#include "support/TestBackend.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>

struct BenchHome {
    QTemporaryDir dir;
    std::unique_ptr<AppHome> home;
    QString serverDatabase;
    std::unique_ptr<TDM> dm;

    explicit BenchHome(bool server)
    {
        home = std::make_unique<AppHome>(dir.path());
        home->ensureIni();
        if (server)
            serverDatabase = TestBackend::prepareHome(*home);
        TDM::createDatabase(home->databaseSettings());
        dm = std::make_unique<TDM>(home->databaseSettings());
        if (!dm->DataModuleCreate())
            qFatal("cannot open the bench database: %s", qPrintable(dm->lastError()));
    }
    ~BenchHome()
    {
        dm.reset();
        TestBackend::dropServerDatabase(serverDatabase);
    }
    BenchHome(const BenchHome &) = delete;
    BenchHome &operator=(const BenchHome &) = delete;
};

// Calls `add` for the file and, when the run names a server, for PostgreSQL, with the suffix
// its benchmarks' names take.
inline void forEachEngine(const std::function<void(bool server, const std::string &on)> &add)
{
    add(false, "/file");
    if (TestBackend::usesServer())
        add(true, "/postgresql");
}
