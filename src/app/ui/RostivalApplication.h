#pragma once
// The application object: Persian and right to left, with one error box for every engine or
// conversion error that escapes a window's event handler.
#include <QApplication>

class RostivalApplication : public QApplication {
public:
    RostivalApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // Right-to-left layout, the Persian font and Qt's own dialogs in Persian. Also used by
    // tests, which make a plain QApplication.
    static void applyPersianLook(QApplication &app);
};
