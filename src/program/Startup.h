#pragma once
// Program start: the home folder, the main window, the data module, in that order.
#include "app/core/DataModule.h"
#include "app/core/Home.h"

#include <QStringList>
#include <memory>

class TfrmMain;

struct RostivalSession {
    std::unique_ptr<AppHome> home;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TfrmMain> main;
    ~RostivalSession();
};

// Resolves the home (--home, ROSTIVAL_HOME, else `programDir`); a new home gets its
// Rostival.ini and an empty database. Then creates the main window (which checks the regional
// settings) and the data module, which opens the database: when it cannot, the error box shows
// the reason once and start-up goes on (every later query tries again). The caller shows the
// main window.
std::unique_ptr<RostivalSession> StartRostival(const QStringList &arguments, const QString &programDir);
