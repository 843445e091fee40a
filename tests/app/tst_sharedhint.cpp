// The hint balloon: placement, which component is in force, direction, painting, and
// giving the ordinary tooltips back.
#include "app/ui/HintBalloon.h"
#include "common/Errors.h"

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <memory>

namespace {

// Compared as a whole with the message of the thrown error, so the two texts must stay identical.
const QString HintError = QStringLiteral("You had to use this hint class with 'TNorvastelHint' component.");

// Asks `w` for its tooltip the way Qt does when the mouse rests at `local`.
void hover(QWidget *w, QPoint local = QPoint(5, 5))
{
    // The event carries the point in both widget and screen coordinates. sendEvent delivers it at
    // once, so the balloon can be checked right after the call, with no tooltip delay.
    QHelpEvent event(QEvent::ToolTip, local, w->mapToGlobal(local));
    QApplication::sendEvent(w, &event);
}

// The caller owns the label. Its direction is set outright, so results do not hang on the
// application's own. It stands away from the left and top edges because direction() expects a
// balloon that was not pushed back onto the screen.
std::unique_ptr<QLabel> tipped(const QString &tip, Qt::LayoutDirection direction)
{
    auto w = std::make_unique<QLabel>(QStringLiteral("label"));
    w->setToolTip(tip);
    w->setLayoutDirection(direction);
    w->setGeometry(200, 200, 120, 30);
    w->show();
    return w;
}

} // namespace

// Components register themselves in the global ssHint, so tests stay apart only if each one
// destroys what it creates. The components here are locals or unique_ptrs for that reason.
class TestSharedHint : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void geometry_data();
    void geometry();
    void cursorHeight_data();
    void cursorHeight();

    void windowNeedsAComponent();
    void balloonReplacesTooltips();
    void lastCreatedIsInForce();
    void inactiveGivesOrdinaryTooltipsBack();
    void direction_data();
    void direction();
    void paintsStripOnTheTextSide_data();
    void paintsStripOnTheTextSide();
    void itemTooltipsOfViews();
    void hidesOnKeyAndLeave();
};

void TestSharedHint::cleanup()
{
    // Closes an ordinary tooltip that a test may have left open, so it cannot upset a later check
    // of QToolTip::isVisible().
    QToolTip::hideText();
    QVERIFY(!ssHint); // every test removes its components
}

void TestSharedHint::geometry_data()
{
    QTest::addColumn<QPoint>("mouse");
    QTest::addColumn<QSize>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<bool>("rtl");
    QTest::addColumn<QRect>("desktop");
    QTest::addColumn<QRect>("expected");
    // Worked through for the first row: left is 100 + 3 = 103, top is 100 + 20 + 2 = 122, and the
    // size is 50 + 20 by 14 + 4.
    const QRect screen(0, 0, 1024, 768);
    // Size is always text + (20, 4); top is mouse y + cursor + 2.
    QTest::newRow("left to right") << QPoint(100, 100) << QSize(50, 14) << 20 << false << screen
                                   << QRect(103, 122, 70, 18);
    // The left edge is 100 - 10 - 70 = 20, so the balloon grows away from the mouse to the left.
    QTest::newRow("right to left ends 10 left of the mouse")
        << QPoint(100, 100) << QSize(50, 14) << 20 << true << screen << QRect(20, 122, 70, 18);
    QTest::newRow("no cursor height") << QPoint(100, 100) << QSize(50, 14) << 0 << false << screen
                                      << QRect(103, 102, 70, 18);
    // The top would be 782 and the bottom 800, past 768, so the top becomes 768 - 18 = 750.
    QTest::newRow("moved up at the bottom") << QPoint(100, 760) << QSize(50, 14) << 20 << false << screen
                                            << QRect(103, 750, 70, 18);
    // 1003 + 70 = 1073 passes the right edge, so the left becomes 1024 - 70 = 954.
    QTest::newRow("moved left at the right") << QPoint(1000, 100) << QSize(50, 14) << 20 << false << screen
                                             << QRect(954, 122, 70, 18);
    QTest::newRow("corner: up and left") << QPoint(1020, 767) << QSize(100, 30) << 20 << false << screen
                                         << QRect(904, 734, 120, 34);
    // 30 - 10 - 70 gives -50, which is raised to the left edge at 0.
    QTest::newRow("right to left at the left edge")
        << QPoint(30, 100) << QSize(50, 14) << 20 << true << screen << QRect(0, 122, 70, 18);
    // Fitting the right edge alone would give 1024 - 1120 = -96. The left edge wins, so the start
    // of the balloon stays visible.
    QTest::newRow("wider than the desktop stays at its left edge")
        << QPoint(500, 100) << QSize(1100, 14) << 20 << false << screen << QRect(0, 122, 1120, 18);
    // This desktop spans x 1024 to 1824 and y 0 to 600, which gives 1824 - 70 = 1754 and 600 - 18
    // = 582.
    QTest::newRow("second screen") << QPoint(1800, 590) << QSize(50, 14) << 20 << false
                                   << QRect(1024, 0, 800, 600) << QRect(1754, 582, 70, 18);
    // 1040 - 10 - 70 = 960 lies on the neighbouring screen, so the limit is this desktop's own
    // left edge, 1024, and not 0.
    QTest::newRow("second screen, right to left at its left edge")
        << QPoint(1040, 100) << QSize(50, 14) << 20 << true << QRect(1024, 0, 800, 600)
        << QRect(1024, 122, 70, 18);
}

void TestSharedHint::geometry()
{
    QFETCH(QPoint, mouse);
    QFETCH(QSize, text);
    QFETCH(int, cursor);
    QFETCH(bool, rtl);
    QFETCH(QRect, desktop);
    QFETCH(QRect, expected);
    // The placement depends on its arguments alone, so no component, window or real screen is
    // needed.
    QCOMPARE(HintBalloonGeometry(mouse, text, cursor, rtl, desktop), expected);
}

void TestSharedHint::cursorHeight_data()
{
    QTest::addColumn<int>("drawnRows"); // rows 0..drawnRows-1 are drawn, 0: a standard cursor
    QTest::addColumn<int>("hotY");
    QTest::addColumn<int>("expected");
    // A standard cursor offers no picture to measure, so a fixed height of 20 is expected.
    QTest::newRow("standard arrow") << 0 << 0 << 20;
    QTest::newRow("picture, hot spot at the top") << 24 << 0 << 24;
    // Only the part below the hot spot counts: 24 - 10 = 14.
    QTest::newRow("picture, hot spot lower") << 24 << 10 << 14;
    // The pixmap is 32 rows high but only 8 are drawn, so drawn pixels are measured, not the
    // picture's size.
    QTest::newRow("short picture") << 8 << 0 << 8;
}

void TestSharedHint::cursorHeight()
{
    QFETCH(int, drawnRows);
    QFETCH(int, hotY);
    QFETCH(int, expected);
    if (drawnRows == 0) {
        QCOMPARE(CursorVisibleHeight(QCursor(Qt::ArrowCursor)), expected);
        return;
    }
    QPixmap pixmap(32, 32);
    // A new pixmap has undefined contents; it must be transparent so that undrawn rows do not
    // count as visible.
    pixmap.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to the cursor, as a pixmap
        // should not be used elsewhere while it is being painted on.
        QPainter p(&pixmap);
        p.fillRect(4, 0, 6, drawnRows, Qt::black);
    }
    QCOMPARE(CursorVisibleHeight(QCursor(pixmap, 0, hotY)), expected);
}

void TestSharedHint::windowNeedsAComponent()
{
    QVERIFY(!ssHint);
    try {
        // With ssHint null the constructor has to throw, so the QFAIL below is reached only when
        // it does not.
        TGraphicHintWindow window;
        QFAIL("a hint window was created without its component");
    } catch (const RostivalError &e) {
        QCOMPARE(e.message(), HintError);
    }
    // Declared before the window because the window needs it at construction. Locals are destroyed
    // in reverse order, so it also outlives the window.
    TNorvastelHint hint;
    TGraphicHintWindow window; // fine now
    QVERIFY(!window.isVisible());
}

void TestSharedHint::balloonReplacesTooltips()
{
    TNorvastelHint hint;
    // Creating the component is enough to put it in force; no further call is needed.
    QCOMPARE(ssHint, &hint);
    QCOMPARE(hint.tickPlaceColor(), QColor(192, 192, 192));
    QCOMPARE(hint.textPlaceColor(), QColor(Qt::white));
    QVERIFY(hint.active());
    QVERIFY(hint.autoRightToLeft());
    QVERIFY(!hint.rightToLeft());

    // The label runs right to left while hint.rightToLeft() is false, so the placement below also
    // shows that the automatic setting follows the control.
    auto w = tipped(QStringLiteral("a hint"), Qt::RightToLeft);
    hover(w.get(), QPoint(7, 9));
    TGraphicHintWindow *b = hint.balloon();
    QVERIFY(b->isVisible());
    // The balloon must take the event over entirely, or two tips would appear for one hover.
    QVERIFY(!QToolTip::isVisible());
    QCOMPARE(b->text(), QStringLiteral("a hint"));
    QVERIFY(b->windowFlags() & Qt::ToolTip);
    // The balloon must not take activation from the window the user is working in.
    QVERIFY(b->testAttribute(Qt::WA_ShowWithoutActivating));

    const QPoint global = w->mapToGlobal(QPoint(7, 9));
    QScreen *screen = QGuiApplication::screenAt(global);
    // screenAt() returns null for a point outside every screen, and the pointer is used just
    // below.
    QVERIFY(screen);
    // The placement rule has its own test. This one checks what is fed into it: the mouse point,
    // the wrapped text size, the widget's cursor, the direction and the whole screen's area.
    const QRect expected = HintBalloonGeometry(global, b->textSize(QStringLiteral("a hint")),
                                               CursorVisibleHeight(w->cursor()), true, screen->geometry());
    QCOMPARE(b->geometry(), expected);
    QCOMPARE(b->size(), b->textSize(QStringLiteral("a hint")) + QSize(20, 4));

    // Long texts wrap instead of running off.
    const QString longText = QString(QStringLiteral("word ")).repeated(200);
    // 200 repeats of five characters make 1000, far more than one line can hold. The width must
    // stay within the limit and the height must grow past three lines.
    QVERIFY(b->textSize(longText).width() <= TGraphicHintWindow::MaxTextWidth);
    QVERIFY(b->textSize(longText).height() > 3 * QFontMetrics(hint.font()).height());
}

void TestSharedHint::lastCreatedIsInForce()
{
    auto first = std::make_unique<TNorvastelHint>();
    // The newer component takes over ssHint while the first stays alive, so only one of the two
    // may answer a hover.
    auto second = std::make_unique<TNorvastelHint>();
    second->setTextPlaceColor(QColor(252, 251, 220));
    QCOMPARE(ssHint, second.get());

    auto w = tipped(QStringLiteral("tip"), Qt::LeftToRight);
    hover(w.get());
    QVERIFY(second->balloon()->isVisible());
    QVERIFY(!first->balloon()->isVisible());

    second.reset();
    // Destroying the component in force hands control back to the one created before it, and the
    // next hover proves that it works again.
    QCOMPARE(ssHint, first.get());
    hover(w.get());
    QVERIFY(first->balloon()->isVisible());
    first.reset();
    QVERIFY(!ssHint);
}

void TestSharedHint::inactiveGivesOrdinaryTooltipsBack()
{
    TNorvastelHint hint;
    auto w = tipped(QStringLiteral("plain tip"), Qt::RightToLeft);
    hover(w.get());
    QVERIFY(hint.balloon()->isVisible());

    // Switching off also has to close a balloon that is already open, not just stop new ones.
    hint.setActive(false);
    QVERIFY(!hint.balloon()->isVisible());
    hover(w.get());
    QVERIFY(!hint.balloon()->isVisible());
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("plain tip"));

    hint.setActive(true);
    hover(w.get());
    QVERIFY(hint.balloon()->isVisible());
    // Qt closes its own tooltip after a short delay, so this waits for it instead of checking
    // once.
    QTRY_VERIFY(!QToolTip::isVisible());
}

void TestSharedHint::direction_data()
{
    QTest::addColumn<bool>("autoRtl");
    QTest::addColumn<bool>("rtl");
    QTest::addColumn<Qt::LayoutDirection>("widget");
    QTest::addColumn<bool>("expected");
    // In the two automatic rows the fixed setting is the opposite of the widget's direction, so
    // following the wrong one would fail. The fixed rows turn that round.
    QTest::newRow("auto, right-to-left control") << true << false << Qt::RightToLeft << true;
    QTest::newRow("auto, left-to-right control") << true << true << Qt::LeftToRight << false;
    QTest::newRow("fixed right to left") << false << true << Qt::LeftToRight << true;
    QTest::newRow("fixed left to right") << false << false << Qt::RightToLeft << false;
}

void TestSharedHint::direction()
{
    QFETCH(bool, autoRtl);
    QFETCH(bool, rtl);
    QFETCH(Qt::LayoutDirection, widget);
    QFETCH(bool, expected);
    TNorvastelHint hint;
    hint.setAutoRightToLeft(autoRtl);
    hint.setRightToLeft(rtl);
    auto w = tipped(QStringLiteral("tip"), widget);
    hover(w.get(), QPoint(60, 10));
    QVERIFY(hint.balloon()->isVisible());
    QCOMPARE(hint.balloon()->isRightToLeft(), expected);
    // Right to left the balloon lies left of the mouse, otherwise right of it.
    const int mouseX = w->mapToGlobal(QPoint(60, 10)).x();
    // QRect::right() is left + width - 1, hence the extra 1. With the mouse at 260 and a width of
    // 70, left is 180 and right is 249.
    if (expected)
        QCOMPARE(hint.balloon()->geometry().right(), mouseX - 10 - 1);
    else
        QCOMPARE(hint.balloon()->geometry().left(), mouseX + 3);
}

void TestSharedHint::paintsStripOnTheTextSide_data()
{
    QTest::addColumn<bool>("rtl");
    QTest::newRow("right to left") << true;
    QTest::newRow("left to right") << false;
}

void TestSharedHint::paintsStripOnTheTextSide()
{
    QFETCH(bool, rtl);
    TNorvastelHint hint;
    hint.setTextPlaceColor(QColor(252, 251, 220));
    hint.setTickPlaceColor(QColor(192, 192, 192));
    TGraphicHintWindow *b = hint.balloon();
    const QString text = QStringLiteral("x");
    // An ordinary balloon adds 20 to the width. The extra 100 leaves blank background beside the
    // short text, where a pixel can be tested for the text colour.
    const QSize size = b->textSize(text) + QSize(120, 4); // room beside the text
    // Called directly with a fixed rectangle, so neither the mouse nor the screen affects the
    // picture.
    b->activateHint(QRect(QPoint(10, 10), size), text, rtl);
    const QImage image = b->grab().toImage();
    // On a scaled display the grabbed image has more pixels than the widget has units, so every
    // probe is multiplied by this ratio.
    const qreal ratio = image.devicePixelRatio();
    auto at = [&](int x, int y) { return QColor(image.pixel(int(x * ratio), int(y * ratio))); };
    const int w = size.width(), h = size.height();

    // Inside the 18-pixel strip, clear of its picture and of the border.
    const int stripX = rtl ? w - 2 : 1;
    QCOMPARE(at(stripX, h / 2), QColor(192, 192, 192));
    // The strip's innermost column. Left to right it covers 0 to 17; right to left it covers w -
    // 18 to w - 1. The next column inward, 18 or w - 19, must already have the text colour.
    const int stripInner = rtl ? w - 18 : 17;
    QCOMPARE(at(stripInner, h - 2), QColor(192, 192, 192));
    // Just past the strip the text area begins.
    QCOMPARE(at(rtl ? w - 19 : 18, h - 2), QColor(252, 251, 220));
    // The far side holds no text for a short text.
    QCOMPARE(at(rtl ? 2 : w - 3, h / 2), QColor(252, 251, 220));
    // The picture sits in the strip: something other than the strip colour is drawn there.
    bool picture = false;
    // Searches the strip without its border rows and outer columns and stops at the first
    // differing pixel, so the exact look of the picture is not fixed here.
    for (int y = 1; y < h - 1 && !picture; ++y)
        for (int x = 3; x < 15 && !picture; ++x)
            picture = at(rtl ? w - 18 + x : x, y) != QColor(192, 192, 192);
    QVERIFY(picture);
    b->hide();
}

void TestSharedHint::itemTooltipsOfViews()
{
    TNorvastelHint hint;
    QStandardItemModel model(2, 1);
    // Only row 0 gets a tip of its own; row 1 is left without one for the second half of the test.
    model.setData(model.index(0, 0), QStringLiteral("row one"));
    model.setData(model.index(0, 0), QStringLiteral("item tip"), Qt::ToolTipRole);
    QTableView view;
    view.setModel(&model);
    view.setToolTip(QStringLiteral("view tip"));
    view.resize(300, 200);
    view.show();
    // The cell rectangles are read next, so the view has to be shown and laid out first.
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    const QRect cell = view.visualRect(model.index(0, 0));
    // Item tooltips are asked of the viewport, and visualRect() gives its coordinates in that same
    // widget.
    hover(view.viewport(), cell.center());
    QVERIFY(hint.balloon()->isVisible());
    QCOMPARE(hint.balloon()->text(), QStringLiteral("item tip"));

    // A cell without a tip of its own falls back to the view's.
    hint.hideHint();
    // The balloon was hidden just before, so being visible below can only come from this second
    // hover.
    const QRect second = view.visualRect(model.index(1, 0));
    hover(view.viewport(), second.center());
    QVERIFY(hint.balloon()->isVisible());
    QCOMPARE(hint.balloon()->text(), QStringLiteral("view tip"));
}

void TestSharedHint::hidesOnKeyAndLeave()
{
    TNorvastelHint hint;
    auto w = tipped(QStringLiteral("tip"), Qt::RightToLeft);
    hover(w.get());
    QVERIFY(hint.balloon()->isVisible());
    // A key press in the hovered widget closes the balloon at once, as the check follows without
    // waiting.
    QTest::keyClick(w.get(), Qt::Key_A);
    QVERIFY(!hint.balloon()->isVisible());

    hover(w.get());
    QVERIFY(hint.balloon()->isVisible());
    // The hovers here are made-up events and the real mouse never enters the label, so the leave
    // event has to be sent by hand too.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w.get(), &leave);
    QVERIFY(!hint.balloon()->isVisible());

    // A widget without a tooltip (and no parent with one) shows nothing.
    QLabel bare(QStringLiteral("bare"));
    // The balloon is already hidden here, so the check after the hover fails if an empty tip opens
    // one.
    bare.show();
    hover(&bare);
    QVERIFY(!hint.balloon()->isVisible());
}

QTEST_MAIN(TestSharedHint)
#include "tst_sharedhint.moc"
