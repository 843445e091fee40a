// The import window driven as a user drives it: a device file chosen through the file dialog,
// the guessed columns and calendar, the code list saved with "ثبت", the preview, OK writing the
// rows with a summary, and nothing left to write the second time.
#include "app/ui/RostivalApplication.h"
#include "attendance/AttendanceWindowsSupport.h"
#include "attendance/ui/AttendanceImportWindow.h"
#include "attendance/ui/AttendanceWindow.h"
#include "schedule/ScheduleWindowsSupport.h"
#include "support/PortDoubles.h"
#include "support/TestHome.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace sched_test;
using namespace att_test;

class TestAttendanceImportWindow : public QObject {
    Q_OBJECT

    struct Fixture {
        TestHome home;
        RecordingMessages messages;
        RecordingErrors errors;
        AnsweringFiles files;
        QTemporaryDir dir;
        int period = addPeriod(home.dm(), QStringLiteral("1403"));
        int day = addShift(home.dm(), period, QStringLiteral("روزکار"), QStringLiteral("08:00"), QStringLiteral("16:00"));
        int night = addShift(home.dm(), period, QStringLiteral("شب"), QStringLiteral("22:00"), QStringLiteral("06:00"));
        TfrmAttendance list{home.dm()};
        TfrmAttendanceImport *w = list.frmAttendanceImport;

        Fixture()
        {
            list.showEntry = [](QDialog *d) { d->show(); };
            for (auto [code, shift] : {std::pair{101, day}, std::pair{102, night}, std::pair{103, day}})
                home.dm().exec("INSERT INTO PersonalInfo_tbl (PersonalCode, Name, LastName, WorkingTimeID, "
                               "WorkingShiftID) VALUES (?, 'N', ?, ?, ?)",
                               {code, QStringLiteral("L%1").arg(code), period, shift});
        }
        TDM &dm() { return home.dm(); }
        QString file(const QString &name, const QByteArray &text)
        {
            const QString path = dir.filePath(name);
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly))
                qFatal("cannot write");
            f.write(text);
            return path;
        }
        bool open(const QString &path)
        {
            if (!showActive(&list))
                return false;
            QTest::mouseClick(list.btnImport, Qt::LeftButton);
            if (!showActive(w))
                return false;
            files.openAnswer = path;
            QTest::mouseClick(w->btnOpenFile, Qt::LeftButton);
            return w->edtFileName->text() == QFileInfo(path).absoluteFilePath();
        }
        int rowOfCode(const QString &code) const
        {
            for (int r = 0; r < w->dbgCodes->rowCount(); ++r)
                if (w->dbgCodes->item(r, 0)->text() == code)
                    return r;
            return -1;
        }
        QString previewRow(int r) const
        {
            QStringList cells;
            for (int c = 0; c < w->dbgPreview->columnCount(); ++c)
                cells << (w->dbgPreview->item(r, c) ? w->dbgPreview->item(r, c)->text() : QString());
            return cells.join(u'|');
        }
    };

private slots:
    void importTheSampleDeviceLog()
    {
        Fixture f;
        QVERIFY(f.open(QStringLiteral(ROSTIVAL_SOURCE_DIR "/resources/Doc/AttendanceSample.dat")));
        // The file dialog started in the samples beside the program.
        QCOMPARE(f.files.startFolders, QStringList{TfrmAttendanceImport::SampleFolder()});
        QCOMPARE(QFileInfo(TfrmAttendanceImport::SampleFolder()).absolutePath(), QCoreApplication::applicationDirPath());
        QCOMPARE(QFileInfo(TfrmAttendanceImport::SampleFolder()).fileName(), QStringLiteral("Doc"));
        // The guess: code, date and time in the first three fields, no direction, Gregorian.
        QCOMPARE(f.w->cmbColCode->currentData().toInt(), 0);
        QCOMPARE(f.w->cmbColDate->currentData().toInt(), 1);
        QCOMPARE(f.w->cmbColTime->currentData().toInt(), 2);
        QCOMPARE(f.w->cmbColDirection->currentData().toInt(), -1);
        QCOMPARE(f.w->cmbDates->currentIndex(), 0);
        QVERIFY(f.w->dbgLines->rowCount() > 70);
        // Codes 101..103 map themselves, 555 to nobody.
        QCOMPARE(f.w->dbgCodes->rowCount(), 4);
        const int unknown = f.rowOfCode("555");
        QVERIFY(unknown >= 0);
        QCOMPARE(qobject_cast<QComboBox *>(f.w->dbgCodes->cellWidget(unknown, 1))->currentData().toInt(), 0);
        QCOMPARE(qobject_cast<QComboBox *>(f.w->dbgCodes->cellWidget(f.rowOfCode("102"), 1))->currentData().toInt(),
                 102);
        const int toWrite = f.w->plan().toWrite();
        QVERIFY(toWrite >= 25);
        QCOMPARE(f.w->dbgProblems->rowCount(), 2); // the damaged line and code 555
        QCOMPARE(f.w->dbgProblems->item(0, 0)->text(), QStringLiteral("21"));

        // 555 is person 103's second card: mapped and kept with "ثبت".
        f.w->setCodePerson(unknown, 103);
        QTest::mouseClick(f.w->btnSaveCodes, Qt::LeftButton);
        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات با موفقیت ثبت شد"));
        QCOMPARE(f.dm().scalar("SELECT PersonalCode FROM DeviceCode_tbl WHERE Code = '555'").toInt(), 103);
        QCOMPARE(f.w->dbgProblems->rowCount(), 1);

        // The preview shows what OK writes.
        const int willWrite = f.w->plan().toWrite();
        QTest::keyClick(f.w, Qt::Key_F2);
        QCOMPARE(f.messages.lastIcon(), mtOk);
        QVERIFY2(f.messages.lastText().startsWith(QStringLiteral("ردیف های ثبت شده: %1").arg(willWrite)),
                 qPrintable(f.messages.lastText()));
        QCOMPARE(count(f.dm(), "SELECT COUNT(*) FROM Attendance_tbl"), willWrite);
        QVERIFY(!f.w->isVisible());
        QCOMPARE(f.list.qryAttendance.recordCount(), willWrite);
        // Night rows are filed on the arrival day.
        QCOMPARE(count(f.dm(), "SELECT COUNT(*) FROM Attendance_tbl WHERE PersonalCode = 102 AND "
                               "ArrivalTime1 LIKE '21:%' AND ExitTime1 LIKE '06:%'"),
                 count(f.dm(), "SELECT COUNT(*) FROM Attendance_tbl WHERE PersonalCode = 102"));

        // Again: every day is recorded, nothing to write. The dialog starts where the last
        // file was.
        QVERIFY(f.open(QStringLiteral(ROSTIVAL_SOURCE_DIR "/resources/Doc/AttendanceSample.dat")));
        QCOMPARE(f.files.startFolders.last(),
                 QFileInfo(QStringLiteral(ROSTIVAL_SOURCE_DIR "/resources/Doc/AttendanceSample.dat")).absolutePath());
        QCOMPARE(f.w->plan().toWrite(), 0);
        QVERIFY(f.previewRow(0).contains(QStringLiteral("این روز قبلا ثبت شده است")));
        QTest::keyClick(f.w, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعاتی برای ثبت وجود ندارد"));
        QCOMPARE(f.messages.lastIcon(), mtWarning);
        QCOMPARE(count(f.dm(), "SELECT COUNT(*) FROM Attendance_tbl"), willWrite);

        // Again under another shift for everybody: the days are shown as recorded under their
        // own shift and left unticked; only a day the user ticks is written a second time.
        QVERIFY(pick(f.w->cmbWorkingTime, f.period));
        QVERIFY(pick(f.w->cmbWorkingShift, f.night));
        const int unrecorded = f.w->plan().toWrite(); // days the night shift files elsewhere
        int recorded = -1;
        for (int r = 0; r < f.w->dbgPreview->rowCount() && recorded < 0; ++r)
            if (f.previewRow(r).contains(QStringLiteral("قبلا ثبت شده با 1403 / روزکار")))
                recorded = r;
        QVERIFY(recorded >= 0);
        QCOMPARE(f.w->dbgPreview->item(recorded, 0)->checkState(), Qt::Unchecked);
        f.w->setDayTicked(recorded, true);
        QCOMPARE(f.w->plan().toWrite(), unrecorded + 1);
        QTest::keyClick(f.w, Qt::Key_F2);
        QCOMPARE(count(f.dm(), "SELECT COUNT(*) FROM Attendance_tbl"), willWrite + unrecorded + 1);
    }

    // Every tab of the preview is read without widening a column: each column is as wide as
    // its widest text (the last one takes the rest, its whole text in the tooltip); a problem
    // gives its reason in full and a note that says how to put it right.
    void everyColumnOfThePreviewIsReadable()
    {
        Fixture f;
        QVERIFY(f.open(QStringLiteral(ROSTIVAL_SOURCE_DIR "/resources/Doc/AttendanceSample.dat")));
        for (QTableWidget *t : {f.w->dbgLines, f.w->dbgCodes, f.w->dbgPreview, f.w->dbgProblems}) {
            QVERIFY2(t->rowCount() > 0, qPrintable(t->objectName()));
            const int last = t->columnCount() - 1;
            // (QTableView hides the view's public size hint of a column.)
            const QAbstractItemView *view = t;
            for (int c = 0; c < last; ++c)
                QVERIFY2(t->columnWidth(c) >= view->sizeHintForColumn(c),
                         qPrintable(QStringLiteral("%1 column %2: %3 < %4")
                                        .arg(t->objectName())
                                        .arg(c)
                                        .arg(t->columnWidth(c))
                                        .arg(view->sizeHintForColumn(c))));
            for (int r = 0; r < t->rowCount(); ++r)
                if (const QTableWidgetItem *item = t->item(r, last); item && t != f.w->dbgLines)
                    QCOMPARE(item->toolTip(), item->text());
        }
        // The damaged line and the unknown code: what is wrong, the line or code, how to fix it.
        QCOMPARE(f.w->dbgProblems->columnCount(), 4);
        QCOMPARE(f.w->dbgProblems->rowCount(), 2);
        auto text = [&](int r, int c) { return f.w->dbgProblems->item(r, c)->text(); };
        QCOMPARE(text(0, 0), QStringLiteral("21"));
        QCOMPARE(text(0, 1), QStringLiteral("سطر نا خوانا: تاریخ «2024-03-2x» خوانده نشد"));
        QVERIFY(text(0, 2).startsWith(QStringLiteral("103")));
        QVERIFY2(text(0, 3).contains(QStringLiteral("ستون ها و تقویم")), qPrintable(text(0, 3)));
        QVERIFY2(text(1, 1).startsWith(QStringLiteral("کد ناشناخته «555»")), qPrintable(text(1, 1)));
        QCOMPARE(text(1, 2), QStringLiteral("555"));
        QVERIFY2(text(1, 3).contains(QStringLiteral("«کدهای دستگاه»")) && text(1, 3).contains(QStringLiteral("«ثبت»")),
                 qPrintable(text(1, 3)));
        for (int c = 0; c < 4; ++c)
            QVERIFY(!f.w->dbgProblems->horizontalHeaderItem(c)->text().contains(QRegularExpression("[A-Za-z]")));
    }

    void columnsCalendarAndShiftChosenInTheWindow()
    {
        Fixture f;
        // Solar dates known by their year; a direction column by its in and out values.
        const QString path = f.file("export.csv", "who,when,clock,way\n101,1403/02/01,08:00,in\n"
                                                  "101,1403/02/01,12:00,out\n101,1403/02/01,12:01,out\n"
                                                  "101,1403/02/01,13:00,in\n101,1403/02/01,17:00,out\n");
        QVERIFY(f.open(path));
        QCOMPARE(f.w->cmbDates->currentIndex(), 1);
        QCOMPARE(f.w->cmbColDirection->currentData().toInt(), 3);
        QCOMPARE(f.w->plan().days.size(), 1);
        QCOMPARE(f.previewRow(0), QStringLiteral("|101|101|N L101|1403/02/01|ثبت می شود|08:00|12:00|13:00|17:00|"
                                                 "00:00|00:00|"));
        QCOMPARE(f.w->dbgPreview->item(0, 0)->checkState(), Qt::Checked);
        QCOMPARE(f.w->dbgPreview->horizontalHeaderItem(1)->text(), QStringLiteral("کد دستگاه"));
        // Without the direction column the punches alternate (the repeat is dropped).
        QVERIFY(pick(f.w->cmbColDirection, -1));
        QCOMPARE(f.previewRow(0).section(u'|', 6, 11), QStringLiteral("08:00|12:00|13:00|17:00|00:00|00:00"));
        // A shift for everybody.
        QVERIFY(pick(f.w->cmbWorkingTime, f.period));
        QVERIFY(pick(f.w->cmbWorkingShift, f.night));
        QCOMPARE(f.w->plan().days.front().workingShiftId, f.night);
        QVERIFY(pick(f.w->cmbWorkingShift, f.day));
        QTest::keyClick(f.w, Qt::Key_F2);
        QCOMPARE(count(f.dm(), QStringLiteral("SELECT COUNT(*) FROM Attendance_tbl WHERE WorkingShiftID = %1 AND "
                                              "TimeAttendance = '08:00'")
                                   .arg(f.day)),
                 1);
    }
};

int main(int argc, char *argv[])
{
    RostivalApplication app(argc, argv);
    TestAttendanceImportWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_attendance_importwindow.moc"
