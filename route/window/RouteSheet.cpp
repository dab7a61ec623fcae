#include "window/RouteSheet.h"

#include <QBrush>
#include <QColor>
#include <QFileInfo>
#include <QMetaObject>
#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "io/QtText.h"
#include "io/RouteIo.h"
#include "model/RouteFile.h"
#include "drawing/RouteDrawing.h"
#include "zemras/errors.h"

namespace zemras::route::window {
namespace {

const QColor kBadCell(255, 200, 200);
const QColor kFailedSection(255, 228, 228);

RouteColumn ColumnOf(RouteDefault which) {
    switch (which) {
    case RouteDefault::Pipe: return RouteColumn::Pipe;
    case RouteDefault::BottomWidth: return RouteColumn::BottomWidth;
    case RouteDefault::Slope: return RouteColumn::Slope;
    case RouteDefault::Diameter: return RouteColumn::Diameter;
    case RouteDefault::Sand: return RouteColumn::Sand;
    case RouteDefault::Wells: return RouteColumn::Wells;
    }
    return RouteColumn::Pipe;
}

std::string& Cell(RouteCells& cells, RouteColumn column) { return cells[static_cast<std::size_t>(Index(column))]; }

// What the user reads for a message: with the error box's period.
QString Shown(const std::string& message) { return ToQString(ShownMessage(message)); }


}  // namespace

// --- The pickets -----------------------------------------------------------

int PicketsModel::RouteRows() const { return static_cast<int>(sheet_->doc_.rows.size()); }

int PicketsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : RouteRows() + (typingRow_ ? 1 : 0);
}

void PicketsModel::ShowTypingRow() { SetTypingRow(true); }

void PicketsModel::SetTypingRow(bool shown) {
    if (shown == typingRow_) return;
    const int row = RouteRows();
    if (shown) beginInsertRows({}, row, row);
    else beginRemoveRows({}, row, row);
    typingRow_ = shown;
    if (shown) endInsertRows();
    else endRemoveRows();
}

// The route's columns, then its text columns.
int PicketsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : sheet_->doc_.columnCount();
}

QVariant PicketsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (index.row() >= RouteRows())  // the typing row
        return role == Qt::DisplayRole || role == Qt::EditRole ? QVariant(QString()) : QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return ToQString(RowText(sheet_->doc_.rows[static_cast<std::size_t>(index.row())], index.column()));
    // A screen reader tells the cell's message, as the tooltip shows it.
    case Qt::AccessibleDescriptionRole:
    case Qt::ToolTipRole: {
        const QString message = sheet_->CellMessage(index.row(), index.column());
        return message.isEmpty() ? QVariant() : QVariant(message);
    }
    case Qt::BackgroundRole:
        return sheet_->CellMessage(index.row(), index.column()).isEmpty() ? QVariant() : QVariant(QBrush(kBadCell));
    default: return {};
    }
}

QVariant PicketsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return ToQString(sheet_->doc_.columnName(section));
    return section + 1;
}

Qt::ItemFlags PicketsModel::flags(const QModelIndex& index) const {
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool PicketsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    const QString text = value.toString();
    if (index.row() < RouteRows() &&
        ToUtf8(text) == RowText(sheet_->doc_.rows[static_cast<std::size_t>(index.row())], index.column()))
        return true;
    Apply(SetCells(sheet_->doc_, {{index.row(), index.column(), ToUtf8(text)}}));
    return true;
}

// Text columns put in or taken out are shown apart from the rows and cells
// (the views take one change of the table at a time): put in before them,
// taken out after; the two inverses make one.
RouteEdit PicketsModel::Apply(RouteEdit edit) {
    const RouteDocument& document = sheet_->doc_;
    if (!edit.textColumns || *edit.textColumns == document.textColumns) return ApplyRows(std::move(edit));
    if (!Fits(document, edit)) throw std::out_of_range("the edit does not fit the route");
    RouteEdit columns;
    columns.at = 0;
    columns.textColumns = std::move(edit.textColumns);
    edit.textColumns.reset();
    RouteEdit rows = std::move(edit);
    const bool growing = columns.textColumns->size() >= document.textColumns.size();
    RouteEdit inverse;
    RouteEdit columnsBack;
    if (growing) {
        columnsBack = ApplyColumns(columns);
        inverse = ApplyRows(std::move(rows));
    } else {
        inverse = ApplyRows(std::move(rows));
        columnsBack = ApplyColumns(columns);
        inverse.cells.insert(inverse.cells.end(), columnsBack.cells.begin(), columnsBack.cells.end());
    }
    inverse.textColumns = std::move(columnsBack.textColumns);
    return inverse;
}

RouteEdit PicketsModel::ApplyColumns(const RouteEdit& edit) {
    const int before = sheet_->doc_.columnCount();
    const int after = kRouteColumnCount + static_cast<int>(edit.textColumns->size());
    if (after > before) beginInsertColumns({}, before, after - 1);
    else if (after < before) beginRemoveColumns({}, after, before - 1);
    RouteEdit inverse = route::Apply(sheet_->doc_, edit).inverse;
    if (after > before) endInsertColumns();
    else if (after < before) endRemoveColumns();
    emit headerDataChanged(Qt::Horizontal, kRouteColumnCount, std::max(before, after) - 1);
    return inverse;
}

RouteEdit PicketsModel::ApplyRows(RouteEdit edit) {
    const EditReach reach = Reach(sheet_->doc_, edit);
    RouteEdit inverse;
    const int rows = RouteRows();
    // Rows added at the end fill the typing row first: the views see it
    // stay where it is, and only the rows under it put in.
    const bool fillsTypingRow = typingRow_ && reach.removed == 0 && reach.inserted > 0 && reach.at == rows;
    sheet_->Replace(reach.firstSection, reach.oldSections, reach.newSections, [&] {
        // The edits the window makes, and their inverses, either take rows
        // out or put rows in; an edit doing both changes the whole table.
        const bool removes = reach.removed > 0, inserts = reach.inserted > 0;
        const bool below = fillsTypingRow && reach.inserted > 1;
        if (fillsTypingRow) {
            if (below) beginInsertRows({}, rows + 1, rows + reach.inserted - 1);
        } else if (removes && inserts) beginResetModel();
        else if (removes) beginRemoveRows({}, reach.at, reach.at + reach.removed - 1);
        else if (inserts) beginInsertRows({}, reach.at, reach.at + reach.inserted - 1);
        inverse = route::Apply(sheet_->doc_, std::move(edit)).inverse;
        if (fillsTypingRow) {
            typingRow_ = false;
            if (below) endInsertRows();
        } else if (removes && inserts) {
            typingRow_ = RouteRows() == 0;
            endResetModel();
        } else if (removes) endRemoveRows();
        else if (inserts) endInsertRows();
    });
    // After any other edit the typing row stays only under a route with no rows.
    SetTypingRow(RouteRows() == 0);
    // A typing row filled stays in the views as the route's row: its texts
    // change, written as cells or brought with the rows put in.
    int top = reach.top, bottom = reach.bottom, left = reach.left, right = reach.right;
    if (fillsTypingRow) {
        top = bottom < top ? rows : std::min(top, rows);
        bottom = std::max(bottom, rows);
        left = 0;
        right = columnCount() - 1;
    }
    if (bottom >= top) emit dataChanged(index(top, left), index(bottom, right));
    return inverse;
}

const RouteDocument& PicketsModel::Document() const { return sheet_->doc_; }

bool PicketsModel::insertRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || row < 0 || row > RouteRows() || count <= 0) return false;
    Apply(InsertRows(row, count));
    return true;
}

bool PicketsModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || row < 0 || count <= 0 || row + count > RouteRows()) return false;
    Apply(RemoveRows(row, count));
    return true;
}

// --- The bill --------------------------------------------------------------

int BillModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : sheet_->SectionCount(); }
int BillModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kBillColumnCount; }

QVariant BillModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int section = index.row();
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == kBillNumber) return section + 1;
        return sheet_->Section(section).texts[static_cast<std::size_t>(index.column())];
    // A failed section's message, in every cell of its row, for a screen
    // reader as for the tooltip.
    case Qt::AccessibleDescriptionRole:
    case Qt::ToolTipRole: {
        const QString& message = sheet_->Section(section).message;
        return message.isEmpty() ? QVariant() : QVariant(message);
    }
    case Qt::BackgroundRole:
        return sheet_->Section(section).message.isEmpty() ? QVariant() : QVariant(QBrush(kFailedSection));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter |
                                   (IsFigureBillColumn(index.column()) ? Qt::AlignRight : Qt::AlignLeft));
    default: return {};
    }
}

QVariant BillModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return ToQString(BillColumnCaptions()[static_cast<std::size_t>(section)]);
    return section + 1;
}

// --- The "Итого" row -------------------------------------------------------

int TotalsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }
int TotalsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kBillColumnCount; }

// With sections missing no sum is shown: the row says how many are missing,
// or while sections are counted off the GUI thread, how many are counted so
// far (the sums are the counters' then: not read).
QVariant TotalsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int column = index.column();
    const bool counting = sheet_->Recounting();
    const int missing = counting ? sheet_->SectionCount() : sheet_->MissingSections();
    const QString shortfall = counting ? ToQString(CountedText(sheet_->CountedSections(), sheet_->SectionCount()))
                                       : ToQString(ShortfallText(missing, sheet_->SectionCount()));
    switch (role) {
    case Qt::DisplayRole: {
        // The row's texts with no sums: "Итого" and the columns with a total.
        static const auto unsummed = TotalsTexts(BillTotals());
        const std::string& text = unsummed[static_cast<std::size_t>(column)];
        if (missing > 0 && column != kBillNumber) {
            if (column == kShortfallColumn) return shortfall;
            return text.empty() ? QVariant() : QVariant(QStringLiteral("—"));
        }
        if (counting) return QString::fromStdString(text);  // the sums are the counters' meanwhile
        return QString::fromStdString(TotalsTexts(sheet_->SectionTotals())[static_cast<std::size_t>(column)]);
    }
    case Qt::AccessibleDescriptionRole:
    case Qt::ToolTipRole: return missing > 0 ? QVariant(shortfall) : QVariant();
    case Qt::BackgroundRole: return missing > 0 && !counting ? QVariant(QBrush(kFailedSection)) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter |
                                   (IsFigureBillColumn(column) && column != kBillNumber && column != kShortfallColumn
                                        ? Qt::AlignRight
                                        : Qt::AlignLeft));
    default: return {};
    }
}

// --- The sheet -------------------------------------------------------------

// A load: the file, and once it is read, the sheet's own route set aside
// while the loaded one is shown and counted.
struct RouteSheet::LoadJob {
    QString path;
    RouteCells givenDefaults;
    RouteCells sheetDefaults;  // what a CSV route document is imported under
    std::thread reader;
    std::atomic<bool> cancelled{false};
    bool counting = false;
    bool defaultsReplaced = false;
    RouteDocument keptDocument;
    std::unique_ptr<RouteBill> keptCalc;
    SectionCounts keptCounted;
};

namespace {
std::function<void(RouteSheet::LoadStage, const std::atomic<bool>&)>& LoadGate() {
    static std::function<void(RouteSheet::LoadStage, const std::atomic<bool>&)> gate;
    return gate;
}
}  // namespace

void RouteSheet::SetLoadGate(std::function<void(LoadStage stage, const std::atomic<bool>& cancelled)> gate) {
    LoadGate() = std::move(gate);
}

RouteSheet::RouteSheet(QObject* parent) : QObject(parent) {
    GiveWordDefaults(doc_);
    calc_ = std::make_unique<RouteBill>(doc_);
    progress_.setInterval(100);
    connect(&progress_, &QTimer::timeout, this, [this] {
        if (!Recounting()) return;
        TotalsChanged();
        if (Counting()) emit loadProgress(CountedSections(), SectionCount());
    });
}

// No thread outlives the sheet whose document it reads.
RouteSheet::~RouteSheet() {
    if (load_) {
        load_->cancelled = true;
        if (load_->reader.joinable()) readers_.push_back(std::move(load_->reader));
    }
    StopRecount();
    for (std::thread& reader : readers_) reader.join();
}

QSet<int> RouteSheet::NumericColumns() const {
    QSet<int> columns;
    for (int k = 0; k < kRouteColumnCount; ++k) {
        if (IsNumberColumn(static_cast<RouteColumn>(k))) columns.insert(k);
    }
    return columns;
}

QString RouteSheet::Default(RouteDefault which) const {
    return ToQString(doc_.defaults[static_cast<std::size_t>(Index(ColumnOf(which)))]);
}

void RouteSheet::SetDefault(RouteDefault which, const QString& text) {
    std::string& stored = Cell(doc_.defaults, ColumnOf(which));
    if (stored == ToUtf8(text)) return;
    StopRecount();  // the counters read the defaults
    stored = ToUtf8(text);
    Recompute();
    emit defaultsChanged();
}

QString RouteSheet::TitleText(std::string RouteTitle::*field) const { return ToQString(doc_.title.*field); }

void RouteSheet::SetTitleText(std::string RouteTitle::*field, const QString& text) {
    if (doc_.title.*field == ToUtf8(text)) return;
    doc_.title.*field = ToUtf8(text);
    emit defaultsChanged();
}

void RouteSheet::SetDecimals(std::optional<int> decimals) {
    if (doc_.decimals == decimals) return;
    StopRecount();  // the counters read the decimals
    doc_.decimals = decimals;
    Recompute();
    emit defaultsChanged();
}

QString RouteSheet::DefaultMessage(RouteDefault which) const {
    return Shown(zemras::route::DefaultMessage(ColumnOf(which),
                                               doc_.defaults[static_cast<std::size_t>(Index(ColumnOf(which)))]));
}

// A text's message depends on the text alone: remembered per column. A
// text column's cell is any text.
QString RouteSheet::CellMessage(int row, int column) const {
    if (column >= kRouteColumnCount) return {};
    const std::string text(doc_.rows[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)]);
    return messages_[static_cast<std::size_t>(column)].Get(
        text, [&] { return Shown(zemras::route::CellMessage(static_cast<RouteColumn>(column), text)); });
}

void RouteSheet::Clear() {
    CancelLoad();
    Load(RouteDocument{});
}

namespace {
bool IsRouteFile(const QString& path) {
    return QFileInfo(path).suffix().compare(QString::fromLatin1(kRouteFileSuffix), Qt::CaseInsensitive) == 0;
}
}  // namespace

void RouteSheet::Open(const QString& path) {
    RouteDocument document = ReadRoute(path);
    CancelLoad();
    if (!IsRouteFile(path)) document.defaults = doc_.defaults;  // a spreadsheet's CSV carries none
    Load(std::move(document));
}

// --- Loading ---------------------------------------------------------------
//
// The reader reads the file on a thread of its own and hands the document
// to the GUI thread, which shows it, the sheet's own route set aside, and
// has its sections counted off the GUI thread (CountWaiting); the load ends
// when they are all counted.

void RouteSheet::BeginLoad(const QString& path, const RouteCells& givenDefaults) {
    CancelLoad();
    auto load = std::make_shared<LoadJob>();
    load->path = path;
    load->givenDefaults = givenDefaults;
    load->sheetDefaults = doc_.defaults;
    load_ = load;
    load->reader = std::thread([this, load] {
        if (LoadGate()) LoadGate()(LoadStage::Reading, load->cancelled);
        auto document = std::make_shared<RouteDocument>();
        QString message;
        try {
            *document = ReadRoute(load->path);
        } catch (const std::exception& error) {
            message = QString::fromUtf8(error.what());
        }
        QMetaObject::invokeMethod(
            this, [this, load, document, message] { RouteRead(load, document, message); }, Qt::QueuedConnection);
    });
}

void RouteSheet::RouteRead(const std::shared_ptr<LoadJob>& load, const std::shared_ptr<RouteDocument>& document,
                           const QString& message) {
    if (load != load_) return;  // cancelled meanwhile
    load->reader.join();
    if (!message.isEmpty()) return EndLoad(LoadEnd::Failed, message);
    if (!IsRouteFile(load->path)) document->defaults = load->sheetDefaults;
    GiveWordDefaults(*document);
    for (std::size_t k = 0; k < document->defaults.size(); ++k) {
        const std::string& given = load->givenDefaults[k];
        if (given.empty() || given == document->defaults[k]) continue;
        document->defaults[k] = given;
        load->defaultsReplaced = true;
    }
    StopRecount();  // the route set aside keeps its sections still to count
    load->keptDocument = std::move(doc_);
    load->keptCalc = std::move(calc_);
    load->keptCounted = std::move(counted_);
    load->counting = true;
    Load(std::move(*document));
}

void RouteSheet::CancelLoad() {
    if (!load_) return;
    load_->cancelled = true;
    if (load_->counting) {
        StopRecount();
        // The route the sheet had comes back, with its figures.
        pickets_.beginResetModel();
        bill_.beginResetModel();
        doc_ = std::move(load_->keptDocument);
        calc_ = std::move(load_->keptCalc);
        counted_ = std::move(load_->keptCounted);
        Forget();
        for (auto& known : messages_) known.Clear();
        pickets_.typingRow_ = doc_.rows.empty();
        pickets_.endResetModel();
        bill_.endResetModel();
        emit defaultsChanged();
    } else {
        readers_.push_back(std::move(load_->reader));
    }
    EndLoad(LoadEnd::Cancelled, {});
    CountWaiting();
}

void RouteSheet::EndLoad(LoadEnd end, const QString& message) {
    const bool replaced = end == LoadEnd::Loaded && load_->defaultsReplaced;
    load_.reset();  // the route set aside goes with it
    TotalsChanged();
    emit loadFinished(end, message, replaced);
}

bool RouteSheet::Counting() const { return load_ && load_->counting; }

int RouteSheet::CountedSections() const {
    if (recount_) return countedBefore_ + recount_->Done();
    return load_ ? 0 : SectionCount();
}

void RouteSheet::Save(const QString& path) const {
    RouteDocument saved = doc_;
    saved.fileName = ToUtf8(path);
    WriteRouteFile(saved, path);
    // The counters read the file's name for their messages.
    auto* sheet = const_cast<RouteSheet*>(this);
    sheet->StopRecount();
    sheet->doc_.fileName = ToUtf8(path);
    sheet->CountWaiting();
}

void RouteSheet::Load(RouteDocument document) {
    StopRecount();
    GiveWordDefaults(document);
    pickets_.beginResetModel();
    bill_.beginResetModel();
    doc_ = std::move(document);
    calc_ = std::make_unique<RouteBill>(doc_);
    Forget();
    counted_.Reset(calc_->sectionCount(), calc_->decimals());
    // Counted while the views take the route in (they read it, as the
    // counters do), then a load with nothing to count ends.
    if (counted_.waiting > 0) CountWaiting();
    for (auto& known : messages_) known.Clear();
    pickets_.typingRow_ = doc_.rows.empty();
    pickets_.endResetModel();
    bill_.endResetModel();
    TotalsChanged();
    emit defaultsChanged();
    CountWaiting();
}

const RouteSheet::ShownSection& RouteSheet::Section(int index) const {
    return shown_.Get(index, [&] {
        ShownSection shown;
        try {
            const std::array<std::string, kBillColumnCount> texts = calc_->section(index).texts();
            for (std::size_t k = 0; k < texts.size(); ++k) shown.texts[k] = QString::fromStdString(texts[k]);
        } catch (const RouteError& error) {
            shown.message = Shown(error.message());
        }
        return shown;
    });
}

// --- Counting --------------------------------------------------------------

namespace {
// Sections counted on the GUI thread where an edit changes them: a few
// hundred take a millisecond or so. More wait for a recount.
constexpr int kCountedAtOnce = 256;
}  // namespace

// Every section afresh, after a default changed.
void RouteSheet::Recompute() {
    StopRecount();
    calc_ = std::make_unique<RouteBill>(doc_);
    Forget();
    counted_.Reset(calc_->sectionCount(), calc_->decimals());
    CountWaiting();
    if (SectionCount() > 0)
        emit bill_.dataChanged(bill_.index(0, 0), bill_.index(SectionCount() - 1, kBillColumnCount - 1));
    TotalsChanged();
}

// A route being loaded is always counted off the GUI thread, past the
// loader's gate, and its load ends when it is counted.
void RouteSheet::CountWaiting() {
    if (recount_ || counted_.waiting == 0) {
        if (!recount_ && Counting()) EndLoad(LoadEnd::Loaded, {});
        return;
    }
    if (counted_.waiting <= kCountedAtOnce && !Counting()) {
        for (int i = 0; i < SectionCount(); ++i)
            if (counted_.states[static_cast<std::size_t>(i)] == SectionCounts::Waiting) counted_.Add(*calc_, i);
        return;
    }
    countedBefore_ = SectionCount() - counted_.waiting;
    const int number = ++recountNumber_;
    recount_ = std::make_unique<Recount>(
        doc_, counted_,
        [this, number] {
            QMetaObject::invokeMethod(
                this, [this, number] { RecountDone(number); }, Qt::QueuedConnection);
        },
        [](const std::atomic<bool>& stopped) {
            if (LoadGate()) LoadGate()(LoadStage::Counting, stopped);
        });
    progress_.start();
    if (!Counting()) emit recountStarted();
}

void RouteSheet::StopRecount() {
    if (!recount_) return;
    recount_.reset();  // stops it
    progress_.stop();
}

void RouteSheet::RecountDone(int recount) {
    if (!recount_ || recount != recountNumber_) return;  // stopped meanwhile
    StopRecount();
    if (Counting()) EndLoad(LoadEnd::Loaded, {});
    else TotalsChanged();
}

// A few sections changed are counted at once; when many are, or many are
// taken out (their old figures would all be computed again to leave the
// totals), the whole route waits for a recount.
void RouteSheet::Replace(int first, int oldCount, int newCount, const std::function<void()>& change) {
    StopRecount();
    const bool countAfresh = oldCount > kCountedAtOnce;
    if (!countAfresh)
        for (int i = first; i < first + oldCount; ++i) counted_.Remove(*calc_, i);
    if (newCount < oldCount) {
        Forget();
        bill_.beginRemoveRows({}, first + newCount, first + oldCount - 1);
        change();
        counted_.Erase(first + newCount, oldCount - newCount);
        bill_.endRemoveRows();
        Forget();  // views may have asked while the rows changed
    } else if (newCount > oldCount) {
        Forget();
        bill_.beginInsertRows({}, first + oldCount, first + newCount - 1);
        change();
        counted_.Insert(first + oldCount, newCount - oldCount);
        bill_.endInsertRows();
        Forget();
    } else {
        // The sections keep their places: only the changed ones are forgotten.
        change();
        for (int i = first; i < first + newCount; ++i) shown_.Erase(i);
    }
    if (countAfresh) counted_.Reset(SectionCount(), calc_->decimals());
    else if (newCount <= kCountedAtOnce)
        for (int i = first; i < first + newCount; ++i) counted_.Add(*calc_, i);
    CountWaiting();
    const int changed = std::min(oldCount, newCount);
    if (changed > 0)
        emit bill_.dataChanged(bill_.index(first, 0), bill_.index(first + changed - 1, kBillColumnCount - 1));
    TotalsChanged();
}

// A long route is drawn around the current section: a hundred pickets
// (kProfilePickets), as many as the view can label, redrawn at once after
// an edit; the PDF draws the whole route.
void RouteSheet::PaintProfile(QPainter& painter, const QRectF& area, int currentSection) const {
    const int rows = static_cast<int>(doc_.rows.size());
    const int count = std::min(rows, kProfilePickets);
    const int first = std::clamp(currentSection - count / 2, 0, rows - count);
    RouteDocument shown;
    shown.rows.assign(doc_.rows.begin() + first, doc_.rows.begin() + first + count);
    DrawRouteProfile(painter, area, RouteProfileOf(shown), currentSection >= 0 ? currentSection - first : -1);
}

void RouteSheet::TotalsChanged() {
    emit totals_.dataChanged(totals_.index(0, 0), totals_.index(0, kBillColumnCount - 1));
}

}  // namespace zemras::route::window
