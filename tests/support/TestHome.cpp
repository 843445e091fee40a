/*
 * Builds the home step by step, each step needing the one before: folder, ini, server database if
 * used, tables, data module. A failed check aborts the whole run.
 */
#include "support/TestHome.h"

#include "support/TestBackend.h"

TestHome::TestHome(bool withDatabase)
{
    if (!m_dir.isValid())
        qFatal("cannot make a temporary home");
    m_home = std::make_unique<AppHome>(m_dir.path());
    if (!m_home->ensureIni())
        qFatal("cannot write Rostival.ini in %s", qPrintable(m_dir.path()));
    m_serverDatabase = TestBackend::prepareHome(*m_home);
    if (withDatabase)
        TDM::createDatabase(m_home->databaseSettings());
    m_dm = std::make_unique<TDM>(m_home->databaseSettings());
    if (withDatabase && !m_dm->DataModuleCreate())
        qFatal("cannot open the test database: %s", qPrintable(m_dm->lastError()));
}

TestHome::~TestHome()
{
    // The data module goes first, so it no longer uses the database being dropped.
    m_dm.reset();
    TestBackend::dropServerDatabase(m_serverDatabase);
}
