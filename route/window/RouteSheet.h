// The live sheet of the route window: the route document being edited, seen
// through three table models (the pickets, the bill, the "Итого" row), and
// kept current edit by edit.
//
// The sheet keeps no copy of the bill: a section's texts are computed when
// a view asks for them (a view asks for the rows it shows), those last
// shown remembered until the next change. What it keeps is the totals and which sections fail. An edit
// of a cell recomputes the sections that cell belongs to (a picket's two,
// a parameter's one): their old figures leave the totals and their new ones
// enter, exactly (RouteTotals), so an edit costs the same on a route of ten
// sections and of 10^5. A change of a default recomputes the whole bill.
#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "doc/RouteBill.h"
#include "doc/RouteDocument.h"

class QPainter;
class QRectF;

namespace zemras::route::window {

// The route defaults the window edits above the tables.
enum class RouteDefault { Pipe, BottomWidth, Slope, Diameter, Sand, Wells };

class RouteSheet;

class PicketsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PicketsModel(RouteSheet* sheet) : QAbstractTableModel(nullptr), sheet_(sheet) {}
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

private:
    friend class RouteSheet;
    RouteSheet* sheet_;
};

class BillModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit BillModel(RouteSheet* sheet) : QAbstractTableModel(nullptr), sheet_(sheet) {}
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    friend class RouteSheet;
    RouteSheet* sheet_;
};

// The "Итого" row: the total length and volumes under their columns. With
// sections missing, no sum: "—" under each, and the count of the missing
// ones across the parameter columns, which the row leaves empty.
inline constexpr int kShortfallColumn = 4;
inline constexpr int kShortfallSpan = 9;

class TotalsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TotalsModel(RouteSheet* sheet) : QAbstractTableModel(nullptr), sheet_(sheet) {}
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    friend class RouteSheet;
    RouteSheet* sheet_;
};

class RouteSheet : public QObject {
    Q_OBJECT
public:
    explicit RouteSheet(QObject* parent = nullptr);
    ~RouteSheet() override;

    QAbstractTableModel* Pickets() { return &pickets_; }
    QAbstractTableModel* Bill() { return &bill_; }
    QAbstractTableModel* Totals() { return &totals_; }
    // The columns whose editors carry the key filter of the numeric fields.
    QSet<int> NumericColumns() const;

    // Defaults as typed; the pipe and wells as the document's words.
    QString Default(RouteDefault which) const;
    void SetDefault(RouteDefault which, const QString& text);
    // What is wrong with a default's text, as the export would say it; empty
    // when nothing is.
    QString DefaultMessage(RouteDefault which) const;

    const RouteDocument& Document() const { return doc_; }
    // A new empty route: no rows, the route defaults of a new route.
    void Clear();
    // Each raises RouteError naming the place; the sheet is left as it was.
    void Open(const QString& path);
    void Save(const QString& path) const;
    void ImportCsv(const QString& path);

    int SectionCount() const { return static_cast<int>(failed_.size()); }
    int MissingSections() const { return missing_; }
    const zemras::RouteTotals& SectionTotals() const { return sums_; }
    // A section as the bill shows it: its texts, or the message of the
    // error that stops it (then its texts are empty).
    struct ShownSection {
        std::array<QString, kBillColumnCount> texts;
        QString message;
    };
    const ShownSection& Section(int index) const;
    QString SectionMessage(int index) const { return Section(index).message; }
    // The message of a cell's own text, empty when it is good.
    QString CellMessage(int row, int column) const;
    // The profile drawing of the PDF, of the pickets around the current
    // section (-1: the route's start), that section shaded.
    void PaintProfile(QPainter& painter, const QRectF& area, int currentSection) const;
    static constexpr int kProfilePickets = 100;

signals:
    void defaultsChanged();

private:
    friend class PicketsModel;
    friend class BillModel;
    friend class TotalsModel;

    void Load(RouteDocument document);
    void CountAll();
    void Recompute();
    // Sections [first, first + oldCount) give way to [first, first + newCount)
    // when change runs: the old leave the totals, the new enter them.
    void Replace(int first, int oldCount, int newCount, const std::function<void()>& change);
    void Count(int section, bool add);
    void TotalsChanged();

    RouteDocument doc_;
    std::unique_ptr<RouteBill> calc_;
    zemras::RouteTotals sums_;
    std::vector<bool> failed_;  // one per section
    int missing_ = 0;
    // Sections and cell messages as last shown; views ask for the same
    // rows again and again while they draw and measure.
    void Forget() const { shown_.clear(); }
    mutable std::unordered_map<int, ShownSection> shown_;
    mutable std::array<QHash<QString, QString>, kRouteColumnCount> messages_;

    PicketsModel pickets_{this};
    BillModel bill_{this};
    TotalsModel totals_{this};
};

}  // namespace zemras::route::window
