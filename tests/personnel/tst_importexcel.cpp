// The import window: its layout, choosing a workbook into the grid, saving with the tick
// boxes, the outcome it shows, the sample folder, the access rights, and a thousand persons
// that the personnel list shows afterwards.
#include "WindowHelpers.h"
#include "fixtures/workbook/PersonnelWorkbooks.h"
#include "personnel/ui/ImportExcelWindow.h"
#include "personnel/ui/PersonalInfoWindow.h"
#include "platform/core/Shell.h"
#include "support/PortDoubles.h"
#include "support/TestHome.h"
#include "users/core/Session.h"
#include "users/core/Users.h"
#include "workbook/SheetModel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QSplitter>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString Title = QStringLiteral("ورود اطلاعات پرسنل از اکسل");
const QString ColumnsTitle = QStringLiteral("در صورتی که مقدار مورد نظر در فایل اکسل وجود ندارد تیک مربوط به آن گزینه را بردارید");
const QString Note = QStringLiteral("توجه  :  مقادیر کد کارمند نمیتواند خالی و یا تکراری باشد .");
const QString SampleCaption = QStringLiteral("نمونه فایل اکسل    >>>");
const QString TipChoose = QStringLiteral("انتخاب فایل");
const QString TipSave = QStringLiteral("ثبت اطلاعات");
const QString Saved = QStringLiteral("اطلاعات با موفقیت ثبت شد");
// The tick box captions, in order.
const QStringList Captions = {QStringLiteral("تاریخ تولد"),
    QStringLiteral("تاریخ عقد قرارداد"),
    QStringLiteral("تاریخ پایان قرارداد"),
    QStringLiteral("تاریخ نامه کارت بهداشت"),
    QStringLiteral("تاریخ نامه سوء پیشینه"),
    QStringLiteral("تاریخ نامه عدم اعتیاد "),
    QStringLiteral("تاریخ اعتبار کارت بهداشت"),
    QStringLiteral("تاریخ اعتبار نامه سوء پیشینه"),
    QStringLiteral("تاریخ اعتبار نامه عدم اعتیاد "),
    QStringLiteral("پایه حقوق (روزانه)"),
    QStringLiteral("پایه سنوات (روزانه)"),
    QStringLiteral("حق مسکن"),
    QStringLiteral("حق بیمه"),
    QStringLiteral("حق اولاد"),
    QStringLiteral("وام"),
    QStringLiteral("جمع مزد مبنا"),
    QStringLiteral("پاداش تولید"),
    QStringLiteral("خوار و بار"),
    QStringLiteral("کسر مساعده"),
    QStringLiteral("سایر کسورات"),
    QStringLiteral("سایر اضافات"),
    QStringLiteral("بن کارگری"),
    QStringLiteral("مزد سنوات (گذشته)"),
    QStringLiteral("مزد سنوات (جدید)"),
    QStringLiteral("مزد گروه (شغل)"),
    QStringLiteral("ضریب پاداش تولید"),
    QStringLiteral("درصد حق بیمه"),
    QStringLiteral("مبلغ غیبت ( روز )"),
    QStringLiteral("مبلغ ماموریت ( روز )"),
    QStringLiteral("مبلغ ماموریت ( ساعت )"),
    QStringLiteral("مبلغ اضافه کار ( ساعت )"),
    QStringLiteral("مبلغ اضافه کار - روز تعطیل ( ساعت )"),
    QStringLiteral("مبلغ کسر کار ( ساعت )")};

struct RecordingShell : ShellPort {
    QList<QUrl> urls;
    ShellPort *previous;
    RecordingShell() { previous = Shell::setPort(this); }
    ~RecordingShell() override { Shell::setPort(previous); }
    bool opens = true; // whether a file browser takes the address
    bool openUrl(const QUrl &url) override { urls << url; return opens; }
    bool startProgram(const QString &, const QStringList &, const QString &) override { return false; }
};

// Clicks a tick box on its square, wherever the layout direction puts it.
void clickTick(QCheckBox *box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect square = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, square.center());
}

int personCount(TDM &dm)
{
    return dm.scalar(QStringLiteral("SELECT COUNT(*) FROM PersonalInfo_tbl")).toInt();
}

// A home, the window shown, and the doubles of the ports.
struct Fixture {
    TestHome home;
    RecordingMessages messages;
    AnsweringFiles files;
    TfrmImportExcel window{home.dm()};

    Fixture() { PersonnelTest::showActive(&window); }

    void choose(const QString &file)
    {
        files.openAnswer = file;
        QTest::mouseClick(window.btnExcel, Qt::LeftButton);
    }
    void tickAll()
    {
        for (const TExcelOptionalColumn &col : ExcelOptionalColumns()) {
            QCheckBox *box = window.tickBox(QLatin1String(col.column));
            if (!box->isChecked())
                clickTick(box);
        }
    }
    void save() { QTest::keyClick(&window, Qt::Key_F2); }
};

} // namespace

class TestImportExcel : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString workbookFile(const QString &name, const QString &format)
    {
        if (format == QLatin1String("xls"))
            return QStringLiteral(ROSTIVAL_FIXTURES "/workbook/") + name + QStringLiteral(".xls");
        const QString path = m_dir.filePath(name + QStringLiteral(".xlsx"));
        if (!QFile::exists(path) && !WriteFixtureXlsx(path, PersonnelWorkbooks::workbook(name)))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    static void addFormats()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("xls") << "xls";
        QTest::newRow("xlsx") << "xlsx";
    }

private slots:
    void init() { SetLoggedInUserID(0); }

    void layout()
    {
        Fixture f;
        TfrmImportExcel &w = f.window;
        QCOMPARE(w.objectName(), QStringLiteral("frmImportExcel"));
        QCOMPARE(w.windowTitle(), Title);
        QCOMPARE(w.Band->caption(), Title);
        QVERIFY(w.findChild<QTableView *>(QStringLiteral("AdvStringGrid1")));
        QCOMPARE(w.gpbColumns->title(), ColumnsTitle);
        QList<QCheckBox *> boxes = w.gpbColumns->findChildren<QCheckBox *>();
        QVERIFY(boxes.removeOne(w.chbAll)); // "select all" beside the 33
        QCOMPARE(boxes.size(), 33);
        for (int i = 0; i < ExcelOptionalColumns().size(); ++i) {
            QCheckBox *box = w.tickBox(QLatin1String(ExcelOptionalColumns().at(i).column));
            QVERIFY(box);
            QCOMPARE(box->text(), Captions.at(i));
            QVERIFY(!box->isChecked());
        }
        QCOMPARE(w.lblNote->text(), Note);
        QCOMPARE(w.lblSample->text(), SampleCaption);
        QVERIFY(w.btnSample->isVisible());
        QCOMPARE(w.btnExcel->toolTip(), TipChoose);
        QCOMPARE(w.btnOk->toolTip(), TipSave);
        QCOMPARE(w.Insert->shortcut(), QKeySequence(Qt::Key_F2));
        QVERIFY(!w.lstSkipped->isVisible());
    }

    void saveBeforeChoosingDoesNothing()
    {
        Fixture f;
        f.files.openAnswer.clear();
        QTest::mouseClick(f.window.btnExcel, Qt::LeftButton); // the dialog cancelled
        QCOMPARE(f.files.captions, QStringList{TipChoose});
        QVERIFY(f.window.fileName().isEmpty());
        f.save();
        QCOMPARE(f.messages.count(), 0);
        QCOMPARE(personCount(f.home.dm()), 0);
    }

    void chosenWorkbookFillsTheGrid_data() { addFormats(); }
    void chosenWorkbookFillsTheGrid()
    {
        QFETCH(QString, format);
        Fixture f;
        f.choose(workbookFile(QStringLiteral("full"), format));
        QCOMPARE(f.messages.count(), 0);
        const QAbstractItemModel *model = f.window.AdvStringGrid1->model();
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(model->columnCount(), ExcelTitles().size());
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), ExcelTitles().first());
        QCOMPARE(model->headerData(0, Qt::Vertical).toInt(), 2);
        QCOMPARE(model->data(model->index(0, 1)).toString(), QStringLiteral("علی"));
        QCOMPARE(model->data(model->index(2, 1)).toString(), QStringLiteral("علي"));
        QCOMPARE(personCount(f.home.dm()), 0); // choosing writes nothing

        // A file that is no workbook: a message, the grid keeps the last workbook.
        const QString text = m_dir.filePath(QStringLiteral("persons.xls"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a workbook");
        file.close();
        f.choose(text);
        QCOMPARE(f.messages.lastIcon(), mtWarning);
        QCOMPARE(f.window.fileName(), workbookFile(QStringLiteral("full"), format));
        QCOMPARE(model->rowCount(), 3);
    }

    void saveWithEveryBoxTicked_data() { addFormats(); }
    void saveWithEveryBoxTicked()
    {
        QFETCH(QString, format);
        Fixture f;
        f.choose(workbookFile(QStringLiteral("full"), format));
        f.tickAll();
        QCOMPARE(f.window.chosenColumns(), AllExcelOptionalColumns());
        f.save();
        // Saved; the reference names the empty lists lacked were added and are named.
        QVERIFY2(f.messages.lastText().startsWith(Saved), qPrintable(f.messages.lastText()));
        QVERIFY2(f.messages.lastText().contains(QStringLiteral("واحد سازمانی : اداری")), qPrintable(f.messages.lastText()));
        QCOMPARE(f.messages.lastIcon(), mtOk);
        QCOMPARE(personCount(f.home.dm()), 3);
        QCOMPARE(f.home.dm().scalar(QStringLiteral("SELECT BirthDate FROM PersonalInfo_tbl WHERE PersonalCode = 101")).toString(),
                 QStringLiteral("1365/04/12"));
        QCOMPARE(f.home.dm().scalar(QStringLiteral("SELECT TotalMozd FROM PersonalInfo_tbl WHERE PersonalCode = 103")).toInt(),
                 9000000);
        QVERIFY(f.window.lblSummary->isVisible());
        QVERIFY(f.window.lblSummary->text().contains(QLatin1String("3")));
        QVERIFY(!f.window.lstSkipped->isVisible());
        QCOMPARE(f.window.AdvStringGrid1->model()->rowCount(), 3); // the workbook again

        // Saving the same workbook again: every code is in the table now.
        f.save();
        QCOMPARE(f.messages.lastIcon(), mtWarning);
        QCOMPARE(personCount(f.home.dm()), 3);
        QCOMPARE(f.window.lstSkipped->count(), 3);
    }

    // One box ticks or unticks all 33 and shows a partial tick in between.
    void selectAllTicksEveryBox()
    {
        Fixture f;
        QCheckBox *all = f.window.chbAll;
        QVERIFY(all && all->isVisible());
        QCOMPARE(all->text(), QStringLiteral("انتخاب همه"));
        QCOMPARE(all->checkState(), Qt::Unchecked);
        clickTick(all);
        QCOMPARE(f.window.chosenColumns(), AllExcelOptionalColumns());
        QCOMPARE(all->checkState(), Qt::Checked);
        clickTick(all);
        QVERIFY(f.window.chosenColumns().isEmpty());
        QCOMPARE(all->checkState(), Qt::Unchecked);
        clickTick(f.window.tickBox(QStringLiteral("Loan")));
        QCOMPARE(all->checkState(), Qt::PartiallyChecked);
        clickTick(all);
        QCOMPARE(f.window.chosenColumns(), AllExcelOptionalColumns());
    }

    // The reasons of a save sit under the workbook without squeezing it: the workbook keeps
    // most of the room, the border between them moves.
    void reasonsLeaveTheWorkbookItsRoom()
    {
        Fixture f;
        f.window.resize(1180, 700);
        f.choose(workbookFile(QStringLiteral("codes"), QStringLiteral("xlsx")));
        f.tickAll();
        const int before = f.window.AdvStringGrid1->height();
        f.save();
        QVERIFY(f.window.lstSkipped->isVisible());
        QTRY_VERIFY(f.window.AdvStringGrid1->height() >= 2 * f.window.lstSkipped->height());
        QVERIFY(f.window.AdvStringGrid1->height() >= before * 2 / 3);
        QVERIFY(f.window.splGrid->isAncestorOf(f.window.lstSkipped));
        QVERIFY(f.window.splGrid->isAncestorOf(f.window.AdvStringGrid1));
    }

    void saveWithTheBoxesAsTheyAre_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("ticked");
        QTest::addColumn<int>("totalMozd");
        QTest::addColumn<int>("loan");
        for (const char *format : {"xls", "xlsx"}) {
            QTest::addRow("%s, none", format) << format << QString() << 0 << 0;
            QTest::addRow("%s, basic wage total", format) << format << "TotalMozd" << 9000000 << 0;
            QTest::addRow("%s, loan", format) << format << "Loan" << 0 << 250000;
        }
    }

    void saveWithTheBoxesAsTheyAre()
    {
        QFETCH(QString, format);
        QFETCH(QString, ticked);
        QFETCH(int, totalMozd);
        QFETCH(int, loan);
        Fixture f;
        f.choose(workbookFile(QStringLiteral("full"), format));
        if (!ticked.isEmpty()) {
            QCheckBox *box = f.window.tickBox(ticked);
            clickTick(box);
            QVERIFY(box->isChecked());
        }
        f.save();
        // The names the empty reference lists lacked are listed after the success text.
        QVERIFY2(f.messages.lastText().startsWith(Saved + QLatin1Char('\n')), qPrintable(f.messages.lastText()));
        TQuery q(f.home.dm());
        q.setSql(QStringLiteral("SELECT * FROM PersonalInfo_tbl WHERE PersonalCode = 103"));
        q.open();
        QCOMPARE(q.asInteger(QStringLiteral("TotalMozd")), totalMozd);
        QCOMPARE(q.asInteger(QStringLiteral("Loan")), loan);
        QCOMPARE(q.asString(QStringLiteral("BirthDate")), QStringLiteral("1300/00/00"));
        QCOMPARE(q.asInteger(QStringLiteral("BaseSalary")), 0);
    }

    void skippedRowsAreListed_data() { addFormats(); }
    void skippedRowsAreListed()
    {
        QFETCH(QString, format);
        Fixture f;
        f.home.dm().exec(QStringLiteral("INSERT INTO PersonalInfo_tbl (PersonalCode) VALUES (7)"));
        f.choose(workbookFile(QStringLiteral("codes"), format));
        f.tickAll();
        f.save();
        QCOMPARE(f.messages.lastIcon(), mtOk);
        const QString text = f.messages.lastText();
        QVERIFY2(text.startsWith(Saved) && text.contains(QLatin1String("7")), qPrintable(text));
        QCOMPARE(personCount(f.home.dm()), 4); // 7, and 201, 202, 204

        QVERIFY(f.window.lstSkipped->isVisible());
        QCOMPARE(f.window.lstSkipped->count(), 7);
        QCOMPARE(f.window.lstSkipped->item(0)->text(), ExcelSkipText({3, TExcelSkip::EmptyCode, {}, {}, 0}));
        QCOMPARE(f.window.lstSkipped->item(2)->text(),
                 ExcelSkipText({6, TExcelSkip::CodeRepeated, QStringLiteral("201"), {}, 2}));
        QVERIFY(f.window.lstSkipped->item(6)->text().contains(PersonnelWorkbooks::titleOf("BaseSalary")));

        // Choosing a workbook again clears the list.
        f.choose(workbookFile(QStringLiteral("base"), format));
        QVERIFY(!f.window.lstSkipped->isVisible());
        QCOMPARE(f.window.lstSkipped->count(), 0);
    }

    void stopsWriteNothing_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("named");
        for (const char *format : {"xls", "xlsx"}) {
            QTest::addRow("%s, missing title", format) << format << "missing-title" << PersonnelWorkbooks::titleOf("FatherName");
            QTest::addRow("%s, no Sheet1", format) << format << "wrong-sheet" << "Sheet1";
        }
    }

    void stopsWriteNothing()
    {
        QFETCH(QString, format);
        QFETCH(QString, name);
        QFETCH(QString, named);
        Fixture f;
        f.choose(workbookFile(name, format));
        f.save();
        QCOMPARE(f.messages.count(), 1);
        QCOMPARE(f.messages.lastIcon(), mtWarning);
        QVERIFY2(f.messages.lastText().contains(named), qPrintable(f.messages.lastText()));
        QCOMPARE(personCount(f.home.dm()), 0);
    }

    void aSheetWithoutPersonsShowsNothing()
    {
        Fixture f;
        f.choose(workbookFile(QStringLiteral("titles-only"), QStringLiteral("xls")));
        f.tickAll();
        f.save();
        QCOMPARE(f.messages.count(), 0);
        QCOMPARE(personCount(f.home.dm()), 0);
    }

    void sampleButtonOpensTheDocFolder()
    {
        Fixture f;
        RecordingShell shell;
        QCOMPARE(f.window.DocFolder, QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Doc")));

        f.window.DocFolder = m_dir.path();
        QTest::mouseClick(f.window.btnSample, Qt::LeftButton);
        QCOMPARE(shell.urls, QList<QUrl>{QUrl::fromLocalFile(m_dir.path())});
        QCOMPARE(f.messages.count(), 0);

        f.window.DocFolder = m_dir.filePath(QStringLiteral("missing"));
        QTest::mouseClick(f.window.btnSample, Qt::LeftButton);
        QCOMPARE(shell.urls.size(), 1);
        QCOMPARE(f.messages.lastIcon(), mtWarning);

        // No file browser opens the folder: the window says where the sample is.
        shell.opens = false;
        f.window.DocFolder = m_dir.path();
        QTest::mouseClick(f.window.btnSample, Qt::LeftButton);
        QCOMPARE(f.messages.count(), 2);
        QVERIFY2(f.messages.lastText().contains(QDir::toNativeSeparators(m_dir.path())), qPrintable(f.messages.lastText()));

        // The build puts the samples in Doc beside the program.
        for (const char *sample : {"PersonnelSample.xls", "PersonnelSample.xlsx"})
            QVERIFY2(QFile::exists(QStringLiteral(ROSTIVAL_BIN_DIR "/Doc/") + QLatin1String(sample)), sample);
    }

    void accessRights_data()
    {
        QTest::addColumn<bool>("other");
        QTest::addColumn<bool>("insert");
        QTest::newRow("neither") << false << false;
        QTest::newRow("choose only") << true << false;
        QTest::newRow("save only") << false << true;
        QTest::newRow("both") << true << true;
    }

    void accessRights()
    {
        QFETCH(bool, other);
        QFETCH(bool, insert);
        TestHome home;
        RecordingMessages messages;
        AnsweringFiles files;
        TUserMaper user;
        user.User = QStringLiteral("clerk");
        user.Pass = QStringLiteral("pw");
        user.Typ = kUserTypeOrdinary;
        const int id = InsertUser(home.dm(), user);
        UserAccessInsert(home.dm());
        home.dm().exec(QStringLiteral("UPDATE UserAccess SET AccessType = 1, AccessNew = 1, AccessInsert = ?, "
                                      "AccessDelete = 1, AccessPrint = 1, AccessOther = ? WHERE UsersID = ? AND FormID = 7"),
                       {insert, other, id});
        SetLoggedInUserID(id);

        TfrmImportExcel window(home.dm());
        PersonnelTest::showActive(&window);
        QCOMPARE(window.btnExcel->isEnabled(), other);
        QCOMPARE(window.btnOk->isEnabled(), insert);
        QCOMPARE(window.Insert->isEnabled(), insert);

        // A disabled save does nothing on F2 either.
        window.LoadWorkbook(workbookFile(QStringLiteral("base"), QStringLiteral("xls")));
        QTest::keyClick(&window, Qt::Key_F2);
        QCOMPARE(personCount(home.dm()), insert ? 2 : 0);
    }

    void aThousandPersonsReachThePersonnelList()
    {
        Fixture f;
        const QString path = m_dir.filePath(QStringLiteral("thousand.xlsx"));
        QVERIFY(WriteFixtureXlsx(path, {PersonnelWorkbooks::numberedSheet(1001, 1000)}));
        f.choose(path);
        QCOMPARE(f.window.AdvStringGrid1->model()->rowCount(), 1000);
        f.tickAll();
        f.save();
        // Every person brought a unit, bank, ... of its own: 5000 names added to the lists,
        // of which the message names the first few and counts the rest.
        const QString done = f.messages.lastText();
        QVERIFY2(done.startsWith(Saved + QLatin1Char('\n')), qPrintable(done));
        QVERIFY2(done.count(QLatin1Char('\n')) < 30, qPrintable(done));
        QVERIFY2(done.contains(QStringLiteral("4985")), qPrintable(done));
        QCOMPARE(f.home.dm().scalar(QStringLiteral("SELECT COUNT(*) FROM Dic_tbl")).toInt(), 5000);
        QCOMPARE(personCount(f.home.dm()), 1000);
        QCOMPARE(f.home.dm().scalar(QStringLiteral("SELECT COUNT(DISTINCT PersonalCode) FROM PersonalInfo_tbl "
                                                   "WHERE PersonalCode BETWEEN 1001 AND 2000")).toInt(), 1000);

        TfrmPersonalInfo list(f.home.dm());
        list.showWindow = PersonnelTest::showPlain;
        PersonnelTest::showActive(&list);
        QCOMPARE(PersonnelTest::shownRows(list.dbgPersonnalInfo), 1000);
        QVERIFY(list.dbgPersonnalInfo->locate(QStringLiteral("PersonalCode"), 1500));
        QCOMPARE(list.qryPersonalInfo.asString(QStringLiteral("LastName")), QStringLiteral("شماره 1500"));
    }
};

QTEST_MAIN(TestImportExcel)
#include "tst_importexcel.moc"
