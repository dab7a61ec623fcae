#include "window/RouteWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "io/QtText.h"
#include "model/PasteBlock.h"
#include "model/RouteSheetRules.h"
#include "window/BillJob.h"
#include "window/BlockText.h"
#include "window/CellDelegate.h"
#include "window/DefaultsPanel.h"
#include "window/EditCommands.h"
#include "window/LayoutMnemonics.h"
#include "window/MeasuringDelegate.h"
#include "window/ProfileView.h"
#include "window/ScrollBarsInStrips.h"

namespace zemras::route::window {
namespace {

// Column widths are fitted to the texts of the rows in view and those
// around them, at most this many, whether the window is shown or not.
constexpr int kFitSampleRows = 64;
// Rows put in by one command from which its columns are fitted at once
// (FitNow).
constexpr int kFitAtOnceRows = 1000;

// How long the bill may wait for a recount before it shows "—" and the
// count: short enough to pass for at once.
constexpr int kBillHeldMs = 50;
// The pickets pane has room for row numbers of this many digits: a paste
// of a long route widens the numbers, not the pane, and hides no column.
constexpr int kRoomForRowNumbers = 6;
// And room for chainages as long as this one (a route of 1000 km, to the
// centimetre): a paste of a long route widens the chainage column within it.
constexpr char16_t kRoomForChainages[] = u"ПК9999+99,99";

// The width a table fits a column to for a cell showing a text in the
// table's font and style, grid line included.
int CellWidth(const QTableView* table, const QString& text) {
    QStyleOptionViewItem option;
    option.initFrom(table);
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = text;
    option.widget = table;
    return table->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), table).width() +
           (table->showGrid() ? 1 : 0);
}

// The row numbers' header, as wide as Qt makes it (its widest number of
// the first and last hundred rows), measured again only when the rows, the
// font, the style or the numbers change: Qt measures the 200 numbers anew
// after every change of the table, some three times for one paste.
class RowNumbersHeader : public QHeaderView {
public:
    explicit RowNumbersHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}

    void setModel(QAbstractItemModel* model) override {
        QHeaderView::setModel(model);
        Forget();
        for (const QMetaObject::Connection& watch : watches_) disconnect(watch);
        watches_.clear();
        if (!model) return;
        const auto forget = [this] { Forget(); };
        watches_ = {connect(model, &QAbstractItemModel::headerDataChanged, this, forget),
                    connect(model, &QAbstractItemModel::modelReset, this, forget),
                    connect(model, &QAbstractItemModel::layoutChanged, this, forget)};
    }

    QSize sizeHint() const override {
        const Look look{defaultSectionSize(), font().key(), style()->name()};
        const Measured now{count(), look};
        if (!measured_ || measured_->first != now) measured_.emplace(now, Measure(look));
        return measured_->second;
    }

private:
    using Look = std::tuple<int, QString, QString>;
    using Measured = std::pair<int, Look>;
    static constexpr int kEnds = 100;  // sections measured at each end

    // QHeaderView::sizeHint's own measure: the widest of the first and the
    // last hundred sections shown. The first hundred are the same numbers
    // at any count from a hundred on: measured once for their look.
    QSize Measure(const Look& look) const {
        const int sections = count();
        bool firstShown = sections >= kEnds;
        for (int section = 0; firstShown && section < kEnds; ++section) firstShown = !isSectionHidden(section);
        QSize widest(0, 0);
        int next = 0;  // after the first sections measured
        if (firstShown && firstHundred_ && firstHundred_->first == look) {
            widest = firstHundred_->second;
            next = kEnds;
        } else {
            for (int shown = 0; shown < kEnds && next < sections; ++next) {
                if (isSectionHidden(next)) continue;
                ++shown;
                widest = widest.expandedTo(sectionSizeFromContents(next));
            }
            if (firstShown) firstHundred_.emplace(look, widest);
        }
        for (int section = sections - 1, shown = 0; section >= std::max(next, sections - kEnds) && shown < kEnds;
             --section) {
            if (isSectionHidden(section)) continue;
            ++shown;
            widest = widest.expandedTo(sectionSizeFromContents(section));
        }
        return widest;
    }

    void Forget() {
        measured_.reset();
        firstHundred_.reset();
    }

    mutable std::optional<std::pair<Measured, QSize>> measured_;
    mutable std::optional<std::pair<Look, QSize>> firstHundred_;
    std::vector<QMetaObject::Connection> watches_;  // of the model's changes of its numbers
};

QTableView* MakeTable(const char* name, const QString& accessibleName) {
    auto* table = new QTableView;
    table->setVerticalHeader(new RowNumbersHeader(table));
    table->setObjectName(QString::fromLatin1(name));
    table->setAccessibleName(accessibleName);
    // Rows of one height: a view of 10^5 rows lays out as fast as one of ten.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->horizontalHeader()->setHighlightSections(false);
    table->horizontalHeader()->setResizeContentsPrecision(kFitSampleRows);
    table->setWordWrap(false);
    // Tab leaves the table for the next control, in reading order; the
    // arrows move between cells.
    table->setTabKeyNavigation(false);
    // The table fills its own background (none of it shows: its frame,
    // headers, cells and scroll bars cover it), so that a change of the
    // whole table, as when its scroll bars come, does not draw the box
    // around it again.
    table->setAutoFillBackground(true);
    auto* scrollBars = new ScrollBarsInStrips;
    scrollBars->setParent(table);
    table->verticalScrollBar()->setStyle(scrollBars);
    // The scroll bars are filled first, as the table is, though the style
    // covers them whole: Qt then takes them for opaque, and when a table and
    // its bars change together each bar is drawn once, not a second time
    // over the table beneath it.
    for (QScrollBar* bar : {table->verticalScrollBar(), table->horizontalScrollBar()}) bar->setAutoFillBackground(true);
    return table;
}

// The leading columns of a table kept in view while it scrolls right, as a
// spreadsheet freezes them: a second view of the same model and selection
// laid over the table's left edge, its rows moving with the table's rows
// and its columns as wide as the table's.
class FrozenColumns : public QObject {
public:
    FrozenColumns(QTableView* table, int columns, const char* name, const QString& accessibleName)
        : QObject(table), table_(table), columns_(columns), frozen_(new QTableView(table)) {
        frozen_->setObjectName(QString::fromLatin1(name));
        frozen_->setAccessibleName(accessibleName);
        frozen_->setModel(table->model());
        frozen_->setSelectionModel(table->selectionModel());
        frozen_->setFocusPolicy(Qt::NoFocus);
        frozen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        frozen_->setFrameShape(QFrame::NoFrame);
        frozen_->setFont(table->font());
        frozen_->setWordWrap(false);
        frozen_->verticalHeader()->hide();
        frozen_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        frozen_->verticalHeader()->setDefaultSectionSize(table->verticalHeader()->defaultSectionSize());
        frozen_->horizontalHeader()->setVisible(table->horizontalHeader()->isVisibleTo(table));
        frozen_->horizontalHeader()->setHighlightSections(false);
        frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The columns scroll under it pixel by pixel, not a column at a time.
        table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        table->viewport()->stackUnder(frozen_);
        connect(table->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
            if (column < columns_) frozen_->setColumnWidth(column, size);
            Place();
        });
        connect(table->verticalScrollBar(), &QScrollBar::valueChanged, frozen_->verticalScrollBar(),
                &QScrollBar::setValue);
        connect(frozen_->verticalScrollBar(), &QScrollBar::valueChanged, table->verticalScrollBar(),
                &QScrollBar::setValue);
        connect(table->model(), &QAbstractItemModel::modelReset, this, &FrozenColumns::ShowLeadingColumns);
        // A cell gone to with the keys comes out from under the frozen
        // columns (the table scrolled it to its left edge).
        connect(table->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& current) {
                    if (!current.isValid() || current.column() < columns_) return;
                    const int hidden = frozen_->width() - table_->visualRect(current).left();
                    if (hidden > 0)
                        table_->horizontalScrollBar()->setValue(table_->horizontalScrollBar()->value() - hidden);
                });
        ShowLeadingColumns();
        table->installEventFilter(this);
        frozen_->show();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == table_ && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest ||
                                  event->type() == QEvent::Show))
            Place();
        return QObject::eventFilter(watched, event);
    }

private:
    void ShowLeadingColumns() {
        for (int column = 0; column < table_->model()->columnCount(); ++column) {
            frozen_->setColumnHidden(column, column >= columns_);
            if (column < columns_) frozen_->setColumnWidth(column, table_->columnWidth(column));
        }
        Place();
    }
    void Place() {
        int width = 0;
        for (int column = 0; column < columns_; ++column) width += table_->columnWidth(column);
        const QHeaderView* header = table_->horizontalHeader();
        const int headerHeight = header->isVisibleTo(table_) ? header->height() : 0;
        frozen_->horizontalHeader()->setFixedHeight(headerHeight);
        const QRect viewport = table_->viewport()->geometry();
        frozen_->setGeometry(viewport.x(), viewport.y() - headerHeight, width, viewport.height() + headerHeight);
        frozen_->verticalScrollBar()->setValue(table_->verticalScrollBar()->value());
    }

    QTableView* table_;
    int columns_;
    QTableView* frozen_;
};

}  // namespace

RouteWindow::RouteWindow(QWidget* parent)
    : QMainWindow(parent), sheet_(new RouteSheet(this)), undo_(new QUndoStack(this)) {
    setObjectName(QStringLiteral("RouteWindow"));
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    defaults_ = new DefaultsPanel(sheet_, undo_);
    layout->addWidget(defaults_);
    auto* tables = new QWidget;
    BuildTables(tables);
    layout->addWidget(tables, 1);
    setCentralWidget(central);
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    files_ = new FileActions(
        this, sheet_, undo_,
        {[this] { CommitEdit(); }, [this](bool allowed) { AllowEdits(allowed); }, [this] { ShowNewRoute(); }});
    exports_ = new ExportActions(this, sheet_, files_, [this] { CommitEdit(); });
    BuildMenus();
    new LayoutMnemonics(this);

    connect(defaults_, &DefaultsPanel::shown, this, &RouteWindow::ShowCurrentMessage);
    connect(qApp, &QApplication::focusChanged, this, &RouteWindow::ShowCurrentMessage);
    // A new route: the cursor in its empty row, ready for typing or a paste.
    pickets_->setFocus();
    ShowNewRoute();
    resize(1240, 900);
    ShowAllPicketsColumns();
}

void RouteWindow::ShowAllPicketsColumns() {
    auto* side = findChild<QSplitter*>(QStringLiteral("PicketsAndBill"));
    if (!side) return;
    // Qt draws the row numbers in bold.
    QFont bold = pickets_->verticalHeader()->font();
    bold.setBold(true);
    const QFontMetrics numbers(bold);
    const int numbersToCome = numbers.horizontalAdvance(QString(kRoomForRowNumbers, u'0')) -
                              numbers.horizontalAdvance(QString::number(std::max(1, sheet_->Pickets()->rowCount())));
    int picketsWidth = pickets_->verticalHeader()->sizeHint().width() + std::max(0, numbersToCome) +
                       2 * pickets_->frameWidth() + pickets_->verticalScrollBar()->sizeHint().width() + 40;
    for (int column = 0; column < sheet_->Pickets()->columnCount(); ++column)
        picketsWidth += pickets_->columnWidth(column);
    const int chainages = CellWidth(pickets_, QString::fromUtf16(kRoomForChainages));
    picketsWidth += std::max(0, chainages - pickets_->columnWidth(Index(RouteColumn::Chainage)));
    const int total = side->width() > 0 && side->isVisible() ? side->width() : width();
    picketsWidth = std::min(picketsWidth, total - total / 3);
    side->setSizes({picketsWidth, total - picketsWidth});
}

// The views go first, while the sheet and the undo stack they edit are still
// there (a cell's editor open at that moment commits into them), and tell
// this window and its parts nothing more.
RouteWindow::~RouteWindow() {
    files_->LeaveRecovery();
    WaitForCancelledJobs();
    for (QObject* source :
         {static_cast<QObject*>(sheet_), static_cast<QObject*>(sheet_->Pickets()),
          static_cast<QObject*>(sheet_->Bill()), static_cast<QObject*>(undo_), static_cast<QObject*>(qApp)})
        for (QObject* listener : {static_cast<QObject*>(this), static_cast<QObject*>(files_)})
            disconnect(source, nullptr, listener, nullptr);
    delete takeCentralWidget();
}

// A cell being edited is written before the route is saved, exported or
// left: what the user sees typed is what the command acts on.
void RouteWindow::CommitEdit() {
    QWidget* editor = QApplication::focusWidget();
    QAbstractItemDelegate* delegate = pickets_->itemDelegate();
    if (!editor || editor->parentWidget() != pickets_->viewport() || !delegate) return;
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor);
}

void RouteWindow::BuildTables(QWidget* area) {
    pickets_ = MakeTable("PicketsTable", QStringLiteral("Пикеты"));
    pickets_->setModel(sheet_->Pickets());
    pickets_->setItemDelegate(new CellDelegate(undo_, sheet_->Pickets(), sheet_->NumericColumns(), pickets_));
    pickets_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
    // Return moves down, whether it commits a cell's editor (the delegate
    // closes it so) or is pressed on the table itself.
    connect(pickets_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                if (hint == QAbstractItemDelegate::SubmitModelCache) MoveDown();
            });
    pickets_->installEventFilter(this);

    bill_ = MakeTable("BillTable", QStringLiteral("Ведомость"));
    bill_->setModel(sheet_->Bill());
    bill_->setItemDelegate(new MeasuringDelegate(bill_));
    bill_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    bill_->verticalHeader()->hide();

    // The "Итого" row stands under the bill, always in view, its columns
    // moving with the bill's.
    totals_ = MakeTable("TotalsTable", QStringLiteral("Итого"));
    totals_->setModel(sheet_->Totals());
    totals_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    totals_->verticalHeader()->hide();
    totals_->horizontalHeader()->hide();
    totals_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    totals_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    totals_->setSpan(0, kShortfallColumn, 1, kShortfallSpan);
    totals_->setFixedHeight(totals_->verticalHeader()->defaultSectionSize() + 2 * totals_->frameWidth());
    QFont bold = totals_->font();
    bold.setBold(true);
    totals_->setFont(bold);
    connect(bill_->horizontalScrollBar(), &QScrollBar::valueChanged, totals_->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(bill_->horizontalHeader(), &QHeaderView::sectionResized, totals_,
            [this](int column, int, int size) { totals_->setColumnWidth(column, size); });
    // № and the pickets stay in view while the volumes scroll in, and so
    // does the word "Итого" under them.
    totals_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    new FrozenColumns(bill_, kBillLength, "BillFrozenColumns", QStringLiteral("Ведомость: № и пикеты"));
    new FrozenColumns(totals_, kBillLength, "TotalsFrozenColumns", QStringLiteral("Итого: подпись"));

    profile_ = new ProfileView(sheet_);
    profile_->setObjectName(QStringLiteral("ProfileView"));
    profile_->setAccessibleName(QStringLiteral("Продольный профиль"));

    auto* picketsBox = new QGroupBox(QStringLiteral("Пикеты"));
    picketsBox->setObjectName(QStringLiteral("PicketsBox"));
    (new QVBoxLayout(picketsBox))->addWidget(pickets_);
    auto* billBox = new QGroupBox(QStringLiteral("Ведомость объемов земляных работ"));
    billBox->setObjectName(QStringLiteral("BillBox"));
    auto* billLayout = new QVBoxLayout(billBox);
    billLayout->setSpacing(0);
    billLayout->addWidget(bill_, 1);
    billLayout->addWidget(totals_);

    auto* side = new QSplitter(Qt::Horizontal);
    side->addWidget(picketsBox);
    side->addWidget(billBox);
    side->setObjectName(QStringLiteral("PicketsAndBill"));
    side->setStretchFactor(0, 0);
    side->setStretchFactor(1, 1);
    auto* stack = new QSplitter(Qt::Vertical);
    stack->setObjectName(QStringLiteral("TablesAndProfile"));
    stack->addWidget(side);
    stack->addWidget(profile_);
    stack->setStretchFactor(0, 3);
    stack->setStretchFactor(1, 1);
    (new QVBoxLayout(area))->addWidget(stack);
    area->layout()->setContentsMargins(0, 0, 0, 0);

    connect(pickets_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        notice_.clear();  // a notice of the last paste or route opened
        ShowCurrentMessage();
        if (!current.isValid()) return;
        // A picket's row shows the section it starts; the last
        // picket's, the section it ends.
        const int section = std::min(current.row(), sheet_->SectionCount() - 1);
        SetCurrentSection(section);
        if (section >= 0) bill_->scrollTo(sheet_->Bill()->index(section, 0));
    });
    connect(bill_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (current.isValid()) SetCurrentSection(current.row());
        ShowCurrentMessage();
    });
    for (QAbstractItemModel* model : {static_cast<QAbstractTableModel*>(sheet_->Pickets()), sheet_->Bill()})
        connect(model, &QAbstractItemModel::dataChanged, this, &RouteWindow::ShowCurrentMessage);
    // Fitted once the edits of one event are done, or at once when a
    // command put many rows in (FitNow).
    fitLater_.setSingleShot(true);
    fitLater_.setInterval(0);
    connect(&fitLater_, &QTimer::timeout, this, &RouteWindow::FitEdited);
    connect(undo_, &QUndoStack::indexChanged, this, &RouteWindow::FitNow);
    for (auto signal : {&QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
        connect(sheet_->Pickets(), signal, this, [this] {
            picketsColumnsChanged_ = true;
            fitLater_.start();
        });
    for (QAbstractItemModel* model : {static_cast<QAbstractTableModel*>(sheet_->Pickets()), sheet_->Bill()}) {
        connect(model, &QAbstractItemModel::dataChanged, &fitLater_, qOverload<>(&QTimer::start));
        connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
            rowsPutIn_ = std::max(rowsPutIn_, last - first + 1);
            fitLater_.start();
        });
    }
    // The totals change alone while sections are counted: only their row is
    // measured then.
    connect(sheet_->Totals(), &QAbstractItemModel::dataChanged, this, &RouteWindow::FitTotals);
    billHeld_.setSingleShot(true);
    billHeld_.setInterval(kBillHeldMs);
    connect(&billHeld_, &QTimer::timeout, this, &RouteWindow::ShowBill);
    connect(sheet_, &RouteSheet::recountStarted, this, &RouteWindow::HoldBill);
    connect(sheet_->Totals(), &QAbstractItemModel::dataChanged, this, [this] {
        if (!sheet_->Recounting()) ShowBill();
    });
    connect(sheet_->Bill(), &QAbstractItemModel::modelReset, this, [this] { FitColumns(true); });
}

// Every command is reached from the keyboard: each menu and item has its
// underlined letter (Alt with it opens a menu, the letter alone picks an
// item), and the frequent commands have keys of their own, none twice.
void RouteWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Файл"));
    auto add = [](QMenu* menu, const QString& text, auto* receiver, auto handler, QKeySequence keys = {}) {
        QAction* action = menu->addAction(text);
        action->setShortcut(keys);
        connect(action, &QAction::triggered, receiver, handler);
        return action;
    };
    add(
        file, QStringLiteral("&Создать"), files_, [this] { files_->NewRoute(); }, QKeySequence::New);
    add(
        file, QStringLiteral("&Открыть…"), files_, [this] { files_->OpenRoute(); }, QKeySequence::Open);
    recentMenu_ = file->addMenu(QStringLiteral("Последние &файлы"));
    connect(recentMenu_, &QMenu::aboutToShow, files_, [this] { files_->ShowRecent(recentMenu_); });
    add(
        file, QStringLiteral("Со&хранить"), files_, [this] { files_->Save(); }, QKeySequence::Save);
    add(
        file, QStringLiteral("Сохранить &как…"), files_, [this] { files_->SaveAs(); }, QKeySequence::SaveAs);
    file->addSeparator();
    add(file, QStringLiteral("&Импорт трассы из CSV…"), files_, [this] { files_->ImportCsv(); });
    add(file, QStringLiteral("&Экспорт трассы в CSV…"), exports_, [this] { exports_->ExportRouteCsv(); });
    QMenu* exports = file->addMenu(QStringLiteral("Экспорт &ведомости"));
    add(exports, QStringLiteral("&CSV…"), exports_, [this] { exports_->Export(QStringLiteral("csv")); });
    add(
        exports, QStringLiteral("&XLSX…"), exports_, [this] { exports_->Export(QStringLiteral("xlsx")); },
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    add(
        exports, QStringLiteral("&PDF…"), exports_, [this] { exports_->Export(QStringLiteral("pdf")); },
        QKeySequence(Qt::CTRL | Qt::Key_E));
    file->addSeparator();
    add(
        file, QStringLiteral("Предварительный п&росмотр…"), exports_, [this] { exports_->PrintPreview(); },
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    add(
        file, QStringLiteral("&Печать…"), exports_, [this] { exports_->Print(); }, QKeySequence::Print);
    file->addSeparator();
    add(file, QStringLiteral("В&ыход"), this, &QWidget::close, QKeySequence::Quit);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Правка"));
    editMenu_ = edit;
    // Both usual redo keys on every desktop: Ctrl+Shift+Z and Ctrl+Y.
    QAction* undo = undo_->createUndoAction(this, QStringLiteral("&Отменить"));
    undo->setShortcuts(QKeySequence::Undo);
    QAction* redo = undo_->createRedoAction(this, QStringLiteral("&Повторить"));
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    for (QKeySequence keys : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
        if (!redoKeys.contains(keys)) redoKeys << keys;
    redo->setShortcuts(redoKeys);
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    add(edit, QStringLiteral("Вы&резать"), this, &RouteWindow::CutBlock, QKeySequence::Cut);
    add(edit, QStringLiteral("&Копировать"), this, &RouteWindow::CopyBlock, QKeySequence::Copy);
    add(edit, QStringLiteral("Вст&авить"), this, &RouteWindow::PasteBlock, QKeySequence::Paste);
    add(edit, QStringLiteral("О&чистить ячейки"), this, &RouteWindow::ClearCells, QKeySequence::Delete);
    edit->addSeparator();
    add(edit, QStringLiteral("&Добавить строку в конец"), this, &RouteWindow::AppendRow,
        QKeySequence(Qt::CTRL | Qt::Key_Return));
    add(edit, QStringLiteral("&Вставить строку"), this, &RouteWindow::InsertRows,
        QKeySequence(Qt::CTRL | Qt::Key_Insert));
    add(edit, QStringLiteral("&Удалить строки"), this, &RouteWindow::DeleteRows,
        QKeySequence(Qt::CTRL | Qt::Key_Delete));
}

QString RouteWindow::HowToBegin() {
    return QStringLiteral("Введите пикеты и глубины или вставьте трассу из таблицы (Ctrl+V)");
}

bool RouteWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pickets_ && event->type() == QEvent::KeyPress && QApplication::focusWidget() == pickets_) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            MoveDown();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void RouteWindow::MoveDown() {
    const QModelIndex current = pickets_->currentIndex();
    if (!current.isValid()) return;
    PicketsModel* model = sheet_->Pickets();
    if (current.row() == model->rowCount() - 1) {
        // On the typing row itself, or while a route loads, no row more.
        if (model->ShowsTypingRow() || sheet_->Loading()) return;
        model->ShowTypingRow();
    }
    pickets_->setCurrentIndex(model->index(current.row() + 1, current.column()));
}

// The status bar gives the message of what the user is at: the default
// field being typed in, the bill's current section, the current cell, or
// the section the current picket starts.
void RouteWindow::ShowCurrentMessage() {
    QString message = defaults_->FocusedMessage();
    const QModelIndex section = bill_->currentIndex();
    if (message.isEmpty() && bill_->hasFocus() && section.isValid()) message = section.data(Qt::ToolTipRole).toString();
    const QModelIndex picket = pickets_->currentIndex();
    if (message.isEmpty() && picket.isValid()) {
        message = picket.data(Qt::ToolTipRole).toString();
        const int starts = std::min(picket.row(), sheet_->SectionCount() - 1);
        if (message.isEmpty() && starts >= 0) message = sheet_->SectionMessage(starts);
    }
    if (message.isEmpty() && picket.isValid())
        message = ToQString(route::TextColumnNotice(sheet_->Document(), picket.column()));
    if (message.isEmpty()) message = notice_;
    if (message.isEmpty() && sheet_->Pickets()->RouteRows() == 0 && !sheet_->Loading()) message = HowToBegin();
    if (message.isEmpty()) statusBar()->clearMessage();
    else statusBar()->showMessage(message);
}

void RouteWindow::SetCurrentSection(int section) { profile_->SetCurrentSection(section); }

// Columns as wide as their texts, the bill's and the totals' alike. While
// the user types they only grow, so nothing jumps under the pointer; a new
// route is fitted afresh. Texts are measured in a bounded sample of rows,
// those in view first (kFitSampleRows), so a long route is fitted as fast
// as a short one, before the window is shown too.
void RouteWindow::FitColumns(bool afresh) {
    // The text widths, as a view measures them (public in QAbstractItemView).
    auto texts = [](const QAbstractItemView* table, int column) {
        const MeasuringDelegate::ColumnMeasure measure(table);
        return table->sizeHintForColumn(column);
    };
    auto caption = [this](const QTableView* table, int column) { return CaptionWidth(table, column); };
    auto fit = [afresh](QTableView* table, int column, int hint) {
        const int width = afresh ? hint : std::max(hint, table->columnWidth(column));
        if (width != table->columnWidth(column)) table->setColumnWidth(column, width);
    };
    for (int column = 0; column < sheet_->Pickets()->columnCount(); ++column)
        fit(pickets_, column, std::max(texts(pickets_, column), caption(pickets_, column)));
    for (int column = 0; column < sheet_->Bill()->columnCount(); ++column) {
        const bool spanned = column >= kShortfallColumn && column < kShortfallColumn + kShortfallSpan;
        const int hint = std::max({texts(bill_, column), caption(bill_, column), spanned ? 0 : texts(totals_, column)});
        fit(bill_, column, hint);
        totals_->setColumnWidth(column, bill_->columnWidth(column));
    }
}

// A caption's width for its text, font and style, measured once: the
// captions change only with the pickets' text columns.
int RouteWindow::CaptionWidth(const QTableView* table, int column) {
    const QHeaderView* header = table->horizontalHeader();
    const QString key = header->style()->name() + u'\n' + header->font().key() + u'\n' +
                        table->model()->headerData(column, Qt::Horizontal).toString();
    if (const auto known = captionWidths_.constFind(key); known != captionWidths_.constEnd()) return *known;
    const int width = header->sectionSizeHint(column);
    captionWidths_.insert(key, width);
    return width;
}

void RouteWindow::FitEdited() {
    rowsPutIn_ = 0;
    FitColumns(false);
    // A text column put in or taken out: the pane fits the columns it has.
    if (std::exchange(picketsColumnsChanged_, false)) ShowAllPicketsColumns();
}

// A command that put many rows in is fitted before the window is drawn
// again. Fitted a moment later, as other edits are (they show sooner so),
// the columns' new widths came after the first paint of a long paste and
// drew its tables twice. The views lay the new rows out first, as they
// would a moment later, so that the columns are fitted to the rows in view.
void RouteWindow::FitNow() {
    if (!fitLater_.isActive() || rowsPutIn_ < kFitAtOnceRows) return;
    fitLater_.stop();
    for (QTableView* table : {pickets_, bill_}) table->doItemsLayout();
    FitEdited();
}

// The bill's columns grown to the totals' texts.
void RouteWindow::FitTotals() {
    for (int column = 0; column < sheet_->Totals()->columnCount(); ++column) {
        if (column >= kShortfallColumn && column < kShortfallColumn + kShortfallSpan) continue;
        const int width = static_cast<const QAbstractItemView*>(totals_)->sizeHintForColumn(column);
        if (width <= bill_->columnWidth(column)) continue;
        bill_->setColumnWidth(column, width);
        totals_->setColumnWidth(column, width);
    }
}

// A recount that ends within a moment is shown once, done: the bill waits
// for it (kBillHeldMs at most) while the pickets and the profile show the
// edit, rather than showing "—" and the count only to redraw them at once.
void RouteWindow::HoldBill() {
    if (billHeld_.isActive()) return;  // a recount begun meanwhile holds it no longer
    for (QTableView* table : {bill_, totals_}) table->setUpdatesEnabled(false);
    billHeld_.start();
}

void RouteWindow::ShowBill() {
    billHeld_.stop();
    for (QTableView* table : {bill_, totals_})
        if (!table->updatesEnabled()) table->setUpdatesEnabled(true);
}

// --- Edit commands ---------------------------------------------------------

void RouteWindow::CopyBlock() {
    QTableView* table = nullptr;
    for (QTableView* candidate : {pickets_, bill_, totals_})
        if (candidate->hasFocus()) table = candidate;
    if (!table) return;
    QModelIndexList cells = table->selectionModel()->selectedIndexes();
    if (cells.isEmpty() && table->currentIndex().isValid()) cells << table->currentIndex();
    if (cells.isEmpty()) return;
    QGuiApplication::clipboard()->setText(CopiedBlock(table->model(), cells));
}

// The selected cells copied, then cleared (in the pickets table only: the
// bill is computed).
void RouteWindow::CutBlock() {
    CopyBlock();
    ClearCells();
}

void RouteWindow::PasteBlock() {
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) return;
    QModelIndex at = pickets_->currentIndex();
    if (!at.isValid()) at = sheet_->Pickets()->index(0, 0);
    route::PastedBlock pasted = route::PasteBlock(sheet_->Document(), PastedText(text), at.isValid() ? at.row() : 0,
                                                  at.isValid() ? at.column() : 0);
    const QString said = ToQString(route::PasteNotice(pasted));
    if (!pasted.edit.cells.empty() || !pasted.edit.inserted.empty())
        undo_->push(new PicketsEditCommand(sheet_->Pickets(), std::move(pasted.edit), QStringLiteral("вставку")));
    pickets_->setFocus();
    notice_ = said;
    ShowCurrentMessage();
}

QString RouteWindow::TextColumnsNotice(const std::vector<std::string>& names) {
    return ToQString(route::TextColumnsNotice(names));
}

void RouteWindow::ClearCells() {
    if (!pickets_->hasFocus()) return;
    std::vector<CellText> cells;
    for (const QModelIndex& index : pickets_->selectionModel()->selectedIndexes())
        if (!EditText(sheet_->Pickets(), index.row(), index.column()).isEmpty())
            cells.push_back({index.row(), index.column(), {}});
    if (!cells.empty())
        undo_->push(new PicketsEditCommand(sheet_->Pickets(), SetCells(sheet_->Document(), std::move(cells)),
                                           QStringLiteral("очистку ячеек")));
}

void RouteWindow::AppendRow() {
    PicketsModel* model = sheet_->Pickets();
    undo_->push(
        new PicketsEditCommand(model, route::InsertRows(model->RouteRows(), 1), QStringLiteral("добавление строки")));
    pickets_->setCurrentIndex(model->index(model->RouteRows() - 1, 0));
    pickets_->setFocus();
}

// Empty rows before the current one, as many as the rows selected.
void RouteWindow::InsertRows() {
    PicketsModel* model = sheet_->Pickets();
    const QModelIndex current = pickets_->currentIndex();
    const int row = current.isValid() ? std::min(current.row(), model->RouteRows()) : model->RouteRows();
    QModelIndexList rows = pickets_->selectionModel()->selectedRows();
    const int count = std::max<int>(1, static_cast<int>(rows.size()));
    int top = row;
    for (const QModelIndex& index : rows) top = std::min(top, index.row());
    undo_->push(new PicketsEditCommand(model, route::InsertRows(top, count), QStringLiteral("вставку строк")));
    pickets_->setCurrentIndex(model->index(top, std::max(0, current.column())));
}

// The rows of the selected cells, each run of neighbouring rows one removal,
// all of them one step.
void RouteWindow::DeleteRows() {
    PicketsModel* model = sheet_->Pickets();
    QList<int> rows;
    for (const QModelIndex& index : pickets_->selectionModel()->selectedIndexes()) rows << index.row();
    if (rows.isEmpty() && pickets_->currentIndex().isValid()) rows << pickets_->currentIndex().row();
    // The typing row is no row of the route: nothing to delete there.
    rows.removeIf([model](int row) { return row >= model->RouteRows(); });
    if (rows.isEmpty()) return;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    undo_->beginMacro(QStringLiteral("удаление строк"));
    // From the bottom up, so the rows above keep their numbers.
    for (int end = static_cast<int>(rows.size()); end > 0;) {
        int begin = end - 1;
        while (begin > 0 && rows[begin - 1] == rows[begin] - 1) --begin;
        undo_->push(new PicketsEditCommand(model, route::RemoveRows(rows[begin], end - begin),
                                           QStringLiteral("удаление строк")));
        end = begin;
    }
    undo_->endMacro();
}

void RouteWindow::closeEvent(QCloseEvent* event) {
    sheet_->CancelLoad();  // a route still loading is left unopened
    if (files_->MaySetAside()) event->accept();
    else event->ignore();
}

void RouteWindow::AllowEdits(bool allowed) {
    defaults_->setEnabled(allowed);
    if (!allowed && pickets_->editTriggers() != QAbstractItemView::NoEditTriggers)
        editTriggers_ = pickets_->editTriggers();
    pickets_->setEditTriggers(allowed ? editTriggers_ : QAbstractItemView::NoEditTriggers);
    for (QAction* action : editMenu_->actions())
        if (!action->shortcuts().contains(QKeySequence(QKeySequence::Copy))) action->setEnabled(allowed);
    if (allowed) {  // undo and redo as the history has them
        emit undo_->canUndoChanged(undo_->canUndo());
        emit undo_->canRedoChanged(undo_->canRedo());
    }
}

void RouteWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ModifiedChange && files_) files_->ScheduleRecovery();
    QMainWindow::changeEvent(event);
}

void RouteWindow::ShowNewRoute() {
    pickets_->setCurrentIndex(sheet_->Pickets()->index(0, 0));
    FitColumns(true);
    ShowAllPicketsColumns();
    const std::vector<std::string>& textColumns = sheet_->Document().textColumns;
    notice_ = textColumns.empty() ? QString() : TextColumnsNotice(textColumns);
    ShowCurrentMessage();
}

}  // namespace zemras::route::window
