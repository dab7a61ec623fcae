#include "window/RouteWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QGridLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QUndoStack>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>

#include <signal.h>

#include "common/KeyFilter.h"
#include "io/QtText.h"
#include "io/RouteIo.h"
#include "model/PasteBlock.h"
#include "model/RouteFile.h"
#include "window/BillJob.h"
#include "window/BlockText.h"
#include "window/CellDelegate.h"
#include "window/EditCommands.h"
#include "window/ProfileView.h"
#include "window/RouteSheet.h"
#include "zemras/trench_helpers.h"

namespace zemras::route::window {
namespace {

const QString kProgramName = QStringLiteral("ЗЕМРАС — ведомость по трассе");
const QString kUntitled = QStringLiteral("Без имени");
const QString kRouteFilter = QStringLiteral("Трасса ЗЕМРАС (*.zroute)");
const QString kCsvFilter = QStringLiteral("Документ CSV (*.csv)");
constexpr int kRecentLimit = 8;
// Column widths are fitted to the texts of the rows in view and those
// around them, at most this many, whether the window is shown or not.
constexpr int kFitSampleRows = 200;
// A load shows its progress once it has taken this long.
constexpr int kLoadProgressDelayMs = 500;
// The recovery copy waits for a pause in the typing.
constexpr int kRecoveryDelayMs = 1000;

// Recovery copies lie beside the settings, one folder for each window's
// process, the copy named as the route is.
QString RecoveryRoot() {
    return QFileInfo(QSettings().fileName()).absolutePath() + QStringLiteral("/zemras-route-recovery");
}
QString RecoveryKey(qint64 process) { return QStringLiteral("recovery/%1").arg(process); }
bool IsGone(qint64 process) { return kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH; }

// A route default changed from the panel. Typing into one field makes one
// step, however many keys it took.
class DefaultCommand : public QUndoCommand {
public:
    DefaultCommand(RouteSheet* sheet, RouteDefault which, const QString& text)
        : QUndoCommand(QStringLiteral("изменение параметра трассы")),
          sheet_(sheet), which_(which), old_(sheet->Default(which)), new_(text) {}
    void redo() override { sheet_->SetDefault(which_, new_); }
    void undo() override { sheet_->SetDefault(which_, old_); }
    int id() const override { return 1000 + static_cast<int>(which_); }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const DefaultCommand*>(other);
        if (next->which_ != which_ || which_ == RouteDefault::Pipe || which_ == RouteDefault::Wells) return false;
        new_ = next->new_;
        return true;
    }

private:
    RouteSheet* sheet_;
    RouteDefault which_;
    QString old_;
    QString new_;
};

// In the route defaults' fields Ctrl+Z and Ctrl+Shift+Z are the window's
// undo and redo, not the field's own: one history for the whole route.
class WindowUndoKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
                event->ignore();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

QLabel* Caption(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(buddy);
    buddy->setAccessibleName(text);
    return label;
}

QTableView* MakeTable(const char* name, const QString& accessibleName) {
    auto* table = new QTableView;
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
    return table;
}

// A message box sizes itself by its text alone; the desktop then cuts its
// title short. A spacer as wide as the title and the frame's buttons keeps
// the title whole.
void KeepTitleWhole(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) return;
    // Desktops draw titles bold and larger than the box's own text.
    QFont titleFont = box.font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    const int titleButtonsAllowance = 120;
    const int width = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + titleButtonsAllowance;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

QMessageBox::StandardButton AskSave(QWidget* parent, const QString& name) {
    QMessageBox box(QMessageBox::Warning, kProgramName,
                    QStringLiteral("Трасса \"%1\" изменена.\nСохранить изменения?").arg(ShownText(name)),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Save)->setText(QStringLiteral("Сохранить"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("Не сохранять"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    KeepTitleWhole(box);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

// An error of a file command: a box with the message as it stands.
static void ShowFileError(QWidget* parent, const QString& message) {
    QMessageBox box(QMessageBox::Critical, kProgramName, message, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    KeepTitleWhole(box);
    box.exec();
}

// Runs a command that may fail with the message the user reads; returns
// whether it went through.
template <class Command>
static bool Attempt(QWidget* parent, Command command) {
    try {
        command();
        return true;
    } catch (const std::exception& error) {
        ShowFileError(parent, QString::fromUtf8(error.what()));
        return false;
    }
}

RouteWindow::RouteWindow(QWidget* parent)
    : QMainWindow(parent), sheet_(new RouteSheet(this)), undo_(new QUndoStack(this)) {
    setObjectName(QStringLiteral("RouteWindow"));
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    auto* defaults = new QGroupBox(QStringLiteral("Параметры трассы"));
    defaults->setObjectName(QStringLiteral("DefaultsBox"));
    BuildDefaults(defaults);
    layout->addWidget(defaults);
    auto* tables = new QWidget;
    BuildTables(tables);
    layout->addWidget(tables, 1);
    setCentralWidget(central);
    BuildMenus();
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    BuildLoadIndicator();

    ShowDefaults();
    BindDefaults();
    connect(undo_, &QUndoStack::cleanChanged, this, [this](bool clean) { setWindowModified(!clean); });
    recoveryLater_.setSingleShot(true);
    recoveryLater_.setInterval(kRecoveryDelayMs);
    connect(&recoveryLater_, &QTimer::timeout, this, &RouteWindow::WriteRecovery);
    connect(undo_, &QUndoStack::indexChanged, this, &RouteWindow::ScheduleRecovery);
    connect(qApp, &QApplication::focusChanged, this, &RouteWindow::ShowCurrentMessage);
    ShowTitle();
    FitColumns(true);
    resize(1240, 900);
    // The pickets table shows all its columns; the bill takes the rest.
    if (auto* side = findChild<QSplitter*>(QStringLiteral("PicketsAndBill"))) {
        int picketsWidth = pickets_->verticalHeader()->sizeHint().width() + 2 * pickets_->frameWidth() +
                           pickets_->verticalScrollBar()->sizeHint().width() + 40;
        for (int column = 0; column < sheet_->Pickets()->columnCount(); ++column) picketsWidth += pickets_->columnWidth(column);
        side->setSizes({picketsWidth, width() - picketsWidth});
    }
}

// The views go first, while the sheet and the undo stack they edit are still
// there (a cell's editor open at that moment commits into them), and tell
// this window nothing more.
RouteWindow::~RouteWindow() {
    if (!keepRecovery_) RemoveRecovery();
    WaitForCancelledJobs();
    for (QObject* source : {static_cast<QObject*>(sheet_), static_cast<QObject*>(sheet_->Pickets()),
                            static_cast<QObject*>(sheet_->Bill()), static_cast<QObject*>(undo_),
                            static_cast<QObject*>(qApp)})
        disconnect(source, nullptr, this, nullptr);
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

void RouteWindow::BuildDefaults(QWidget* panel) {
    pipePlastic_ = new QRadioButton(QStringLiteral("Укладка полиэтиленовых, керамических и железобетонных труб"));
    pipePlastic_->setObjectName(QStringLiteral("PipePlastic"));
    pipeSteel_ = new QRadioButton(QStringLiteral("Укладка стальных и чугунных труб"));
    pipeSteel_->setObjectName(QStringLiteral("PipeSteel"));
    bottomWidth_ = new QLineEdit;
    bottomWidth_->setObjectName(QStringLiteral("BottomWidthEdit"));
    slope_ = new QComboBox;
    slope_->setObjectName(QStringLiteral("SlopeList"));
    slope_->setEditable(true);
    slope_->setInsertPolicy(QComboBox::NoInsert);
    for (const char* preset : SlopePresets) slope_->addItem(QString::fromUtf8(preset));
    diameter_ = new QLineEdit;
    diameter_->setObjectName(QStringLiteral("DiameterEdit"));
    sand_ = new QLineEdit;
    sand_->setObjectName(QStringLiteral("SandEdit"));
    wells_ = new QCheckBox(QStringLiteral("Наличие колодцев на трассе трубопровода"));
    wells_->setObjectName(QStringLiteral("WellsCheck"));
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(pipePlastic_), static_cast<QAbstractButton*>(pipeSteel_),
                                    static_cast<QAbstractButton*>(wells_)})
        button->setAccessibleName(button->text());
    for (QWidget* field : {static_cast<QWidget*>(bottomWidth_), static_cast<QWidget*>(slope_),
                           static_cast<QWidget*>(diameter_), static_cast<QWidget*>(sand_)})
        field->setMaximumWidth(90);

    auto* pipes = new QVBoxLayout;
    pipes->addWidget(pipePlastic_);
    pipes->addWidget(pipeSteel_);
    pipes->addWidget(wells_);
    auto* left = new QFormLayout;
    left->addRow(Caption(QStringLiteral("Ширина траншей по дну, м"), bottomWidth_), bottomWidth_);
    left->addRow(Caption(QStringLiteral("Уровень откоса"), slope_), slope_);
    auto* right = new QFormLayout;
    right->addRow(Caption(QStringLiteral("Наружный диаметр трубопровода, мм"), diameter_), diameter_);
    right->addRow(Caption(QStringLiteral("Высота песчаной подготовки под трубопровод, м"), sand_), sand_);
    auto* row = new QHBoxLayout(panel);
    row->addLayout(pipes);
    row->addSpacing(16);
    row->addLayout(left);
    row->addSpacing(16);
    row->addLayout(right);
    row->addStretch(1);

    zemras::ui::InstallKeyFilter(panel, {"BottomWidthEdit", "SlopeList", "DiameterEdit", "SandEdit"});
    auto* undoKeys = new WindowUndoKeys(this);
    for (QWidget* field : {static_cast<QWidget*>(bottomWidth_), static_cast<QWidget*>(slope_->lineEdit()),
                           static_cast<QWidget*>(diameter_), static_cast<QWidget*>(sand_)})
        field->installEventFilter(undoKeys);
}

void RouteWindow::BuildTables(QWidget* area) {
    pickets_ = MakeTable("PicketsTable", QStringLiteral("Пикеты"));
    pickets_->setModel(sheet_->Pickets());
    pickets_->setItemDelegate(new CellDelegate(undo_, sheet_->Pickets(), sheet_->NumericColumns(), pickets_));
    pickets_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);

    bill_ = MakeTable("BillTable", QStringLiteral("Ведомость"));
    bill_->setModel(sheet_->Bill());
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

    connect(pickets_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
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
    // Fitted once the edits of one event are done.
    fitLater_.setSingleShot(true);
    fitLater_.setInterval(0);
    connect(&fitLater_, &QTimer::timeout, this, [this] { FitColumns(false); });
    for (QAbstractItemModel* model : {static_cast<QAbstractTableModel*>(sheet_->Pickets()), sheet_->Bill(), sheet_->Totals()}) {
        connect(model, &QAbstractItemModel::dataChanged, &fitLater_, qOverload<>(&QTimer::start));
        connect(model, &QAbstractItemModel::rowsInserted, &fitLater_, qOverload<>(&QTimer::start));
    }
    connect(sheet_->Bill(), &QAbstractItemModel::modelReset, this, [this] { FitColumns(true); });
}

void RouteWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("Файл"));
    auto add = [this](QMenu* menu, const QString& text, auto handler, QKeySequence keys = {}) {
        QAction* action = menu->addAction(text);
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    add(file, QStringLiteral("Создать"), &RouteWindow::NewRoute, QKeySequence::New);
    add(file, QStringLiteral("Открыть…"), &RouteWindow::OpenRoute, QKeySequence::Open);
    recentMenu_ = file->addMenu(QStringLiteral("Последние файлы"));
    connect(recentMenu_, &QMenu::aboutToShow, this, &RouteWindow::ShowRecent);
    add(file, QStringLiteral("Сохранить"), &RouteWindow::Save, QKeySequence::Save);
    add(file, QStringLiteral("Сохранить как…"), &RouteWindow::SaveAs, QKeySequence::SaveAs);
    file->addSeparator();
    add(file, QStringLiteral("Импорт трассы из CSV…"), &RouteWindow::ImportCsv);
    add(file, QStringLiteral("Экспорт трассы в CSV…"), &RouteWindow::ExportRouteCsv);
    QMenu* exports = file->addMenu(QStringLiteral("Экспорт ведомости"));
    add(exports, QStringLiteral("CSV…"), [this] { Export(QStringLiteral("csv")); });
    add(exports, QStringLiteral("XLSX…"), [this] { Export(QStringLiteral("xlsx")); });
    add(exports, QStringLiteral("PDF…"), [this] { Export(QStringLiteral("pdf")); });
    file->addSeparator();
    add(file, QStringLiteral("Предварительный просмотр…"), &RouteWindow::PrintPreview);
    add(file, QStringLiteral("Печать…"), &RouteWindow::Print, QKeySequence::Print);
    file->addSeparator();
    add(file, QStringLiteral("Выход"), &QWidget::close, QKeySequence::Quit);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("Правка"));
    editMenu_ = edit;
    // Both usual redo keys on every desktop: Ctrl+Shift+Z and Ctrl+Y.
    QAction* undo = undo_->createUndoAction(this, QStringLiteral("Отменить"));
    undo->setShortcuts(QKeySequence::Undo);
    QAction* redo = undo_->createRedoAction(this, QStringLiteral("Повторить"));
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    for (QKeySequence keys : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
        if (!redoKeys.contains(keys)) redoKeys << keys;
    redo->setShortcuts(redoKeys);
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    add(edit, QStringLiteral("Копировать"), &RouteWindow::CopyBlock, QKeySequence::Copy);
    add(edit, QStringLiteral("Вставить"), &RouteWindow::PasteBlock, QKeySequence::Paste);
    add(edit, QStringLiteral("Очистить ячейки"), &RouteWindow::ClearCells, QKeySequence::Delete);
    edit->addSeparator();
    add(edit, QStringLiteral("Добавить строку в конец"), &RouteWindow::AppendRow, QKeySequence(Qt::CTRL | Qt::Key_Return));
    add(edit, QStringLiteral("Вставить строку"), &RouteWindow::InsertRows, QKeySequence(Qt::CTRL | Qt::Key_Insert));
    add(edit, QStringLiteral("Удалить строки"), &RouteWindow::DeleteRows, QKeySequence(Qt::CTRL | Qt::Key_Delete));
}

void RouteWindow::BindDefaults() {
    auto typed = [this](QLineEdit* field, RouteDefault which) {
        connect(field, &QLineEdit::textEdited, this, [this, which](const QString& text) { EditDefault(which, text); });
    };
    typed(bottomWidth_, RouteDefault::BottomWidth);
    typed(slope_->lineEdit(), RouteDefault::Slope);
    typed(diameter_, RouteDefault::Diameter);
    typed(sand_, RouteDefault::Sand);
    connect(slope_, &QComboBox::activated, this,
            [this](int item) { EditDefault(RouteDefault::Slope, slope_->itemText(item)); });
    connect(pipePlastic_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) EditDefault(RouteDefault::Pipe, QStringLiteral("пластик"));
    });
    connect(pipeSteel_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) EditDefault(RouteDefault::Pipe, QStringLiteral("сталь"));
    });
    connect(wells_, &QCheckBox::toggled, this,
            [this](bool on) { EditDefault(RouteDefault::Wells, on ? QStringLiteral("да") : QStringLiteral("нет")); });
    connect(sheet_, &RouteSheet::defaultsChanged, this, &RouteWindow::ShowDefaults);
}

void RouteWindow::EditDefault(RouteDefault which, const QString& text) {
    if (showingDefaults_ || sheet_->Default(which) == text) return;
    undo_->push(new DefaultCommand(sheet_, which, text));
}

// The panel shows the sheet's defaults; the program writing them runs no
// edit. A field the user is typing in keeps its cursor.
void RouteWindow::ShowDefaults() {
    showingDefaults_ = true;
    auto show = [](QLineEdit* field, const QString& text) {
        if (field->text() != text) field->setText(text);
    };
    show(bottomWidth_, sheet_->Default(RouteDefault::BottomWidth));
    if (slope_->currentText() != sheet_->Default(RouteDefault::Slope)) {
        slope_->setCurrentIndex(-1);
        slope_->setEditText(sheet_->Default(RouteDefault::Slope));
    }
    show(diameter_, sheet_->Default(RouteDefault::Diameter));
    show(sand_, sheet_->Default(RouteDefault::Sand));
    const bool steel = sheet_->Default(RouteDefault::Pipe) == QStringLiteral("сталь");
    (steel ? pipeSteel_ : pipePlastic_)->setChecked(true);
    wells_->setChecked(sheet_->Default(RouteDefault::Wells) == QStringLiteral("да"));
    // A default that is no number: red, its message as the tooltip.
    const std::pair<QWidget*, RouteDefault> fields[] = {{bottomWidth_, RouteDefault::BottomWidth},
                                                        {slope_, RouteDefault::Slope},
                                                        {diameter_, RouteDefault::Diameter},
                                                        {sand_, RouteDefault::Sand}};
    for (const auto& [field, which] : fields) {
        const QString message = sheet_->DefaultMessage(which);
        field->setToolTip(message);
        field->setStyleSheet(message.isEmpty() ? QString() : QStringLiteral("background: #ffc8c8;"));
    }
    showingDefaults_ = false;
    ShowCurrentMessage();
}

// The status bar gives the message of what the user is at: the default
// field being typed in, the bill's current section, the current cell, or
// the section the current picket starts.
void RouteWindow::ShowCurrentMessage() {
    QString message;
    QWidget* focused = QApplication::focusWidget();
    for (QWidget* field : {static_cast<QWidget*>(bottomWidth_), static_cast<QWidget*>(slope_->lineEdit()),
                           static_cast<QWidget*>(diameter_), static_cast<QWidget*>(sand_)})
        if (focused == field) message = (field == slope_->lineEdit() ? static_cast<QWidget*>(slope_) : field)->toolTip();
    const QModelIndex section = bill_->currentIndex();
    if (message.isEmpty() && bill_->hasFocus() && section.isValid())
        message = section.data(Qt::ToolTipRole).toString();
    const QModelIndex picket = pickets_->currentIndex();
    if (message.isEmpty() && picket.isValid()) {
        message = picket.data(Qt::ToolTipRole).toString();
        const int starts = std::min(picket.row(), sheet_->SectionCount() - 1);
        if (message.isEmpty() && starts >= 0) message = sheet_->SectionMessage(starts);
    }
    if (message.isEmpty())
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(message);
}

void RouteWindow::SetCurrentSection(int section) { profile_->SetCurrentSection(section); }

void RouteWindow::ShowTitle() {
    setWindowTitle(QStringLiteral("%1[*] — %2").arg(shownName_.isEmpty() ? kUntitled : shownName_, kProgramName));
    setWindowModified(!undo_->isClean());
}

// Columns as wide as their texts, the bill's and the totals' alike. While
// the user types they only grow, so nothing jumps under the pointer; a new
// route is fitted afresh. Texts are measured in a bounded sample of rows,
// those in view first (kFitSampleRows), so a long route is fitted as fast
// as a short one, before the window is shown too.
void RouteWindow::FitColumns(bool afresh) {
    // The text widths, as a view measures them (public in QAbstractItemView).
    auto texts = [](const QAbstractItemView* table, int column) { return table->sizeHintForColumn(column); };
    auto fit = [afresh](QTableView* table, int column, int hint) {
        const int width = afresh ? hint : std::max(hint, table->columnWidth(column));
        if (width != table->columnWidth(column)) table->setColumnWidth(column, width);
    };
    for (int column = 0; column < sheet_->Pickets()->columnCount(); ++column)
        fit(pickets_, column, std::max(texts(pickets_, column), pickets_->horizontalHeader()->sectionSizeHint(column)));
    for (int column = 0; column < sheet_->Bill()->columnCount(); ++column) {
        const bool spanned = column >= kShortfallColumn && column < kShortfallColumn + kShortfallSpan;
        const int hint = std::max({texts(bill_, column), bill_->horizontalHeader()->sectionSizeHint(column),
                                   spanned ? 0 : texts(totals_, column)});
        fit(bill_, column, hint);
        totals_->setColumnWidth(column, bill_->columnWidth(column));
    }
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

void RouteWindow::PasteBlock() {
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) return;
    QModelIndex at = pickets_->currentIndex();
    if (!at.isValid()) at = sheet_->Pickets()->index(0, 0);
    std::vector<CellText> cells = PastedCells(ToUtf8(text), at.isValid() ? at.row() : 0, at.isValid() ? at.column() : 0);
    if (cells.empty()) return;
    undo_->push(new PicketsEditCommand(sheet_->Pickets(), SetCells(sheet_->Document(), std::move(cells)),
                                       QStringLiteral("вставку")));
    pickets_->setFocus();
}

void RouteWindow::ClearCells() {
    if (!pickets_->hasFocus()) return;
    std::vector<CellText> cells;
    for (const QModelIndex& index : pickets_->selectionModel()->selectedIndexes())
        if (!EditText(sheet_->Pickets(), index.row(), index.column()).isEmpty()) cells.push_back({index.row(), index.column(), {}});
    if (!cells.empty())
        undo_->push(new PicketsEditCommand(sheet_->Pickets(), SetCells(sheet_->Document(), std::move(cells)),
                                           QStringLiteral("очистку ячеек")));
}

void RouteWindow::AppendRow() {
    PicketsModel* model = sheet_->Pickets();
    undo_->push(new PicketsEditCommand(model, route::InsertRows(model->rowCount(), 1), QStringLiteral("добавление строки")));
    pickets_->setCurrentIndex(model->index(model->rowCount() - 1, 0));
    pickets_->setFocus();
}

// Empty rows before the current one, as many as the rows selected.
void RouteWindow::InsertRows() {
    PicketsModel* model = sheet_->Pickets();
    const QModelIndex current = pickets_->currentIndex();
    const int row = current.isValid() ? current.row() : model->rowCount();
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
    if (rows.isEmpty()) return;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    undo_->beginMacro(QStringLiteral("удаление строк"));
    // From the bottom up, so the rows above keep their numbers.
    for (int end = static_cast<int>(rows.size()); end > 0;) {
        int begin = end - 1;
        while (begin > 0 && rows[begin - 1] == rows[begin] - 1) --begin;
        undo_->push(new PicketsEditCommand(model, route::RemoveRows(rows[begin], end - begin), QStringLiteral("удаление строк")));
        end = begin;
    }
    undo_->endMacro();
}

// --- File commands ---------------------------------------------------------

bool RouteWindow::MaySetAside() {
    CommitEdit();
    if (!isWindowModified()) return true;
    switch (AskSave(this, shownName_.isEmpty() ? kUntitled : shownName_)) {
    case QMessageBox::Save:
        return Save();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void RouteWindow::closeEvent(QCloseEvent* event) {
    sheet_->CancelLoad();  // a route still loading is left unopened
    if (MaySetAside())
        event->accept();
    else
        event->ignore();
}

void RouteWindow::NewRoute() {
    if (!MaySetAside()) return;
    sheet_->Clear();
    undo_->clear();
    path_.clear();
    imported_.clear();
    shownName_.clear();
    ShowTitle();
}

void RouteWindow::OpenRoute() {
    if (!MaySetAside()) return;
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Открыть трассу"), QFileInfo(path_).path(),
                                                      kRouteFilter + QStringLiteral(";;") + kCsvFilter);
    if (!path.isEmpty()) BeginOpening(path);
}

void RouteWindow::ImportCsv() {
    if (!MaySetAside()) return;
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Импорт трассы из CSV"),
                                                      QFileInfo(path_).path(), kCsvFilter);
    if (!path.isEmpty()) BeginOpening(path);
}

// --- Loading a route -------------------------------------------------------

void RouteWindow::BuildLoadIndicator() {
    loadIndicator_ = new QWidget;
    loadIndicator_->setObjectName(QStringLiteral("LoadIndicator"));
    auto* row = new QHBoxLayout(loadIndicator_);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("Открытие трассы"));
    loadProgress_ = new QProgressBar;
    loadProgress_->setObjectName(QStringLiteral("LoadProgress"));
    loadProgress_->setAccessibleName(label->text());
    loadProgress_->setFormat(QStringLiteral("%v из %m"));
    loadProgress_->setMaximumWidth(240);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"));
    cancel->setObjectName(QStringLiteral("CancelLoadButton"));
    connect(cancel, &QPushButton::clicked, sheet_, &RouteSheet::CancelLoad);
    row->addWidget(label);
    row->addWidget(loadProgress_);
    row->addWidget(cancel);
    statusBar()->addPermanentWidget(loadIndicator_);
    loadIndicator_->hide();
    showLoadLater_.setSingleShot(true);
    showLoadLater_.setInterval(kLoadProgressDelayMs);
    connect(&showLoadLater_, &QTimer::timeout, this, [this] {
        if (sheet_->Loading()) loadIndicator_->show();
    });
    connect(sheet_, &RouteSheet::loadProgress, this, [this](int counted, int total) {
        loadProgress_->setRange(0, total);
        loadProgress_->setValue(counted);
    });
    connect(sheet_, &RouteSheet::loadFinished, this, &RouteWindow::LoadFinished);
}

void RouteWindow::BeginOpening(const QString& path, const RouteCells& givenDefaults) {
    CommitEdit();
    sheet_->CancelLoad();
    loadingPath_ = path;
    loadingDefaults_ = givenDefaults;
    AllowEdits(false);
    loadProgress_->setRange(0, 0);  // reading: no count yet
    showLoadLater_.start();
    sheet_->BeginLoad(path, givenDefaults);
}

void RouteWindow::WaitForLoad() {
    if (!sheet_->Loading()) return;
    QEventLoop loop;
    connect(sheet_, &RouteSheet::loadFinished, &loop, &QEventLoop::quit);
    loop.exec();
}

bool RouteWindow::OpenFile(const QString& path) {
    BeginOpening(path);
    WaitForLoad();
    return lastLoadBound_;
}

// A route loaded whole is bound to its file. Otherwise the window has the
// route it had, and the defaults given go over that one.
void RouteWindow::LoadFinished(RouteSheet::LoadEnd end, const QString& message, bool defaultsReplaced) {
    showLoadLater_.stop();
    loadIndicator_->hide();
    const QString path = std::exchange(loadingPath_, QString());
    const RouteCells givenDefaults = std::exchange(loadingDefaults_, RouteCells{});
    lastLoadBound_ = end == RouteSheet::LoadEnd::Loaded;
    if (lastLoadBound_) {
        Loaded(path, !path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive));
        if (defaultsReplaced) setWindowModified(true);
    }
    AllowEdits(true);
    if (end == RouteSheet::LoadEnd::Failed) ShowFileError(this, message);
    if (end == RouteSheet::LoadEnd::Cancelled)
        statusBar()->showMessage(QStringLiteral("Открытие отменено: %1").arg(ShownText(QFileInfo(path).fileName())), 5000);
    if (!lastLoadBound_) ApplyDefaults(givenDefaults);
}

void RouteWindow::AllowEdits(bool allowed) {
    if (auto* defaults = findChild<QWidget*>(QStringLiteral("DefaultsBox"))) defaults->setEnabled(allowed);
    if (!allowed && pickets_->editTriggers() != QAbstractItemView::NoEditTriggers) editTriggers_ = pickets_->editTriggers();
    pickets_->setEditTriggers(allowed ? editTriggers_ : QAbstractItemView::NoEditTriggers);
    for (QAction* action : editMenu_->actions())
        if (!action->shortcuts().contains(QKeySequence(QKeySequence::Copy))) action->setEnabled(allowed);
    if (allowed) {  // undo and redo as the history has them
        emit undo_->canUndoChanged(undo_->canUndo());
        emit undo_->canRedoChanged(undo_->canRedo());
    }
}

// A route file opened is the file saved to; a CSV imported is saved as a
// route file of its own.
void RouteWindow::Loaded(const QString& path, bool routeFile) {
    undo_->clear();
    path_ = routeFile ? QFileInfo(path).absoluteFilePath() : QString();
    imported_ = routeFile ? QString() : QFileInfo(path).absoluteFilePath();
    shownName_ = QFileInfo(path).fileName();
    RememberRecent(path);
    ShowTitle();
    if (!routeFile) setWindowModified(true);
    pickets_->setCurrentIndex(sheet_->Pickets()->index(0, 0));
    FitColumns(true);
}

void RouteWindow::ApplyDefaults(const RouteCells& defaults) {
    const std::pair<RouteColumn, RouteDefault> given[] = {
        {RouteColumn::Pipe, RouteDefault::Pipe},         {RouteColumn::BottomWidth, RouteDefault::BottomWidth},
        {RouteColumn::Slope, RouteDefault::Slope},       {RouteColumn::Diameter, RouteDefault::Diameter},
        {RouteColumn::Sand, RouteDefault::Sand},         {RouteColumn::Wells, RouteDefault::Wells},
    };
    for (const auto& [column, which] : given) {
        const QString text = ToQString(defaults[static_cast<std::size_t>(Index(column))]);
        if (text.isEmpty() || text == sheet_->Default(which)) continue;
        sheet_->SetDefault(which, text);
        setWindowModified(true);
    }
}

bool RouteWindow::Save() {
    CommitEdit();
    WaitForLoad();
    return path_.isEmpty() ? SaveAs() : SaveTo(path_);
}

bool RouteWindow::SaveAs() {
    WaitForLoad();
    QString suggested = path_;
    if (suggested.isEmpty() && !shownName_.isEmpty()) suggested = QFileInfo(shownName_).completeBaseName() + ".zroute";
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить трассу"), suggested, kRouteFilter);
    if (path.isEmpty()) return false;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".zroute");
    return SaveTo(path);
}

bool RouteWindow::SaveTo(const QString& path) {
    WaitForLoad();
    if (!Attempt(this, [&] { sheet_->Save(path); })) return false;
    path_ = QFileInfo(path).absoluteFilePath();
    shownName_ = QFileInfo(path).fileName();
    undo_->setClean();
    RememberRecent(path_);
    ShowTitle();
    return true;
}

void RouteWindow::Export(const QString& type) {
    CommitEdit();
    WaitForLoad();
    const QString base = shownName_.isEmpty() ? kUntitled : QFileInfo(shownName_).completeBaseName();
    const QString filter = QStringLiteral("%1 (*.%2)").arg(type.toUpper(), type);
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Экспорт ведомости"),
                                                QFileInfo(path_).absoluteDir().filePath(base + "." + type), filter);
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += "." + type;
    ExportTo(path, type);
}

bool RouteWindow::MayExportTo(const QString& path) {
    for (const QString& route : {path_, imported_}) {
        if (route.isEmpty()) continue;
        if (const std::optional<QString> refused = ReplacesRoute(path, route)) {
            ShowFileError(this, *refused + u'.');
            return false;
        }
    }
    return true;
}

bool RouteWindow::ExportTo(const QString& path, const QString& type) {
    WaitForLoad();
    if (!MayExportTo(path)) return false;
    bool written = false;
    Attempt(this, [&] {
        written = ExportWithProgress(this, sheet_->Document(), *BillFormatNamed(type), path);
    });
    if (written) statusBar()->showMessage(QStringLiteral("Ведомость записана: %1").arg(ShownText(path)), 5000);
    return written;
}

void RouteWindow::ExportRouteCsv() {
    CommitEdit();
    WaitForLoad();
    const QString base = shownName_.isEmpty() ? kUntitled : QFileInfo(shownName_).completeBaseName();
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Экспорт трассы в CSV"),
                                                QFileInfo(path_).absoluteDir().filePath(base + ".csv"), kCsvFilter);
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
    ExportRouteCsvTo(path);
}

bool RouteWindow::ExportRouteCsvTo(const QString& path) {
    WaitForLoad();
    if (!MayExportTo(path)) return false;
    bool written = false;
    Attempt(this, [&] { written = ExportRouteCsvWithProgress(this, sheet_->Document(), path); });
    if (written) statusBar()->showMessage(QStringLiteral("Трасса записана: %1").arg(ShownText(path)), 5000);
    return written;
}

bool RouteWindow::PrintTo(QPrinter& printer) {
    WaitForLoad();
    return Attempt(this, [&] { PrintWithProgress(this, sheet_->Document(), printer); });
}

static void PreparePrinter(QPrinter& printer) {
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
}

void RouteWindow::Print() {
    CommitEdit();
    WaitForLoad();
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Печать ведомости"));
    if (dialog.exec() == QDialog::Accepted) PrintTo(printer);
}

void RouteWindow::PrintPreview() {
    CommitEdit();
    WaitForLoad();
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral("Предварительный просмотр"));
    // The preview draws its pages at once, as it asks for them.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* target) { Attempt(this, [&] { DrawBillPages(sheet_->Document(), *target); }); });
    preview.exec();
}

// --- Recovery copy ---------------------------------------------------------

void RouteWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ModifiedChange) ScheduleRecovery();
    QMainWindow::changeEvent(event);
}

void RouteWindow::ScheduleRecovery() {
    if (isWindowModified()) {
        recoveryLater_.start();
    } else {
        RemoveRecovery();
    }
}

QString RouteWindow::RecoveryFile() const {
    return QStringLiteral("%1/%2/%3.zroute")
        .arg(RecoveryRoot())
        .arg(QCoreApplication::applicationPid())
        .arg(QFileInfo(shownName_.isEmpty() ? kUntitled : shownName_).completeBaseName());
}

// Written as the route file is, whole or not at all; the route's own file
// and name go to the settings, for the window that restores it.
void RouteWindow::WriteRecovery() {
    recoveryLater_.stop();
    if (!isWindowModified()) return;
    const QString file = RecoveryFile();
    try {
        if (!QDir().mkpath(QFileInfo(file).path()))
            throw FileError(QFileInfo(file).path(), QStringLiteral("не удалось создать папку"));
        WriteRouteFile(sheet_->Document(), file);
    } catch (const RouteError& error) {
        statusBar()->showMessage(QStringLiteral("Резервная копия трассы не записана: %1").arg(ToQString(error.text())));
        return;
    }
    if (!recoveryFile_.isEmpty() && recoveryFile_ != file) QFile::remove(recoveryFile_);
    recoveryFile_ = file;
    QSettings settings;
    const QString key = RecoveryKey(QCoreApplication::applicationPid());
    settings.setValue(key + QStringLiteral("/path"), path_);
    settings.setValue(key + QStringLiteral("/name"), shownName_);
}

void RouteWindow::RemoveRecovery() {
    recoveryLater_.stop();
    if (recoveryFile_.isEmpty()) return;
    QDir(QFileInfo(recoveryFile_).path()).removeRecursively();
    QSettings().remove(RecoveryKey(QCoreApplication::applicationPid()));
    recoveryFile_.clear();
}

void RouteWindow::KeepRecovery() {
    CommitEdit();
    AbandonExports();
    WriteRecovery();
    keepRecovery_ = true;
}

bool RouteWindow::OfferRecovery() {
    // The newest copy of a window that is gone.
    QFileInfo copy;
    qint64 owner = 0;
    for (const QFileInfo& folder : QDir(RecoveryRoot()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 process = folder.fileName().toLongLong(&number);
        if (!number || process == QCoreApplication::applicationPid() || !IsGone(process)) continue;
        for (const QFileInfo& file : QDir(folder.filePath()).entryInfoList({QStringLiteral("*.zroute")}, QDir::Files)) {
            if (owner == 0 || file.lastModified() > copy.lastModified()) {
                copy = file;
                owner = process;
            }
        }
    }
    if (owner == 0) return false;

    QSettings settings;
    const QString key = RecoveryKey(owner);
    const QString originalPath = settings.value(key + QStringLiteral("/path")).toString();
    const QString originalName = settings.value(key + QStringLiteral("/name")).toString();
    QMessageBox box(QMessageBox::Question, kProgramName, QStringLiteral("Восстановить несохраненную трассу?"),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(QStringLiteral("%1, изменена %2")
                               .arg(Quoted(originalName.isEmpty() ? kUntitled : originalName),
                                    QLocale().toString(copy.lastModified(), QLocale::ShortFormat)));
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Восстановить"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Не восстанавливать"));
    box.setDefaultButton(QMessageBox::Yes);
    KeepTitleWhole(box);
    const int answer = box.exec();
    auto forget = [&] {
        QDir(copy.path()).removeRecursively();
        settings.remove(key);
    };
    if (answer == QMessageBox::No) forget();
    if (answer != QMessageBox::Yes || !Attempt(this, [&] { sheet_->Open(copy.filePath()); })) return false;

    undo_->clear();
    path_ = originalPath;
    imported_.clear();
    shownName_ = originalName;
    ShowTitle();
    setWindowModified(true);
    pickets_->setCurrentIndex(sheet_->Pickets()->index(0, 0));
    FitColumns(true);
    WriteRecovery();  // the copy is this window's now
    forget();
    return true;
}

// --- Recent files ----------------------------------------------------------

QStringList RouteWindow::RecentFiles() const {
    return QSettings().value(QStringLiteral("recentFiles")).toStringList();
}

void RouteWindow::RememberRecent(const QString& path) {
    QStringList recent = RecentFiles();
    const QString full = QFileInfo(path).absoluteFilePath();
    recent.removeAll(full);
    recent.prepend(full);
    while (recent.size() > kRecentLimit) recent.removeLast();
    QSettings().setValue(QStringLiteral("recentFiles"), recent);
}

void RouteWindow::ShowRecent() {
    recentMenu_->clear();
    const QStringList recent = RecentFiles();
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = recent[i];
        QAction* action = recentMenu_->addAction(QStringLiteral("%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
        action->setToolTip(path);
        connect(action, &QAction::triggered, this, [this, path] {
            if (MaySetAside()) BeginOpening(path);
        });
    }
    recentMenu_->setEnabled(true);
    if (recent.isEmpty()) recentMenu_->addAction(QStringLiteral("(нет)"))->setEnabled(false);
}

}  // namespace zemras::route::window
