// The live sheet of the route window: the route document being edited, seen
// through three table models (the pickets, the bill, the "Итого" row), and
// kept current edit by edit.
//
// The sheet keeps no copy of the bill: a section's texts are computed when
// a view asks for them (a view asks for the rows it shows), the latest
// shown remembered. What it keeps is the totals and which sections fail.
// An edit of cells recomputes the sections they belong to (a picket's two,
// a parameter's one): their old figures leave the totals and their new
// ones enter, exactly (RouteTotals), so an edit costs the same on a route
// of ten sections and of 10^5, and a pasted block of any size is one
// change. A change of a default recomputes the whole bill.
//
// Many sections to count (a long block pasted, a default changed, a route
// loaded) are counted off the GUI thread (SectionCounts.h): the rows show
// at once, the totals "—" and how many sections are counted so far.
//
// A route file is loaded off the GUI thread: read, then shown at once while
// its sections are counted. A load cancelled or failed leaves the sheet with
// the route it had.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "model/RouteBill.h"
#include "model/RouteEdits.h"
#include "model/RouteSheetRules.h"
#include "model/RouteDocument.h"
#include "window/LruCache.h"
#include "window/SectionCounts.h"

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
    // An edit of the route's rows as one change of the table (model/RouteEdits.h):
    // the sections it touches are recomputed once. Returns its inverse.
    RouteEdit Apply(RouteEdit edit);
    const RouteDocument& Document() const;

    // The empty row to type into, under the route's rows: shown while the
    // route has none, and after Return on the last row until the next edit.
    // It is no row of the route (no picket, no section) until something is
    // typed or pasted into it; then it becomes the route's next row.
    int RouteRows() const;
    bool ShowsTypingRow() const { return typingRow_; }
    void ShowTypingRow();

private:
    friend class RouteSheet;
    // Shows or hides the typing row under the route's rows, telling the views.
    void SetTypingRow(bool shown);
    // An edit of the text columns alone, and one of rows and cells alone.
    RouteEdit ApplyColumns(const RouteEdit& edit);
    RouteEdit ApplyRows(RouteEdit edit);
    RouteSheet* sheet_;
    bool typingRow_ = true;  // a new route has no rows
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
// kShortfallColumn is the model's (RouteSheetRules.h), as the page's.
inline constexpr int kShortfallSpan = kBillFirstVolume - kShortfallColumn;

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

    PicketsModel* Pickets() { return &pickets_; }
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
    // The object's data for the printed bill, each as typed, and the digits
    // its volumes are rounded to (none: every digit); kept in the route
    // file. A change of the decimals recomputes the bill.
    QString TitleText(std::string RouteTitle::*field) const;
    void SetTitleText(std::string RouteTitle::*field, const QString& text);
    std::optional<int> Decimals() const { return doc_.decimals; }
    void SetDecimals(std::optional<int> decimals);

    const RouteDocument& Document() const { return doc_; }
    // A new empty route: no rows, the route defaults of a new route.
    void Clear();
    // Reads a route file, or imports any other file as a CSV route document
    // under the sheet's defaults, here and now. Raises RouteError naming the
    // place; the sheet is left as it was.
    void Open(const QString& path);
    // Raises RouteError naming the place.
    void Save(const QString& path) const;

    // Loading a route off the GUI thread; returns at once. A route file
    // (.zroute) brings its defaults; any other file is imported as a CSV
    // route document under the sheet's defaults. The defaults given that
    // are not empty stand over both. loadFinished tells how it ended.
    void BeginLoad(const QString& path, const RouteCells& givenDefaults);
    bool Loading() const { return load_ != nullptr; }
    // Loading, and past reading: the route loaded is shown, its totals not yet.
    bool Counting() const;
    // Stops a load at once: the sheet has the route it had before.
    void CancelLoad();
    // Sections being counted off the GUI thread (after a load, a long
    // paste, a default changed): the totals wait for them.
    bool Recounting() const { return recount_ != nullptr; }
    // The sections counted so far; while reading a route, none.
    int CountedSections() const;
    enum class LoadEnd { Loaded, Cancelled, Failed };
    // For tests: run by the loader before it reads the file, and before the
    // first section of any recount off the GUI thread, with the flag that
    // tells it the load or the recount was stopped; it may hold either
    // there. Empty: none.
    enum class LoadStage { Reading, Counting };
    static void SetLoadGate(std::function<void(LoadStage stage, const std::atomic<bool>& cancelled)> gate);

    int SectionCount() const { return counted_.Size(); }
    int MissingSections() const { return counted_.missing; }
    const BillTotals& SectionTotals() const { return counted_.sums; }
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
    // How a load ended: for Failed, the message naming the place;
    // defaultsReplaced when a given default differed from the file's.
    void loadFinished(zemras::route::window::RouteSheet::LoadEnd end, const QString& message, bool defaultsReplaced);
    // While loading, now and then: the sections counted so far, of total.
    void loadProgress(int counted, int total);
    // Many sections are waiting for a recount off the GUI thread (not a
    // load's count).
    void recountStarted();

private:
    friend class PicketsModel;
    friend class BillModel;
    friend class TotalsModel;

    struct LoadJob;
    // Another route in the sheet, its sections all to count.
    void Load(RouteDocument document);
    void Recompute();
    // The waiting sections counted: a few at once, many off the GUI thread.
    void CountWaiting();
    void StopRecount();
    void RecountDone(int recount);
    // Sections [first, first + oldCount) give way to [first, first + newCount)
    // when change runs: the old leave the totals, the new enter them.
    void Replace(int first, int oldCount, int newCount, const std::function<void()>& change);
    void TotalsChanged();
    void RouteRead(const std::shared_ptr<LoadJob>& load, const std::shared_ptr<RouteDocument>& document,
                   const QString& message);
    void EndLoad(LoadEnd end, const QString& message);

    RouteDocument doc_;
    std::unique_ptr<RouteBill> calc_;
    SectionCounts counted_;
    // The recount under way, if any; the sections counted before it began.
    std::unique_ptr<Recount> recount_;
    int recountNumber_ = 0;
    int countedBefore_ = 0;
    // Sections and cell messages as lately shown; views ask for the same
    // rows again and again while they draw and measure.
    void Forget() const { shown_.Clear(); }
    mutable LruCache<int, ShownSection> shown_{4096};
    mutable std::array<LruCache<std::string, QString>, kRouteColumnCount> messages_;

    // The load under way, if any; the route the sheet had before it.
    std::shared_ptr<LoadJob> load_;
    std::vector<std::thread> readers_;  // a cancelled read runs on to its end, unseen
    QTimer progress_;

    PicketsModel pickets_{this};
    BillModel bill_{this};
    TotalsModel totals_{this};
};

}  // namespace zemras::route::window
