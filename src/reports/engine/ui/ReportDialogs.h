#pragma once
// The dialogs the report preview and designer ask through: the print dialog, the page setup
// dialog and the question whether to keep unsaved changes of a template. The program's port
// opens Qt's dialogs; tests install RecordingReportDialogs, which answers at once and records
// what was asked, so no test blocks in a modal exec().
#include <QString>
#include <QStringList>
#include <optional>

class QPrinter;
class QWidget;

namespace rpt {

enum class SaveChoice { Save, Discard, Cancel };

class ReportDialogPort {
public:
    virtual ~ReportDialogPort() = default;
    // Lets the user choose the printer and the pages (1..pageCount); true to print.
    virtual bool choosePrinter(QPrinter *printer, int pageCount, QWidget *parent) = 0;
    // Lets the user change the printer's page layout; true when accepted.
    virtual bool setUpPage(QPrinter *printer, QWidget *parent) = 0;
    // Save, discard or go back to the window.
    virtual SaveChoice askSaveChanges(const QString &question, QWidget *parent) = 0;
};

// The installed port; the setter returns the previous one (nullptr restores Qt's dialogs).
ReportDialogPort &reportDialogs();
ReportDialogPort *setReportDialogs(ReportDialogPort *port);

// The question the designer asks when it is closed with unsaved changes.
QString unsavedChangesQuestion();

// Answers every dialog at once and records what was asked; installed for its lifetime.
struct RecordingReportDialogs : ReportDialogPort {
    bool printAnswer = false;          // choosePrinter's answer
    QString printFile;                 // when set, the printer writes this PDF file
    bool pageSetupAnswer = false;
    // setUpPage applies this layout to the printer when it answers true (orientation only
    // when `landscape` is set).
    std::optional<bool> landscape;
    SaveChoice saveAnswer = SaveChoice::Cancel;
    QStringList questions;
    int printDialogs = 0, pageSetupDialogs = 0;

    RecordingReportDialogs();
    ~RecordingReportDialogs() override;
    bool choosePrinter(QPrinter *printer, int pageCount, QWidget *parent) override;
    bool setUpPage(QPrinter *printer, QWidget *parent) override;
    SaveChoice askSaveChanges(const QString &question, QWidget *parent) override;

private:
    ReportDialogPort *m_previous;
};

} // namespace rpt
