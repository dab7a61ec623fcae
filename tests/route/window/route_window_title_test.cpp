// The object's data and the bill's rounding typed in the route window
// beside the defaults: named for a screen reader, each change one undo
// step, the bill rounded at once, all of it kept in the route file.
#include <QComboBox>
#include <QLineEdit>

#include "RouteWindowFixture.h"
#include "io/RouteIo.h"
#include "model/BillRounding.h"
#include "model/RouteBill.h"
#include "model/RouteFile.h"

namespace zemras::test {
namespace {

using route::RouteColumn;

// Checks that the title fields, the rounding choice and the command line's options reach the route
// document, the bill on screen and the saved file alike. SetUp writes a small route, opens it and
// keeps the unrounded texts in full_, which must be taken before a test touches the decimals. The
// tests then change the window and compare it with two other sources: ModelTexts, which works out
// the same bill from the model alone, and a second window that opens the saved file.
class RouteWindowTitle : public RouteWindowTest {
protected:
    void SetUp() override {
        RouteWindowTest::SetUp();
        route::RouteDocument d;
        d.defaults[route::Index(RouteColumn::BottomWidth)] = "0,8";
        d.defaults[route::Index(RouteColumn::Slope)] = "0,67";
        d.defaults[route::Index(RouteColumn::Diameter)] = "315";
        d.defaults[route::Index(RouteColumn::Sand)] = "0,15";
        d.defaults[route::Index(RouteColumn::Pipe)] = "пластик";
        // The uneven distances of 37,5, 74,75 and 87,75 m and the uneven depths leave the rounding
        // something to change.
        const char* const pickets[][2] = {
            {"ПК0+00", "1,83"}, {"ПК0+37,5", "2,115"}, {"ПК1+12,25", "1,975"}, {"ПК2+00", "2,4"}};
        for (const auto& picket : pickets) {
            route::RouteRow row;
            row.cells.Set(route::Index(RouteColumn::Chainage), picket[0]);
            row.cells.Set(route::Index(RouteColumn::Depth), picket[1]);
            d.rows.push_back(row);
        }
        route::WriteRouteFile(d, Path("route.zroute"));
        // A failure here keeps the test's body from running, since it needs an open route.
        ASSERT_TRUE(window_->OpenFile(Path("route.zroute")));
        full_ = Texts(Bill()) + Texts(Totals());
    }

    // The bill and totals the model gives the window's route at decimals.
    static QStringList ModelTexts(route::RouteDocument document, std::optional<int> decimals) {
        // The document comes by value, so the caller's own decimals stay as they were.
        document.decimals = decimals;
        QStringList texts;
        const route::RouteBill bill(document);
        // The rows' texts are gathered while forEach runs and the totals' after it returns, the
        // same order as Texts(Bill()) + Texts(Totals()).
        const route::BillTotals totals = bill.forEach([&](const route::BillRow& row) {
            for (const std::string& text : row.texts()) texts << QString::fromStdString(text);
        });
        for (const std::string& text : route::TotalsTexts(totals)) texts << QString::fromStdString(text);
        return texts;
    }

    QStringList full_;
};

TEST_F(RouteWindowTitle, ObjectsDataTypedIsOneUndoStepEachAndKeptInTheFile) {
    const std::pair<const char*, const char*> kTyped[] = {
        {"ObjectEdit", "Водопровод ул. Лесная"}, {"CustomerEdit", "ООО «Пример»"}, {"DateEdit", "26.12.2026"},
        {"AuthorEdit", "Иванов И. И."},          {"CheckerEdit", "Петров П. П."},
    };
    // Runs in parallel with kTyped: a field added there needs its accessible name at the same
    // place here.
    const char* const kNames[] = {"Объект", "Заказчик", "Дата", "Составил", "Проверил"};
    for (std::size_t k = 0; k < std::size(kTyped); ++k) {
        auto* field = Control<QLineEdit>(kTyped[k].first);
        EXPECT_EQ(field->accessibleName(), QString::fromUtf8(kNames[k]));
        TypeInto(field, QString::fromUtf8(kTyped[k].second));
    }
    // The reference follows the live document, so the checks after undo and redo read the new
    // values through it.
    const route::RouteTitle& title = window_->Sheet()->Document().title;
    EXPECT_EQ(title.object, "Водопровод ул. Лесная");
    EXPECT_EQ(title.customer, "ООО «Пример»");
    EXPECT_EQ(title.date, "26.12.2026");
    EXPECT_EQ(title.author, "Иванов И. И.");
    EXPECT_EQ(title.checker, "Петров П. П.");
    EXPECT_TRUE(window_->isWindowModified());

    // Ctrl+Z takes back the last field's typing whole, in the field too.
    Key(Qt::Key_Z, Qt::ControlModifier);
    // The twelve characters of the name go in one step, and the fields typed earlier keep their
    // text.
    EXPECT_EQ(title.checker, "");
    EXPECT_EQ(Control<QLineEdit>("CheckerEdit")->text(), "");
    Key(Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(title.checker, "Петров П. П.");

    ASSERT_TRUE(window_->SaveTo(Path("titled.zroute")));
    const route::RouteDocument saved = route::ReadRoute(Path("titled.zroute"));
    EXPECT_EQ(saved.title.object, title.object);
    EXPECT_EQ(saved.title.checker, title.checker);
    EXPECT_EQ(route::RouteFileVersionOf(saved), 2);
    RouteWindow reopened;
    ASSERT_TRUE(reopened.OpenFile(Path("titled.zroute")));
    EXPECT_EQ(reopened.findChild<QLineEdit*>(QStringLiteral("CustomerEdit"))->text(), "ООО «Пример»");
    EXPECT_EQ(reopened.findChild<QLineEdit*>(QStringLiteral("DateEdit"))->text(), "26.12.2026");
}

TEST_F(RouteWindowTitle, DecimalsChosenRoundTheBillAtOnceAndUndoBringsEveryDigitBack) {
    auto* list = Control<QComboBox>("DecimalsList");
    EXPECT_EQ(list->accessibleName(), "Знаков после запятой в ведомости");
    EXPECT_EQ(list->currentText(), "все цифры");
    // A copy taken before the choice, so that the model can be asked for either rounding later.
    const route::RouteDocument document = window_->Sheet()->Document();
    EXPECT_EQ(full_, ModelTexts(document, std::nullopt));

    list->setFocus();
    // The presses pass through 0 and 1, yet the one Ctrl+Z below leads from 2 straight back to no
    // rounding: the run is a single undo step.
    for (int k = 0; k < 3; ++k) Key(Qt::Key_Down);  // все цифры, 0, 1, 2
    EXPECT_EQ(list->currentText(), "2");
    EXPECT_EQ(window_->Sheet()->Decimals(), 2);
    const QStringList rounded = Texts(Bill()) + Texts(Totals());
    EXPECT_EQ(rounded, ModelTexts(document, 2));
    // Without a difference here the comparisons after the undo would prove nothing.
    EXPECT_NE(rounded, full_);
    EXPECT_EQ(Shown(Totals(), 0, route::kBillFirstVolume).count(u','), 1);
    EXPECT_TRUE(Shown(Totals(), 0, route::kBillFirstVolume).section(u',', 1).size() == 2);

    // Saved before the undo, so the file keeps 2 while the window goes back to every digit.
    ASSERT_TRUE(window_->SaveTo(Path("rounded.zroute")));
    EXPECT_EQ(route::ReadRoute(Path("rounded.zroute")).decimals, 2);

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window_->Sheet()->Decimals(), std::nullopt);
    EXPECT_EQ(list->currentText(), "все цифры");
    EXPECT_EQ(Texts(Bill()) + Texts(Totals()), full_);

    RouteWindow reopened;
    ASSERT_TRUE(reopened.OpenFile(Path("rounded.zroute")));
    EXPECT_EQ(reopened.findChild<QComboBox*>(QStringLiteral("DecimalsList"))->currentText(), "2");
    // The totals are the last kBillColumnCount texts of the list, after the bill's rows.
    EXPECT_EQ(Texts(reopened.findChild<QTableView*>(QStringLiteral("TotalsTable"))),
              ModelTexts(document, 2).mid(rounded.size() - route::kBillColumnCount));
}

TEST_F(RouteWindowTitle, TheCommandLinesDataAndDecimalsStandOverTheFiles) {
    route::RouteDocument d = route::ReadRoute(Path("route.zroute"));
    d.title.object = "Из файла";
    d.title.author = "Иванов И. И.";
    d.decimals = 3;
    route::WriteRouteFile(d, Path("titled.zroute"));
    route::RouteOptions given;
    // The author is left unset here, so the one from the file stands.
    given.title.object = "Из командной строки";
    given.decimals = 1;
    window_->BeginOpening(Path("titled.zroute"), given);
    // The fields may be read only after the load that BeginOpening started has ended.
    window_->WaitForLoad();
    EXPECT_EQ(Control<QLineEdit>("ObjectEdit")->text(), "Из командной строки");
    EXPECT_EQ(Control<QLineEdit>("AuthorEdit")->text(), "Иванов И. И.");
    EXPECT_EQ(Control<QComboBox>("DecimalsList")->currentText(), "1");
    // ModelTexts puts 1 in place of the 3 that d carries.
    EXPECT_EQ(Texts(Totals()), ModelTexts(d, 1).mid(ModelTexts(d, 1).size() - route::kBillColumnCount));
    EXPECT_TRUE(window_->isWindowModified()) << "the route differs from its file";
}

}  // namespace
}  // namespace zemras::test
