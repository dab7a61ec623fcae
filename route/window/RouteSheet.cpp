#include "window/RouteSheet.h"

#include <QBrush>
#include <QColor>
#include <QFileInfo>
#include <algorithm>

#include "doc/RouteFile.h"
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

QString& Cell(RouteCells& cells, RouteColumn column) { return cells[static_cast<std::size_t>(Index(column))]; }

// What the user reads for an error: the message with the error box's period.
QString Shown(const RouteError& error) {
    return QString::fromStdString(zemras::ErrorBoxText(error.message().toStdString()));
}

bool IsPicketColumn(int column) { return column == Index(RouteColumn::Chainage) || column == Index(RouteColumn::Depth); }

// A text's own fault is found by the bill's own reading, so that the window
// says exactly what the export would: a route of two pickets whose every
// other text is good gets the text in its first row (or as its default),
// and its one section is computed. A fault the bill names by section (a
// picket after the next one, an overflow) is the section's, not the text's.
const RouteDocument& Probe() {
    static const RouteDocument probe = [] {
        RouteDocument d;
        Cell(d.defaults, RouteColumn::BottomWidth) = QStringLiteral("1");
        Cell(d.defaults, RouteColumn::Slope) = QStringLiteral("0");
        Cell(d.defaults, RouteColumn::Diameter) = QStringLiteral("100");
        Cell(d.defaults, RouteColumn::Sand) = QStringLiteral("0");
        Cell(d.defaults, RouteColumn::Pipe) = QString::fromUtf8(kPlasticWord);
        Cell(d.defaults, RouteColumn::Wells) = QString::fromUtf8(kNoWord);
        for (const char* at : {"0", "1"}) {
            RouteRow row;
            Cell(row.cells, RouteColumn::Chainage) = QString::fromLatin1(at);
            Cell(row.cells, RouteColumn::Depth) = QStringLiteral("1");
            d.rows.push_back(row);
        }
        return d;
    }();
    return probe;
}

QString ProbeMessage(const RouteDocument& probe) {
    try {
        RouteBill(probe).section(0);
    } catch (const RouteError& error) {
        if (error.place().section == 0) return Shown(error);
    }
    return {};
}

QString TextMessage(RouteColumn column, const QString& text) {
    if (!IsPicketColumn(Index(column)) && IsEmptyCell(text)) return {};  // the default stands in
    RouteDocument probe = Probe();
    Cell(probe.rows[0].cells, column) = text;
    return ProbeMessage(probe);
}

QString DefaultTextMessage(RouteColumn column, const QString& text) {
    if (IsEmptyCell(text)) return {};
    RouteDocument probe = Probe();
    Cell(probe.defaults, column) = text;
    return ProbeMessage(probe);
}

// A new route and a route read from a file show one of the two pipe
// families and the wells option ticked or not: the window has no "not given"
// for them.
void GiveWordDefaults(RouteDocument& document) {
    QString& pipe = Cell(document.defaults, RouteColumn::Pipe);
    if (IsEmptyCell(pipe)) pipe = QString::fromUtf8(kPlasticWord);
    QString& wells = Cell(document.defaults, RouteColumn::Wells);
    if (IsEmptyCell(wells)) wells = QString::fromUtf8(kNoWord);
}

bool IsNumberColumn(int column) { return column == 0 || (column >= 3 && column <= 10) || column >= 13; }

}  // namespace

// --- The pickets -----------------------------------------------------------

int PicketsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(sheet_->doc_.rows.size());
}

int PicketsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kRouteColumnCount; }

QVariant PicketsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const QString& text = sheet_->doc_.rows[static_cast<std::size_t>(index.row())].cells[static_cast<std::size_t>(index.column())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text;
    case Qt::ToolTipRole: {
        const QString message = sheet_->CellMessage(index.row(), index.column());
        return message.isEmpty() ? QVariant() : QVariant(message);
    }
    case Qt::BackgroundRole:
        return sheet_->CellMessage(index.row(), index.column()).isEmpty() ? QVariant() : QVariant(QBrush(kBadCell));
    default:
        return {};
    }
}

QVariant PicketsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return RouteColumnName(static_cast<RouteColumn>(section));
    return section + 1;
}

Qt::ItemFlags PicketsModel::flags(const QModelIndex& index) const {
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool PicketsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    const int row = index.row();
    const int column = index.column();
    const QString text = value.toString();
    QString& cell = sheet_->doc_.rows[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)];
    if (cell == text) return true;
    // A picket's texts belong to the sections on both sides of it; a
    // parameter's to the section it starts.
    const int sections = sheet_->SectionCount();
    const int first = IsPicketColumn(column) ? std::max(0, row - 1) : row;
    const int last = std::min(row, sections - 1);
    const int count = std::max(0, last - first + 1);
    sheet_->Replace(first, count, count, [&] { cell = text; });
    emit dataChanged(index, index);
    return true;
}

bool PicketsModel::insertRows(int row, int count, const QModelIndex& parent) {
    const int rows = rowCount();
    if (parent.isValid() || row < 0 || row > rows || count <= 0) return false;
    const int before = std::max(0, rows - 1);
    const int after = std::max(0, rows + count - 1);
    const int first = std::max(0, row - 1);
    const int broken = row >= 1 && row <= rows - 1 ? 1 : 0;  // the section the new rows split
    sheet_->Replace(first, broken, broken + after - before, [&] {
        beginInsertRows({}, row, row + count - 1);
        sheet_->doc_.rows.insert(sheet_->doc_.rows.begin() + row, static_cast<std::size_t>(count), RouteRow{});
        endInsertRows();
    });
    return true;
}

bool PicketsModel::removeRows(int row, int count, const QModelIndex& parent) {
    const int rows = rowCount();
    if (parent.isValid() || row < 0 || count <= 0 || row + count > rows) return false;
    const int before = std::max(0, rows - 1);
    const int after = std::max(0, rows - count - 1);
    // The sections that touch a removed row give way to the one that joins
    // the rows on either side.
    const int first = std::max(0, row - 1);
    const int last = std::min(rows - 2, row + count - 1);
    const int touched = std::max(0, last - first + 1);
    sheet_->Replace(first, touched, touched - (before - after), [&] {
        beginRemoveRows({}, row, row + count - 1);
        auto begin = sheet_->doc_.rows.begin() + row;
        sheet_->doc_.rows.erase(begin, begin + count);
        endRemoveRows();
    });
    return true;
}

// --- The bill --------------------------------------------------------------

int BillModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : sheet_->SectionCount(); }
int BillModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kBillColumnCount; }

QVariant BillModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int section = index.row();
    const bool failed = sheet_->failed_[static_cast<std::size_t>(section)];
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == 0) return section + 1;
        if (failed) return {};
        return sheet_->Section(section).texts[static_cast<std::size_t>(index.column())];
    case Qt::ToolTipRole:
        return failed ? QVariant(sheet_->SectionMessage(section)) : QVariant();
    case Qt::BackgroundRole:
        return failed ? QVariant(QBrush(kFailedSection)) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (IsNumberColumn(index.column()) ? Qt::AlignRight : Qt::AlignLeft));
    default:
        return {};
    }
}

QVariant BillModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return BillColumnCaptions()[static_cast<std::size_t>(section)];
    return section + 1;
}

// --- The "Итого" row -------------------------------------------------------

int TotalsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }
int TotalsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kBillColumnCount; }

// With sections missing no sum is shown: the row says how many are missing.
QVariant TotalsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int column = index.column();
    const int missing = sheet_->MissingSections();
    const QString shortfall =
        QStringLiteral("не рассчитано участков: %1 из %2").arg(missing).arg(sheet_->SectionCount());
    switch (role) {
    case Qt::DisplayRole: {
        if (missing > 0 && column != 0) {
            if (column == kShortfallColumn) return shortfall;
            const std::string total = TotalsTexts(sheet_->sums_)[static_cast<std::size_t>(column)];
            return total.empty() ? QVariant() : QVariant(QStringLiteral("—"));
        }
        return QString::fromStdString(TotalsTexts(sheet_->sums_)[static_cast<std::size_t>(column)]);
    }
    case Qt::ToolTipRole:
        return missing > 0 ? QVariant(shortfall) : QVariant();
    case Qt::BackgroundRole:
        return missing > 0 ? QVariant(QBrush(kFailedSection)) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (IsNumberColumn(column) && column != 0 && column != kShortfallColumn
                                                           ? Qt::AlignRight
                                                           : Qt::AlignLeft));
    default:
        return {};
    }
}

// --- The sheet -------------------------------------------------------------

RouteSheet::RouteSheet(QObject* parent) : QObject(parent) {
    GiveWordDefaults(doc_);
    calc_ = std::make_unique<RouteBill>(doc_);
}

RouteSheet::~RouteSheet() = default;

QSet<int> RouteSheet::NumericColumns() const {
    return {Index(RouteColumn::Depth), Index(RouteColumn::BottomWidth), Index(RouteColumn::Slope),
            Index(RouteColumn::Diameter), Index(RouteColumn::Sand)};
}

QString RouteSheet::Default(RouteDefault which) const {
    return doc_.defaults[static_cast<std::size_t>(Index(ColumnOf(which)))];
}

void RouteSheet::SetDefault(RouteDefault which, const QString& text) {
    QString& stored = Cell(doc_.defaults, ColumnOf(which));
    if (stored == text) return;
    stored = text;
    Recompute();
    emit defaultsChanged();
}

QString RouteSheet::DefaultMessage(RouteDefault which) const {
    return DefaultTextMessage(ColumnOf(which), Default(which));
}

// A text's message depends on the text alone: remembered per column.
QString RouteSheet::CellMessage(int row, int column) const {
    const QString& text = doc_.rows[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)];
    QHash<QString, QString>& known = messages_[static_cast<std::size_t>(column)];
    if (auto at = known.constFind(text); at != known.constEnd()) return *at;
    if (known.size() > 4096) known.clear();
    return *known.insert(text, TextMessage(static_cast<RouteColumn>(column), text));
}

void RouteSheet::Clear() { Load(RouteDocument{}); }

void RouteSheet::Open(const QString& path) {
    if (QFileInfo(path).suffix().compare(QString::fromLatin1(kRouteFileSuffix), Qt::CaseInsensitive) != 0) {
        ImportCsv(path);
        return;
    }
    Load(ReadRoute(path));
}

void RouteSheet::ImportCsv(const QString& path) {
    RouteDocument document = ReadRoute(path);
    document.defaults = doc_.defaults;  // a spreadsheet's CSV carries none
    Load(std::move(document));
}

void RouteSheet::Save(const QString& path) const {
    RouteDocument saved = doc_;
    saved.fileName = path;
    WriteRouteFile(saved, path);
    const_cast<RouteSheet*>(this)->doc_.fileName = path;
}

void RouteSheet::Load(RouteDocument document) {
    GiveWordDefaults(document);
    pickets_.beginResetModel();
    bill_.beginResetModel();
    doc_ = std::move(document);
    CountAll();
    pickets_.endResetModel();
    bill_.endResetModel();
    TotalsChanged();
    emit defaultsChanged();
}

const RouteSheet::ShownSection& RouteSheet::Section(int index) const {
    if (shown_.size() > 1024) Forget();
    auto [at, added] = shown_.try_emplace(index);
    if (added) {
        try {
            const std::array<std::string, kBillColumnCount> texts = calc_->section(index).texts();
            for (std::size_t k = 0; k < texts.size(); ++k) at->second.texts[k] = QString::fromStdString(texts[k]);
        } catch (const RouteError& error) {
            at->second.message = Shown(error);
        }
    }
    return at->second;
}

// Every section afresh: after a default changed, or another route came.
void RouteSheet::CountAll() {
    calc_ = std::make_unique<RouteBill>(doc_);
    Forget();
    sums_ = {};
    missing_ = 0;
    failed_.assign(static_cast<std::size_t>(calc_->sectionCount()), false);
    for (int i = 0; i < SectionCount(); ++i) Count(i, true);
}

void RouteSheet::Recompute() {
    CountAll();
    if (SectionCount() > 0) emit bill_.dataChanged(bill_.index(0, 0), bill_.index(SectionCount() - 1, kBillColumnCount - 1));
    TotalsChanged();
}

void RouteSheet::Count(int section, bool add) {
    const std::size_t k = static_cast<std::size_t>(section);
    if (!add && failed_[k]) {
        --missing_;
        return;
    }
    try {
        const BillRow row = calc_->section(section);
        if (add)
            sums_.Add(row.section, kBillSeparator);
        else
            sums_.Subtract(row.section, kBillSeparator);
        failed_[k] = false;
    } catch (const RouteError&) {
        failed_[k] = true;
        ++missing_;
    }
}

void RouteSheet::Replace(int first, int oldCount, int newCount, const std::function<void()>& change) {
    for (int i = first; i < first + oldCount; ++i) Count(i, false);
    Forget();
    const auto at = failed_.begin() + first;
    if (newCount < oldCount) {
        bill_.beginRemoveRows({}, first + newCount, first + oldCount - 1);
        change();
        failed_.erase(at + newCount, at + oldCount);
        bill_.endRemoveRows();
    } else if (newCount > oldCount) {
        bill_.beginInsertRows({}, first + oldCount, first + newCount - 1);
        change();
        failed_.insert(at + oldCount, static_cast<std::size_t>(newCount - oldCount), false);
        bill_.endInsertRows();
    } else {
        change();
    }
    Forget();  // views may have asked while the rows changed
    for (int i = first; i < first + newCount; ++i) Count(i, true);
    const int changed = std::min(oldCount, newCount);
    if (changed > 0) emit bill_.dataChanged(bill_.index(first, 0), bill_.index(first + changed - 1, kBillColumnCount - 1));
    TotalsChanged();
}

// A long route is drawn around the current section: a few hundred pickets,
// as many as the view can label, redrawn at once after an edit; the PDF
// draws the whole route.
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
