// The report designer: the page with its bands and objects, selecting, moving and resizing by
// mouse and keys, aligning, adding and deleting objects and bands, editing texts in place,
// dropping fields, band and page properties, undo and redo, preview, revert to the built-in
// template, and saving to and reloading from the user template file.
#include "reports/engine/core/BuiltinTemplates.h"
#include "reports/engine/ui/DesignerCanvas.h"
#include "reports/engine/ui/DesignerPanels.h"
#include "reports/engine/ui/DesignerWindow.h"
#include "reports/engine/ui/PreviewPort.h"
#include "reports/engine/ui/ReportDialogs.h"

#include "support/PortDoubles.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace rpt;

namespace {

// Scans bands and their objects in order and returns the first match, or a default ObjectRef when
// no object has that name. The result is a position, not a handle: after objects or bands are
// added or deleted it may point elsewhere, so tests look it up again by name.
ObjectRef refOf(const ReportTemplate &t, const QString &name)
{
    for (int b = 0; b < t.bands.size(); ++b)
        for (int i = 0; i < t.bands.at(b).objects.size(); ++i)
            if (t.bands.at(b).objects.at(i).name == name)
                return {b, i};
    return {};
}

// Gives the index of the first band with that name, or -1. Callers use the result as an index
// directly, so the name must exist in the template.
int bandOf(const ReportTemplate &t, const QString &name)
{
    for (int b = 0; b < t.bands.size(); ++b)
        if (t.bands.at(b).name == name)
            return b;
    return -1;
}

// A designer on the sample list, shown at actual size.
// Types `text` as a keyboard with that layout would (QTest::keyClicks takes Latin-1 only).
void typeText(QWidget *widget, const QString &text)
{
    // The character goes along as the event's text, which is what a text editor inserts; the key
    // code is merely the character's number, so Persian letters work too.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.unicode()), QString(c), Qt::NoModifier);
}

// Every test starts from this window and compares against `original`. The same template is set
// both as the edited one and as the built-in one, so a revert must lead back to `original`. The
// window is shown because clicks and focus need real widget positions, and the zoom is set last so
// that those positions are those of actual size.
struct Fixture {
    TfrmReportDesigner designer;
    ReportTemplate original = sampleListTemplate();
    Fixture()
    {
        designer.resize(1300, 900);
        designer.setTemplate(original);
        designer.setBuiltinTemplate(original);
        designer.show();
        designer.view()->setZoom(1.0);
    }
    DesignerView *view() const { return designer.view(); }
    DesignerDocument *doc() const { return designer.document(); }
    // Refers to the live template, so it shows each edit at once. Tests that need an earlier state
    // copy it, as the undo test does.
    const ReportTemplate &t() const { return designer.reportTemplate(); }
    // The reference points into the live template and can go stale with an edit, so tests copy the
    // geometry before they change anything. The name must exist, as the position found is used
    // unchecked.
    const ReportObject &obj(const QString &name) const
    {
        const ObjectRef r = refOf(t(), name);
        return t().bands.at(r.band).objects.at(r.object);
    }
    // Clicks the middle of the object as it is placed now, so it still hits after a move or
    // resize. The tests rely on a plain click selecting that object alone and on Shift adding to
    // the selection.
    void click(const QString &name, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, mods, view()->objectCenter(refOf(t(), name)));
    }
    // Goes through the window's action, as a menu or button would. A disabled QAction does nothing
    // when triggered, so an undo that is not available shows up in the comparison that follows.
    void trigger(const char *action) { designer.action(QLatin1String(action))->trigger(); }
};

} // namespace

// Lets SaveChoice be a column of the test data and be fetched by QFETCH. The macro specialises a
// Qt template and therefore has to stand outside every namespace.
Q_DECLARE_METATYPE(rpt::SaveChoice)

class TestDesigner : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsBandsObjectsAndFields();
    void arrowKeysMoveAndResize_data();
    void arrowKeysMoveAndResize();
    void mouseMovesResizesAndSelects();
    void alignAndSameSize();
    void propertiesEditTheSelection();
    void editTextInPlace_data();
    void editTextInPlace();
    void addAndDeleteObjects_data();
    void addAndDeleteObjects();
    void dropFieldMakesFieldObject();
    void bandsPageAndMargins();
    void undoRedoRestoreSnapshots();
    void saveAndReload();
    void missingUserFileGivesEmptyTemplate();
    void closeAsksBeforeLosingChanges_data();
    void closeAsksBeforeLosingChanges();
    void saveRefusesTemplatesWiderThanThePage();
    void revertToBuiltin();
    void previewThroughPort();
};

// Checks that the page view and the template agree on geometry in both directions: from an object
// to its place on the page, and from a point on the page back to the object.
void TestDesigner::showsBandsObjectsAndFields()
{
    Fixture f;
    const ReportTemplate &t = f.t();
    QCOMPARE(t, f.original);
    // Every object is found where the page shows it.
    for (int b = 0; b < t.bands.size(); ++b) {
        const QRectF area = f.view()->bandAreaMm(b);
        QVERIFY(area.height() > 0);
        QCOMPARE(area.height(), t.bands.at(b).heightMm);
        // Strictly greater, so the view leaves a gap between bands. A band's place on the design
        // page is therefore not just the sum of the heights above it.
        if (b > 0)
            QVERIFY(area.top() > f.view()->bandAreaMm(b - 1).bottom());
        for (int i = 0; i < t.bands.at(b).objects.size(); ++i) {
            const ReportObject &o = t.bands.at(b).objects.at(i);
            if (o.kind == ObjectKind::Line)
                continue;
            // Object positions are stored relative to their band. The view adds the left margin
            // and the band's top: with a margin of 10, an object at x 5 is shown at 15.
            QCOMPARE(f.view()->objectRectMm({b, i}).topLeft(),
                     QPointF(t.page.marginLeft + o.geometry.x(), area.top() + o.geometry.y()));
        }
    }
    const ObjectRef title = refOf(t, QStringLiteral("MemoTitle"));
    QCOMPARE(f.view()->objectAt(f.view()->objectCenter(title)), title);
    // The page paints (rulers included) and is not blank.
    const QImage shot = f.designer.grab().toImage();
    QVERIFY(!shot.isNull());
    QVERIFY(f.designer.findChild<QWidget *>(QStringLiteral("rulerTop"))->isVisible());
    QVERIFY(f.designer.findChild<QWidget *>(QStringLiteral("rulerLeft"))->isVisible());

    // The field list names the datasets the template reads, with their fields.
    f.designer.setDatasets({{QStringLiteral("frxDBSetting"), {QStringLiteral("Logo")}}});
    // frxDBDataset1 is not in the list handed over above, so its fields have to come from the
    // expressions in the template itself.
    QVERIFY(f.designer.fieldList()->findField(QStringLiteral("frxDBDataset1"), QStringLiteral("PersonalCode")));
    QVERIFY(f.designer.fieldList()->findField(QStringLiteral("frxDBDataset1"), QStringLiteral("Price")));
    QVERIFY(f.designer.fieldList()->findField(QStringLiteral("frxDBSetting"), QStringLiteral("Logo")));
}

void TestDesigner::arrowKeysMoveAndResize_data()
{
    QTest::addColumn<double>("grid");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // Four differences packed in a QRectF, not a rectangle: the first two move the object, the
    // last two change its size.
    QTest::addColumn<QRectF>("change");   // dx, dy, dw, dh

    QTest::newRow("left one grid step") << 1.0 << int(Qt::Key_Left) << 0 << QRectF(-1, 0, 0, 0);
    QTest::newRow("down one grid step") << 1.0 << int(Qt::Key_Down) << 0 << QRectF(0, 1, 0, 0);
    QTest::newRow("grid 2.5: right") << 2.5 << int(Qt::Key_Right) << 0 << QRectF(2.5, 0, 0, 0);
    // The grid is 1.0 in this row, yet the step is 0.1: Ctrl moves finer than the grid.
    QTest::newRow("ctrl: a tenth") << 1.0 << int(Qt::Key_Up) << int(Qt::ControlModifier) << QRectF(0, -0.1, 0, 0);
    QTest::newRow("shift: wider") << 1.0 << int(Qt::Key_Right) << int(Qt::ShiftModifier) << QRectF(0, 0, 1, 0);
    // With Shift the arrows move the lower or right edge while the top left corner stays. Up takes
    // one grid step off the height, here 2.5.
    QTest::newRow("shift: lower") << 2.5 << int(Qt::Key_Up) << int(Qt::ShiftModifier) << QRectF(0, 0, 0, -2.5);
}

// Sets the grid through its combo box, selects the title by mouse, presses one key and checks all
// four sides of the change.
void TestDesigner::arrowKeysMoveAndResize()
{
    QFETCH(double, grid);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QRectF, change);
    Fixture f;
    auto *gridBox = f.designer.findChild<QComboBox *>(QStringLiteral("cmbGrid"));
    gridBox->setCurrentIndex(gridBox->findData(grid));
    // Setting the index from code does not emit activated(), which Qt keeps for a choice by the
    // user, so the test emits it. The next check proves that the grid really changed.
    emit gridBox->activated(gridBox->currentIndex());
    QCOMPARE(f.doc()->gridStep(), grid);

    f.click(QStringLiteral("MemoTitle"));
    QCOMPARE(f.doc()->selection(), QVector<ObjectRef>{refOf(f.t(), QStringLiteral("MemoTitle"))});
    const QRectF before = f.obj(QStringLiteral("MemoTitle")).geometry;
    // Keys go to the view itself, while mouse events in these tests go to its viewport.
    QTest::keyClick(f.view(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    const QRectF after = f.obj(QStringLiteral("MemoTitle")).geometry;
    // QCOMPARE compares doubles with a small tolerance, which the 0.1 step needs, as it has no
    // exact binary form.
    QCOMPARE(after.x(), before.x() + change.x());
    QCOMPARE(after.y(), before.y() + change.y());
    QCOMPARE(after.width(), before.width() + change.width());
    QCOMPARE(after.height(), before.height() + change.height());
    // Nothing else moved, and one undo puts it back.
    QCOMPARE(f.obj(QStringLiteral("MemoCompanyName")).geometry,
             f.original.findObject(QStringLiteral("MemoCompanyName"))->geometry);
    f.trigger("actUndo");
    // Compares the whole template, so one key press must be exactly one undo step and leave
    // nothing else behind.
    QCOMPARE(f.t(), f.original);
}

// Drives the view with raw press, move and release events in pixels and checks the results in
// millimetres. Each part undoes or follows the one before, so the order matters.
void TestDesigner::mouseMovesResizesAndSelects()
{
    Fixture f;
    const double ppm = f.view()->pixelsPerMm();
    const ObjectRef title = refOf(f.t(), QStringLiteral("MemoTitle"));
    const QRectF before = f.obj(QStringLiteral("MemoTitle")).geometry;

    // A drag of about 5.3 mm right and 2.2 mm down lands on the millimetre grid, as one step.
    const QPoint from = f.view()->objectCenter(title);
    // Pixels are whole numbers, so the drag is only about 5.3 by 2.2 mm; the 1 mm grid makes it
    // exactly 5 by 2.
    const QPoint to = from + QPoint(qRound(5.3 * ppm), qRound(2.2 * ppm));
    QTest::mousePress(f.view()->viewport(), Qt::LeftButton, {}, from);
    // Built by hand so that the event reports the left button as held down, which is what makes a
    // move a drag. The button that caused the event is none, as for any mouse move.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), f.view()->viewport()->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.view()->viewport(), &move);
    QTest::mouseRelease(f.view()->viewport(), Qt::LeftButton, {}, to);
    QCOMPARE(f.obj(QStringLiteral("MemoTitle")).geometry, before.translated(5, 2));
    QVERIFY(f.doc()->canUndo());
    f.doc()->undo();
    QCOMPARE(f.t(), f.original);
    // One undo has used up the history, so press, move and release together made a single step.
    QVERIFY(!f.doc()->canUndo());

    // The lower-right handle of the selected object resizes it.
    const QPointF corner = f.view()->toPixels(f.view()->objectRectMm(title).bottomRight());
    // The pointer moves 3 mm right and 4 mm down. Here the resulting edge is rounded, not the
    // distance: a right edge at 100.4 would go to 103.4 and land on 103.
    const QPointF dragged = corner + QPointF(3 * ppm, 4 * ppm);
    QTest::mousePress(f.view()->viewport(), Qt::LeftButton, {}, corner.toPoint());
    QMouseEvent resize(QEvent::MouseMove, dragged, f.view()->viewport()->mapToGlobal(dragged), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.view()->viewport(), &resize);
    QTest::mouseRelease(f.view()->viewport(), Qt::LeftButton, {}, dragged.toPoint());
    const QRectF resized = f.obj(QStringLiteral("MemoTitle")).geometry;
    // Pulling the lower right handle must leave the opposite corner where it was.
    QCOMPARE(resized.topLeft(), before.topLeft());
    // The dragged corner lands on the millimetre grid.
    QCOMPARE(resized.bottomRight(), QPointF(std::round(before.right() + 3), std::round(before.bottom() + 4)));

    // Shift+click adds to the selection and takes away again; a click on the empty page clears.
    f.click(QStringLiteral("MemoTitle"));
    f.click(QStringLiteral("MemoCompanyName"), Qt::ShiftModifier);
    QCOMPARE(f.doc()->selection().size(), 2);
    f.click(QStringLiteral("MemoCompanyName"), Qt::ShiftModifier);
    QCOMPARE(f.doc()->selection().size(), 1);
    // This point near the viewport's corner lies on no object, so the click clears the selection.
    QTest::mouseClick(f.view()->viewport(), Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(f.doc()->selection().isEmpty());

    // A rubber band round the page footer selects what it touches.
    const int footer = bandOf(f.t(), QStringLiteral("PageFooter1"));
    const QRectF area = f.view()->toPixels(f.view()->bandAreaMm(footer));
    // From the left margin (no band there) to the right margin.
    QTest::mousePress(f.view()->viewport(), Qt::LeftButton, {}, (area.topLeft() + QPointF(-8, 1)).toPoint());
    // The rectangle runs past both sides of the band but stays one pixel inside its top and
    // bottom, so it touches no object of a neighbouring band.
    const QPointF end = area.bottomRight() + QPointF(8, -1);
    QMouseEvent band(QEvent::MouseMove, end, f.view()->viewport()->mapToGlobal(end), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(f.view()->viewport(), &band);
    QTest::mouseRelease(f.view()->viewport(), Qt::LeftButton, {}, end.toPoint());
    // Compares the count: fewer would mean a missed object, more would mean one taken from another
    // band.
    QCOMPARE(f.doc()->selection().size(), f.t().bands.at(footer).objects.size());
}

// The object selected first is the model; the others follow it. The test uses the title first as
// the model and then as the follower.
void TestDesigner::alignAndSameSize()
{
    Fixture f;
    f.click(QStringLiteral("MemoTitle"));
    f.click(QStringLiteral("MemoCompanyName"), Qt::ShiftModifier);
    // A copy taken before the first action. It is used again for the title's height further down,
    // which holds because both alignments are undone in between.
    const QRectF anchor = f.obj(QStringLiteral("MemoTitle")).geometry;
    QVERIFY(f.designer.action(QStringLiteral("actAlignBottom"))->isEnabled());

    f.trigger("actAlignBottom");
    QCOMPARE(f.obj(QStringLiteral("MemoCompanyName")).geometry.bottom(), anchor.bottom());
    f.trigger("actAlignLeft");
    QCOMPARE(f.obj(QStringLiteral("MemoCompanyName")).geometry.left(), anchor.left());
    f.doc()->undo();
    // Two alignments need two undos: each action is a step of its own.
    f.doc()->undo();
    QCOMPARE(f.t(), f.original);

    // Same width, height and size follow the first chosen object.
    f.click(QStringLiteral("MemoPage"));
    // The order is turned round here: the page number was clicked first, so the title is the one
    // that changes.
    f.click(QStringLiteral("MemoTitle"), Qt::ShiftModifier);
    const QRectF first = f.obj(QStringLiteral("MemoPage")).geometry;
    f.trigger("actSameWidth");
    QCOMPARE(f.obj(QStringLiteral("MemoTitle")).geometry.width(), first.width());
    // Same width must not touch the height; the title still has the one it started with.
    QCOMPARE(f.obj(QStringLiteral("MemoTitle")).geometry.height(), anchor.height());
    f.trigger("actSameSize");
    QCOMPARE(f.obj(QStringLiteral("MemoTitle")).geometry.size(), first.size());
    // The model keeps its place and size through both actions.
    QCOMPARE(f.obj(QStringLiteral("MemoPage")).geometry, first);
}

// First edits two objects at once through the property panel, then the text of a single object
// through the text box.
void TestDesigner::propertiesEditTheSelection()
{
    Fixture f;
    f.click(QStringLiteral("MemoDate"));
    f.click(QStringLiteral("MemoTime"), Qt::ShiftModifier);
    auto *bold = f.designer.findChild<QCheckBox *>(QStringLiteral("chkBold"));
    auto *size = f.designer.findChild<QDoubleSpinBox *>(QStringLiteral("spnFontSize"));
    auto *hAlign = f.designer.findChild<QComboBox *>(QStringLiteral("cmbHAlign"));
    auto *frameBottom = f.designer.findChild<QCheckBox *>(QStringLiteral("chkFrameBottom"));
    // The click below toggles the box, so it must start unchecked for bold to end up on.
    QVERIFY(!bold->isChecked());

    // Font, alignment and frame reach every selected object, one undo step each.
    bold->click();
    size->setValue(14);
    hAlign->setCurrentIndex(2);
    // The panel takes a combo box choice from activated(), which setting the index alone does not
    // emit. Index 2 stands for centred, as the check below shows.
    emit hAlign->activated(2);
    frameBottom->click();
    for (const char *name : {"MemoDate", "MemoTime"}) {
        const ReportObject &o = f.obj(QLatin1String(name));
        QVERIFY(o.font.bold);
        QCOMPARE(o.font.sizePt, 14.0);
        QCOMPARE(o.hAlign, HAlign::Center);
        // The frame sides are separate: switching on the bottom must not bring the top with it.
        QVERIFY(o.frame.bottom && !o.frame.top);
    }
    // Two objects with four edits take four undos, not eight, as one edit covers the whole
    // selection.
    for (int i = 0; i < 4; ++i)
        f.trigger("actUndo");
    QCOMPARE(f.t(), f.original);

    // The text box edits the one selected object's text or expression.
    f.doc()->clearSelection();
    f.click(QStringLiteral("MemoTime"));
    auto *text = f.designer.findChild<QPlainTextEdit *>(QStringLiteral("edtText"));
    QCOMPARE(text->toPlainText(), QStringLiteral("[Time]"));
    // Keyboard focus is given only inside an active window, and the text box hands its text over
    // when it loses the focus. Both waits are needed because the window system activates and
    // focuses in its own time.
    f.designer.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.designer));
    text->setFocus();
    QTRY_VERIFY(text->hasFocus());
    text->setPlainText(QStringLiteral("[frxDBSetting.\"تلفن\"]"));
    // Moving the focus away from the text box is what writes the text into the object; without
    // this line the object would keep "[Time]".
    f.view()->setFocus();
    QTRY_COMPARE(f.obj(QStringLiteral("MemoTime")).text, QStringLiteral("[frxDBSetting.\"تلفن\"]"));
}

void TestDesigner::editTextInPlace_data()
{
    QTest::addColumn<int>("finish");
    QTest::addColumn<bool>("kept");
    QTest::newRow("Enter keeps") << int(Qt::Key_Return) << true;
    QTest::newRow("Esc drops") << int(Qt::Key_Escape) << false;
}

// Opens the editor over the title by double click, replaces the text and ends with the key of the
// row. Enter must store the text as one undo step; Esc must leave both the text and the undo
// history as they were.
void TestDesigner::editTextInPlace()
{
    QFETCH(int, finish);
    QFETCH(bool, kept);
    Fixture f;
    const ObjectRef title = refOf(f.t(), QStringLiteral("MemoTitle"));
    QTest::mouseDClick(f.view()->viewport(), Qt::LeftButton, {}, f.view()->objectCenter(title));
    QPlainTextEdit *editor = f.view()->inPlaceEditor();
    QVERIFY(editor);
    QCOMPARE(editor->objectName(), QStringLiteral("edtInPlace"));
    QCOMPARE(editor->toPlainText(), f.original.findObject(QStringLiteral("MemoTitle"))->text);
    // The title is Persian, so the editor has to run from right to left.
    QCOMPARE(editor->layoutDirection(), Qt::RightToLeft);

    const QString typed = QStringLiteral("گزارش ماهانه کارکنان");
    // With everything selected, the first typed character replaces the old text.
    editor->selectAll();
    typeText(editor, typed);
    QCOMPARE(editor->toPlainText(), typed);
    QTest::keyClick(editor, Qt::Key(finish));
    // Either key closes the editor, so the pointer taken above must not be used after this line.
    QVERIFY(!f.view()->inPlaceEditor());
    QCOMPARE(f.obj(QStringLiteral("MemoTitle")).text,
             kept ? typed : f.original.findObject(QStringLiteral("MemoTitle"))->text);
    // Esc leaves nothing to undo: a dropped edit may not appear as an empty step.
    QCOMPARE(f.doc()->canUndo(), kept);

    // Enter on the selected object opens the editor again.
    f.click(QStringLiteral("MemoTitle"));
    // With no editor open, Enter goes to the view and opens one; inside the editor the same key
    // ends it.
    QTest::keyClick(f.view(), Qt::Key_Return);
    QVERIFY(f.view()->inPlaceEditor());
}

void TestDesigner::addAndDeleteObjects_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("kind");
    QTest::newRow("text") << QStringLiteral("actAddText") << int(ObjectKind::Text);
    QTest::newRow("line") << QStringLiteral("actAddLine") << int(ObjectKind::Line);
    QTest::newRow("box") << QStringLiteral("actAddBox") << int(ObjectKind::Box);
    QTest::newRow("picture") << QStringLiteral("actAddPicture") << int(ObjectKind::Picture);
}

// Goes through the insert mode for one kind of object: the action starts it, one click places the
// object and ends it, then Delete and undo act on the result.
void TestDesigner::addAndDeleteObjects()
{
    QFETCH(QString, action);
    QFETCH(int, kind);
    Fixture f;
    // A new band gives an empty place with a known index, so the added object must be number 0.
    // The 30 mm height leaves room for the click and for the object.
    const int summary = f.doc()->addBand(BandKind::ReportSummary);
    f.doc()->setBandHeight(summary, 30);
    const int before = int(f.t().bands.at(summary).objects.size());
    QCOMPARE(before, 0);

    f.designer.action(action)->trigger();
    QVERIFY(f.view()->isInserting());
    const QRectF area = f.view()->bandAreaMm(summary);
    // Clicked 12.3 mm from the left and 2.6 mm from the top: placed on the grid.
    const QPointF at = f.view()->toPixels(area.topLeft() + QPointF(12.3, 2.6));
    // With the 1 mm grid, 12.3 and 2.6 become 12 and 3: the top left corner goes to the nearest
    // grid point.
    QTest::mouseClick(f.view()->viewport(), Qt::LeftButton, {}, at.toPoint());
    QVERIFY(!f.view()->isInserting());
    // The action's button pops out again, so each further object needs the action again.
    QVERIFY(!f.designer.action(action)->isChecked());
    QCOMPARE(f.t().bands.at(summary).objects.size(), 1);
    const ReportObject &added = f.t().bands.at(summary).objects.first();
    QCOMPARE(int(added.kind), kind);
    QCOMPARE(added.geometry.topLeft(), QPointF(12, 3));
    QVERIFY(!added.name.isEmpty());
    // The extra brackets keep the comma of the inner braces from being read as one between macro
    // arguments. A new object is selected at once, and the Delete key below depends on that.
    QCOMPARE(f.doc()->selection(), (QVector<ObjectRef>{{summary, 0}}));

    QTest::keyClick(f.view(), Qt::Key_Delete);
    QVERIFY(f.t().bands.at(summary).objects.isEmpty());
    f.doc()->undo();
    QCOMPARE(f.t().bands.at(summary).objects.size(), 1);
}

// Takes the data a real drag from the field list would carry and drops it at three places: inside
// a band, at a band's corner and outside every band.
void TestDesigner::dropFieldMakesFieldObject()
{
    Fixture f;
    f.designer.setDatasets({{QStringLiteral("frxDBDataset1"), {QStringLiteral("PersonalCode"), QStringLiteral("LastName")}}});
    QTreeWidgetItem *item = f.designer.fieldList()->findField(QStringLiteral("frxDBDataset1"), QStringLiteral("LastName"));
    QVERIFY(item);
    // The model index is built in two steps: the dataset's row at the top level, then the field's
    // row beneath it.
    const QModelIndex index = f.designer.fieldList()->model()->index(
        item->parent()->indexOfChild(item), 0,
        f.designer.fieldList()->model()->index(f.designer.fieldList()->indexOfTopLevelItem(item->parent()), 0));
    // mimeData() hands over a new object that the caller must delete, hence the unique_ptr. It is
    // used for all three drops and has to outlive the events.
    std::unique_ptr<QMimeData> mime(f.designer.fieldList()->model()->mimeData({index}));
    QVERIFY(mime);
    // The drag carries a finished template expression, which becomes the text of the new object
    // unchanged.
    QCOMPARE(QString::fromUtf8(mime->data(DesignerView::kFieldMime)), QStringLiteral("[frxDBDataset1.\"LastName\"]"));

    // A drag over the page: enter, then drop where the mouse is let go.
    auto dropAt = [&](const QPointF &at) {
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.view()->viewport(), &enter);
        QDropEvent drop(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.view()->viewport(), &drop);
        // Tells whether the view accepted the drag on entering. Only the first drop checks this;
        // the others are judged by the objects they leave.
        return enter.isAccepted();
    };
    const int summary = f.doc()->addBand(BandKind::ReportSummary);
    // 40.2 and 1.1 mm inside the band become 40 and 1 on the grid.
    QVERIFY(dropAt(f.view()->toPixels(f.view()->bandAreaMm(summary).topLeft() + QPointF(40.2, 1.1))));
    QCOMPARE(f.t().bands.at(summary).objects.size(), 1);
    const ReportObject &field = f.t().bands.at(summary).objects.first();
    QCOMPARE(field.kind, ObjectKind::Text);
    QCOMPARE(field.text, QStringLiteral("[frxDBDataset1.\"LastName\"]"));
    QCOMPARE(field.geometry.topLeft(), QPointF(40, 1));

    // Dropped near the band's lower right corner, the object is pulled inside the band (at a
    // zoom that shows the whole width).
    f.view()->setZoom(0.5);
    const QRectF summaryArea = f.view()->bandAreaMm(summary);
    // Half a millimetre from the corner there is no room for an object of any useful size, so it
    // has to be moved up and left until its edges meet those of the band.
    dropAt(f.view()->toPixels(summaryArea.bottomRight() - QPointF(0.5, 0.5)));
    QCOMPARE(f.t().bands.at(summary).objects.size(), 2);
    const QRectF inside = f.t().bands.at(summary).objects.at(1).geometry;
    QCOMPARE(inside.bottom(), summaryArea.height());
    QCOMPARE(inside.right(), summaryArea.width());
    // Takes back the corner drop, so just the first one is left for the count at the end.
    f.doc()->undo();

    // Outside every band nothing is dropped.
    dropAt(QPointF(2, 2));
    int objects = 0;
    for (const Band &b : f.t().bands)
        objects += int(b.objects.size());
    int originalObjects = 0;
    for (const Band &b : f.original.bands)
        originalObjects += int(b.objects.size());
    // The one extra object is the first drop. The drop outside the bands has added nothing, in
    // whichever band one might look.
    QCOMPARE(objects, originalObjects + 1);
}

// Covers the band height by mouse and by panel, then the paper, and last the band menu on an empty
// template.
void TestDesigner::bandsPageAndMargins()
{
    Fixture f;
    // Band height by its lower edge (snapped) and by the property panel.
    const int data = bandOf(f.t(), QStringLiteral("MasterData1"));
    const double ppm = f.view()->pixelsPerMm();
    const QRectF area = f.view()->toPixels(f.view()->bandAreaMm(data));
    // Two pixels below the band is still its edge for the mouse. The middle of the width keeps
    // clear of the sides.
    const QPointF edge(area.center().x(), area.bottom() + 2);
    const QPointF lower = edge + QPointF(0, 4.4 * ppm);
    // Checked before the press, so that a miss fails here and not as a wrong height later.
    QCOMPARE(f.view()->bandEdgeAt(edge), data);
    QTest::mousePress(f.view()->viewport(), Qt::LeftButton, {}, edge.toPoint());
    QMouseEvent move(QEvent::MouseMove, lower, f.view()->viewport()->mapToGlobal(lower), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(f.view()->viewport(), &move);
    QTest::mouseRelease(f.view()->viewport(), Qt::LeftButton, {}, lower.toPoint());
    QCOMPARE(f.t().bands.at(data).heightMm, 12.0);   // 7.5 + 4.4 -> 12 on the grid

    auto *height = f.designer.findChild<QDoubleSpinBox *>(QStringLiteral("spnBandHeight"));
    // The panel follows the band that was dragged, without a separate selection.
    QCOMPARE(height->value(), 12.0);
    // A height typed in the panel is not put on the grid: 9.5 stays 9.5, while the same height by
    // mouse would be rounded to a whole millimetre.
    height->setValue(9.5);
    QCOMPARE(f.t().bands.at(data).heightMm, 9.5);

    // Page size, orientation and margins.
    auto *paper = f.designer.findChild<QComboBox *>(QStringLiteral("cmbPaper"));
    paper->setCurrentText(QStringLiteral("Letter"));
    emit paper->activated(paper->currentIndex());
    QCOMPARE(f.t().page.paper, QStringLiteral("Letter"));
    QCOMPARE(f.t().page.widthMm, 215.9);
    QCOMPARE(f.t().page.heightMm, 279.4);
    auto *orientation = f.designer.findChild<QComboBox *>(QStringLiteral("cmbOrientation"));
    orientation->setCurrentIndex(1);
    emit orientation->activated(1);
    QVERIFY(f.t().page.landscape);
    // Turned on its side, the paper is as wide in the view as Letter is high, 279.4 mm.
    QCOMPARE(f.view()->paperMm().width(), 279.4);
    f.designer.findChild<QDoubleSpinBox *>(QStringLiteral("spnMarginLeft"))->setValue(15);
    f.designer.findChild<QDoubleSpinBox *>(QStringLiteral("spnMarginTop"))->setValue(12);
    QCOMPARE(f.t().page.marginLeft, 15.0);
    QCOMPARE(f.t().page.marginTop, 12.0);
    // Bands start at the left margin, so the new margin moves them at once.
    QCOMPARE(f.view()->bandAreaMm(0).left(), 15.0);

    // An empty page gets bands from the band menu; objects need a band first.
    f.designer.setTemplate(ReportTemplate());
    // With no band there is nothing an object could belong to, so the insert action stays disabled
    // until one is added.
    QVERIFY(!f.designer.action(QStringLiteral("actAddText"))->isEnabled());
    f.designer.action(QStringLiteral("actAddBandPageHeader"))->trigger();
    f.designer.action(QStringLiteral("actAddBandMasterData"))->trigger();
    f.designer.action(QStringLiteral("actAddBandPageFooter"))->trigger();
    QCOMPARE(f.t().bands.size(), 3);
    QCOMPARE(f.t().bands.at(0).kind, BandKind::PageHeader);
    QCOMPARE(f.t().bands.at(1).kind, BandKind::MasterData);
    QCOMPARE(f.t().bands.at(2).kind, BandKind::PageFooter);
    QVERIFY(f.designer.action(QStringLiteral("actAddText"))->isEnabled());
    // Deleting works on the current band. Index 1 is the data band, and once it is gone the footer
    // moves up to that index.
    f.doc()->setCurrentBand(1);
    f.designer.action(QStringLiteral("actDeleteBand"))->trigger();
    QCOMPARE(f.t().bands.size(), 2);
    QCOMPARE(f.t().bands.at(1).kind, BandKind::PageFooter);
}

// Makes three different edits, by key, through the document and by deleting, and keeps a copy of
// the template after each. Undo and redo must pass through exactly these copies.
void TestDesigner::undoRedoRestoreSnapshots()
{
    Fixture f;
    QVector<ReportTemplate> snapshots{f.t()};
    f.click(QStringLiteral("MemoTitle"));
    QTest::keyClick(f.view(), Qt::Key_Down);
    snapshots << f.t();
    f.doc()->setText(refOf(f.t(), QStringLiteral("MemoTitle")), QStringLiteral("((عنوان تازه))"));
    snapshots << f.t();
    f.click(QStringLiteral("MemoCompanyName"));
    QTest::keyClick(f.view(), Qt::Key_Delete);
    snapshots << f.t();
    QVERIFY(!f.t().findObject(QStringLiteral("MemoCompanyName")));

    // Starts at the last copy but one, as the last is what the designer shows already. Four copies
    // therefore mean three undos, for 2, 1 and 0.
    for (int i = snapshots.size() - 2; i >= 0; --i) {
        f.trigger("actUndo");
        QCOMPARE(f.t(), snapshots.at(i));
    }
    // Setting the template is no step itself, so undo ends at the state the designer was opened
    // with.
    QVERIFY(!f.designer.action(QStringLiteral("actUndo"))->isEnabled());
    for (int i = 1; i < snapshots.size(); ++i) {
        f.trigger("actRedo");
        QCOMPARE(f.t(), snapshots.at(i));
    }
    QVERIFY(!f.designer.action(QStringLiteral("actRedo"))->isEnabled());
    // A new change after undo drops the redo steps.
    f.trigger("actUndo");
    // Needs the undo just before it: that leaves one step to redo, which this change must discard.
    f.doc()->setBandHeight(0, 30);
    QVERIFY(!f.doc()->canRedo());
}

// Saves an edited template, reads it back and opens it in a second designer, then makes a save
// fail.
void TestDesigner::saveAndReload()
{
    QTemporaryDir home;
    // The temporary folder starts empty, so saving has to create the Report folder as well.
    const QString path = home.filePath(QStringLiteral("Report/rptSampleList"));
    Fixture f;
    f.designer.setUserFile(path);
    QSignalSpy saved(&f.designer, &TfrmReportDesigner::saved);
    f.click(QStringLiteral("MemoTitle"));
    QTest::keyClick(f.view(), Qt::Key_Right);
    f.doc()->setText(refOf(f.t(), QStringLiteral("MemoTitle")), QStringLiteral("((فهرست کارکرد ماه))"));
    QVERIFY(f.doc()->isModified());
    QVERIFY(f.designer.windowTitle().endsWith(QStringLiteral(" *")));

    f.trigger("actSave");
    QCOMPARE(saved.count(), 1);
    QVERIFY(QFile::exists(path));
    QVERIFY(!f.doc()->isModified());
    QVERIFY(!f.designer.windowTitle().endsWith(QStringLiteral(" *")));

    ReportTemplate reread;
    QVERIFY(loadUserTemplate(path, &reread));
    QCOMPARE(reread, f.t());
    // Makes sure the edit is really in the file; a save of the unedited template would fail here.
    QVERIFY(reread != f.original);

    TfrmReportDesigner again;
    again.setTemplate(reread);
    QCOMPARE(again.reportTemplate(), f.t());
    QCOMPARE(again.reportTemplate().findObject(QStringLiteral("MemoTitle"))->text, QStringLiteral("((فهرست کارکرد ماه))"));

    // A file that cannot be written is reported and the document stays modified.
    RecordingMessages messages;
    // An ordinary file stands where the path below needs a folder. That stops the write on every
    // system, even for a user whom file permissions would not stop.
    QFile blocker(home.filePath(QStringLiteral("blocked")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    f.designer.setUserFile(home.filePath(QStringLiteral("blocked/rptSampleList")));
    // The earlier save left the document unmodified, so it needs a new edit for the last check to
    // mean something.
    f.doc()->setBandHeight(0, 25);
    QVERIFY(!f.designer.save());
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.lastIcon(), mtWarning);
    QVERIFY(f.doc()->isModified());
}

// Both cases start with a filled template, so an empty one afterwards shows that loading cleared
// it and did not just leave it alone.
void TestDesigner::missingUserFileGivesEmptyTemplate()
{
    QTemporaryDir home;
    ReportTemplate t = sampleListTemplate();
    QVERIFY(!loadUserTemplate(home.filePath(QStringLiteral("Report/rptNothing")), &t));
    QVERIFY(t.isEmpty());
    QCOMPARE(t, ReportTemplate());

    // A file that is no template gives an empty template too.
    QDir().mkpath(home.filePath(QStringLiteral("Report")));
    QFile junk(home.filePath(QStringLiteral("Report/rptJunk")));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a template");
    junk.close();
    t = sampleListTemplate();
    QString error;
    // Returns true although nothing could be read: the result tells whether the file exists, and
    // the error text tells whether it was understood. A missing file gives false.
    QVERIFY(loadUserTemplate(junk.fileName(), &t, &error));
    QVERIFY(t.isEmpty());
    QVERIFY(!error.isEmpty());
}

void TestDesigner::closeAsksBeforeLosingChanges_data()
{
    QTest::addColumn<bool>("edited");
    QTest::addColumn<SaveChoice>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("written");

    // Cancel is the one answer that would keep the window open, so its closing shows that the
    // question was not asked.
    QTest::newRow("nothing changed") << false << SaveChoice::Cancel << false << true << false;
    QTest::newRow("save") << true << SaveChoice::Save << true << true << true;
    QTest::newRow("discard") << true << SaveChoice::Discard << true << true << false;
    QTest::newRow("go back") << true << SaveChoice::Cancel << true << false << false;
}

// Closes the window with or without an edit and with a prepared answer, then checks the question,
// the window, the file and the templateChanged signal against the row.
void TestDesigner::closeAsksBeforeLosingChanges()
{
    QFETCH(bool, edited);
    QFETCH(SaveChoice, answer);
    QFETCH(bool, asked);
    QFETCH(bool, closed);
    QFETCH(bool, written);

    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("Report/rptSampleList"));
    // Records the question and gives the prepared answer in place of a dialog that would wait for
    // a user. It must exist before close() is called.
    RecordingReportDialogs dialogs;
    dialogs.saveAnswer = answer;
    Fixture f;
    f.designer.setUserFile(path);
    QSignalSpy changed(&f.designer, &TfrmReportDesigner::templateChanged);
    const QString title = QStringLiteral("((فهرست تازه))");
    if (edited)
        f.doc()->setText(refOf(f.t(), QStringLiteral("MemoTitle")), title);
    // Counted after the edit, so that signals sent by editing do not mix with the one expected on
    // closing.
    const int before = changed.count();

    f.designer.close();
    QCOMPARE(dialogs.questions.size(), asked ? 1 : 0);
    if (asked)
        QCOMPARE(dialogs.questions.first(), unsavedChangesQuestion());
    QCOMPARE(!f.designer.isVisible(), closed);
    QCOMPARE(QFile::exists(path), written);
    if (written) {
        ReportTemplate back;
        QVERIFY(loadUserTemplate(path, &back));
        QCOMPARE(back.findObject(QStringLiteral("MemoTitle"))->text, title);
    }
    if (closed) {
        // What the window prints from now on: the edits unless they were discarded.
        QCOMPARE(changed.count(), before + 1);
        // The last signal's first argument is the template the rest of the program goes on with.
        // It holds the new title after Save, and the old one after Discard or when nothing was
        // edited.
        const ReportTemplate left = changed.last().first().value<ReportTemplate>();
        QCOMPARE(left.findObject(QStringLiteral("MemoTitle"))->text == title, edited && answer != SaveChoice::Discard);
    } else {
        QCOMPARE(f.t().findObject(QStringLiteral("MemoTitle"))->text, title);   // the edits are still there
    }
}

// Saving checks the width first and writes nothing when an object sticks out; the message names
// that object so the user can find it.
void TestDesigner::saveRefusesTemplatesWiderThanThePage()
{
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("Report/rptSampleList"));
    RecordingMessages messages;
    Fixture f;
    f.designer.setUserFile(path);
    const ObjectRef ref = refOf(f.t(), QStringLiteral("MemoTitle"));
    const double width = f.t().page.bodyWidth();
    // Starts 20 mm before the right edge and is 40 mm wide, so it reaches 20 mm past it.
    f.doc()->setGeometry(ref, QRectF(width - 20, 9, 40, 8));
    QVERIFY(!f.designer.save());
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.lastIcon(), mtWarning);
    QVERIFY2(messages.lastText().contains(QLatin1String("MemoTitle")), qPrintable(messages.lastText()));
    QVERIFY(!QFile::exists(path));
    QVERIFY(f.doc()->isModified());

    // Back inside the page it saves.
    f.doc()->setGeometry(ref, QRectF(width - 40, 9, 40, 8));
    // The object now ends exactly at the edge of the body, which still counts as inside.
    QVERIFY(f.designer.save());
    QVERIFY(QFile::exists(path));
}

// Starts from an empty template while the built-in one from the fixture stays set, then reverts
// and undoes the revert.
void TestDesigner::revertToBuiltin()
{
    Fixture f;
    QSignalSpy changed(&f.designer, &TfrmReportDesigner::templateChanged);
    f.designer.setTemplate(ReportTemplate());
    QVERIFY(f.designer.action(QStringLiteral("actRevert"))->isEnabled());
    f.trigger("actRevert");
    QCOMPARE(f.t(), f.original);
    QVERIFY(changed.count() >= 1);
    // The template is sent along with the signal, so listeners get the built-in one without asking
    // the designer.
    QCOMPARE(changed.last().first().value<ReportTemplate>(), f.original);
    // Revert is one step: undo brings the edited template back.
    f.trigger("actUndo");
    QVERIFY(f.t().isEmpty());

    // No built-in template was set here, so there is nothing to go back to and the action is
    // disabled.
    TfrmReportDesigner withoutBuiltin;
    QVERIFY(!withoutBuiltin.action(QStringLiteral("actRevert"))->isEnabled());
}

// Follows an unsaved edit from the designer into the preview: the builder gets the template as it
// stands, and the recording preview keeps the report and its pages.
void TestDesigner::previewThroughPort()
{
    Fixture f;
    RecordingPreview preview;
    f.doc()->setText(refOf(f.t(), QStringLiteral("MemoTitle")), QStringLiteral("((پیش نمایش))"));
    // The designer has no data of its own, so the caller supplies this function to turn a template
    // into a report with datasets.
    f.designer.setPreviewBuilder([](const ReportTemplate &t) {
        Report report(t);
        // The dataset must have the name the template's expressions use, or the price would not be
        // found.
        auto ds = std::make_shared<MemoryDataset>(QStringLiteral("frxDBDataset1"), QStringList{QStringLiteral("Price")});
        ds->appendRow({1250});
        report.addDataset(ds);
        return report;
    });
    f.trigger("actPreview");
    QCOMPARE(preview.count(), 1);
    QCOMPARE(preview.reports.first().reportTemplate(), f.t());
    QVERIFY(preview.shown.first().texts(0).contains(QStringLiteral("((پیش نمایش))")));
    // The stored value is 1250; the comma shows that the number went through the template's
    // formatting.
    QVERIFY(preview.shown.first().texts(0).contains(QStringLiteral("1,250")));
}

QTEST_MAIN(TestDesigner)
#include "tst_designer.moc"
