#pragma once
// The designer's side panels: the properties of the selected objects, of the current band and
// of the page; and the field list of the report's datasets, whose fields are dragged onto the
// page as text objects holding [Dataset."Field"].
#include "reports/engine/ui/DesignerDocument.h"

#include <QTreeWidget>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace rpt {

class DesignerPropertyPanel : public QWidget {
    Q_OBJECT
public:
    explicit DesignerPropertyPanel(DesignerDocument *document, QWidget *parent = nullptr);

    // Shows the document's values again (after every change and selection).
    void refresh();
    // Dataset names the band's dataset box offers.
    void setDatasetNames(const QStringList &names);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QDoubleSpinBox *spin(const char *name, double min, double max, double step, int decimals = 2);
    void buildObjectGroup();
    void buildBandGroup();
    void buildPageGroup();
    void commitText();
    void editFrame();
    void editPage(const std::function<void(PageSetup &)> &edit);

    DesignerDocument *m_doc;
    bool m_refreshing = false;

    QGroupBox *m_objectGroup = nullptr;
    QLineEdit *m_name = nullptr;
    QLabel *m_kind = nullptr;
    QDoubleSpinBox *m_left = nullptr, *m_top = nullptr, *m_width = nullptr, *m_height = nullptr;
    QWidget *m_textBox = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QFontComboBox *m_family = nullptr;
    QDoubleSpinBox *m_size = nullptr;
    QCheckBox *m_bold = nullptr, *m_italic = nullptr, *m_underline = nullptr;
    QComboBox *m_hAlign = nullptr, *m_vAlign = nullptr, *m_format = nullptr;
    QCheckBox *m_rtl = nullptr, *m_wrap = nullptr, *m_stretch = nullptr;
    QCheckBox *m_frameLeft = nullptr, *m_frameTop = nullptr, *m_frameRight = nullptr, *m_frameBottom = nullptr;
    QDoubleSpinBox *m_frameWidth = nullptr;
    QWidget *m_pictureBox = nullptr;
    QLineEdit *m_pictureField = nullptr;
    QPushButton *m_pictureFile = nullptr;
    QCheckBox *m_keepAspect = nullptr;
    QWidget *m_lineBox = nullptr;
    QDoubleSpinBox *m_lineWidth = nullptr;

    QGroupBox *m_bandGroup = nullptr;
    QLineEdit *m_bandName = nullptr;
    QLabel *m_bandKind = nullptr;
    QDoubleSpinBox *m_bandHeight = nullptr;
    QComboBox *m_bandDataset = nullptr;
    QLineEdit *m_bandCondition = nullptr;
    QCheckBox *m_bandNewPage = nullptr;

    QComboBox *m_paper = nullptr;
    QDoubleSpinBox *m_pageWidth = nullptr, *m_pageHeight = nullptr;
    QComboBox *m_orientation = nullptr;
    QDoubleSpinBox *m_marginLeft = nullptr, *m_marginTop = nullptr, *m_marginRight = nullptr, *m_marginBottom = nullptr;
    QComboBox *m_pageFrame = nullptr;
};

// Datasets and their fields, plus the report's own values ([Date], [Page#], ...). Dragging a
// field carries its expression; a double click hands it to fieldChosen.
class DesignerFieldList : public QTreeWidget {
    Q_OBJECT
public:
    explicit DesignerFieldList(QWidget *parent = nullptr);

    void setDatasets(const QVector<DesignerDataset> &datasets);
    // The expression of the chosen field, empty when a dataset (or nothing) is chosen.
    QString currentExpression() const;
    // The item of `field` in `dataset`, or nullptr.
    QTreeWidgetItem *findField(const QString &dataset, const QString &field) const;

Q_SIGNALS:
    void fieldChosen(const QString &expression);

protected:
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
    QStringList mimeTypes() const override;
};

} // namespace rpt
