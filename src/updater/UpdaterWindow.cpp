/*
 * Shows the updater's progress as a status line and a growing log, and mirrors each log line to
 * standard error. The run drives it through the TUpdaterUi interface, so nothing here decides
 * about the update itself.
 */
#include "UpdaterWindow.h"

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cstdio>

TForm1::TForm1(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setLayoutDirection(Qt::RightToLeft);
    setWindowTitle(QStringLiteral("Updater"));
    resize(520, 320);
    auto *layout = new QVBoxLayout(this);
    LabelStatus = new QLabel(this);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    Memo1 = new QListWidget(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 0); // busy while the run lasts
    layout->addWidget(LabelStatus);
    layout->addWidget(Memo1, 1);
    layout->addWidget(ProgressBar1);
}

void TForm1::addLogLine(const QString &line)
{
    Memo1->addItem(line);
    // Keeps the newest line in view as the list outgrows the window.
    Memo1->scrollToBottom();
    // Also on standard error, for whoever started the updater from a terminal.
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    std::fflush(stderr);
}

void TForm1::setStatus(const QString &text)
{
    LabelStatus->setText(text);
}

void TForm1::showMessage(const QString &text)
{
    // exec() holds the caller until the user closes the box, so whatever must happen first has to
    // come before this call.
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Updater"), text, QMessageBox::Ok, this);
    box.setLayoutDirection(Qt::RightToLeft);
    box.exec();
}
