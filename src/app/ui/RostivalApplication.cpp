/*
 * Gives the application its direction, font and Qt translation at construction, and turns
 * exceptions that reach event dispatch into a box of the installed error port, after which the
 * event loop goes on.
 */
#include "app/ui/RostivalApplication.h"

#include "app/ui/Ports.h"
#include "common/Errors.h"

#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QTranslator>

RostivalApplication::RostivalApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    applyPersianLook(*this);
}

bool RostivalApplication::notify(QObject *receiver, QEvent *event)
{
    // The interrupted routine has already released what it borrowed (scoped borrows);
    // the user sees the message and the program carries on.
    try {
        return QApplication::notify(receiver, event);
    } catch (const RostivalError &e) {
        Ports::errors().showError(e.userMessage());
    } catch (const std::exception &e) {
        Ports::errors().showError(QString::fromLocal8Bit(e.what()));
    }
    // After an error the event is reported as not handled.
    return false;
}

void RostivalApplication::applyPersianLook(QApplication &app)
{
    app.setLayoutDirection(Qt::RightToLeft);

    QFont font(QStringLiteral("Noto Sans Arabic"));
    font.setPointSize(10);
    font.setStyleHint(QFont::SansSerif);
    app.setFont(font);

    // The translator must outlive this function, so the application owns it; if no Persian file
    // loads, it is deleted and Qt's texts stay as they were.
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Persian, QLocale::Iran), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
    else
        delete translator;
}
