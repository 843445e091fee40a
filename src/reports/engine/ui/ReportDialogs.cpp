/*
 * Sends the print, page setup and unsaved-changes questions through one replaceable port, held in
 * a file-level pointer. The pointer starts at the object that opens Qt's modal dialogs. A
 * recording double swaps itself in on construction and puts the former port back on destruction,
 * so nested doubles must end in reverse order of creation.
 */
#include "reports/engine/ui/ReportDialogs.h"

#include <QMessageBox>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace rpt {

namespace {

class QtReportDialogs : public ReportDialogPort {
public:
    bool choosePrinter(QPrinter *printer, int pageCount, QWidget *parent) override
    {
        QPrintDialog dialog(printer, parent);
        // An empty report would give the range 1..0, so the upper bound is kept at 1 or more.
        dialog.setMinMax(1, std::max(1, pageCount));
        return dialog.exec() == QDialog::Accepted;
    }

    bool setUpPage(QPrinter *printer, QWidget *parent) override
    {
        QPageSetupDialog dialog(printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }

    SaveChoice askSaveChanges(const QString &question, QWidget *parent) override
    {
        QMessageBox box(QMessageBox::Question, QString(), question, QMessageBox::NoButton, parent);
        box.setLayoutDirection(Qt::RightToLeft);
        QPushButton *save = box.addButton(QStringLiteral("ذخیره"), QMessageBox::AcceptRole);
        QPushButton *discard = box.addButton(QStringLiteral("ذخیره نشود"), QMessageBox::DestructiveRole);
        QPushButton *back = box.addButton(QStringLiteral("بازگشت"), QMessageBox::RejectRole);
        save->setObjectName(QStringLiteral("btnSave"));
        discard->setObjectName(QStringLiteral("btnDiscard"));
        back->setObjectName(QStringLiteral("btnBack"));
        box.setDefaultButton(save);
        // Escape and closing the box count as the back button, so they end in Cancel below.
        box.setEscapeButton(back);
        box.exec();
        if (box.clickedButton() == save)
            return SaveChoice::Save;
        if (box.clickedButton() == discard)
            return SaveChoice::Discard;
        // Whatever is neither save nor discard cancels, so changes are dropped only on an explicit
        // click.
        return SaveChoice::Cancel;
    }
};

QtReportDialogs g_qtDialogs;
ReportDialogPort *g_dialogs = &g_qtDialogs;

} // namespace

ReportDialogPort &reportDialogs()
{
    return *g_dialogs;
}

ReportDialogPort *setReportDialogs(ReportDialogPort *port)
{
    ReportDialogPort *previous = g_dialogs;
    // Null selects Qt's dialogs, so g_dialogs always points to a port and reportDialogs can
    // dereference it unchecked.
    g_dialogs = port ? port : &g_qtDialogs;
    return previous;
}

QString unsavedChangesQuestion()
{
    return QStringLiteral("تغییرات الگوی گزارش ذخیره نشده است. ذخیره شود؟");
}

RecordingReportDialogs::RecordingReportDialogs() : m_previous(setReportDialogs(this)) {}

RecordingReportDialogs::~RecordingReportDialogs()
{
    setReportDialogs(m_previous);
}

bool RecordingReportDialogs::choosePrinter(QPrinter *printer, int, QWidget *)
{
    ++printDialogs;
    // The printer is redirected to the file only when the answer is yes; a refused dialog leaves
    // it untouched.
    if (printAnswer && !printFile.isEmpty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(printFile);
    }
    return printAnswer;
}

bool RecordingReportDialogs::setUpPage(QPrinter *printer, QWidget *)
{
    ++pageSetupDialogs;
    // An unset landscape accepts the dialog but keeps the printer's orientation.
    if (pageSetupAnswer && landscape)
        printer->setPageOrientation(*landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    return pageSetupAnswer;
}

SaveChoice RecordingReportDialogs::askSaveChanges(const QString &question, QWidget *)
{
    questions << question;
    return saveAnswer;
}

} // namespace rpt
