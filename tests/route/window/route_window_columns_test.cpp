// The route window's columns as a spreadsheet user expects them: a column
// of notes pasted or imported with the route stays a text column of the
// route (shown, edited with undo, saved, left out of the bill, named in the
// status bar), and № and the pickets stay in view while the bill scrolls
// right to its volumes, "Итого" under them.
#include <functional>

#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>

#include "RouteWindowFixture.h"
#include "io/RouteIo.h"
#include "tests/model/SampleRoutes.h"
#include "model/RouteBill.h"
#include "model/RouteCsv.h"
#include "window/MeasuringDelegate.h"
#include "window/ScrollBarsInStrips.h"

namespace zemras::test {
namespace {

using route::kRouteColumnCount;

QString StatusText(const RouteWindow& window) {
    return window.findChild<QStatusBar*>(QStringLiteral("StatusBar"))->currentMessage();
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bill the model computes for the window's route with its text columns
// taken away.
QStringList BillWithoutTextColumns(const route::RouteDocument& document) {
    route::RouteDocument plain = document;
    plain.textColumns.clear();
    for (route::RouteRow& row : plain.rows) row.textCells.clear();
    QStringList texts;
    const route::RouteBill bill(plain);
    for (int k = 0; k < bill.sectionCount(); ++k) {
        const auto row = bill.section(k).texts();
        for (std::size_t c = 0; c < row.size(); ++c)
            texts << (c == route::kBillNumber ? QString::number(k + 1) : QString::fromStdString(row[c]));
    }
    return texts;
}

TEST_F(RouteWindowTest, APastedNotesColumnIsATextColumnOfTheRouteOutOfTheBill) {
    TypeDefaults("0,8", "0,5", "100", "0,1");
    Pickets()->setFocus();
    // As a spreadsheet copies it: captions with units, notes, a trailing
    // empty column.
    QGuiApplication::clipboard()->setText(
        "ПК\tГлубина, м\tПримечание\t\nПК0+00\t1,5\tначало\t\nПК0+50\t1,8\t\t\nПК1+00\t2,1\tврезка\t\n");
    Key(Qt::Key_V, Qt::ControlModifier);
    const QAbstractItemModel* pickets = Pickets()->model();
    ASSERT_EQ(pickets->columnCount(), kRouteColumnCount + 1);
    EXPECT_EQ(pickets->headerData(kRouteColumnCount, Qt::Horizontal).toString(), "Примечание");
    EXPECT_EQ(window_->Sheet()->Pickets()->RouteRows(), 3);
    EXPECT_EQ(Shown(Pickets(), 0, 0), "ПК0+00");
    EXPECT_EQ(Shown(Pickets(), 0, 1), "1,5");
    EXPECT_EQ(Shown(Pickets(), 0, 2), "");  // no notes under "Ширина по дну"
    EXPECT_EQ(Shown(Pickets(), 2, kRouteColumnCount), "врезка");
    EXPECT_TRUE(StatusText(*window_).contains("«Примечание»")) << StatusText(*window_).toStdString();
    EXPECT_TRUE(StatusText(*window_).contains("в ведомость не входит"));
    EXPECT_EQ(Texts(Bill()), BillWithoutTextColumns(window_->Sheet()->Document()));
    EXPECT_EQ(Shown(Totals(), 0, route::kBillLength), "100");

    // A note typed in, undone, and the paste undone with its column.
    TypeCell(1, kRouteColumnCount, "колодец К-2");
    EXPECT_EQ(Shown(Pickets(), 1, kRouteColumnCount), "колодец К-2");
    const QStringList typed = Snapshot();
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Shown(Pickets(), 1, kRouteColumnCount), "");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(pickets->columnCount(), kRouteColumnCount);
    EXPECT_EQ(window_->Sheet()->Pickets()->RouteRows(), 0);
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Snapshot(), typed);

    // Saved in the route file and the route CSV, and read back from both.
    ASSERT_TRUE(window_->SaveTo(Path("notes.zroute")));
    ASSERT_TRUE(window_->ExportRouteCsvTo(Path("notes.csv")));
    EXPECT_TRUE(Bytes(Path("notes.zroute")).contains("\"Колодцы\", \"Примечание\"]"));
    EXPECT_TRUE(Bytes(Path("notes.csv")).contains("Колодцы;Примечание\r\n"));
    for (const char* name : {"notes.zroute", "notes.csv"}) {
        SCOPED_TRACE(name);
        window_->Sheet()->Clear();
        ASSERT_EQ(pickets->columnCount(), kRouteColumnCount);
        TypeDefaults("0,8", "0,5", "100", "0,1");
        ASSERT_TRUE(window_->OpenFile(Path(QString::fromLatin1(name))));
        ASSERT_EQ(pickets->columnCount(), kRouteColumnCount + 1);
        EXPECT_EQ(Shown(Pickets(), 1, kRouteColumnCount), "колодец К-2");
        EXPECT_EQ(Shown(Pickets(), 2, kRouteColumnCount), "врезка");
        EXPECT_TRUE(StatusText(*window_).contains("«Примечание»")) << StatusText(*window_).toStdString();
    }
}

// A column of notes pasted in widens the pickets pane: every column shows
// without scrolling sideways, and the bill keeps the rest of the window.
TEST_F(RouteWindowTest, APastedNotesColumnWidensThePicketsPaneToShowIt) {
    TypeDefaults("0,8", "0,5", "100", "0,1");
    Pickets()->setFocus();
    QGuiApplication::clipboard()->setText(
        "ПК\tГлубина\tПримечание\nПК0+00\t1,5\tврезка в существующую сеть\nПК0+50\t1,8\t\n");
    Key(Qt::Key_V, Qt::ControlModifier);
    // The columns are fitted once the paste's events are done.
    for (int k = 0; k < 100 && Pickets()->horizontalScrollBar()->maximum() > 0; ++k) QTest::qWait(10);
    const int notes = kRouteColumnCount;
    ASSERT_EQ(Pickets()->model()->columnCount(), notes + 1);
    EXPECT_EQ(Pickets()->horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(Pickets()->columnViewportPosition(notes) + Pickets()->columnWidth(notes), Pickets()->viewport()->width());
    EXPECT_GE(Bill()->width(), window_->width() / 4);
}

// The row numbers stay as wide as Qt measures them while the rows come and
// go and the font changes: widened for four-digit numbers, narrowed again
// on undo, in the table's font.
TEST_F(RouteWindowTest, TheRowNumbersAreAsWideAsQtMeasuresThemAfterEveryChange) {
    QHeaderView* numbers = Pickets()->verticalHeader();
    auto qtWidth = [&] {
        QHeaderView plain(Qt::Vertical);
        plain.setFont(numbers->font());
        plain.setSectionResizeMode(QHeaderView::Fixed);
        plain.setDefaultSectionSize(numbers->defaultSectionSize());
        plain.setModel(Pickets()->model());
        return plain.sizeHint().width();
    };
    auto settled = [&] {
        QTest::qWait(20);
        return numbers->width();
    };
    TypeRows({{"ПК0+00", "1,5"}, {"ПК0+50", "1,8"}});
    const int short_ = settled();
    EXPECT_EQ(short_, qtWidth());
    QString block;
    for (int k = 0; k < 1200; ++k) block += QStringLiteral("ПК%1+00\t1,5\n").arg(k + 1);
    Pickets()->setFocus();
    Pickets()->setCurrentIndex(Pickets()->model()->index(2, 0));
    QGuiApplication::clipboard()->setText(block);
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_GT(Pickets()->model()->rowCount(), 1000);
    EXPECT_GT(settled(), short_);
    EXPECT_EQ(numbers->width(), qtWidth());
    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_LT(Pickets()->model()->rowCount(), 10);
    EXPECT_EQ(settled(), short_);
    QFont large = Pickets()->font();
    large.setPixelSize(QFontInfo(large).pixelSize() * 2);
    Pickets()->setFont(large);
    EXPECT_GT(settled(), short_);
    EXPECT_EQ(numbers->width(), qtWidth());
    // The long route again, at a count measured before, in the large font.
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_GT(Pickets()->model()->rowCount(), 1000);
    settled();
    EXPECT_EQ(numbers->width(), qtWidth());
}

// A paste of 10^5 pickets into a new route: the row numbers grow to six
// digits, and every pickets column still shows without scrolling sideways.
TEST_F(RouteWindowTest, ALongPasteLeavesEveryPicketsColumnInView) {
    TypeDefaults("0,8", "0,5", "100", "0,1");
    const int pane = Pickets()->width();
    ASSERT_EQ(Pickets()->horizontalScrollBar()->maximum(), 0);
    // Chainages in metres, and as a surveyor writes them for a route of
    // 2500 km.
    const std::function<QString(int)> chainages[] = {
        [](int k) { return QString::number(25 * k); },
        [](int k) { return QStringLiteral("ПК%1+%2").arg(k / 4).arg(25 * (k % 4), 2, 10, QChar(u'0')); },
    };
    for (const auto& chainage : chainages) {
        QString block;
        for (int k = 0; k < 100000; ++k) block += chainage(k) + QStringLiteral("\t1,5\n");
        Pickets()->setFocus();
        Pickets()->setCurrentIndex(Pickets()->model()->index(0, 0));
        QGuiApplication::clipboard()->setText(block);
        Key(Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(Pickets()->model()->rowCount(), 100000);
        QTest::qWait(20);
        EXPECT_EQ(Pickets()->horizontalScrollBar()->maximum(), 0) << chainage(99999).toStdString();
        EXPECT_TRUE(Pickets()->verticalScrollBar()->isVisible());
        EXPECT_EQ(Pickets()->width(), pane);  // the pane had room for them
    }
}

// A route opened shows every pickets column, fitted to its texts, without
// scrolling sideways.
TEST_F(RouteWindowTest, ARouteOpenedShowsEveryPicketsColumn) {
    route::RouteDocument document = RouteWithDefaults({});
    for (const char* chainage : {"ПК0+00", "ПК1+12,75", "ПК2+40,125"}) {
        route::RouteRow row;
        row.cells.Set(route::Index(route::RouteColumn::Chainage), chainage);
        row.cells.Set(route::Index(route::RouteColumn::Depth), "1,875");
        row.cells.Set(route::Index(route::RouteColumn::Pipe), "пластик");
        row.cells.Set(route::Index(route::RouteColumn::Wells), "нет");
        document.rows.push_back(row);
    }
    route::WriteRouteFile(document, Path("route.zroute"));
    ASSERT_TRUE(window_->OpenFile(Path("route.zroute")));
    for (int k = 0; k < 100 && Pickets()->horizontalScrollBar()->maximum() > 0; ++k) QTest::qWait(10);
    EXPECT_EQ(Pickets()->horizontalScrollBar()->maximum(), 0);
    EXPECT_GE(Bill()->width(), window_->width() / 4);
}

TEST_F(RouteWindowTest, ACaptionLikeARouteColumnIsNotPastedAndTheStatusBarSaysWhy) {
    Pickets()->setFocus();
    QGuiApplication::clipboard()->setText("ПК\tГлубна\nПК0+00\t1,5\n");
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Pickets()->model()->columnCount(), kRouteColumnCount);
    EXPECT_EQ(Shown(Pickets(), 0, 0), "ПК0+00");
    EXPECT_EQ(Shown(Pickets(), 0, 1), "");
    EXPECT_EQ(StatusText(*window_), "Столбец «Глубна» не вставлен: похоже на «Глубина»");
}

// The view over the table's left edge that keeps its leading columns.
QTableView* FrozenPart(const RouteWindow& window, const QString& accessibleName) {
    for (QTableView* table : window.findChildren<QTableView*>())
        if (table->accessibleName() == accessibleName && table->isVisible()) return table;
    return nullptr;
}

QStringList ShownCaptions(const QTableView* table) {
    QStringList captions;
    for (int c = 0; c < table->model()->columnCount(); ++c)
        if (!table->isColumnHidden(c)) captions << table->model()->headerData(c, Qt::Horizontal).toString();
    return captions;
}

TEST_F(RouteWindowTest, NumberAndPicketsStayInViewWhileTheBillScrollsRight) {
    QFile csv(Path("route.csv"));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("ПК;Глубина\nПК0+00;1,5\nПК0+50;1,8\nПК1+00;2,1\nПК1+50;2,4\nПК2+00;2\n");
    csv.close();
    TypeDefaults("0,8", "0,5", "100", "0,1");
    ASSERT_TRUE(window_->OpenFile(csv.fileName()));
    window_->resize(1280, 900);
    QApplication::processEvents();

    QTableView* numbers = FrozenPart(*window_, QStringLiteral("Ведомость: № и пикеты"));
    QTableView* label = FrozenPart(*window_, QStringLiteral("Итого: подпись"));
    ASSERT_NE(numbers, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(ShownCaptions(numbers), QStringList({"№", "ПК начала", "ПК конца"}));
    EXPECT_EQ(Shown(label, 0, route::kBillNumber), "Итого");

    QScrollBar* scroll = Bill()->horizontalScrollBar();
    ASSERT_GT(scroll->maximum(), 0) << "the bill fits: nothing to scroll";
    scroll->setValue(0);
    QApplication::processEvents();
    const QImage bill = Bill()->grab().toImage();
    const QImage totals = Totals()->grab().toImage();
    scroll->setValue(scroll->maximum());
    QApplication::processEvents();
    const QImage billScrolled = Bill()->grab().toImage();
    const QImage totalsScrolled = Totals()->grab().toImage();
    // What is painted over the frozen columns' width stays; the rest moves,
    // and the last volume comes into view beside them.
    const QRect billStrip = numbers->geometry();
    const int frozenRight = billStrip.right();
    ASSERT_GT(billStrip.width(), 0);
    EXPECT_EQ(billScrolled.copy(billStrip), bill.copy(billStrip));
    EXPECT_NE(billScrolled, bill);
    const QRect totalsStrip = label->geometry();
    EXPECT_EQ(totalsScrolled.copy(totalsStrip), totals.copy(totalsStrip));
    EXPECT_NE(totalsScrolled, totals);
    const QRect lastVolume = Bill()->visualRect(Bill()->model()->index(0, route::kBillColumnCount - 1));
    EXPECT_TRUE(Bill()->viewport()->rect().contains(lastVolume)) << lastVolume.x() << " " << lastVolume.width();
    EXPECT_GE(Bill()->viewport()->mapTo(Bill(), lastVolume.topLeft()).x(), frozenRight);

    // Gone back left with the keys, the length comes out beside them.
    Bill()->setFocus();
    Bill()->setCurrentIndex(Bill()->model()->index(0, route::kBillColumnCount - 1));
    for (int column = route::kBillColumnCount - 1; column > route::kBillLength; --column) Key(Qt::Key_Left);
    ASSERT_EQ(Bill()->currentIndex().column(), route::kBillLength);
    const QRect length = Bill()->visualRect(Bill()->currentIndex());
    EXPECT_GE(Bill()->viewport()->mapTo(Bill(), length.topLeft()).x(), frozenRight);
}

// A scroll bar as the given style paints it: the window's upright ones are
// painted a strip at a time, and must look as the application's style
// paints them whole.
QImage PaintedBy(QScrollBar* bar, QStyle* style) {
    QStyle* own = bar->style();
    bar->setStyle(style);
    const QImage painted = bar->grab().toImage();
    bar->setStyle(own);
    return painted;
}

// A route of 300 sections opened in a tall window: every table scrolls.
void OpenLongRoute(RouteWindow& window, const QString& path) {
    QFile csv(path);
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("ПК;Глубина;Ширина по дну;Откос;Диаметр;Песок\n");
    for (int picket = 0; picket <= 300; ++picket)
        csv.write(QStringLiteral("ПК%1+00;1,5;0,8;0,5;100;0,1\n").arg(picket).toUtf8());
    csv.close();
    ASSERT_TRUE(window.OpenFile(path));
    window.resize(1280, 1000);
    QApplication::processEvents();
}

TEST_F(RouteWindowTest, TheTablesUprightScrollBarsLookAsTheStyleDrawsThem) {
    OpenLongRoute(*window_, Path("route.csv"));
    for (QTableView* table : {Pickets(), Bill()}) {
        QScrollBar* bar = table->verticalScrollBar();
        ASSERT_TRUE(bar->isVisible());
        ASSERT_GT(bar->maximum(), 0);
        ASSERT_GT(bar->height(), 2 * route::window::ScrollBarsInStrips::kStrip);  // a few strips
        for (const int value : {bar->minimum(), bar->maximum() / 3, bar->maximum()}) {
            bar->setValue(value);
            EXPECT_EQ(bar->grab().toImage(), PaintedBy(bar, QApplication::style()))
                << table->objectName().toStdString() << " " << value;
        }
    }
}

// The view's own option for a cell, as it measures and paints it.
class MeasuredTable : public QTableView {
public:
    using QTableView::initViewItemOption;
    using QTableView::sizeHintForColumn;
};

// A column whose texts repeat is measured a text at a time, and every cell
// comes out as wide as Qt measures it alone: the same text in bold, a
// number in the view's locale, empty cells, wrapped or not.
TEST(MeasuringDelegate, EveryCellOfAColumnMeasuredOnceATextIsAsQtMeasuresIt) {
    QStandardItemModel model(0, 1);
    const QList<QVariant> shown = {QStringLiteral("2,5"),
                                   QString(),
                                   QStringLiteral("ПК12+35,5"),
                                   QStringLiteral("2,5"),
                                   1234567,
                                   QStringLiteral("Обратная засыпка"),
                                   QString(),
                                   1234567,
                                   QStringLiteral("Обратная засыпка")};
    for (const QVariant& value : shown) {
        auto* item = new QStandardItem;
        item->setData(value, Qt::DisplayRole);
        model.appendRow(item);
    }
    QFont bold;
    bold.setBold(true);
    model.item(8)->setData(bold, Qt::FontRole);  // the text of row 5, wider
    MeasuredTable table;
    table.setModel(&model);
    auto* delegate = new route::window::MeasuringDelegate(&table);
    table.setItemDelegate(delegate);
    QStyledItemDelegate plain;
    for (const bool wrapped : {false, true}) {
        table.setWordWrap(wrapped);
        QStyleOptionViewItem option;
        table.initViewItemOption(&option);
        const int whole = table.sizeHintForColumn(0);
        const route::window::MeasuringDelegate::ColumnMeasure measure(&table);
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row, 0);
            EXPECT_EQ(delegate->sizeHint(option, index), plain.sizeHint(option, index)) << row;
        }
        EXPECT_EQ(table.sizeHintForColumn(0), whole);
    }
    const QModelIndex normal = model.index(5, 0), boldened = model.index(8, 0);
    QStyleOptionViewItem option;
    table.initViewItemOption(&option);
    ASSERT_GT(plain.sizeHint(option, boldened).width(), plain.sizeHint(option, normal).width());
}

}  // namespace
}  // namespace zemras::test
