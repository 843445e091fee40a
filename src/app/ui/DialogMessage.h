#pragma once
// The shared message dialog: one status picture (warning or success) over the message text
// and a single "OK" button. Closing it in any way clears it for the next caller. It is 550
// pixels wide and 200 high; a message of more lines makes it taller (up to most of the
// screen, then the text scrolls), so every message is shown whole.
#include "app/ui/Ports.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;

class TfrmDialogMessage : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDialogMessage(QWidget *parent = nullptr);

    // The one instance, created on first use.
    static TfrmDialogMessage *instance();

    // Sets the text and shows exactly one of the two pictures.
    void prepare(const QString &text, TMsgDlgType icon);
    // prepare() and wait until the user closes the dialog.
    void showMessage(const QString &text, TMsgDlgType icon);

    QLabel *sPanel1 = nullptr;
    QPushButton *sSpeedButton1 = nullptr;
    // The status pictures, objectNames "mtWarning" and "mtOk".
    QLabel *picture(TMsgDlgType icon) const { return icon == mtWarning ? m_warning : m_ok; }

    // Every way of closing ends here: text cleared, both pictures hidden.
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void clear();
    void fitText();
    QLabel *m_warning = nullptr;
    QLabel *m_ok = nullptr;
    QWidget *m_strip = nullptr;
    QWidget *m_bar = nullptr;
    QScrollArea *m_scroll = nullptr;
};

extern TfrmDialogMessage *frmDialogMessage;
