/*
 * Splits a long evaluation in two: start() loads the source rows on the calling thread, then a
 * worker evaluates them without touching the database handle. Progress and results return as
 * queued calls, so the members are written on the object's own thread and need no lock.
 */
#include "attendance/core/DailyEvaluation.h"

#include <QMetaObject>
#include <memory>

TDailyEvaluation::TDailyEvaluation(QObject *parent) : QObject(parent) {}

TDailyEvaluation::~TDailyEvaluation()
{
    // Blocks until the worker has ended, so the object outlives it.
    wait();
}

bool TDailyEvaluation::isRunning() const
{
    return m_thread && m_thread->isRunning();
}

// A negative time waits without limit. Waiting does not deliver the queued result: result() is
// filled only once the event loop runs.
bool TDailyEvaluation::wait(int milliseconds)
{
    if (!m_thread)
        return true;
    return milliseconds < 0 ? m_thread->wait() : m_thread->wait(QDeadlineTimer(milliseconds));
}

void TDailyEvaluation::start(TDM &dm, const QVector<qint64> &personalCodes, int workingTimeId, int workingShiftId,
                             const QString &fromDate, const QString &toDate)
{
    wait();
    m_result.clear();
    m_error.clear();
    auto source = std::make_shared<DailySource>();
    try {
        TDailyStatusEngine engine(dm);
        *source = engine.Load(personalCodes, workingTimeId, workingShiftId, fromDate, toDate);
        m_statements = engine.statementCount();
    } catch (const RostivalError &e) {
        m_error = e.message();
        // Queued, so that finished() reaches the caller after start() has returned, as it does
        // after a normal run.
        QMetaObject::invokeMethod(this, &TDailyEvaluation::finished, Qt::QueuedConnection);
        return;
    }

    // The worker touches only the source it was given and hands its result back by value.
    QPointer<TDailyEvaluation> self(this);
    m_thread = QThread::create([self, source] {
        auto runs = std::make_shared<QVector<DailyStatusRun>>();
        QString error;
        try {
            *runs = TDailyStatusEngine::Evaluate(*source, [self](int done, int total) {
                if (self)
                    QMetaObject::invokeMethod(self, [self, done, total] {
                        if (self)
                            Q_EMIT self->progress(done, total);
                    }, Qt::QueuedConnection);
            });
        } catch (const RostivalError &e) {
            error = e.message();
        }
        if (self)
            QMetaObject::invokeMethod(self, [self, runs, error] {
                if (!self)
                    return;
                self->m_result = *runs;
                self->m_error = error;
                Q_EMIT self->finished();
            }, Qt::QueuedConnection);
    });
    // The thread object deletes itself; the QPointer then turns null, which isRunning() and wait()
    // take as not running.
    connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
    m_thread->start();
}
