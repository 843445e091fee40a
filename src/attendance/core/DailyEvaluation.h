#pragma once
// A long evaluation (a payslip run over many people) without a frozen window: the source rows
// are read on the calling thread with the engine's few statements, the days are evaluated on a
// worker thread, and progress and the end arrive as queued signals on the caller's thread.
//
//   auto *job = new TDailyEvaluation(this);
//   connect(job, &TDailyEvaluation::progress, bar, [bar](int done, int all) { ... });
//   connect(job, &TDailyEvaluation::finished, this, [this, job] { use(job->result()); });
//   job->start(dm, people, periodId, shiftId, from, to);
#include "attendance/core/DailyStatusEngine.h"

#include <QObject>
#include <QPointer>
#include <QThread>

class TDailyEvaluation : public QObject {
    Q_OBJECT
public:
    explicit TDailyEvaluation(QObject *parent = nullptr);
    ~TDailyEvaluation() override;

    // Reads the sources and starts the worker. A source error or a database error is not
    // raised: finished() comes at once with error() set and no result.
    void start(TDM &dm, const QVector<qint64> &personalCodes, int workingTimeId, int workingShiftId,
               const QString &fromDate, const QString &toDate);
    bool isRunning() const;
    // Waits for the worker (tests, shutdown).
    bool wait(int milliseconds = -1);

    // One run per person in the order asked, once finished() came; empty after an error.
    const QVector<DailyStatusRun> &result() const { return m_result; }
    const QString &error() const { return m_error; }
    // Statements the reading issued.
    int statementCount() const { return m_statements; }

Q_SIGNALS:
    void progress(int done, int total);
    void finished();

private:
    QPointer<QThread> m_thread;
    QVector<DailyStatusRun> m_result;
    QString m_error;
    int m_statements = 0;
};
