#pragma once
// The report designer: the page with its bands and objects (DesignerView), the properties
// panel, the field list of the report's datasets, and the commands: save to the user template
// file, preview, revert to the built-in template, undo / redo, add and delete objects and
// bands, align and same size, zoom and grid.
//
//   auto *designer = new rpt::TfrmReportDesigner(window);
//   designer->setAttribute(Qt::WA_DeleteOnClose);
//   designer->setTemplate(t);                      // loadUserTemplate(path, &t) first
//   designer->setUserFile(home.reportDir() + "/rptLeaveKol");
//   designer->setBuiltinTemplate(builtin);         // what "revert" brings back
//   designer->setDatasets({{"frxDBDataset1", {"Name", "LastName"}}});
//   designer->setPreviewBuilder([](const rpt::ReportTemplate &t) { ... return report; });
//   connect(designer, &rpt::TfrmReportDesigner::templateChanged, ...);
//   designer->show();
//
// The designer never blocks: it is shown, not executed. Previews go through the preview port.
#include "reports/engine/core/Report.h"
#include "reports/engine/ui/DesignerDocument.h"

#include <QMainWindow>
#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QLabel;

namespace rpt {

class DesignerView;
class DesignerPropertyPanel;
class DesignerFieldList;

class TfrmReportDesigner : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmReportDesigner(QWidget *parent = nullptr);
    ~TfrmReportDesigner() override;

    // The template to edit; history and selection start afresh.
    void setTemplate(const ReportTemplate &t);
    const ReportTemplate &reportTemplate() const;

    // The file Save writes (the user template file); empty disables Save.
    void setUserFile(const QString &path);
    QString userFile() const { return m_userFile; }

    // The template "revert" brings back; none disables the command.
    void setBuiltinTemplate(const std::optional<ReportTemplate> &t);

    // The field list: the report's datasets, with the datasets the template's expressions
    // already name added.
    void setDatasets(const QVector<DesignerDataset> &datasets);
    QVector<DesignerDataset> datasets() const { return m_datasets; }

    // Makes the report the preview shows from the template being edited (its datasets and
    // named fields); without one the preview shows the template without data.
    using PreviewBuilder = std::function<Report(const ReportTemplate &)>;
    void setPreviewBuilder(PreviewBuilder builder) { m_previewBuilder = std::move(builder); }

    DesignerDocument *document() const { return m_doc; }
    DesignerView *view() const { return m_view; }
    DesignerFieldList *fieldList() const { return m_fields; }
    DesignerPropertyPanel *propertyPanel() const { return m_properties; }
    QAction *action(const QString &objectName) const;

public Q_SLOTS:
    // Writes the user template file (creating the Report folder); false with a message when
    // it cannot.
    bool save();
    // Replaces the template by the built-in one (undo brings the edited one back).
    void revertToBuiltin();
    void preview();
    // Adds the field chosen in the field list as a text object, placed by the next click.
    void addField();

Q_SIGNALS:
    // Every change of the template (edits, undo, redo, revert).
    void templateChanged(const ReportTemplate &t);
    void saved(const QString &path);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildActions();
    void buildDocks();
    void updateActions();
    void updateTitle();
    void refreshFieldList();

    DesignerDocument *m_doc = nullptr;
    DesignerView *m_view = nullptr;
    DesignerPropertyPanel *m_properties = nullptr;
    DesignerFieldList *m_fields = nullptr;
    QComboBox *m_zoom = nullptr;
    QComboBox *m_grid = nullptr;
    QLabel *m_status = nullptr;

    QString m_userFile;
    std::optional<ReportTemplate> m_builtin;
    QVector<DesignerDataset> m_datasets;
    PreviewBuilder m_previewBuilder;
    QList<QAction *> m_insertActions;
};

} // namespace rpt
