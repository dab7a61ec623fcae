// The route window from the keyboard: Return as in a spreadsheet and the
// empty row a new route starts with, the menus' letters and the commands'
// keys, and the messages of bad cells as a screen reader reads them.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QUndoStack>

#include "RouteWindowFixture.h"

namespace zemras::test {
namespace {

using route::window::RouteWindow;

class RouteWindowKeys : public RouteWindowTest {
protected:
    int RouteRows() const { return window_->Sheet()->Pickets()->RouteRows(); }
    QModelIndex Current() const { return Pickets()->currentIndex(); }
    QString Status() const { return window_->statusBar()->currentMessage(); }
};

TEST_F(RouteWindowKeys, ANewRouteShowsOneEmptyRowWithTheCursorInItAndSaysHowToBegin) {
    EXPECT_EQ(Pickets()->model()->rowCount(), 1);
    EXPECT_EQ(RouteRows(), 0);  // no picket yet
    EXPECT_EQ(Current(), Pickets()->model()->index(0, 0));
    EXPECT_EQ(QApplication::focusWidget(), Pickets());
    EXPECT_EQ(Bill()->model()->rowCount(), 0);
    EXPECT_EQ(Shown(Totals(), 0, 4), "");  // no section missing
    EXPECT_EQ(Shown(Totals(), 0, 3), "0");
    EXPECT_EQ(Status(), "Введите пикеты и глубины или вставьте трассу из таблицы (Ctrl+V)");
    // Typed into, the empty row is the route's first: one undo step, which
    // gives back the empty route and its hint.
    TypeKeys("ПК0+00");
    Key(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(RouteRows(), 1);
    EXPECT_EQ(Shown(Pickets(), 0, 0), "ПК0+00");
    EXPECT_NE(Status(), RouteWindow::HowToBegin());
    ASSERT_EQ(window_->UndoStack()->count(), 1);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(RouteRows(), 0);
    EXPECT_EQ(Pickets()->model()->rowCount(), 1);
    EXPECT_EQ(Shown(Pickets(), 0, 0), "");
}

// Return commits the cell and moves down, the editor open or not; on the
// last row it opens an empty row under it, which is no picket and no
// section until something is typed into it.
TEST_F(RouteWindowKeys, ReturnCommitsAndMovesDownAndOnTheLastRowAddsARow) {
    TypeDefaults("0,8", "0,5", "100", "0,1");
    Pickets()->setFocus();
    Pickets()->setCurrentIndex(Pickets()->model()->index(0, 0));
    const QStringList typed[] = {{"ПК0+00", "1,5"}, {"ПК0+50", "1,8"}};
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            SCOPED_TRACE(row * 10 + column);
            Pickets()->setCurrentIndex(Pickets()->model()->index(row, column));
            TypeKeys(typed[row][column]);
            Key(Qt::Key_Return);
            QApplication::processEvents();
            EXPECT_EQ(Shown(Pickets(), row, column), typed[row][column]);
            EXPECT_EQ(Current(), Pickets()->model()->index(row + 1, column));
            EXPECT_EQ(QApplication::focusWidget(), Pickets());
        }
    }
    // The empty row under the last: two pickets, one section, nothing missing.
    EXPECT_EQ(RouteRows(), 2);
    EXPECT_EQ(Pickets()->model()->rowCount(), 3);
    EXPECT_EQ(Bill()->model()->rowCount(), 1);
    EXPECT_EQ(Shown(Totals(), 0, 4), "");
    EXPECT_EQ(Shown(Totals(), 0, 3), "50");
    EXPECT_EQ(Shown(Pickets(), 2, 1), "");
    // Return on that empty row adds no other.
    Key(Qt::Key_Return);
    EXPECT_EQ(Pickets()->model()->rowCount(), 3);
    EXPECT_EQ(Current(), Pickets()->model()->index(2, 1));
    // Without an editor Return moves down too.
    Pickets()->setCurrentIndex(Pickets()->model()->index(0, 1));
    Key(Qt::Key_Return);
    EXPECT_EQ(Current(), Pickets()->model()->index(1, 1));
    // The row typed into the empty one is one step: undone, row and text go.
    const int steps = window_->UndoStack()->count();
    Pickets()->setCurrentIndex(Pickets()->model()->index(2, 0));
    TypeKeys("ПК1+00");
    Key(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(RouteRows(), 3);
    EXPECT_EQ(window_->UndoStack()->count(), steps + 1);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(RouteRows(), 2);
    EXPECT_EQ(Bill()->model()->rowCount(), 1);
    EXPECT_EQ(Shown(Totals(), 0, 4), "");
}

// Each menu and each of its items has an underlined letter of its own, and
// no two commands share a key; export and print preview have keys too.
TEST_F(RouteWindowKeys, MenusCarryLettersAndCommandsTheirOwnKeys) {
    std::function<void(QMenu*)> check = [&](QMenu* menu) {
        SCOPED_TRACE(menu->title().toStdString());
        QSet<int> letters;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) continue;
            const QKeySequence letter = QKeySequence::mnemonic(action->text());
            EXPECT_FALSE(letter.isEmpty()) << action->text().toStdString();
            EXPECT_FALSE(letters.contains(letter[0].toCombined())) << action->text().toStdString();
            letters.insert(letter[0].toCombined());
            if (action->menu()) check(action->menu());
        }
    };
    QSet<int> titles;
    for (QAction* top : window_->menuBar()->actions()) {
        const QKeySequence letter = QKeySequence::mnemonic(top->text());
        EXPECT_FALSE(letter.isEmpty()) << top->text().toStdString();
        EXPECT_FALSE(titles.contains(letter[0].toCombined()));
        titles.insert(letter[0].toCombined());
        check(top->menu());
    }
    QMap<QString, QString> keys;  // every key, to the command it runs
    for (QAction* action : window_->findChildren<QAction*>())
        for (const QKeySequence& shortcut : action->shortcuts()) {
            const QString text = shortcut.toString();
            EXPECT_FALSE(keys.contains(text)) << text.toStdString() << ": " << action->text().toStdString() << " and "
                                              << keys.value(text).toStdString();
            keys.insert(text, action->text());
        }
    const struct {
        const char* command;
        QKeySequence keys;
    } expected[] = {
        {"&PDF…", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {"&XLSX…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)},
        {"Предварительный п&росмотр…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
        {"&Печать…", QKeySequence(QKeySequence::Print)},
        {"Вы&резать", QKeySequence(QKeySequence::Cut)},
    };
    for (const auto& command : expected)
        EXPECT_EQ(keys.value(command.keys.toString()), QString::fromUtf8(command.command)) << command.command;
}

// The spreadsheet keys: select all, copy, cut, paste, undo.
TEST_F(RouteWindowKeys, SelectAllCopyCutPasteAndUndoKeepWorking) {
    TypeRows({{"ПК0+00", "1,5"}, {"ПК0+50", "1,8"}});
    Pickets()->setFocus();
    Pickets()->setCurrentIndex(Pickets()->model()->index(0, 0));
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Pickets()->selectionModel()->selectedIndexes().size(), Pickets()->model()->rowCount() * 8);
    Pickets()->selectionModel()->select(
        QItemSelection(Pickets()->model()->index(0, 1), Pickets()->model()->index(1, 1)),
        QItemSelectionModel::ClearAndSelect);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1,5\n1,8\n");
    const int steps = window_->UndoStack()->count();
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1,5\n1,8\n");
    EXPECT_EQ(Shown(Pickets(), 0, 1), "");
    EXPECT_EQ(Shown(Pickets(), 1, 1), "");
    EXPECT_EQ(window_->UndoStack()->count(), steps + 1);
    Pickets()->setCurrentIndex(Pickets()->model()->index(0, 2));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Shown(Pickets(), 1, 2), "1,8");
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Shown(Pickets(), 0, 1), "1,5");
    EXPECT_EQ(Shown(Pickets(), 1, 2), "");
}

// A bad cell's message is its accessible description, and so is a failed
// section's in every cell of its row: read from the models and through the
// accessibility interface of the views, as a screen reader asks.
TEST_F(RouteWindowKeys, ABadCellsMessageReachesAScreenReader) {
    TypeDefaults("0,8", "0,5", "100", "0,1");
    TypeRows({{"ПК0+00", "1,5"}, {"ПК0+50", "1.8.1"}, {"ПК1+00", "2"}});
    const QString message = TipOf(Pickets(), 1, 1);
    ASSERT_FALSE(message.isEmpty());
    auto description = [](const QTableView* table, int row, int column) {
        return table->model()->index(row, column).data(Qt::AccessibleDescriptionRole).toString();
    };
    auto readerSays = [](QTableView* table, int row, int column) {
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(table);
        if (!view || !view->tableInterface()) return QStringLiteral("no table interface");
        QAccessibleInterface* cell = view->tableInterface()->cellAt(row, column);
        return cell ? cell->text(QAccessible::Description) : QStringLiteral("no cell");
    };
    EXPECT_EQ(description(Pickets(), 1, 1), message);
    EXPECT_EQ(readerSays(Pickets(), 1, 1), message);
    EXPECT_EQ(readerSays(Pickets(), 1, 0), "");  // a good cell says nothing more
    for (int section : {0, 1}) {
        SCOPED_TRACE(section);
        const QString failed = TipOf(Bill(), section, 0);
        ASSERT_FALSE(failed.isEmpty());
        for (int column : {0, 1, 14}) {
            EXPECT_EQ(description(Bill(), section, column), failed);
            EXPECT_EQ(readerSays(Bill(), section, column), failed);
        }
    }
    EXPECT_EQ(readerSays(Totals(), 0, 4), Shown(Totals(), 0, 4));
}

}  // namespace
}  // namespace zemras::test
