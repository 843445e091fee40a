#pragma once
// The application object: Persian and right to left, with one error box for every engine or
// conversion error that escapes a window's event handler.
#include <QApplication>

#include <QString>

// The program's Persian name: the title of the message boxes and dialogs that have none of
// their own (the window system would otherwise show the file name, "Rostival").
inline const QString ProgramNameFa = QStringLiteral("کیلمکس");

class RostivalApplication : public QApplication {
public:
    RostivalApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // Right-to-left layout, the Persian font and Qt's own dialogs in Persian. Also used by
    // tests, which make a plain QApplication.
    static void applyPersianLook(QApplication &app);
};
