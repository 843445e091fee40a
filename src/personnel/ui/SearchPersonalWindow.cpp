/*
 * Runs one shared modal picker over the personnel list. Each new showing clears the previous
 * choice and runs the query again before the grid is refreshed. Activating a row or pressing the
 * select button then stores that row's PersonalCode and closes the window. pick() reads the stored
 * code only after exec() returns, so an empty result means the window closed without a choice.
 */
#include "personnel/ui/SearchPersonalWindow.h"

#include "app/ui/DataGrid.h"
#include "personnel/core/PersonalInfo.h"
#include "personnel/core/PersonnelTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QShowEvent>

using namespace PersonnelText;

namespace {
QPointer<TfrmSearchPersonal> &theInstance()
{
    // The QPointer turns null when the owner window destroys the picker, so the next pick() builds
    // a new one instead of using a dead pointer.
    static QPointer<TfrmSearchPersonal> picker;
    return picker;
}
} // namespace

TfrmSearchPersonal::TfrmSearchPersonal(TDM &dm, QWidget *parent)
    : TfrmBaseWindow(parent)
    , qryPersonal(dm)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmSearchPersonal"));
    setWindowTitle(SearchPersonalTitle);
    resize(760, 520);

    // The search box's key beside the title.
    auto *hint = new QLabel(PickerFindCaption, Band);
    hint->setObjectName(QStringLiteral("lblFind"));
    QPalette pal = hint->palette();
    pal.setColor(QPalette::WindowText, QColor(255, 255, 255, 200));
    hint->setPalette(pal);
    if (auto *bandLayout = qobject_cast<QHBoxLayout *>(Band->layout()))
        bandLayout->addWidget(hint);

    dbMiss = new TDataGrid(QStringLiteral("dbMiss"), Content);
    TGridColumns columns{TGridColumn::hidden(QStringLiteral("ID"))};
    for (const auto &[field, title] : PickerColumns)
        columns.push_back({field, title, field == QLatin1String("PersonalCode") ? TColumnKind::Integer : TColumnKind::Text});
    dbMiss->setColumns(columns);
    dbMiss->bind(qryPersonal);
    ContentLayout->addWidget(dbMiss, 1);
    connect(dbMiss, &TDataGrid::activated, this, &TfrmSearchPersonal::choose);

    btnSelect = addBarButton(QStringLiteral("btnSelect"), BaseIcon(QStringLiteral("ok")), PickerSelect, BarSide::Start);
    btnSelect->setText(PickerSelect);
    btnSelect->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnSelect->setFixedSize(110, 48);
    btnCancel->setText(PickerBack);
    btnCancel->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnCancel->setFixedSize(110, 48);
    connect(btnSelect, &QToolButton::clicked, this, &TfrmSearchPersonal::choose);
}

void TfrmSearchPersonal::showEvent(QShowEvent *event)
{
    // A spontaneous event comes from the window system, for example when a minimized window is
    // restored. Reloading then would lose the user's place in the list.
    if (!event->spontaneous()) {
        m_chosen.reset();
        qryPersonal.setSql(PersonalListSql());
        qryPersonal.open();
        dbMiss->refresh();
        dbMiss->setFocus();
    }
    TfrmBaseWindow::showEvent(event);
}

void TfrmSearchPersonal::choose()
{
    // Without a current row there is no code to read, so the window stays open and m_chosen stays
    // empty.
    if (dbMiss->isEmpty() || dbMiss->currentRecNo() == 0)
        return;
    m_chosen = int(qryPersonal.asInteger(QStringLiteral("PersonalCode")));
    close();
}

std::optional<int> TfrmSearchPersonal::pick(QWidget *opener)
{
    QPointer<TfrmSearchPersonal> &picker = theInstance();
    if (!picker) {
        // Owned by the program's top window, so it outlives the window that first asked.
        QWidget *owner = opener ? opener->window() : nullptr;
        // A dialog is its own window(), so one call may stop at a dialog. Stepping through each
        // parent goes on to the top: a button in a dialog over the main window gives the dialog
        // first, then the main window. Without an opener the picker gets no parent.
        while (owner && owner->parentWidget())
            owner = owner->parentWidget()->window();
        picker = new TfrmSearchPersonal(*DM, owner);
    }
    picker->exec();
    return picker->chosenCode();
}

TfrmSearchPersonal *TfrmSearchPersonal::instance()
{
    return theInstance().data();
}
