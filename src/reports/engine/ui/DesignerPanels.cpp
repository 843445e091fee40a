/*
 * Binds editor widgets to a DesignerDocument in both directions and offers the template's datasets
 * as a tree of draggable expressions. A user's change in the property panel goes to the document
 * as an edit; the document's changed() or selectionChanged() then leads to refresh(), which fills
 * the widgets again from the template. While refresh() runs, blocked signals and m_refreshing keep
 * the values it writes from coming back as new edits. The field tree holds the expression text in
 * each field item and hands it out by double click or by drag, without touching the document
 * itself.
 */
#include "reports/engine/ui/DesignerPanels.h"

#include "app/ui/Ports.h"
#include "reports/engine/ui/DesignerCanvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFocusEvent>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <vector>

namespace rpt {

namespace {

// The switch has no default, so a compiler that checks enum switches can point out a kind added
// later; a value outside the four cases gets an empty caption.
QString kindCaption(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Text: return QStringLiteral("متن");
    case ObjectKind::Picture: return QStringLiteral("تصویر");
    case ObjectKind::Line: return QStringLiteral("خط");
    case ObjectKind::Box: return QStringLiteral("کادر");
    }
    return QString();
}

QCheckBox *check(const char *name, const QString &caption, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// The order of `items` matters to callers: several handlers cast the chosen index straight to an
// enum, and refresh() casts the enum back to an index.
QComboBox *combo(const char *name, const QStringList &items, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->addItems(items);
    return box;
}

} // namespace

// All three groups must exist before the first refresh(), because it writes to the widgets of each
// of them. Both document signals lead to the same full refresh, so the panel keeps no record of
// what changed.
DesignerPropertyPanel::DesignerPropertyPanel(DesignerDocument *document, QWidget *parent)
    : QWidget(parent), m_doc(document)
{
    setObjectName(QStringLiteral("pnlProperties"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    buildObjectGroup();
    buildBandGroup();
    buildPageGroup();
    layout->addWidget(m_objectGroup);
    layout->addWidget(m_bandGroup);
    // No member is set for the page group, so it is found by its object name. The name here and
    // the one given in buildPageGroup() must stay the same, and that method must have run before
    // this line.
    layout->addWidget(findChild<QGroupBox *>(QStringLiteral("grpPage")));
    layout->addStretch(1);
    connect(m_doc, &DesignerDocument::changed, this, &DesignerPropertyPanel::refresh);
    connect(m_doc, &DesignerDocument::selectionChanged, this, &DesignerPropertyPanel::refresh);
    refresh();
}

// The range is set before the caller connects anything, so a minimum above zero, which moves the
// initial value, reaches no handler.
QDoubleSpinBox *DesignerPropertyPanel::spin(const char *name, double min, double max, double step, int decimals)
{
    auto *box = new QDoubleSpinBox(this);
    box->setObjectName(QLatin1String(name));
    box->setRange(min, max);
    box->setSingleStep(step);
    box->setDecimals(decimals);
    // Without keyboard tracking valueChanged comes when typing is finished, not for each digit.
    // Typing 120 is then one edit and one undo step instead of passing through 1 and 12.
    box->setKeyboardTracking(false);
    box->setLayoutDirection(Qt::LeftToRight);
    return box;
}

// Builds the editors for the selected objects. Rows that suit one kind sit in m_textBox,
// m_pictureBox and m_lineBox, which refresh() shows or hides by the kind of the first selected
// object. Most handlers go through editSelected(), so one change reaches the whole selection,
// whatever kinds it mixes.
void DesignerPropertyPanel::buildObjectGroup()
{
    m_objectGroup = new QGroupBox(QStringLiteral("شیء"), this);
    m_objectGroup->setObjectName(QStringLiteral("grpObject"));
    auto *form = new QFormLayout(m_objectGroup);

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edtObjectName"));
    m_name->setLayoutDirection(Qt::LeftToRight);
    m_kind = new QLabel(this);
    m_kind->setObjectName(QStringLiteral("lblObjectKind"));
    form->addRow(QStringLiteral("نام :"), m_name);
    form->addRow(QStringLiteral("نوع :"), m_kind);
    // A name is given to one object only; with several selected the same name would land on all of
    // them. There is no m_refreshing test here because editingFinished comes from the user or from
    // losing focus, and refresh() blocks the signals of the line edit.
    connect(m_name, &QLineEdit::editingFinished, this, [this] {
        if (m_doc->selection().size() != 1)
            return;
        const QString name = m_name->text().trimmed();
        m_doc->editObject(m_doc->selection().first(), [&](ReportObject &o) { o.name = name; });
    });

    m_left = spin("spnLeft", -1000, 1000, 1);
    m_top = spin("spnTop", -1000, 1000, 1);
    m_width = spin("spnWidth", 0, 1000, 1);
    m_height = spin("spnHeight", 0, 1000, 1);
    auto *position = new QWidget(this);
    auto *pl = new QHBoxLayout(position);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(m_left);
    pl->addWidget(m_top);
    auto *size = new QWidget(this);
    auto *sl = new QHBoxLayout(size);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->addWidget(m_width);
    sl->addWidget(m_height);
    form->addRow(QStringLiteral("چپ / بالا (mm) :"), position);
    form->addRow(QStringLiteral("عرض / ارتفاع (mm) :"), size);
    // Makes a valueChanged handler out of a function that alters one side of a rectangle. It
    // starts from each object's own geometry and not from the other spin boxes, so objects in a
    // multiple selection keep the values that were not edited. The returned handler holds `apply`
    // by copy, since it outlives this method.
    auto geometryEdit = [this](auto apply) {
        return [this, apply](double v) {
            if (m_refreshing)
                return;
            m_doc->editSelected([&](ReportObject &o) {
                QRectF g = o.geometry;
                apply(g, v);
                o.geometry = g;
            });
        };
    };
    // moveLeft and moveTop shift the rectangle and keep its size, while setWidth and setHeight
    // keep the top left corner. With left 10 and width 40, entering 15 gives left 15 and width
    // still 40; setLeft would have shrunk the width to 35.
    connect(m_left, &QDoubleSpinBox::valueChanged, this, geometryEdit([](QRectF &g, double v) { g.moveLeft(v); }));
    connect(m_top, &QDoubleSpinBox::valueChanged, this, geometryEdit([](QRectF &g, double v) { g.moveTop(v); }));
    connect(m_width, &QDoubleSpinBox::valueChanged, this, geometryEdit([](QRectF &g, double v) { g.setWidth(v); }));
    connect(m_height, &QDoubleSpinBox::valueChanged, this, geometryEdit([](QRectF &g, double v) { g.setHeight(v); }));

    // Text objects.
    m_textBox = new QWidget(this);
    auto *tf = new QFormLayout(m_textBox);
    tf->setContentsMargins(0, 0, 0, 0);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("edtText"));
    m_text->setFixedHeight(64);
    // QPlainTextEdit has no editingFinished signal, so the panel watches its focus instead; see
    // eventFilter().
    m_text->installEventFilter(this);
    tf->addRow(QStringLiteral("متن / عبارت :"), m_text);

    m_family = new QFontComboBox(this);
    m_family->setObjectName(QStringLiteral("cmbFontFamily"));
    // The width follows the minimum contents length, so a long family name in the list does not
    // widen the whole panel.
    m_family->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_family->setMinimumContentsLength(12);
    m_size = spin("spnFontSize", 4, 96, 1, 1);
    auto *fontRow = new QWidget(this);
    auto *fl = new QHBoxLayout(fontRow);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->addWidget(m_family, 1);
    fl->addWidget(m_size);
    tf->addRow(QStringLiteral("قلم :"), fontRow);
    m_bold = check("chkBold", QStringLiteral("درشت"), this);
    m_italic = check("chkItalic", QStringLiteral("کج"), this);
    m_underline = check("chkUnderline", QStringLiteral("زیرخط"), this);
    auto *styleRow = new QWidget(this);
    auto *stl = new QHBoxLayout(styleRow);
    stl->setContentsMargins(0, 0, 0, 0);
    stl->addWidget(m_bold);
    stl->addWidget(m_italic);
    stl->addWidget(m_underline);
    tf->addRow(QString(), styleRow);
    connect(m_family, &QFontComboBox::currentFontChanged, this, [this](const QFont &f) {
        if (!m_refreshing)
            m_doc->editSelected([&](ReportObject &o) { o.font.family = f.family(); });
    });
    connect(m_size, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (!m_refreshing)
            m_doc->editSelected([&](ReportObject &o) { o.font.sizePt = v; });
    });
    // Connects a check box to one boolean of the selected objects. `apply` is copied into the
    // inner handler because the connection lives on after this method returns.
    auto flag = [this](QCheckBox *box, auto apply) {
        connect(box, &QCheckBox::toggled, this, [this, apply](bool on) {
            if (!m_refreshing)
                m_doc->editSelected([&](ReportObject &o) { apply(o, on); });
        });
    };
    flag(m_bold, [](ReportObject &o, bool on) { o.font.bold = on; });
    flag(m_italic, [](ReportObject &o, bool on) { o.font.italic = on; });
    flag(m_underline, [](ReportObject &o, bool on) { o.font.underline = on; });

    // The index is cast to HAlign or VAlign in the handlers below, so the items must stay in the
    // order of the enumerators.
    m_hAlign = combo("cmbHAlign", {QStringLiteral("از آغاز سطر"), QStringLiteral("تا پایان سطر"), QStringLiteral("وسط")}, this);
    m_vAlign = combo("cmbVAlign", {QStringLiteral("بالا"), QStringLiteral("وسط"), QStringLiteral("پایین")}, this);
    tf->addRow(QStringLiteral("چینش افقی :"), m_hAlign);
    tf->addRow(QStringLiteral("چینش عمودی :"), m_vAlign);
    // activated is sent only for a choice made by the user, not for setCurrentIndex(), so these
    // handlers need no m_refreshing test.
    connect(m_hAlign, &QComboBox::activated, this, [this](int i) {
        m_doc->editSelected([&](ReportObject &o) { o.hAlign = HAlign(i); });
    });
    connect(m_vAlign, &QComboBox::activated, this, [this](int i) {
        m_doc->editSelected([&](ReportObject &o) { o.vAlign = VAlign(i); });
    });
    m_rtl = check("chkRightToLeft", QStringLiteral("راست به چپ"), this);
    m_wrap = check("chkWordWrap", QStringLiteral("شکستن سطر"), this);
    m_stretch = check("chkStretch", QStringLiteral("بلند شدن با متن"), this);
    auto *flags = new QWidget(this);
    auto *fgl = new QHBoxLayout(flags);
    fgl->setContentsMargins(0, 0, 0, 0);
    fgl->addWidget(m_rtl);
    fgl->addWidget(m_wrap);
    fgl->addWidget(m_stretch);
    tf->addRow(QString(), flags);
    flag(m_rtl, [](ReportObject &o, bool on) { o.rightToLeft = on; });
    flag(m_wrap, [](ReportObject &o, bool on) { o.wordWrap = on; });
    flag(m_stretch, [](ReportObject &o, bool on) { o.stretch = on; });
    m_format = combo("cmbFormat", {QStringLiteral("بدون قالب"), QStringLiteral("n0"), QStringLiteral("n2")}, this);
    tf->addRow(QStringLiteral("قالب عدد :"), m_format);
    connect(m_format, &QComboBox::activated, this, [this](int i) {
        // Item 0 is a caption and stands for an empty format; the other items are stored by their
        // own text, so "n0" and "n2" must not be translated. A new format also needs its index in
        // refresh().
        const QString format = i == 0 ? QString() : m_format->itemText(i);
        m_doc->editSelected([&](ReportObject &o) { o.format = format; });
    });
    form->addRow(m_textBox);

    // Frame of every kind but lines.
    m_frameLeft = check("chkFrameLeft", QStringLiteral("چپ"), this);
    m_frameTop = check("chkFrameTop", QStringLiteral("بالا"), this);
    m_frameRight = check("chkFrameRight", QStringLiteral("راست"), this);
    m_frameBottom = check("chkFrameBottom", QStringLiteral("پایین"), this);
    m_frameWidth = spin("spnFrameWidth", 0.05, 5, 0.1);
    auto *frameRow = new QWidget(this);
    auto *frl = new QHBoxLayout(frameRow);
    frl->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : {m_frameRight, m_frameTop, m_frameLeft, m_frameBottom})
        frl->addWidget(w);
    form->addRow(QStringLiteral("کادر :"), frameRow);
    form->addRow(QStringLiteral("ضخامت کادر (mm) :"), m_frameWidth);
    for (QCheckBox *box : {m_frameLeft, m_frameTop, m_frameRight, m_frameBottom})
        connect(box, &QCheckBox::toggled, this, [this] {
            if (!m_refreshing)
                editFrame();
        });
    connect(m_frameWidth, &QDoubleSpinBox::valueChanged, this, [this] {
        if (!m_refreshing)
            editFrame();
    });

    // Pictures.
    m_pictureBox = new QWidget(this);
    auto *pf = new QFormLayout(m_pictureBox);
    pf->setContentsMargins(0, 0, 0, 0);
    m_pictureField = new QLineEdit(this);
    m_pictureField->setObjectName(QStringLiteral("edtPictureField"));
    m_pictureFile = new QPushButton(QStringLiteral("از فایل ..."), this);
    m_pictureFile->setObjectName(QStringLiteral("btnPictureFile"));
    m_keepAspect = check("chkKeepAspect", QStringLiteral("حفظ تناسب"), this);
    pf->addRow(QStringLiteral("فیلد تصویر :"), m_pictureField);
    pf->addRow(m_pictureFile, m_keepAspect);
    // The panel shows the picture rows by the first selected object alone, so the others may be of
    // another kind. The test on kind keeps picture data out of them.
    connect(m_pictureField, &QLineEdit::editingFinished, this, [this] {
        const QString field = m_pictureField->text().trimmed();
        m_doc->editSelected([&](ReportObject &o) {
            if (o.kind == ObjectKind::Picture)
                o.pictureField = field;
        });
    });
    connect(m_pictureFile, &QPushButton::clicked, this, [this] {
        const QString path = Ports::files().openFileName(window(), QStringLiteral("تصویر"),
                                                         QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp)"));
        if (path.isEmpty())
            return;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return;
        // The file is read once and its bytes go into the template, which therefore needs no path
        // to the picture afterwards. An empty path from the dialog or a file that cannot be opened
        // leaves the objects as they were.
        const QByteArray bytes = f.readAll();
        m_doc->editSelected([&](ReportObject &o) {
            if (o.kind == ObjectKind::Picture)
                o.pictureData = bytes;
        });
    });
    flag(m_keepAspect, [](ReportObject &o, bool on) { o.keepAspect = on; });
    form->addRow(m_pictureBox);

    // Lines.
    m_lineBox = new QWidget(this);
    auto *lf = new QFormLayout(m_lineBox);
    lf->setContentsMargins(0, 0, 0, 0);
    m_lineWidth = spin("spnLineWidth", 0.05, 5, 0.1);
    lf->addRow(QStringLiteral("ضخامت خط (mm) :"), m_lineWidth);
    connect(m_lineWidth, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (!m_refreshing)
            m_doc->editSelected([&](ReportObject &o) { o.lineWidthMm = v; });
    });
    form->addRow(m_lineBox);
}

// Writes all four sides and the width together, not just the one that was changed. As refresh()
// fills the boxes from the first selected object, a change to one side gives the whole selection
// that object's frame: if the first has left and top and the second has none, ticking right leaves
// both with left, top and right.
void DesignerPropertyPanel::editFrame()
{
    const bool l = m_frameLeft->isChecked(), t = m_frameTop->isChecked();
    const bool r = m_frameRight->isChecked(), b = m_frameBottom->isChecked();
    const double w = m_frameWidth->value();
    m_doc->editSelected([&](ReportObject &o) {
        o.frame.left = l;
        o.frame.top = t;
        o.frame.right = r;
        o.frame.bottom = b;
        o.frame.widthMm = w;
    });
}

// Builds the editors for the document's current band, which may be set without any object being
// selected. Each handler asks for currentBand() when it runs, so nothing has to be reconnected
// when another band is chosen.
void DesignerPropertyPanel::buildBandGroup()
{
    m_bandGroup = new QGroupBox(QStringLiteral("باند"), this);
    m_bandGroup->setObjectName(QStringLiteral("grpBand"));
    auto *form = new QFormLayout(m_bandGroup);
    m_bandName = new QLineEdit(this);
    m_bandName->setObjectName(QStringLiteral("edtBandName"));
    m_bandName->setLayoutDirection(Qt::LeftToRight);
    m_bandKind = new QLabel(this);
    m_bandKind->setObjectName(QStringLiteral("lblBandKind"));
    m_bandHeight = spin("spnBandHeight", 1, 500, 1);
    m_bandDataset = new QComboBox(this);
    m_bandDataset->setObjectName(QStringLiteral("cmbBandDataset"));
    // The box is editable so that a dataset missing from the list can still be typed. This has to
    // come before the connection to lineEdit() below, which is null for a combo box that is not
    // editable.
    m_bandDataset->setEditable(true);
    m_bandCondition = new QLineEdit(this);
    m_bandCondition->setObjectName(QStringLiteral("edtBandCondition"));
    m_bandNewPage = check("chkBandNewPage", QStringLiteral("هر سطر در صفحه جدید"), this);
    form->addRow(QStringLiteral("نام :"), m_bandName);
    form->addRow(QStringLiteral("نوع :"), m_bandKind);
    form->addRow(QStringLiteral("ارتفاع (mm) :"), m_bandHeight);
    form->addRow(QStringLiteral("داده :"), m_bandDataset);
    form->addRow(QStringLiteral("شرط گروه :"), m_bandCondition);
    form->addRow(QString(), m_bandNewPage);

    connect(m_bandName, &QLineEdit::editingFinished, this, [this] {
        const QString name = m_bandName->text().trimmed();
        // An empty name is ignored and the band keeps its old one.
        if (!name.isEmpty())
            m_doc->editBand(m_doc->currentBand(), [&](Band &b) { b.name = name; });
    });
    connect(m_bandHeight, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (!m_refreshing)
            m_doc->setBandHeight(m_doc->currentBand(), v);
    });
    // Used for two signals: activated covers a choice from the list, editingFinished a name typed
    // into the edit field. When both come for one entry, the second writes the same name again.
    auto setDataset = [this] {
        if (m_refreshing)
            return;
        const QString ds = m_bandDataset->currentText().trimmed();
        m_doc->editBand(m_doc->currentBand(), [&](Band &b) { b.dataset = ds; });
    };
    connect(m_bandDataset, &QComboBox::activated, this, setDataset);
    connect(m_bandDataset->lineEdit(), &QLineEdit::editingFinished, this, setDataset);
    connect(m_bandCondition, &QLineEdit::editingFinished, this, [this] {
        const QString condition = m_bandCondition->text().trimmed();
        m_doc->editBand(m_doc->currentBand(), [&](Band &b) { b.condition = condition; });
    });
    connect(m_bandNewPage, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_refreshing)
            m_doc->editBand(m_doc->currentBand(), [&](Band &b) { b.startNewPage = on; });
    });
}

// Runs `edit` on a copy of the page setup and hands the copy back whole, so a change of several
// fields, such as paper and width, reaches the document as one setPage() call. The m_refreshing
// test here serves all page handlers, which is why they have none of their own.
void DesignerPropertyPanel::editPage(const std::function<void(PageSetup &)> &edit)
{
    if (m_refreshing)
        return;
    PageSetup page = m_doc->reportTemplate().page;
    edit(page);
    m_doc->setPage(page);
}

// Builds the page editors. Unlike the object and band groups this one does not depend on a
// selection, so refresh() fills it each time and never disables it.
void DesignerPropertyPanel::buildPageGroup()
{
    auto *group = new QGroupBox(QStringLiteral("صفحه"), this);
    group->setObjectName(QStringLiteral("grpPage"));
    auto *form = new QFormLayout(group);
    m_paper = combo("cmbPaper", {QStringLiteral("A4"), QStringLiteral("A5"), QStringLiteral("Letter"),
                                 QStringLiteral("Custom")},
                    this);
    m_pageWidth = spin("spnPageWidth", 20, 2000, 1, 1);
    m_pageHeight = spin("spnPageHeight", 20, 2000, 1, 1);
    auto *size = new QWidget(this);
    auto *sl = new QHBoxLayout(size);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->addWidget(m_pageWidth);
    sl->addWidget(m_pageHeight);
    m_orientation = combo("cmbOrientation", {QStringLiteral("عمودی"), QStringLiteral("افقی")}, this);
    m_marginLeft = spin("spnMarginLeft", 0, 100, 1, 1);
    m_marginTop = spin("spnMarginTop", 0, 100, 1, 1);
    m_marginRight = spin("spnMarginRight", 0, 100, 1, 1);
    m_marginBottom = spin("spnMarginBottom", 0, 100, 1, 1);
    auto *margins = new QWidget(this);
    auto *ml = new QHBoxLayout(margins);
    ml->setContentsMargins(0, 0, 0, 0);
    // The boxes must follow the order in the row's caption: right, top, left, bottom.
    for (QWidget *w : {m_marginRight, m_marginTop, m_marginLeft, m_marginBottom})
        ml->addWidget(w);
    m_pageFrame = combo("cmbPageFrame", {QStringLiteral("بدون کادر"), QStringLiteral("کادر ساده"),
                                         QStringLiteral("کادر دوخطی")},
                        this);
    form->addRow(QStringLiteral("کاغذ :"), m_paper);
    form->addRow(QStringLiteral("عرض / ارتفاع (mm) :"), size);
    form->addRow(QStringLiteral("جهت :"), m_orientation);
    form->addRow(QStringLiteral("حاشیه راست / بالا / چپ / پایین :"), margins);
    form->addRow(QStringLiteral("کادر صفحه :"), m_pageFrame);

    connect(m_paper, &QComboBox::activated, this, [this](int) {
        const QString name = m_paper->currentText();
        editPage([&](PageSetup &p) {
            // A name that setPaper() does not accept is still recorded, so that an entry without a
            // size of its own can be chosen.
            if (!p.setPaper(name))
                p.paper = name;
        });
    });
    // A size entered by hand turns the paper into Custom, so the paper name does not go on
    // claiming a standard size. An A4 page of 210 x 297 given a width of 200 becomes Custom with
    // 200 x 297.
    connect(m_pageWidth, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        editPage([&](PageSetup &p) {
            p.paper = QStringLiteral("Custom");
            p.widthMm = v;
        });
    });
    connect(m_pageHeight, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        editPage([&](PageSetup &p) {
            p.paper = QStringLiteral("Custom");
            p.heightMm = v;
        });
    });
    // Item 1 is landscape. Only the flag is stored; the width and height fields are not swapped
    // here.
    connect(m_orientation, &QComboBox::activated, this,
            [this](int i) { editPage([&](PageSetup &p) { p.landscape = i == 1; }); });
    connect(m_marginLeft, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { editPage([&](PageSetup &p) { p.marginLeft = v; }); });
    connect(m_marginTop, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { editPage([&](PageSetup &p) { p.marginTop = v; }); });
    connect(m_marginRight, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { editPage([&](PageSetup &p) { p.marginRight = v; }); });
    connect(m_marginBottom, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { editPage([&](PageSetup &p) { p.marginBottom = v; }); });
    // The index is cast to PageFrame, so the items must stay in the order of its enumerators.
    connect(m_pageFrame, &QComboBox::activated, this,
            [this](int i) { editPage([&](PageSetup &p) { p.frame = PageFrame(i); }); });
}

// Replaces the list of datasets offered for a band without altering the band. clear() also empties
// the edit field, so its text is kept and put back; in an editable box setCurrentText() accepts a
// name that is not in the new list. The empty first item lets the user choose no dataset.
void DesignerPropertyPanel::setDatasetNames(const QStringList &names)
{
    QSignalBlocker block(m_bandDataset);
    const QString current = m_bandDataset->currentText();
    m_bandDataset->clear();
    m_bandDataset->addItem(QString());
    m_bandDataset->addItems(names);
    m_bandDataset->setCurrentText(current);
}

// Stores the text box in the selected text object. This happens when editing ends and not at each
// key, so a passage typed in one go is one undo step. It does nothing for several objects, for
// other kinds, or when the text is the same.
void DesignerPropertyPanel::commitText()
{
    if (m_refreshing || m_doc->selection().size() != 1)
        return;
    // The reference is copied and `o` is used only before setText(): the edit changes the template
    // that `o` points into, so the pointer must not be relied on afterwards.
    const ObjectRef ref = m_doc->selection().first();
    const ReportObject *o = m_doc->object(ref);
    if (o && o->kind == ObjectKind::Text && o->text != m_text->toPlainText())
        m_doc->setText(ref, m_text->toPlainText());
}

bool DesignerPropertyPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text && event->type() == QEvent::FocusOut)
        commitText();
    // The event is only observed. Returning the base result lets the text box handle its own loss
    // of focus as usual.
    return QWidget::eventFilter(watched, event);
}

// Fills every editor from the document and must never edit it. It runs after each change,
// including each move of a live drag. When no object or no band is current, the group is disabled
// and its old values stay in place.
void DesignerPropertyPanel::refresh()
{
    // The flag is needed besides the signal blockers because focus events are not signals:
    // disabling or hiding the focused text box below can send FocusOut to eventFilter(), and
    // commitText() must then do nothing.
    m_refreshing = true;
    // findChildren() searches at all depths, so the line edits inside the spin boxes and combo
    // boxes are blocked too. The blockers live until the method returns, and each then restores
    // the state it found.
    const QList<QWidget *> editors = findChildren<QWidget *>();
    std::vector<QSignalBlocker> blockers;
    blockers.reserve(editors.size());
    for (QWidget *w : editors)
        blockers.emplace_back(w);

    const auto &selection = m_doc->selection();
    // A multiple selection is shown by the values of its first object; the title gives the number
    // selected.
    const ReportObject *o = selection.isEmpty() ? nullptr : m_doc->object(selection.first());
    m_objectGroup->setEnabled(o != nullptr);
    m_objectGroup->setTitle(selection.size() > 1 ? QStringLiteral("شیء (%1 شیء انتخاب شده)").arg(selection.size())
                                                 : QStringLiteral("شیء"));
    if (o) {
        m_name->setText(o->name);
        m_name->setEnabled(selection.size() == 1);
        m_kind->setText(kindCaption(o->kind));
        m_left->setValue(o->geometry.left());
        m_top->setValue(o->geometry.top());
        m_width->setValue(o->geometry.width());
        m_height->setValue(o->geometry.height());
        m_textBox->setVisible(o->kind == ObjectKind::Text);
        m_pictureBox->setVisible(o->kind == ObjectKind::Picture);
        m_lineBox->setVisible(o->kind == ObjectKind::Line);
        // While the user is typing, the box holds text that is not yet in the document, and
        // setPlainText() would discard it and reset the cursor.
        if (!m_text->hasFocus())
            m_text->setPlainText(o->text);
        m_text->setEnabled(selection.size() == 1);
        const ReportTemplate &t = m_doc->reportTemplate();
        // An object without its own family or size shows the template's default. That value is
        // only displayed, and the object's field stays unset until the user picks something. For
        // the size, 0 in the object with a default of 9 shows 9; if the default is 0 as well, 10
        // is shown.
        m_family->setCurrentFont(QFont(o->font.family.isEmpty() ? t.defaultFont.family : o->font.family));
        m_size->setValue(o->font.sizePt > 0 ? o->font.sizePt : (t.defaultFont.sizePt > 0 ? t.defaultFont.sizePt : 10));
        m_bold->setChecked(o->font.bold);
        m_italic->setChecked(o->font.italic);
        m_underline->setChecked(o->font.underline);
        m_hAlign->setCurrentIndex(int(o->hAlign));
        m_vAlign->setCurrentIndex(int(o->vAlign));
        m_rtl->setChecked(o->rightToLeft);
        m_wrap->setChecked(o->wordWrap);
        m_stretch->setChecked(o->stretch);
        // A format other than n0 and n2 shows as item 0, but the object keeps its string until the
        // user chooses an item.
        m_format->setCurrentIndex(o->format == QLatin1String("n0") ? 1 : (o->format == QLatin1String("n2") ? 2 : 0));
        m_frameLeft->setChecked(o->frame.left);
        m_frameTop->setChecked(o->frame.top);
        m_frameRight->setChecked(o->frame.right);
        m_frameBottom->setChecked(o->frame.bottom);
        m_frameWidth->setValue(o->frame.widthMm);
        m_pictureField->setText(o->pictureField);
        m_keepAspect->setChecked(o->keepAspect);
        m_lineWidth->setValue(o->lineWidthMm);
    }

    const Band *band = m_doc->band(m_doc->currentBand());
    m_bandGroup->setEnabled(band != nullptr);
    if (band) {
        m_bandName->setText(band->name);
        m_bandKind->setText(bandKindCaption(band->kind));
        m_bandHeight->setValue(band->heightMm);
        m_bandDataset->setCurrentText(band->dataset);
        // The dataset and the new page flag can be edited only on a MasterData band, and the
        // condition only on a GroupHeader; the values of other bands are shown but locked.
        m_bandDataset->setEnabled(band->kind == BandKind::MasterData);
        m_bandCondition->setText(band->condition);
        m_bandCondition->setEnabled(band->kind == BandKind::GroupHeader);
        m_bandNewPage->setChecked(band->startNewPage);
        m_bandNewPage->setEnabled(band->kind == BandKind::MasterData);
    }

    const PageSetup &page = m_doc->reportTemplate().page;
    // MatchFixedString ignores case, so "a4" finds A4 at index 0. A name that is not in the list
    // gives -1 and falls back to the last of the four items, index 3, so Custom has to stay last.
    const int paper = m_paper->findText(page.paper, Qt::MatchFixedString);
    m_paper->setCurrentIndex(paper >= 0 ? paper : m_paper->count() - 1);
    m_pageWidth->setValue(page.widthMm);
    m_pageHeight->setValue(page.heightMm);
    m_orientation->setCurrentIndex(page.landscape ? 1 : 0);
    m_marginLeft->setValue(page.marginLeft);
    m_marginTop->setValue(page.marginTop);
    m_marginRight->setValue(page.marginRight);
    m_marginBottom->setValue(page.marginBottom);
    m_pageFrame->setCurrentIndex(int(page.frame));
    m_refreshing = false;
}

// ---------------------------------------------------------------------------------------

DesignerFieldList::DesignerFieldList(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("tvFields"));
    setHeaderHidden(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        const QString expression = item ? item->data(0, Qt::UserRole).toString() : QString();
        if (!expression.isEmpty())
            emit fieldChosen(expression);
    });
    // Even without datasets the tree gets its group of report values.
    setDatasets({});
}

// Rebuilds the whole tree, which deletes the old items, so pointers from findField() do not
// survive this call. A field item shows the bare field name and keeps the full expression under
// Qt::UserRole: field Total of dataset Orders holds [Orders."Total"]. Headings are enabled but can
// be neither selected nor dragged.
void DesignerFieldList::setDatasets(const QVector<DesignerDataset> &datasets)
{
    clear();
    for (const DesignerDataset &ds : datasets) {
        auto *top = new QTreeWidgetItem(this, {ds.name});
        top->setFlags(Qt::ItemIsEnabled);
        for (const QString &field : ds.fields) {
            auto *item = new QTreeWidgetItem(top, {field});
            item->setData(0, Qt::UserRole, fieldExpression(ds.name, field));
            item->setData(0, Qt::UserRole + 1, ds.name);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        }
    }
    auto *values = new QTreeWidgetItem(this, {QStringLiteral("مقادیر گزارش")});
    values->setFlags(Qt::ItemIsEnabled);
    // These expressions belong to no dataset, so they are stored as written and do not go through
    // fieldExpression(). The item text joins caption and expression.
    const struct { const char *expression; QString caption; } own[] = {
        {"[Date]", QStringLiteral("تاریخ چاپ")},
        {"[Time]", QStringLiteral("ساعت چاپ")},
        {"[Page#]", QStringLiteral("شماره صفحه")},
        {"[TotalPages#]", QStringLiteral("تعداد صفحات")},
        {"[Line#]", QStringLiteral("شماره سطر")},
    };
    for (const auto &v : own) {
        auto *item = new QTreeWidgetItem(values, {QStringLiteral("%1  %2").arg(v.caption, QLatin1String(v.expression))});
        item->setData(0, Qt::UserRole, QLatin1String(v.expression));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    }
    expandAll();
}

// Empty when nothing is current or when the current item is a heading, which has no data under
// Qt::UserRole.
QString DesignerFieldList::currentExpression() const
{
    return currentItem() ? currentItem()->data(0, Qt::UserRole).toString() : QString();
}

// Compares both names without regard to case and returns the first match, or null. If a dataset of
// that name lacks the field, the search goes on, so a second heading with the same name is looked
// at too.
QTreeWidgetItem *DesignerFieldList::findField(const QString &dataset, const QString &field) const
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = topLevelItem(i);
        if (top->text(0).compare(dataset, Qt::CaseInsensitive) != 0)
            continue;
        for (int k = 0; k < top->childCount(); ++k)
            if (top->child(k)->text(0).compare(field, Qt::CaseInsensitive) == 0)
                return top->child(k);
    }
    return nullptr;
}

QStringList DesignerFieldList::mimeTypes() const
{
    return {DesignerView::kFieldMime, QStringLiteral("text/plain")};
}

// Offers the expression in two forms: the designer's own format as UTF-8 bytes, and plain text,
// which ordinary text editors accept as well. Single selection means the first item is the whole
// drag. With null returned, for no items or an item without an expression, the view starts no
// drag; otherwise the caller takes ownership of the data.
QMimeData *DesignerFieldList::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    if (items.isEmpty())
        return nullptr;
    const QString expression = items.first()->data(0, Qt::UserRole).toString();
    if (expression.isEmpty())
        return nullptr;
    auto *data = new QMimeData;
    data->setData(DesignerView::kFieldMime, expression.toUtf8());
    data->setText(expression);
    return data;
}

} // namespace rpt
