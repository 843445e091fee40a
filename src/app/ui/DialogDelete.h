#pragma once
// The shared delete question. Each showing has its own outcome: confirm gives fmDelete,
// cancel, Esc or closing it any other way gives fmCancel.
#include "app/core/FormModes.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;

class TfrmDialogDelete : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDialogDelete(QWidget *parent = nullptr);

    // The one instance, created on first use.
    static TfrmDialogDelete *instance();

    // Asks for the list window of kind `kind` and waits for the answer. The question looks
    // like the message dialog and sits centred over the window that asks.
    TFormMode ask(TDeleteFormMode kind);
    // The window the next showing is centred over (ask sets it to the active window).
    void setAskingWindow(QWidget *window) { m_over = window; }

    TDeleteFormMode DeleteFormMode = fmPersonalInfo;
    // The answer of the current (or last) showing.
    TFormMode outcome() const { return m_outcome; }

    QLabel *lblQuestion = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    TFormMode m_outcome = fmCancel;
    QPointer<QWidget> m_over;
};

extern TfrmDialogDelete *frmDialogDelete;
