// An engine or conversion error that escapes a window's handler reaches the one error box,
// the borrowed scratch query is already closed, and the program carries on.
#include "app/ui/RostivalApplication.h"
#include "common/Convert.h"
#include "support/PortDoubles.h"
#include "support/TestHome.h"

#include <QPushButton>
#include <QtTest>

class TestErrorBox : public QObject {
    Q_OBJECT

private slots:
    void persianLook()
    {
        QCOMPARE(QApplication::layoutDirection(), Qt::RightToLeft);
        QCOMPARE(QApplication::font().family(), QString("Noto Sans Arabic"));
    }

    void errorsReachTheBoxAndTheProgramGoesOn_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        // The box shows the Persian text; the command line keeps the English one.
        QTest::newRow("conversion") << "convert" << QStringLiteral("«    » عدد صحیح نیست");
        QTest::newRow("engine") << "engine" << "no such table";
    }

    void errorsReachTheBoxAndTheProgramGoesOn()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        TestHome t;
        RecordingErrors errors;
        int completed = 0;

        QPushButton button("save");
        QObject::connect(&button, &QPushButton::clicked, [&] {
            auto q = t.dm().borrowQry1();
            q->setSql("SELECT * FROM Setting");
            q->open();
            if (kind == "convert")
                StrToInt("    ");
            else
                t.dm().exec("DELETE FROM NoSuchTable");
            ++completed;
        });
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));

        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(errors.errors.size(), 1);
        QVERIFY2(errors.errors.first().contains(expected), qPrintable(errors.errors.first()));
        QCOMPARE(completed, 0);
        QVERIFY(!t.dm().Qry1().isOpen());

        // The program carries on: the same button works again and reports again.
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(errors.errors.size(), 2);
        QVERIFY(button.isVisible());
    }
};

int main(int argc, char *argv[])
{
    RostivalApplication app(argc, argv);
    TestErrorBox test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_errorbox.moc"
