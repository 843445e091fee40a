#include "app/ui/DataGrid.h"

#include "app/core/TableExport.h"
#include "app/ui/BaseWindows.h"
#include "app/ui/Ports.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString SearchPlaceholder = QStringLiteral("جستجو…");
const QString MenuExportExcel = QStringLiteral("خروجی اکسل");
const QString MenuExportCsv = QStringLiteral("خروجی CSV");
const QString CaptionExportExcel = QStringLiteral("ذخیره خروجی اکسل");
const QString CaptionExportCsv = QStringLiteral("ذخیره خروجی CSV");
const QString ExportDone = QStringLiteral("خروجی با موفقیت ذخیره شد");
const QString ExportFailed = QStringLiteral("ذخیره خروجی انجام نشد:");
const QString ExportButton = QStringLiteral("خروجی");
const QString ExportButtonTip = QStringLiteral("خروجی اکسل یا CSV از ردیف های نمایش داده شده");
const QString NothingToExport = QStringLiteral("ردیفی برای خروجی وجود ندارد");
const QString RowsShownOfTotal = QStringLiteral("%1 از %2 ردیف");
const QString RowsTotal = QStringLiteral("%1 ردیف");

const int MinColumnWidth = 48;
const int MaxColumnWidth = 360;
const int WidthSampleRows = 100;

// A small magnifier for the search box, drawn so it needs no icon theme.
QIcon searchIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor(0x6B, 0x7B, 0x85), size / 9.0);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        const qreal r = size * 0.28;
        const QPointF centre(size * 0.42, size * 0.42);
        p.drawEllipse(centre, r, r);
        p.drawLine(centre + QPointF(r * 0.72, r * 0.72), QPointF(size * 0.86, size * 0.86));
        icon.addPixmap(pixmap);
    }
    return icon;
}

// A tray with an arrow leaving it, for the export button, drawn like the magnifier.
QIcon exportIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor(0x1F, 0x7A, 0x8C), size / 9.0);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        const qreal s = size;
        p.drawPolyline(QPolygonF{{s * 0.18, s * 0.55}, {s * 0.18, s * 0.85}, {s * 0.82, s * 0.85}, {s * 0.82, s * 0.55}});
        p.drawLine(QPointF(s * 0.5, s * 0.66), QPointF(s * 0.5, s * 0.14));
        p.drawPolyline(QPolygonF{{s * 0.3, s * 0.33}, {s * 0.5, s * 0.14}, {s * 0.7, s * 0.33}});
        icon.addPixmap(pixmap);
    }
    return icon;
}

QString fileSafe(QString name)
{
    static const QString bad = QStringLiteral("/\\:*?\"<>|");
    for (QChar &c : name)
        if (bad.contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    return name.trimmed();
}

bool isPrintable(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (mods != Qt::NoModifier)
        return false;
    const QString text = event->text();
    if (text.isEmpty() || text.trimmed().isEmpty())
        return false;
    for (const QChar c : text)
        if (!c.isPrint())
            return false;
    return true;
}

} // namespace

TDataGrid::TDataGrid(const QString &gridName, QWidget *parent)
    : QWidget(parent)
{
    setLayoutDirection(Qt::RightToLeft);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    m_search = new QLineEdit(this);
    m_search->setObjectName(gridName + QStringLiteral("Search"));
    m_search->setPlaceholderText(SearchPlaceholder);
    m_search->setClearButtonEnabled(true);
    m_search->addAction(searchIcon(), QLineEdit::LeadingPosition);
    m_search->installEventFilter(this);
    top->addWidget(m_search, 1);
    m_count = new QLabel(this);
    m_count->setObjectName(gridName + QStringLiteral("Count"));
    m_count->setForegroundRole(QPalette::PlaceholderText);
    top->addWidget(m_count);
    layout->addLayout(top);

    m_view = new QTableView(this);
    m_view->setObjectName(gridName);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setAlternatingRowColors(true);
    m_view->setTabKeyNavigation(false);
    m_view->setWordWrap(false);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QPalette pal = m_view->palette();
    pal.setColor(QPalette::AlternateBase, QColor(0xF1, 0xF6, 0xF8));
    pal.setColor(QPalette::Highlight, BaseLook::accent());
    pal.setColor(QPalette::HighlightedText, Qt::white);
    m_view->setPalette(pal);

    // Fixed row heights keep a grid of a hundred thousand rows quick.
    QHeaderView *rows = m_view->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(m_view->fontMetrics().height() + 10);

    QHeaderView *titles = m_view->horizontalHeader();
    titles->setStretchLastSection(true);
    titles->setHighlightSections(false);
    titles->setSectionsClickable(true);
    titles->setSortIndicatorClearable(true);
    titles->setSortIndicator(-1, Qt::AscendingOrder); // the query's own order until a click
    m_view->setSortingEnabled(true);

    m_view->installEventFilter(this);
    layout->addWidget(m_view, 1);
    setFocusProxy(m_view);

    connect(m_view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (!index.isValid())
            return;
        onCurrentChanged();
        if (const int recNo = currentRecNo())
            Q_EMIT activated(recNo);
    });

    m_actExcel = new QAction(MenuExportExcel, this);
    m_actExcel->setObjectName(QStringLiteral("actExportExcel"));
    connect(m_actExcel, &QAction::triggered, this, [this] { exportShown(ExportFormat::Xlsx); });
    m_actCsv = new QAction(MenuExportCsv, this);
    m_actCsv->setObjectName(QStringLiteral("actExportCsv"));
    connect(m_actCsv, &QAction::triggered, this, [this] { exportShown(ExportFormat::Csv); });
    m_menu = new QMenu(this);
    m_menu->addAction(m_actExcel);
    m_menu->addAction(m_actCsv);
    // The same two exports from a button beside the search, for users who never open a
    // context menu.
    m_export = new QToolButton(this);
    m_export->setObjectName(gridName + QStringLiteral("Export"));
    m_export->setText(ExportButton);
    m_export->setToolTip(ExportButtonTip);
    m_export->setIcon(exportIcon());
    m_export->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_export->setPopupMode(QToolButton::InstantPopup);
    m_export->setAutoRaise(true);
    m_export->setFocusPolicy(Qt::NoFocus);
    m_export->setMenu(m_menu);
    top->addWidget(m_export);
    connect(m_menu, &QMenu::aboutToShow, this, [this] {
        m_actExcel->setEnabled(m_model != nullptr);
        m_actCsv->setEnabled(m_model != nullptr);
    });
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        m_menu->popup(m_view->viewport()->mapToGlobal(pos));
    });

    auto *find = new QAction(this);
    find->setObjectName(QStringLiteral("actSearch"));
    find->setShortcut(QKeySequence::Find);
    find->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(find, &QAction::triggered, this, [this] {
        m_search->setFocus(Qt::ShortcutFocusReason);
        m_search->selectAll();
    });
    addAction(find);

    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_proxy)
            return;
        const int before = currentRecNo();
        const quint64 generation = m_model->query().generation();
        m_positioning = true;
        m_proxy->setSearchText(text);
        m_positioning = false;
        // Searched by the database, the query was opened again: its row numbers are new.
        if (m_model->query().generation() != generation || !showRecNo(before))
            ensureCurrentShown();
        onCurrentChanged();
        updateCount();
    });
}

void TDataGrid::setColumns(const TGridColumns &columns)
{
    m_columns = columns;
    m_widthsPending = true;
    if (!m_model)
        return;
    const int recNo = currentRecNo();
    m_positioning = true;
    m_model->setColumns(columns);
    applyColumnVisibility();
    fitColumns();
    m_positioning = false;
    if (!showRecNo(recNo))
        ensureCurrentShown();
    onCurrentChanged();
}

void TDataGrid::bind(TQuery &query)
{
    TQueryModel *oldModel = m_model;
    TQueryFilterModel *oldProxy = m_proxy;
    QItemSelectionModel *oldSelection = m_view->selectionModel();

    // The grid reads what it shows: the query reads its rows in pages from its next open.
    query.setPaged(true);
    m_model = new TQueryModel(query, this);
    if (!m_columns.isEmpty())
        m_model->setColumns(m_columns);
    m_proxy = new TQueryFilterModel(m_model, this);
    m_proxy->setSearchText(m_search->text());
    m_positioning = true;
    m_view->setModel(m_proxy);
    m_positioning = false;
    // The view does not own the models or the selection model it was given before.
    delete oldSelection;
    delete oldProxy;
    delete oldModel;

    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TDataGrid::onCurrentChanged);
    connect(m_model, &TQueryModel::columnVisibilityChanged, this, &TDataGrid::applyColumnVisibility);
    // The query says when its rows change; the grid takes them once the routine that
    // changed them has returned (a close and re-open is one refresh, not two).
    connect(query.notifier(), &TQuerySignals::changed, m_model, [this] {
        if (m_syncPending)
            return;
        m_syncPending = true;
        QMetaObject::invokeMethod(this, [this] {
            m_syncPending = false;
            syncWithQuery();
        }, Qt::QueuedConnection);
    });
    // Sorting keeps the current row; the other changes of the shown rows may drop it.
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, &TDataGrid::ensureCurrentShown);
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, &TDataGrid::ensureCurrentShown);
    // A sort or search by the database opens the query again: the same row number may now be
    // another record, so the current row is told again.
    connect(m_proxy, &QAbstractItemModel::modelReset, this, [this] {
        m_lastRecNo = -1;
        ensureCurrentShown();
        updateCount();
    });

    m_widthsPending = true;
    m_lastRecNo = -1;
    refresh();
}

TQuery *TDataGrid::query() const { return m_model ? &m_model->query() : nullptr; }

void TDataGrid::refresh()
{
    if (!m_model)
        return;
    m_positioning = true;
    m_model->refresh();
    applyColumnVisibility();
    if (m_widthsPending)
        fitColumns();
    m_positioning = false;

    // A refreshed row number may hold another record: always tell the window.
    m_lastRecNo = -1;
    const TQuery &q = m_model->query();
    const int recNo = q.isOpen() && !q.isEmpty() ? q.recNo() : 0;
    if (!showRecNo(recNo))
        ensureCurrentShown();
    onCurrentChanged();
    updateCount();
}

int TDataGrid::currentRecNo() const
{
    if (!m_proxy)
        return 0;
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? m_proxy->recNoAt(current.row()) : 0;
}

bool TDataGrid::isEmpty() const { return !m_proxy || m_proxy->rowCount() == 0; }

bool TDataGrid::showRecNo(int recNo)
{
    if (!m_proxy || recNo <= 0)
        return false;
    const int row = m_proxy->rowOfRecNo(recNo);
    if (row < 0)
        return false;
    const QList<int> visible = m_model->visibleColumns();
    const QModelIndex index = m_proxy->index(row, visible.isEmpty() ? 0 : visible.first());
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(index);
    return true;
}

bool TDataGrid::selectRecNo(int recNo)
{
    if (!m_model || recNo < 1 || recNo > m_model->rowCount())
        return false;
    if (m_proxy->rowOfRecNo(recNo) < 0)
        m_search->clear(); // the search hides it
    const bool shown = showRecNo(recNo);
    onCurrentChanged();
    return shown;
}

bool TDataGrid::locate(const QString &field, const QVariant &value)
{
    if (!m_model)
        return false;
    int row = m_model->findRow(field, value);
    if (row < 0 && m_proxy->isShapedByDatabase() && !m_proxy->searchText().trimmed().isEmpty()) {
        // The database's search left the row out: the whole list again.
        m_search->clear();
        row = m_model->findRow(field, value);
    }
    return row >= 0 && selectRecNo(TQueryModel::recNoOf(row));
}

void TDataGrid::goLast()
{
    if (m_model && m_model->rowCount() > 0)
        selectRecNo(m_model->rowCount());
}

void TDataGrid::goFirst()
{
    if (m_model && m_model->rowCount() > 0)
        selectRecNo(1);
}

void TDataGrid::setSearchText(const QString &text) { m_search->setText(text); }

QString TDataGrid::searchText() const { return m_search->text(); }

// The current row is gone (searched away, rows re-read): the query's own row when shown,
// else the first shown row, else none.
void TDataGrid::ensureCurrentShown()
{
    if (!m_proxy || m_positioning)
        return;
    if (m_view->currentIndex().isValid())
        return;
    const TQuery &q = m_model->query();
    if (!(q.isOpen() && showRecNo(q.recNo())) && m_proxy->rowCount() > 0)
        showRecNo(m_proxy->recNoAt(0));
    onCurrentChanged();
}

void TDataGrid::onCurrentChanged()
{
    if (!m_model || m_positioning)
        return;
    const int recNo = currentRecNo();
    TQuery &q = m_model->query();
    if (recNo > 0 && q.isOpen() && q.state() == TQuery::State::Browse && q.recNo() != recNo)
        q.moveTo(recNo);
    if (recNo != m_lastRecNo) {
        m_lastRecNo = recNo;
        Q_EMIT currentRowChanged(recNo);
    }
}

// Takes the query's rows when they changed since the grid last read them (a few integer
// compares); run when the query signals a change, when the grid is shown and on focus.
void TDataGrid::syncWithQuery()
{
    if (m_model && m_model->isStale())
        refresh();
}

void TDataGrid::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Windows are hidden, not destroyed, between uses: the grid watches its window so that
    // each showing starts without the search typed in the last one.
    if (m_window != window()) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window();
        m_window->installEventFilter(this);
    }
    syncWithQuery();
}

void TDataGrid::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
}

bool TDataGrid::eventFilter(QObject *watched, QEvent *event)
{
    // A window shown again starts unfiltered. (Cleared on showing, not on hiding: a window
    // is hidden again while it is destroyed, when the rows the search would move over are
    // gone already.)
    if (watched == m_window && event->type() == QEvent::Show && !event->spontaneous()) {
        m_search->clear();
        return false;
    }
    if (watched == m_view) {
        if (event->type() == QEvent::FocusIn) {
            syncWithQuery();
        } else if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                onCurrentChanged();
                if (const int recNo = currentRecNo()) {
                    Q_EMIT activated(recNo);
                    return true;
                }
            } else if (isPrintable(key)) {
                // Typing in the rows starts a search.
                m_search->setFocus(Qt::OtherFocusReason);
                m_search->end(false);
                m_search->insert(key->text());
                return true;
            }
        }
    } else if (watched == m_search && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter on the one row a search has left takes it, as Enter on a row does.
            if (plain && m_proxy->rowCount() == 1) {
                m_view->setCurrentIndex(m_proxy->index(0, m_view->currentIndex().isValid()
                                                              ? m_view->currentIndex().column()
                                                              : 0));
                onCurrentChanged();
                if (const int recNo = currentRecNo()) {
                    Q_EMIT activated(recNo);
                    return true;
                }
            }
            [[fallthrough]];
        case Qt::Key_Down:
        case Qt::Key_PageDown:
            if (plain) {
                m_view->setFocus(Qt::OtherFocusReason);
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TDataGrid::applyColumnVisibility()
{
    if (!m_model)
        return;
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_view->setColumnHidden(c, !m_model->isColumnVisible(c));
    // Keep the current cell on a shown column so the keys move through shown cells.
    const QModelIndex current = m_view->currentIndex();
    if (current.isValid() && m_view->isColumnHidden(current.column())) {
        const QList<int> visible = m_model->visibleColumns();
        if (!visible.isEmpty())
            m_view->selectionModel()->setCurrentIndex(current.siblingAtColumn(visible.first()),
                                                      QItemSelectionModel::NoUpdate);
    }
}

// Widths from the title and the first rows; a column the window gave a width keeps it.
void TDataGrid::fitColumns()
{
    if (!m_model)
        return;
    const QFontMetrics cellMetrics(m_view->font());
    const QFontMetrics titleMetrics(m_view->horizontalHeader()->font());
    const int sample = qMin(m_proxy->rowCount(), WidthSampleRows);
    bool automatic = false;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const TGridColumn &col = m_model->column(c);
        if (!col.visible)
            continue;
        if (col.width > 0) {
            m_view->setColumnWidth(c, col.width);
            continue;
        }
        automatic = true;
        // Room for the sort arrow beside the title.
        int width = titleMetrics.horizontalAdvance(m_model->headerData(c, Qt::Horizontal).toString()) + 30;
        for (int r = 0; r < sample; ++r)
            width = qMax(width, cellMetrics.horizontalAdvance(m_proxy->index(r, c).data().toString()) + 18);
        m_view->setColumnWidth(c, qBound(MinColumnWidth, width, MaxColumnWidth));
    }
    // Without rows the widths come from the titles alone: fit again once rows arrive.
    m_widthsPending = automatic && sample == 0;
}

void TDataGrid::updateCount()
{
    if (!m_model) {
        m_count->clear();
        return;
    }
    const int total = m_proxy->unsearchedCount();
    const int shown = m_proxy->rowCount();
    m_count->setText(m_proxy->searchText().trimmed().isEmpty() ? RowsTotal.arg(total)
                                                               : RowsShownOfTotal.arg(shown).arg(total));
}

QString TDataGrid::exportName() const
{
    if (!m_exportName.isEmpty())
        return m_exportName;
    const QString title = window() ? window()->windowTitle().trimmed() : QString();
    return title.isEmpty() ? m_view->objectName() : title;
}

bool TDataGrid::exportTo(const QString &path, ExportFormat format, QString *error) const
{
    if (!m_model) {
        if (error)
            *error = QStringLiteral("No rows to export");
        return false;
    }
    try {
        const std::unique_ptr<TExportSource> source = m_proxy->exportSource();
        if (format == ExportFormat::Csv)
            return ExportCsv(*source, path, error);
        return ExportXlsx(*source, path, exportName(), error);
    } catch (const EDatabaseError &e) {
        if (error)
            *error = e.message();
        return false;
    }
}

void TDataGrid::exportShown(ExportFormat format)
{
    if (!m_model)
        return;
    if (isEmpty()) {
        ShowMessage(NothingToExport, mtWarning);
        return;
    }
    const bool xlsx = format == ExportFormat::Xlsx;
    const QString suffix = xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".csv");
    QString path = Ports::files().saveFileName(this, xlsx ? CaptionExportExcel : CaptionExportCsv,
                                               fileSafe(exportName()) + suffix,
                                               xlsx ? QStringLiteral("Excel (*.xlsx)") : QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += suffix;
    QString error;
    if (exportTo(path, format, &error))
        ShowMessage(ExportDone, mtOk);
    else
        ShowMessage(ExportFailed + QLatin1Char('\n') + error, mtWarning);
}
