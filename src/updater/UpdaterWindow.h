#pragma once
// The updater's small window: a status line, the log list and a progress bar. The run
// happens while the program starts, before the window would be shown; only the message box
// of a failure ever reaches the screen.
#include "updater/core/Updater.h"

#include <QWidget>

class QLabel;
class QListWidget;
class QProgressBar;

class TForm1 : public QWidget, public TUpdaterUi {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);

    void addLogLine(const QString &line) override;
    void setStatus(const QString &text) override;
    void showMessage(const QString &text) override;

private:
    QLabel *LabelStatus = nullptr;
    QListWidget *Memo1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
};
