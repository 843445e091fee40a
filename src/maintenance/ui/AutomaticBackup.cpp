/*
 * Runs the daily backup on a worker thread and shows it in the main window's status bar. start()
 * builds the label and bar, then launches the worker, which touches no widget itself: it posts
 * showTable and done to this object's thread as queued calls. done() joins the thread, removes the
 * widgets and emits finished. A non-null m_thread marks a backup as running until done() has been
 * handled.
 */
#include "maintenance/ui/AutomaticBackup.h"

#include "app/core/DirectionMarks.h"
#include "app/core/Schema.h"

#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QThread>

namespace {
const QString Running = QStringLiteral("در حال تهیه پشتیبان خودکار روزانه ...");
const QString Done = QStringLiteral("پشتیبان خودکار روزانه تهیه شد: %1");
const QString Failed = QStringLiteral("پشتیبان خودکار روزانه تهیه نشد: %1");
constexpr int kNoticeMs = 15000;
} // namespace

TAutomaticBackup::TAutomaticBackup(const AppHome &home, QMainWindow *window)
    : QObject(window)
    , m_home(home)
    , m_window(window)
{
}

TAutomaticBackup::~TAutomaticBackup()
{
    // The program may end while a backup runs: it finishes (its copy is renamed into place
    // only when whole) before the home it reads goes away.
    if (m_thread) {
        // The wait cannot deadlock: the worker's calls to this thread are queued, so it never
        // waits for an answer.
        m_thread->wait();
        delete m_thread;
    }
}

bool TAutomaticBackup::start(const QDate &today)
{
    if (m_thread || !AutomaticBackupDue(m_home, today))
        return false;
    if (m_window) {
        QStatusBar *bar = m_window->statusBar();
        m_label = new QLabel(Running, bar);
        m_progress = new QProgressBar(bar);
        m_progress->setObjectName(QStringLiteral("prgAutomaticBackup"));
        m_progress->setMaximumWidth(180);
        m_progress->setTextVisible(false);
        // A file is copied by its engine in one step; a server table by table.
        m_tables = 0;
        for (const TableDef &table : SchemaTables())
            m_tables += table.perSession ? 0 : 1;
        // A range of 0 to 0 makes Qt show a busy bar without a percentage. With a server, 12
        // tables of which 2 are per session give a maximum of 10.
        m_progress->setRange(0, m_home.usesServer() ? m_tables : 0);
        bar->addWidget(m_label);
        bar->addWidget(m_progress);
    }
    const AppHome &home = m_home;
    // The worker uses the caller's home object itself, not a copy, which is why the destructor has
    // to wait for it.
    m_thread = QThread::create([this, &home, today] {
        const TBackupOutcome outcome = WriteAutomaticBackup(home, today, [this](const QString &table) {
            QMetaObject::invokeMethod(this, [this, table] { showTable(table); }, Qt::QueuedConnection);
        });
        QMetaObject::invokeMethod(this, [this, outcome] { done(outcome); }, Qt::QueuedConnection);
    });
    m_thread->start();
    return true;
}

void TAutomaticBackup::showTable(const QString &)
{
    // The table's name is not used, each report being one step. A busy bar has maximum 0 and is
    // left alone.
    if (m_progress && m_progress->maximum() > 0)
        m_progress->setValue(m_progress->value() + 1);
}

void TAutomaticBackup::done(const TBackupOutcome &outcome)
{
    // The worker posts this call as its last act and may still be returning; a QThread must have
    // ended before it is deleted.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    if (m_window) {
        QStatusBar *bar = m_window->statusBar();
        // Deleted only while the window lives, since its status bar owns both widgets and takes
        // them along when it goes.
        delete m_label;
        delete m_progress;
        m_label = nullptr;
        m_progress = nullptr;
        const QString path = LeftToRightRun(QDir::toNativeSeparators(outcome.path));
        bar->showMessage(outcome.ok ? Done.arg(path) : Failed.arg(outcome.error),
                         kNoticeMs);
    }
    Q_EMIT finished(outcome.ok, outcome.path);
}
