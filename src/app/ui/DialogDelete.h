#pragma once
// The shared delete dialog. It asks the question of the window that deletes (most windows ask
// DefaultDeleteQuestion). Each showing has its own outcome: confirm gives fmDelete, cancel, Esc
// or closing it any other way gives fmCancel.
#include "app/core/FormModes.h"

#include <QDialog>
#include <QPointer>

class QLabel;

inline const QString DefaultDeleteQuestion = QStringLiteral("آیا از حذف این مورد اطمینان دارید ؟");
class QPushButton;

class TfrmDialogDelete : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDialogDelete(QWidget *parent = nullptr);

    // The one instance, created on first use.
    static TfrmDialogDelete *instance();

    // Asks `question` and waits for the answer. The question looks like the message dialog
    // and sits centred over the window that asks.
    TFormMode ask(const QString &question);
    // The window the next showing is centred over (ask sets it to the active window).
    void setAskingWindow(QWidget *window) { m_over = window; }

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
