// The route window on real widgets: a route typed and its bill read against
// the core's route calculation, pasting, a bad cell and its repair, undo and
// redo of every kind of edit, copying, the route file saved and read back,
// the unsaved-changes question, a broken file, reading order and names.
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QUndoStack>
#include <atomic>
#include <functional>
#include <thread>

#include "RouteWindowFixture.h"
#include "tests/model/SampleRoutes.h"
#include "model/RouteCsv.h"
#include "io/RouteIo.h"
#include "model/RouteFile.h"
#include "export/BillExport.h"
#include "support/ModalBox.h"
#include "window/BlockText.h"
#include "zemras/numtext.h"
#include "zemras/route.h"

namespace zemras::test {
namespace {

const QString kProgram = QStringLiteral("ЗЕМРАС — ведомость по трассе");

// A route as a surveyor hands it over: pickets, depths and, on one row,
// the steel pipe and wells instead of the defaults.
const QList<QStringList> kRoute = {
    {"ПК0+00", "1,5"},   {"ПК0+50", "1,8"}, {"ПК1+00", "2,1", "", "", "", "", "сталь", "да"},
    {"ПК1+35,5", "2,4"}, {"ПК2+00", "2"},
};

// The bill's texts of one section, by the core alone: the two pickets'
// texts and the parameters read as the route reads them, then the section.
struct Expected {
    std::string start, end, length, averageDepth;
    std::array<std::string, 7> volumes;
};

Expected ExpectedSection(const QStringList& from, const QStringList& to, const SectionParameters& parameters) {
    const RoutePicket start{ParseChainage(from[0].toStdString()), ReadRouteNumber(from[1].toStdString())};
    const RoutePicket end{ParseChainage(to[0].toStdString()), ReadRouteNumber(to[1].toStdString())};
    const RouteSection section = CalcRouteSection(start, end, parameters, ',');
    return {ChainageText(start.At, ','), ChainageText(end.At, ','), section.LengthText, section.AverageDepthText,
            section.VolumeTexts};
}

SectionParameters Defaults() {
    SectionParameters p;
    p.BottomWidthM = ReadRouteNumber("0,8");
    p.SlopeRatio = ReadRouteNumber("0,5");
    p.PipeDiameterMm = ReadRouteNumber("100");
    p.SandHeightM = ReadRouteNumber("0,1");
    return p;
}

class RouteWindowTyped : public RouteWindowTest {
protected:
    void SetUp() override {
        RouteWindowTest::SetUp();
        TypeDefaults("0,8", "0,5", "100", "0,1");
        TypeRows(kRoute);
    }

    // The bill shows every section as the core computes it, and the totals
    // are the exact sums of the shown texts.
    void ExpectBillOfTheCore() {
        ASSERT_EQ(Bill()->model()->rowCount(), kRoute.size() - 1);
        RouteTotals totals;
        for (int i = 0; i + 1 < kRoute.size(); ++i) {
            SCOPED_TRACE(i);
            SectionParameters p = Defaults();
            if (i == 2) {
                p.Pipe = PipeFamily::Steel;
                p.Wells = true;
            }
            const Expected e = ExpectedSection(kRoute[i], kRoute[i + 1], p);
            EXPECT_EQ(Shown(Bill(), i, 0), QString::number(i + 1));
            EXPECT_EQ(Shown(Bill(), i, 1).toStdString(), e.start);
            EXPECT_EQ(Shown(Bill(), i, 2).toStdString(), e.end);
            EXPECT_EQ(Shown(Bill(), i, 3).toStdString(), e.length);
            EXPECT_EQ(Shown(Bill(), i, 6).toStdString(), e.averageDepth);
            EXPECT_EQ(Shown(Bill(), i, 11), i == 2 ? "сталь" : "пластик");
            EXPECT_EQ(Shown(Bill(), i, 12), i == 2 ? "да" : "нет");
            for (int k = 0; k < 7; ++k) EXPECT_EQ(Shown(Bill(), i, 13 + k).toStdString(), e.volumes[k]) << k;
            RouteSection shown;
            shown.LengthText = e.length;
            shown.VolumeTexts = e.volumes;
            totals.Add(shown, ',');
        }
        EXPECT_EQ(Shown(Totals(), 0, 0), "Итого");
        EXPECT_EQ(Shown(Totals(), 0, 3).toStdString(), TotalText(totals.Length, ','));
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ(Shown(Totals(), 0, 13 + k).toStdString(), TotalText(totals.Volumes[k], ',')) << k;
    }
};

TEST_F(RouteWindowTyped, TheBillFollowsTheTypingAsTheCoreComputesIt) {
    ExpectBillOfTheCore();
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Без имени[*] — ") + kProgram);
    EXPECT_TRUE(window_->isWindowModified());
    // The total length is the route's: ПК0+00 to ПК2+00.
    EXPECT_EQ(Shown(Totals(), 0, 3), "200");
}

TEST_F(RouteWindowTyped, ADefaultChangedRecomputesEverySectionThatUsesIt) {
    const QString before = Shown(Bill(), 0, 13);
    QTest::mouseClick(Control<QRadioButton>("PipeSteel"), Qt::LeftButton);
    TypeInto(Control("BottomWidthEdit"), "1,2");
    SectionParameters p = Defaults();
    p.Pipe = PipeFamily::Steel;
    p.BottomWidthM = ReadRouteNumber("1,2");
    const Expected e = ExpectedSection(kRoute[0], kRoute[1], p);
    EXPECT_EQ(Shown(Bill(), 0, 13).toStdString(), e.volumes[0]);
    EXPECT_NE(Shown(Bill(), 0, 13), before);
    EXPECT_EQ(Shown(Bill(), 0, 7), "1,2");
    EXPECT_EQ(Shown(Bill(), 2, 7), "1,2");
}

TEST_F(RouteWindowTyped, ABadCellKeepsItsTextAndTheSectionsOnItShowNoFigures) {
    const QStringList bill = Texts(Bill());
    const QStringList totals = Texts(Totals());
    TypeCell(2, 1, "2.1.1");
    const QString message = QStringLiteral("«2.1.1» — не число.");
    EXPECT_EQ(Pickets()->model()->index(2, 1).data().toString(), "2.1.1");
    EXPECT_EQ(TipOf(Pickets(), 2, 1), message);
    // The cell is painted red.
    Pickets()->setCurrentIndex(Pickets()->model()->index(0, 0));
    QApplication::processEvents();
    const QImage shot = Pickets()->viewport()->grab().toImage();
    const QRect cell = Pickets()->visualRect(Pickets()->model()->index(2, 1));
    const QColor painted = shot.pixelColor(cell.center() + QPoint(cell.width() / 2 - 3, 0));
    EXPECT_GT(painted.red(), 240);
    EXPECT_LT(painted.green(), 215);
    // The status bar tells while the cell is the current one.
    Pickets()->setCurrentIndex(Pickets()->model()->index(2, 1));
    EXPECT_EQ(window_->statusBar()->currentMessage(), message);
    // Sections 2 and 3 rest on that depth: no figures; the others keep theirs.
    for (int section : {1, 2}) {
        EXPECT_EQ(Shown(Bill(), section, 0), QString::number(section + 1));
        for (int c = 1; c < 20; ++c) EXPECT_EQ(Shown(Bill(), section, c), QString()) << section << ' ' << c;
        EXPECT_EQ(TipOf(Bill(), section, 0), message);
    }
    EXPECT_EQ(Shown(Bill(), 0, 13), bill[13]);
    EXPECT_EQ(Shown(Bill(), 3, 13), bill[3 * 20 + 13]);
    // No wrong sum: the totals say what is missing.
    EXPECT_EQ(Shown(Totals(), 0, 4), "не рассчитано участков: 2 из 4");
    for (int c : {3, 13, 19}) EXPECT_EQ(Shown(Totals(), 0, c), "—");
    // Fixed, everything is back.
    TypeCell(2, 1, "2,1");
    EXPECT_EQ(TipOf(Pickets(), 2, 1), QString());
    EXPECT_EQ(Texts(Bill()), bill);
    EXPECT_EQ(Texts(Totals()), totals);
    ExpectBillOfTheCore();
}

TEST_F(RouteWindowTyped, BadTextsOfEveryKindGiveTheExportsMessage) {
    struct Case {
        int row, column;
        const char* text;
        const char* message;
    } cases[] = {
        {1, 0, "ПК-1", nullptr},
        {1, 2, "0,8x", "«0,8x» — не число."},
        {1, 6, "медь", "«медь» — ожидается «пластик» или «сталь»."},
        {1, 7, "может", "«может» — ожидается «да» или «нет»."},
        {1, 1, "", "«» — не число."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString before = Pickets()->model()->index(c.row, c.column).data().toString();
        Pickets()->model()->setData(Pickets()->model()->index(c.row, c.column), QString::fromUtf8(c.text));
        const QString tip = TipOf(Pickets(), c.row, c.column);
        if (c.message) {
            EXPECT_EQ(tip, QString::fromUtf8(c.message));
        } else {
            EXPECT_FALSE(tip.isEmpty());
        }
        EXPECT_EQ(TipOf(Bill(), c.row, 0), tip);
        Pickets()->model()->setData(Pickets()->model()->index(c.row, c.column), before);
        EXPECT_EQ(TipOf(Pickets(), c.row, c.column), QString());
    }
    ExpectBillOfTheCore();
}

TEST_F(RouteWindowTest, AMissingDefaultIsNamedAndNoSumIsShown) {
    TypeRows({{"0", "1"}, {"100", "1"}});
    EXPECT_EQ(Shown(Totals(), 0, 4), "не рассчитано участков: 1 из 1");
    EXPECT_TRUE(TipOf(Bill(), 0, 0).contains("Ширина по дну")) << TipOf(Bill(), 0, 0).toStdString();
    Pickets()->setCurrentIndex(Pickets()->model()->index(0, 0));
    EXPECT_EQ(window_->statusBar()->currentMessage(), TipOf(Bill(), 0, 0));
    TypeInto(Control("BottomWidthEdit"), "0,8a.5");  // the key filter drops the letter
    EXPECT_EQ(Control<QLineEdit>("BottomWidthEdit")->text(), "0,8.5");
    EXPECT_EQ(Control("BottomWidthEdit")->toolTip(), "«0,8.5» — не число.");
    EXPECT_EQ(window_->statusBar()->currentMessage(), "«0,8.5» — не число.");
    Pickets()->setFocus();
    Control("BottomWidthEdit")->setFocus();  // coming back to it, the status bar tells again
    EXPECT_EQ(window_->statusBar()->currentMessage(), "«0,8.5» — не число.");
}

TEST_F(RouteWindowTest, APastedBlockLandsAtTheCurrentCellAndGrowsTheTable) {
    TypeDefaults("0,8", "0,5", "100", "0,1");
    TypeRows({{"ПК0+00", "1,5"}, {"ПК0+40"}});
    // As a spreadsheet copies two columns of three rows.
    QGuiApplication::clipboard()->setText("ПК0+50\t1,8\r\nПК1+00\t2,1\r\n\"ПК1+50\"\t2,4\r\n");
    Pickets()->setFocus();
    Pickets()->setCurrentIndex(Pickets()->model()->index(1, 0));
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Pickets()->model()->rowCount(), 4);
    EXPECT_EQ(Shown(Pickets(), 3, 0), "ПК1+50");
    EXPECT_EQ(Shown(Pickets(), 3, 1), "2,4");
    EXPECT_EQ(Bill()->model()->rowCount(), 3);
    EXPECT_EQ(Shown(Totals(), 0, 3), "150");
    // A block with a route document's header goes under the named columns,
    // from the current row: here the pipe and depth of rows 2 and 3.
    QGuiApplication::clipboard()->setText("Трубы\tглубина \nсталь\t1,9\n\t2,2\n");
    Pickets()->setCurrentIndex(Pickets()->model()->index(1, 4));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Shown(Pickets(), 1, 6), "сталь");
    EXPECT_EQ(Shown(Pickets(), 1, 1), "1,9");
    EXPECT_EQ(Shown(Pickets(), 2, 1), "2,2");
    EXPECT_EQ(Shown(Pickets(), 2, 6), "");
    EXPECT_EQ(Shown(Bill(), 1, 11), "сталь");
    // One undo takes the whole paste back, the rows it added too.
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Pickets()->model()->rowCount(), 2);
    EXPECT_EQ(Shown(Pickets(), 1, 0), "ПК0+40");
}

TEST_F(RouteWindowTyped, CopyPutsTheSelectedBlockAsTabSeparatedText) {
    Bill()->setFocus();
    Bill()->selectionModel()->select(QItemSelection(Bill()->model()->index(0, 1), Bill()->model()->index(1, 3)),
                                     QItemSelectionModel::ClearAndSelect);
    Key(Qt::Key_C, Qt::ControlModifier);
    const QString expected = Shown(Bill(), 0, 1) + "\t" + Shown(Bill(), 0, 2) + "\t" + Shown(Bill(), 0, 3) + "\n" +
                             Shown(Bill(), 1, 1) + "\t" + Shown(Bill(), 1, 2) + "\t" + Shown(Bill(), 1, 3) + "\n";
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    // Copied from the pickets, pasted back further down: the same texts.
    Pickets()->setFocus();
    Pickets()->selectionModel()->select(
        QItemSelection(Pickets()->model()->index(0, 0), Pickets()->model()->index(1, 1)),
        QItemSelectionModel::ClearAndSelect);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "ПК0+00\t1,5\nПК0+50\t1,8\n");
}

// Where two states part, for a readable failure; empty when they are one.
QString Difference(const QStringList& got, const QStringList& expected) {
    for (int k = 0; k < std::min(got.size(), expected.size()); ++k)
        if (got[k] != expected[k]) return QStringLiteral("at %1: %2 instead of %3").arg(k).arg(got[k], expected[k]);
    return got.size() == expected.size()
               ? QString()
               : QStringLiteral("%1 texts instead of %2").arg(got.size()).arg(expected.size());
}

// Each kind of edit, undone with Ctrl+Z and redone with Ctrl+Shift+Z, gives
// back exactly the texts, the bill and the totals of before and after.
TEST_F(RouteWindowTyped, EveryKindOfEditIsUndoneAndRedone) {
    struct Edit {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Edit> edits = {
        {"typed cell", [&] { TypeCell(1, 1, "3,3"); }},
        {"pasted block",
         [&] {
             QGuiApplication::clipboard()->setText("ПК3+00\t1\nПК4+00\t1,1\n");
             Pickets()->setFocus();
             Pickets()->setCurrentIndex(Pickets()->model()->index(4, 0));
             Key(Qt::Key_V, Qt::ControlModifier);
         }},
        {"inserted row",
         [&] {
             Pickets()->setFocus();
             Pickets()->setCurrentIndex(Pickets()->model()->index(2, 0));
             Key(Qt::Key_Insert, Qt::ControlModifier);
         }},
        {"deleted rows",
         [&] {
             Pickets()->setFocus();
             Pickets()->setCurrentIndex(Pickets()->model()->index(1, 0));
             Pickets()->selectionModel()->select(
                 QItemSelection(Pickets()->model()->index(1, 0), Pickets()->model()->index(2, 1)),
                 QItemSelectionModel::ClearAndSelect);
             Key(Qt::Key_Delete, Qt::ControlModifier);
         }},
        {"cleared cells",
         [&] {
             Pickets()->setFocus();
             Pickets()->setCurrentIndex(Pickets()->model()->index(2, 6));
             Key(Qt::Key_Delete);
         }},
        {"default typed", [&] { TypeInto(Control("SandEdit"), "0,15"); }},
        {"slope picked",
         [&] {
             auto* slope = Control<QComboBox>("SlopeList");
             slope->setFocus();
             QTest::keyClick(slope, Qt::Key_Down);
         }},
        {"pipe chosen", [&] { QTest::mouseClick(Control("PipeSteel"), Qt::LeftButton); }},
        {"wells ticked", [&] { QTest::mouseClick(Control("WellsCheck"), Qt::LeftButton); }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        const QStringList before = Snapshot() + Texts(Bill()) + Texts(Totals());
        const int steps = window_->UndoStack()->index();
        edit.run();
        const QStringList after = Snapshot() + Texts(Bill()) + Texts(Totals());
        ASSERT_NE(after, before);
        EXPECT_EQ(window_->UndoStack()->index(), steps + 1);
        Pickets()->setFocus();
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Difference(Snapshot() + Texts(Bill()) + Texts(Totals()), before), QString());
        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(Difference(Snapshot() + Texts(Bill()) + Texts(Totals()), after), QString());
        Key(Qt::Key_Z, Qt::ControlModifier);
    }
    ExpectBillOfTheCore();
}

// Pasted into a new route's empty row, undone and redone: the views are
// told of that row's texts, not only of the rows put in under it.
TEST_F(RouteWindowTest, ABlockRedoneIntoTheEmptyRowIsShownThere) {
    QGuiApplication::clipboard()->setText("ПК0+00\t1,5\nПК0+50\t1,8\n");
    Pickets()->setFocus();
    Pickets()->setCurrentIndex(Pickets()->model()->index(0, 0));
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Pickets()->model()->rowCount(), 2);
    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(Pickets()->model()->rowCount(), 1);  // the empty row to type into
    QSignalSpy changed(Pickets()->model(), &QAbstractItemModel::dataChanged);
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(Pickets()->model()->rowCount(), 2);
    EXPECT_EQ(Shown(Pickets(), 0, 0), "ПК0+00");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 0);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().column(), 0);
    EXPECT_EQ(changed[0][1].value<QModelIndex>().column(), Pickets()->model()->columnCount() - 1);
}

TEST_F(RouteWindowTest, SavedAndReopenedEveryTypedTextComesBack) {
    TypeDefaults("0,8", "1:0,5", " 100", "");
    QTest::mouseClick(Control("PipeSteel"), Qt::LeftButton);
    QTest::mouseClick(Control("WellsCheck"), Qt::LeftButton);
    TypeRows({{"ПК0+00", "1,50"},
              {"50.0", "1.8", "", "", "", "", "Сталь "},
              {"ПК 1 + 00", "2,1.1", "1", "0,5", "200", "0,2", "пластик", "нет"}});
    const QStringList typed = Snapshot();
    ASSERT_TRUE(window_->SaveTo(Path("маршрут.zroute")));
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("маршрут.zroute[*] — ") + kProgram);
    EXPECT_FALSE(window_->isWindowModified());
    EXPECT_EQ(window_->RecentFiles().value(0), Path("маршрут.zroute"));

    RouteWindow reopened;
    ASSERT_TRUE(reopened.OpenFile(Path("маршрут.zroute")));
    const QStringList read = SnapshotOf(reopened);
    EXPECT_EQ(read, typed.mid(0, typed.size() - 1) << QStringLiteral("title=маршрут.zroute[*] — ") + kProgram);
    EXPECT_TRUE(reopened.findChild<QRadioButton*>("PipeSteel")->isChecked());
    EXPECT_TRUE(reopened.findChild<QCheckBox*>("WellsCheck")->isChecked());
    EXPECT_EQ(reopened.findChild<QComboBox*>("SlopeList")->currentText(), "1:0,5");
}

// The files saved and opened are offered again under "Последние файлы",
// the latest first, and open from there.
TEST_F(RouteWindowTest, RecentFilesAreOfferedAndOpen) {
    TypeRows({{"0", "1"}, {"100", "2"}});
    ASSERT_TRUE(window_->SaveTo(Path("a.zroute")));
    ASSERT_TRUE(window_->SaveTo(Path("b.zroute")));
    QMenu* recent = nullptr;
    for (QMenu* menu : window_->findChildren<QMenu*>())
        if (menu->title().remove(u'&') == "Последние файлы") recent = menu;
    ASSERT_NE(recent, nullptr);
    emit recent->aboutToShow();
    ASSERT_GE(recent->actions().size(), 2);
    EXPECT_EQ(recent->actions()[0]->text(), "1 b.zroute");
    EXPECT_EQ(recent->actions()[1]->text(), "2 a.zroute");
    recent->actions()[1]->trigger();
    window_->WaitForLoad();
    EXPECT_EQ(window_->FilePath(), Path("a.zroute"));
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("a.zroute[*] — ") + kProgram);
}

TEST_F(RouteWindowTest, SaveOnAnUntitledRouteAsksForTheNameInTheFileDialog) {
    TypeRows({{"0", "1"}});
    const QString path = Path("route");
    auto seen = AnswerNextModal([&](QWidget* dialog) {
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText(path);
        PressEnter(name);
    });
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(seen->shown);
    EXPECT_EQ(seen->title, "Сохранить трассу");
    EXPECT_TRUE(QFile::exists(path + ".zroute"));
    EXPECT_EQ(window_->FilePath(), path + ".zroute");
    EXPECT_FALSE(window_->isWindowModified());
}

// Closing with unsaved changes: Save writes the file and closes, Discard
// closes and writes nothing, Cancel keeps the window and its changes.
TEST_F(RouteWindowTest, TheUnsavedChangesQuestionAnsweredEachWay) {
    TypeRows({{"0", "1"}, {"100", "2"}});
    ASSERT_TRUE(window_->SaveTo(Path("r.zroute")));
    const QByteArray saved = [&] {
        QFile file(Path("r.zroute"));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    struct Answer {
        const char* button;
        bool closes;
        bool written;
    } answers[] = {{"Отмена", false, false}, {"Не сохранять", true, false}, {"Сохранить", true, true}};
    for (const Answer& answer : answers) {
        SCOPED_TRACE(answer.button);
        window_->show();
        QApplication::setActiveWindow(window_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        TypeCell(1, 1, "2,5");
        ASSERT_TRUE(window_->isWindowModified());
        int boxWidth = 0, titleWidth = 0;
        auto seen = AnswerNextModal([&](QWidget* box) {
            boxWidth = box->width();
            QFont titleFont = box->font();
            titleFont.setBold(true);
            titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
            titleWidth = QFontMetrics(titleFont).horizontalAdvance(box->windowTitle());
            for (QAbstractButton* button : static_cast<QMessageBox*>(box)->buttons())
                if (button->text() == QString::fromUtf8(answer.button)) QTest::mouseClick(button, Qt::LeftButton);
        });
        const bool closed = window_->close();
        EXPECT_TRUE(seen->shown);
        EXPECT_EQ(seen->title, kProgram);
        EXPECT_EQ(seen->text, QStringLiteral("Трасса \"r.zroute\" изменена.\nСохранить изменения?"));
        // Room for the whole title, as a desktop draws it (bold, larger),
        // beside the frame's icon and three buttons.
        EXPECT_GE(boxWidth, titleWidth + 100) << "title " << titleWidth;
        QStringList buttons = seen->buttons;
        buttons.sort();
        EXPECT_EQ(buttons, QStringList({"Не сохранять", "Отмена", "Сохранить"}));
        EXPECT_EQ(closed, answer.closes);
        QFile file(Path("r.zroute"));
        file.open(QIODevice::ReadOnly);
        EXPECT_EQ(file.readAll() != saved, answer.written);
        EXPECT_EQ(window_->isWindowModified(), !answer.written && !answer.closes ? true : !answer.written);
        if (!answer.closes) {
            EXPECT_EQ(Shown(Pickets(), 1, 1), "2,5");
        }
        window_->UndoStack()->undo();
        window_->UndoStack()->setClean();
    }
}

TEST_F(RouteWindowTest, OpeningAnotherRouteWithUnsavedChangesCanBeCancelled) {
    TypeRows({{"0", "1"}});
    const QStringList before = Snapshot();
    auto seen = AnswerNextModal([](QWidget* box) { PressEscape(box); });
    Key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(seen->shown);
    EXPECT_EQ(seen->className, "QMessageBox");
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(RouteWindowTest, ABrokenFileIsNamedAndTheWindowStaysAsItWas) {
    TypeDefaults("0,8", "0,5", "100", "0,1");
    TypeRows({{"0", "1"}, {"100", "2"}});
    const QStringList before = Snapshot() + Texts(Bill()) + Texts(Totals());
    struct Broken {
        const char* name;
        QByteArray bytes;
        const char* place;
    } files[] = {
        {"broken.zroute",
         "{\n  \"format\": \"zemras-route\",\n  \"version\": 1,\n  \"rows\": [\n    [\"0\", \"1\"\n  ]\n}\n", "строка"},
        {"newer.zroute",
         "{\"format\": \"zemras-route\", \"version\": 99, \"columns\": [\"ПК\", \"Глубина\"], \"rows\": []}", "99"},
        {"unknown.csv", "ПК;Глубина;Глубна\n0;1;2\n", "Глубна"},
    };
    for (const Broken& file : files) {
        SCOPED_TRACE(file.name);
        QFile out(Path(QString::fromUtf8(file.name)));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file.bytes);
        out.close();
        auto seen = AnswerNextModal([](QWidget* box) { PressEnter(box); });
        EXPECT_FALSE(window_->OpenFile(out.fileName()));
        EXPECT_TRUE(seen->shown);
        EXPECT_EQ(seen->icon, QMessageBox::Critical);
        EXPECT_TRUE(seen->text.contains(QString::fromUtf8(file.name))) << seen->text.toStdString();
        EXPECT_TRUE(seen->text.contains(QString::fromUtf8(file.place))) << seen->text.toStdString();
        EXPECT_EQ(Snapshot() + Texts(Bill()) + Texts(Totals()), before);
    }
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a reader of the PDF finds in it: its text in reading order, page by
// page (a printer's resolution may move a text by a fraction of a point).
QString PdfText(const QString& path) {
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    EXPECT_TRUE(pdftotext.waitForFinished(30000));
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// The cells of a workbook's sheet, as a real reader finds them.
QString SheetCells(const QString& path) {
    QProcess python;
    python.start(
        QStringLiteral(ZEMRAS_SYSTEM_PYTHON),
        {QStringLiteral("-c"),
         QStringLiteral("import openpyxl, sys\n"
                        "for row in openpyxl.load_workbook(sys.argv[1])['Ведомость'].iter_rows(values_only=True):\n"
                        "    print(repr(row))\n"),
         path});
    EXPECT_TRUE(python.waitForFinished(30000));
    return QString::fromUtf8(python.readAllStandardOutput() + python.readAllStandardError());
}

// The window's exports and its print are the command line's bill: the same
// bytes for CSV and XLSX, the same text on the same pages for PDF and print.
TEST_F(RouteWindowTyped, ExportsAndPrintAreTheCommandLinesBill) {
    ASSERT_TRUE(window_->SaveTo(Path("route.zroute")));
    const route::RouteDocument& document = window_->Sheet()->Document();
    for (const char* type : {"csv", "xlsx", "pdf"}) {
        SCOPED_TRACE(type);
        const QString shown = Path(QStringLiteral("window.%1").arg(type));
        const QString command = Path(QStringLiteral("command.%1").arg(type));
        ASSERT_TRUE(window_->ExportTo(shown, QString::fromLatin1(type)));
        route::ExportBill(document, *route::BillFormatNamed(QString::fromLatin1(type)), command);
        if (QByteArray(type) == "pdf") {
            EXPECT_EQ(PdfText(shown), PdfText(command));
        } else if (QByteArray(type) == "csv") {
            EXPECT_EQ(Bytes(shown), Bytes(command));
        } else {
            EXPECT_EQ(SheetCells(shown), SheetCells(command));
        }
    }
    const QString pdf = PdfText(Path("window.pdf"));
    EXPECT_TRUE(pdf.contains("Ведомость объемов земляных работ"));
    EXPECT_TRUE(pdf.contains("ПК1+35,5"));
    EXPECT_TRUE(pdf.contains("Лист 2 из 2"));
    EXPECT_TRUE(SheetCells(Path("window.xlsx")).contains("'ПК1+35,5'"))
        << SheetCells(Path("window.xlsx")).toStdString();

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Path("printed.pdf"));
    ASSERT_TRUE(window_->PrintTo(printer));
    EXPECT_EQ(PdfText(Path("printed.pdf")), pdf);
}

TEST_F(RouteWindowTyped, AnExportWithAFailingSectionNamesItAndWritesNothing) {
    TypeCell(3, 1, "2,4,");
    auto seen = AnswerNextModal([](QWidget* box) { PressEnter(box); });
    EXPECT_FALSE(window_->ExportTo(Path("bill.csv"), "csv"));
    EXPECT_TRUE(seen->shown);
    EXPECT_EQ(seen->icon, QMessageBox::Critical);
    EXPECT_TRUE(seen->text.contains("«2,4,» — не число.")) << seen->text.toStdString();
    EXPECT_TRUE(seen->text.contains("пикет 4")) << seen->text.toStdString();
    EXPECT_FALSE(QFile::exists(Path("bill.csv")));
}

// The pickets go out as a CSV route document and come back cell for cell;
// a CSV imported keeps the window's defaults, which a CSV cannot hold.
TEST_F(RouteWindowTyped, TheRouteGoesOutAsCsvAndComesBack) {
    TypeCell(1, 6, "сталь; \"толстая\"");
    ASSERT_TRUE(window_->ExportRouteCsvTo(Path("route.csv")));
    const route::RouteDocument read = route::ParseRouteCsv(Bytes(Path("route.csv")).toStdString(), "route.csv");
    const route::RouteDocument& shown = window_->Sheet()->Document();
    ASSERT_EQ(read.rows.size(), shown.rows.size());
    for (std::size_t r = 0; r < read.rows.size(); ++r) EXPECT_EQ(read.rows[r].cells, shown.rows[r].cells) << r;

    TypeCell(1, 6, "");
    QTest::mouseClick(Control("PipeSteel"), Qt::LeftButton);
    ASSERT_TRUE(window_->OpenFile(Path("route.csv")));
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("route.csv[*] — ") + kProgram);
    EXPECT_TRUE(window_->isWindowModified());  // saved, it becomes a route file of its own
    EXPECT_EQ(window_->FilePath(), QString());
    EXPECT_EQ(Shown(Pickets(), 1, 6), "сталь; \"толстая\"");
    EXPECT_EQ(window_->Sheet()->Default(route::window::RouteDefault::Pipe), "сталь");
    EXPECT_EQ(window_->Sheet()->Default(route::window::RouteDefault::Slope), "0,5");
    EXPECT_EQ(window_->UndoStack()->count(), 0);
}

TEST_F(RouteWindowTest, TheNumericCellsCarryTheKeyFilter) {
    TypeRows({{"ПК0+00", "1д,5z"}});  // ПК takes letters, a depth none
    EXPECT_EQ(Shown(Pickets(), 0, 0), "ПК0+00");
    EXPECT_EQ(Shown(Pickets(), 0, 1), "1,5");
    TypeCell(0, 3, "0,5a");
    EXPECT_EQ(Shown(Pickets(), 0, 3), "0,5");
    TypeCell(0, 7, "да");  // a word column takes them
    EXPECT_EQ(Shown(Pickets(), 0, 7), "да");
}

// Every picket column typed into key by key: the five number columns drop
// the letters, ПК, Трубы and Колодцы keep them.
TEST_F(RouteWindowTest, EveryPicketColumnDropsLettersExactlyWhereNumbersGo) {
    const QString typed = QStringLiteral("1z,Ж5");
    const struct {
        route::RouteColumn column;
        const char* shown;
    } columns[] = {
        {route::RouteColumn::Chainage, "1z,Ж5"},  {route::RouteColumn::Depth, "1,5"},
        {route::RouteColumn::BottomWidth, "1,5"}, {route::RouteColumn::Slope, "1,5"},
        {route::RouteColumn::Diameter, "1,5"},    {route::RouteColumn::Sand, "1,5"},
        {route::RouteColumn::Pipe, "1z,Ж5"},      {route::RouteColumn::Wells, "1z,Ж5"},
    };
    ASSERT_EQ(std::size(columns), static_cast<std::size_t>(Pickets()->model()->columnCount()));
    TypeRows({{}});
    for (const auto& c : columns) {
        SCOPED_TRACE(route::RouteColumnName(c.column));
        TypeCell(0, route::Index(c.column), typed);
        EXPECT_EQ(Shown(Pickets(), 0, route::Index(c.column)), QString::fromUtf8(c.shown));
    }
}

// A cell committed as it was, opened and left with Return or typed over
// with its own text, is no edit: no undo step, and a saved route stays
// saved.
TEST_F(RouteWindowTest, ACellCommittedUnchangedMakesNoUndoStep) {
    TypeRows({{"ПК0+00", "1,5", "0,8", "0,5", "100", "0,1", "сталь", "да"}, {"ПК1+00", "2"}});
    ASSERT_TRUE(window_->SaveTo(Path("r.zroute")));
    const int steps = window_->UndoStack()->count();
    for (int column = 0; column < Pickets()->model()->columnCount(); ++column) {
        SCOPED_TRACE(column);
        const QString text = Shown(Pickets(), 0, column);
        Pickets()->setFocus();
        Pickets()->setCurrentIndex(Pickets()->model()->index(0, column));
        Key(Qt::Key_F2);  // the editor opens on the cell's text
        ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
        Key(Qt::Key_Return);
        QApplication::processEvents();
        TypeCell(0, column, text);
        EXPECT_EQ(Shown(Pickets(), 0, column), text);
        EXPECT_EQ(window_->UndoStack()->count(), steps);
        EXPECT_FALSE(window_->isWindowModified());
    }
    TypeCell(0, 1, "1,6");  // a change is one step
    EXPECT_EQ(window_->UndoStack()->count(), steps + 1);
    EXPECT_TRUE(window_->isWindowModified());
}

// The window keeps its totals edit by edit. A row inserted at the start, in
// the middle and just before the last picket, then filled in: the "Итого"
// row, its missing count too, is at each step the one a fresh bill of the
// same route shows, and undone, the route's own again.
TEST_F(RouteWindowTest, TotalsKeptAcrossAnInsertedRowAreAFreshBills) {
    TypeDefaults("0,8", "0,5", "100", "0,1");
    TypeRows({{"ПК1+00", "1,5"},
              {"ПК1+50", "1,8"},
              {"ПК2+00", "2,1", "", "", "", "", "сталь", "да"},
              {"ПК2+35,5", "2,4"},
              {"ПК3+00", "2"}});
    const auto freshTotals = [&] {
        route::WriteRouteFile(window_->Sheet()->Document(), Path("fresh.zroute"));
        RouteWindow fresh;
        EXPECT_TRUE(fresh.OpenFile(Path("fresh.zroute")));
        return Texts(fresh.findChild<QTableView*>(QStringLiteral("TotalsTable")));
    };
    const QStringList route = Texts(Totals());
    ASSERT_EQ(route, freshTotals());
    const struct {
        int row;
        const char* chainage;
        const char* depth;
    } inserts[] = {{0, "ПК0+60", "1,2"}, {2, "ПК1+75", "1,9"}, {4, "ПК2+80", "2,2"}};
    for (const auto& insert : inserts) {
        SCOPED_TRACE(insert.row);
        Pickets()->setFocus();
        Pickets()->setCurrentIndex(Pickets()->model()->index(insert.row, 0));
        Key(Qt::Key_Insert, Qt::ControlModifier);
        ASSERT_EQ(Pickets()->model()->rowCount(), 6);
        EXPECT_TRUE(Shown(Totals(), 0, 4).startsWith("не рассчитано участков:")) << Shown(Totals(), 0, 4).toStdString();
        EXPECT_EQ(Texts(Totals()), freshTotals());
        TypeCell(insert.row, 0, QString::fromUtf8(insert.chainage));
        EXPECT_EQ(Texts(Totals()), freshTotals());
        TypeCell(insert.row, 1, QString::fromUtf8(insert.depth));
        EXPECT_EQ(Shown(Totals(), 0, 4), QString());  // every section computed
        EXPECT_EQ(Texts(Totals()), freshTotals());
        for (int step = 0; step < 3; ++step) Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Texts(Totals()), route);
    }
}

// AltGr is Ctrl+Alt: a letter typed with it is still a letter, kept out of
// a number cell and a default's field, while Ctrl+A, C, X and V stay the
// field's commands.
TEST_F(RouteWindowTest, AltGrLettersAreKeptOutAndCtrlCommandsStillWork) {
    TypeRows({{"ПК0+00"}});
    const std::function<QLineEdit*()> fields[] = {
        [&] {
            Pickets()->setFocus();
            Pickets()->setCurrentIndex(Pickets()->model()->index(0, route::Index(route::RouteColumn::Depth)));
            TypeKeys("1");  // opens the cell's editor
            return qobject_cast<QLineEdit*>(QApplication::focusWidget());
        },
        [&] {
            auto* field = Control<QLineEdit>("BottomWidthEdit");
            field->setFocus();
            field->clear();
            TypeKeys("1");
            return field;
        },
    };
    for (const auto& open : fields) {
        QLineEdit* field = open();
        ASSERT_NE(field, nullptr);
        SCOPED_TRACE(field->objectName().toStdString());
        const Qt::KeyboardModifiers altGr = Qt::ControlModifier | Qt::AltModifier;
        for (auto [key, text] : {std::pair{Qt::Key_Z, "z"}, {Qt::Key_Q, "Q"}, {Qt::Key_unknown, "ж"}})
            QTest::sendKeyEvent(QTest::Click, field, key, QString::fromUtf8(text), altGr);
        TypeKeys("5");
        EXPECT_EQ(field->text(), "15");
        QGuiApplication::clipboard()->clear();
        Key(Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(field->selectedText(), "15");
        Key(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "15");
        Key(Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(field->text(), "");
        Key(Qt::Key_V, Qt::ControlModifier);
        Key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(field->text(), "1515");
        Key(Qt::Key_Escape);
    }
}

TEST_F(RouteWindowTyped, ThePrintPreviewShowsThePagesOfThePdf) {
    int pages = -1;
    auto seen = AnswerNextModal([&](QWidget* dialog) {
        QApplication::processEvents();
        if (auto* preview = dialog->findChild<QPrintPreviewWidget*>()) pages = preview->pageCount();
        dialog->close();
    });
    QAction* command = nullptr;
    for (QAction* action : window_->findChildren<QAction*>())
        if (action->text().remove(u'&') == "Предварительный просмотр…") command = action;
    ASSERT_NE(command, nullptr);
    command->trigger();
    EXPECT_TRUE(seen->shown);
    EXPECT_EQ(seen->className, "QPrintPreviewDialog");
    EXPECT_EQ(pages, 2);  // the bill, and the drawings
}

// A route of a picket every 25 m, its defaults given.
void WriteLongRoute(const QString& path, int sections) {
    route::RouteDocument document = RouteWithDefaults({}, {.diameter = "100"});
    for (int i = 0; i <= sections; ++i) {
        route::RouteRow row;
        row.cells.Set(0, std::to_string(25 * i));
        row.cells.Set(1, i % 2 ? "1,5" : "2");
        document.rows.push_back(row);
    }
    route::WriteRouteFile(document, path);
}

// A long export shows its progress after a moment; Cancel stops it with
// nothing written, and the window goes on as it was.
TEST_F(RouteWindowTest, ALongExportCanBeCancelledWithNothingWritten) {
    WriteLongRoute(Path("long.zroute"), 5000);
    ASSERT_TRUE(window_->OpenFile(Path("long.zroute")));
    const QStringList before = Snapshot();
    auto seen = AnswerNextModal(
        [](QWidget* dialog) {
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->text() == "Отмена") QTest::mouseClick(button, Qt::LeftButton);
        },
        10000);
    EXPECT_FALSE(window_->ExportTo(Path("long.pdf"), "pdf"));
    EXPECT_TRUE(seen->shown);
    EXPECT_EQ(seen->className, "QProgressDialog");
    EXPECT_FALSE(QFile::exists(Path("long.pdf")));
    EXPECT_EQ(Snapshot(), before);
}

// Holds the route loader at one of its gates, before it reads the file or
// before it counts the sections, until let through or cancelled.
class HeldLoads {
public:
    using Stage = route::window::RouteSheet::LoadStage;
    explicit HeldLoads(Stage held) : held_(held) {
        route::window::RouteSheet::SetLoadGate([this](Stage stage, const std::atomic<bool>& cancelled) {
            if (stage != held_) return;
            reached_ = true;
            while (!through_ && !cancelled) std::this_thread::yield();
        });
    }
    ~HeldLoads() { route::window::RouteSheet::SetLoadGate({}); }
    void LetThrough() { through_ = true; }
    void Hold() { through_ = reached_ = false; }
    // Waits for the loader on its own thread to come to the gate.
    void WaitUntilReached() const {
        while (!reached_) std::this_thread::yield();
    }

private:
    Stage held_;
    std::atomic<bool> through_{false};
    std::atomic<bool> reached_{false};
};

// Runs the event loop, as the window's own would, until the condition holds.
void ProcessEventsUntil(const std::function<bool()>& condition) {
    while (!condition()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// A long route loads while the window answers. With the loader held, the
// route shows, a posted event is handled, the "Итого" row says how many
// sections are counted and the window takes no edits; after half a second
// the status bar offers "Отмена", which stops the load: the window is as it
// was, bound to no file. Let through, the route loads whole and is bound.
TEST_F(RouteWindowTest, ALongRouteLoadsWhileTheWindowAnswersAndCancelLeavesItUnbound) {
    WriteLongRoute(Path("long.zroute"), 1000);
    HeldLoads loads(HeldLoads::Stage::Counting);
    const QStringList before = Snapshot();
    window_->BeginOpening(Path("long.zroute"));
    ProcessEventsUntil([&] { return window_->Sheet()->Counting(); });
    bool handled = false;
    QMetaObject::invokeMethod(
        window_.get(), [&] { handled = true; }, Qt::QueuedConnection);
    ProcessEventsUntil([&] { return handled; });
    EXPECT_TRUE(window_->Sheet()->Loading());
    EXPECT_EQ(Pickets()->model()->rowCount(), 1001);
    EXPECT_EQ(Shown(Bill(), 999, 2), "ПК250+00");
    EXPECT_EQ(Shown(Totals(), 0, 4), "рассчитано участков: 0 из 1000");
    for (int column : {3, 13, 19}) EXPECT_EQ(Shown(Totals(), 0, column), "—");
    EXPECT_FALSE(Control("DefaultsBox")->isEnabled());
    Pickets()->setFocus();
    Pickets()->setCurrentIndex(Pickets()->model()->index(0, 1));
    TypeKeys("7");
    Key(Qt::Key_Return);
    EXPECT_EQ(Shown(Pickets(), 0, 1), "2");
    EXPECT_EQ(window_->UndoStack()->count(), 0);

    auto* cancel = Control<QPushButton>("CancelLoadButton");
    ProcessEventsUntil([&] { return cancel->isVisible(); });
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_FALSE(window_->Sheet()->Loading());
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(window_->FilePath(), QString());
    EXPECT_FALSE(window_->isWindowModified());
    EXPECT_TRUE(Control("DefaultsBox")->isEnabled());
    EXPECT_FALSE(cancel->isVisible());

    window_->BeginOpening(Path("long.zroute"));
    ProcessEventsUntil([&] { return window_->Sheet()->Counting(); });
    loads.LetThrough();
    window_->WaitForLoad();
    EXPECT_EQ(window_->FilePath(), Path("long.zroute"));
    EXPECT_EQ(Shown(Totals(), 0, 3), "25000");
    EXPECT_EQ(Shown(Totals(), 0, 4), QString());
    EXPECT_TRUE(Control("DefaultsBox")->isEnabled());
    TypeCell(0, 1, "2,2");  // edits again
    EXPECT_EQ(Shown(Pickets(), 0, 1), "2,2");
}

// Saving, exporting and printing while a route loads wait for it: with the
// file not yet read, Ctrl+S saves the route loaded to its own file, not the
// one open before over the old file, and the bill exported and printed is
// the route loaded whole.
TEST_F(RouteWindowTest, SaveExportAndPrintWaitForTheLoad) {
    WriteLongRoute(Path("long.zroute"), 1000);
    const auto print = [&](const QString& path) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return window_->PrintTo(printer);
    };
    ASSERT_TRUE(window_->OpenFile(Path("long.zroute")));
    ASSERT_TRUE(print(Path("whole.pdf")));
    ASSERT_TRUE(window_->ExportTo(Path("whole.csv"), "csv"));
    const struct {
        const char* name;
        std::function<bool()> run;
        std::function<bool()> whole;
    } commands[] = {
        {"save",
         [&] {
             Key(Qt::Key_S, Qt::ControlModifier);
             return !window_->isWindowModified();
         },
         [&] {
             return Bytes(Path("short.zroute")) == Bytes(Path("saved short.zroute")) &&
                    route::ReadRoute(Path("long.zroute")).rows.size() == 1001;
         }},
        {"export", [&] { return window_->ExportTo(Path("bill.csv"), "csv"); },
         [&] { return Bytes(Path("bill.csv")) == Bytes(Path("whole.csv")); }},
        {"print", [&] { return print(Path("printed.pdf")); },
         [&] { return PdfText(Path("printed.pdf")) == PdfText(Path("whole.pdf")); }},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        // A short route of its own, saved, open before the long one.
        Pickets()->setFocus();
        Key(Qt::Key_N, Qt::ControlModifier);
        ASSERT_EQ(window_->FilePath(), QString());
        TypeRows({{"0", "1"}, {"100", "2"}});
        ASSERT_TRUE(window_->SaveTo(Path("short.zroute")));
        QFile::remove(Path("saved short.zroute"));
        QFile::copy(Path("short.zroute"), Path("saved short.zroute"));
        HeldLoads loads(HeldLoads::Stage::Reading);
        window_->BeginOpening(Path("long.zroute"));
        loads.WaitUntilReached();
        QTimer::singleShot(0, [&] { loads.LetThrough(); });  // from the loop the command waits in
        EXPECT_TRUE(command.run());
        EXPECT_FALSE(window_->Sheet()->Loading());
        EXPECT_EQ(window_->FilePath(), Path("long.zroute"));
        EXPECT_TRUE(command.whole());
    }
}

// On a long route, a default changed recounts every section off the GUI
// thread: held there, the bill's rows show the new default at once and the
// "Итого" row "—" with how many sections are counted; an override typed
// meanwhile is right at once in its row, and counted. Let through, the
// totals are those of the route opened afresh.
TEST_F(RouteWindowTest, ADefaultChangedOnALongRouteIsCountedOffTheWindowsThread) {
    WriteLongRoute(Path("long.zroute"), 1000);
    ASSERT_TRUE(window_->OpenFile(Path("long.zroute")));
    const QStringList before = Texts(Totals());
    HeldLoads recounts(HeldLoads::Stage::Counting);
    TypeInto(Control("BottomWidthEdit"), "1,2");
    recounts.WaitUntilReached();
    EXPECT_EQ(Shown(Bill(), 0, route::kBillBottomWidth), "1,2");
    EXPECT_EQ(Shown(Bill(), 999, route::kBillBottomWidth), "1,2");
    EXPECT_EQ(Shown(Totals(), 0, 3), "—");
    EXPECT_EQ(Shown(Totals(), 0, 4), "рассчитано участков: 0 из 1000");
    TypeCell(1, route::Index(route::RouteColumn::Pipe), "сталь");
    EXPECT_EQ(Shown(Bill(), 1, route::kBillPipe), "сталь");
    EXPECT_EQ(Shown(Totals(), 0, 4), "рассчитано участков: 1 из 1000");
    recounts.LetThrough();
    ProcessEventsUntil([&] { return !window_->Sheet()->Recounting(); });
    ASSERT_TRUE(window_->SaveTo(Path("changed.zroute")));
    RouteWindow fresh;
    ASSERT_TRUE(fresh.OpenFile(Path("changed.zroute")));
    EXPECT_EQ(Texts(Totals()), Texts(fresh.findChild<QTableView*>(QStringLiteral("TotalsTable"))));
    EXPECT_NE(Texts(Totals()), before);
}

// Whether the screen shows a widget as it paints itself now: what an edit
// changed in it has been drawn.
bool ShownOnScreen(QWidget* widget) {
    QWidget* window = widget->window();
    const QPoint at = widget->mapTo(window, QPoint(0, 0));
    const QImage seen = window->screen()
                            ->grabWindow(window->winId(), at.x(), at.y(), widget->width(), widget->height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    return seen == widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A pasted block of any size is one change of each table and one undo step.
// A long one shows at once, its sections counted off the GUI thread: held
// there, the "Итого" row says how many are counted, on the screen too once
// the bill has waited its moment for the count; let through, the totals are
// the route's own. Undone and redone, it is the same again.
TEST_F(RouteWindowTest, ALargePastedBlockIsOneChangeAndOneUndoStep) {
    HeldLoads recounts(HeldLoads::Stage::Counting);
    TypeDefaults("0,8", "0,5", "100", "0,1");
    TypeRows({{"ПК0+00", "1,5"}});
    const QStringList before = Snapshot() + Texts(Totals());
    QString block;
    for (int i = 1; i <= 2000; ++i) block += QStringLiteral("%1\t%2\n").arg(10 * i).arg(i % 2 ? "1,8" : "2,1");
    QGuiApplication::clipboard()->setText(block);
    const int steps = window_->UndoStack()->count();
    QSignalSpy picketsChanged(Pickets()->model(), &QAbstractItemModel::dataChanged);
    QSignalSpy picketsAdded(Pickets()->model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy sectionsAdded(Bill()->model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy totalsChanged(Totals()->model(), &QAbstractItemModel::dataChanged);
    Pickets()->setFocus();
    Pickets()->setCurrentIndex(Pickets()->model()->index(0, 0));
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Pickets()->model()->rowCount(), 2000);
    EXPECT_EQ(picketsChanged.count(), 1);
    EXPECT_EQ(picketsAdded.count(), 1);
    EXPECT_EQ(sectionsAdded.count(), 1);
    EXPECT_EQ(totalsChanged.count(), 1);
    EXPECT_EQ(window_->UndoStack()->count(), steps + 1);
    EXPECT_EQ(Shown(Bill(), 1998, 2), "ПК200+00");
    recounts.WaitUntilReached();
    EXPECT_EQ(Shown(Totals(), 0, 3), "—");
    EXPECT_EQ(Shown(Totals(), 0, 4), "рассчитано участков: 0 из 1999");
    ProcessEventsUntil([&] { return ShownOnScreen(Totals()); });
    recounts.LetThrough();
    ProcessEventsUntil([&] { return !window_->Sheet()->Recounting(); });
    EXPECT_EQ(Shown(Totals(), 0, 3), "19990");
    ProcessEventsUntil([&] { return ShownOnScreen(Totals()); });
    route::WriteRouteFile(window_->Sheet()->Document(), Path("pasted.zroute"));
    RouteWindow fresh;
    ASSERT_TRUE(fresh.OpenFile(Path("pasted.zroute")));
    EXPECT_EQ(Texts(Totals()), Texts(fresh.findChild<QTableView*>(QStringLiteral("TotalsTable"))));
    const QStringList after = Snapshot() + Texts(Bill()) + Texts(Totals());
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Snapshot() + Texts(Totals()), before);
    // Redone, the rows come back whole and are counted again; undone again,
    // they go.
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ProcessEventsUntil([&] { return !window_->Sheet()->Recounting(); });
    EXPECT_EQ(Snapshot() + Texts(Bill()) + Texts(Totals()), after);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Snapshot() + Texts(Totals()), before);
}

// A long clipboard text is converted in parts; a part never ends inside a
// character beyond the BMP (two UTF-16 units), whatever the length.
TEST(PastedText, ALongTextConvertedInPartsIsTheTextInUtf8) {
    for (int extra = 0; extra < 6; ++extra) {
        QString text;
        for (int i = 0; i < 300000 + extra; ++i) text += QString::fromUtf8(i % 5 ? "😀" : "ж\t—");
        SCOPED_TRACE(extra);
        ASSERT_EQ(route::window::PastedText(text), text.toStdString());
        // Halves of surrogate pairs standing alone, some at the parts' ends.
        for (qsizetype at = 0; at < text.size(); at += text.size() / 29 + extra)
            text[at] = QChar(at % 2 ? 0xD83D : 0xDE00);
        ASSERT_EQ(route::window::PastedText(text), text.toStdString());
    }
}

TEST_F(RouteWindowTest, ControlsAreNamedAndTabOrderFollowsReadingOrder) {
    const char* order[] = {"PipePlastic", "WellsCheck",   "BottomWidthEdit", "SlopeList", "DiameterEdit",
                           "SandEdit",    "ObjectEdit",   "CustomerEdit",    "DateEdit",  "AuthorEdit",
                           "CheckerEdit", "DecimalsList", "PicketsTable",    "BillTable", "TotalsTable"};
    Control("PipePlastic")->setFocus();
    for (const char* name : order) {
        SCOPED_TRACE(name);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        if (auto* list = qobject_cast<QComboBox*>(focused->parentWidget())) focused = list;
        EXPECT_EQ(focused->objectName(), QString::fromLatin1(name));
        EXPECT_FALSE(focused->accessibleName().isEmpty());
        Key(Qt::Key_Tab);
    }
    EXPECT_EQ(Control("BottomWidthEdit")->accessibleName(), "Ширина траншей по дну, м");
    EXPECT_EQ(Control("PipeSteel")->accessibleName(), "Укладка стальных и чугунных труб");
    EXPECT_FALSE(Control("ProfileView")->accessibleName().isEmpty());
}

TEST_F(RouteWindowTyped, TheProfileMarksTheCurrentSection) {
    auto* profile = Control("ProfileView");
    Pickets()->setFocus();
    Pickets()->setCurrentIndex(Pickets()->model()->index(0, 1));
    const QImage first = profile->grab().toImage();
    Pickets()->setCurrentIndex(Pickets()->model()->index(2, 1));
    const QImage third = profile->grab().toImage();
    EXPECT_NE(first, third);
    // The last picket's row shows the section it ends.
    Pickets()->setCurrentIndex(Pickets()->model()->index(4, 0));
    const QImage last = profile->grab().toImage();
    Pickets()->setCurrentIndex(Pickets()->model()->index(3, 0));
    EXPECT_EQ(profile->grab().toImage(), last);
}

}  // namespace
}  // namespace zemras::test
