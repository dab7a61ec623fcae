// The engineering tab "ИНЖЕНЕРНЫЕ КОММУНИКАЦИИ" on real widgets, driven by
// mouse and keyboard; error boxes are answered as a person would.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "engineering/EngineeringTab.h"
#include "support/ModalBox.h"
#include "support/TabFixture.h"
#include "zemras/insulation.h"
#include "zemras/numtext.h"

namespace {

using zemras::test::LayoutRow;

// Drives the engineering tab through its radio buttons, fields and buttons and checks what a
// person would see: texts, visibility, focus, error boxes and window moves. The fixture finds
// controls by object name, and OpenInsulation and PickMaterial bring the insulation panel to the
// state most calculations start from. Expected values stand in tables, and those for the
// calculation share one order of columns: the inputs as listed here, which is the order the
// calculation reads them in, and the results as listed in kResults. Reordering either list shifts
// the meaning of the tables that are indexed along with it.
const char* const kInputs[] = {"Edit45", "Edit46", "Edit51", "Edit47"};
// Not in the order of the numbers: Edit56 stands before Edit50, as in the results column of
// InsulationCase and in the lists compared with ResultTexts.
const char* const kResults[] = {"Edit48", "Edit49", "Edit56", "Edit50"};

class EngineeringTabTest : public zemras::test::TabFixture<zemras::ui::EngineeringTab> {
protected:
    // A radio button takes a click on its mark or caption, not on the
    // free width beside a short caption: click near the mark.
    void Click(const char* name) {
        QWidget* control = Control(name);
        const bool radio = qobject_cast<QRadioButton*>(control) != nullptr;
        // A null QPoint makes QTest click the middle of the control, which suits the push buttons;
        // a radio button is clicked 6 pixels from its left edge.
        QTest::mouseClick(control, Qt::LeftButton, {}, radio ? QPoint(6, control->height() / 2) : QPoint());
    }

    using TabFixture::TypeInto;
    // The using line above keeps the base's overloads visible, which this one would otherwise
    // hide; it calls them with the control it has looked up.
    void TypeInto(const char* name, const char* text) { TypeInto(Control(name), QString::fromUtf8(text)); }

    // The click also moves the focus to Edit45, and the test of the panel's tab order starts from
    // there.
    void OpenInsulation() {
        Click("RadioButton6");
        ASSERT_TRUE(Shown("GroupBox14"));
    }

    // Picks a material from the open drop-down list with the mouse.
    void PickMaterial(int position) {
        auto* list = Control<QComboBox>("ComboBox11");
        list->showPopup();
        QAbstractItemView* view = list->view();
        ASSERT_TRUE(view->isVisible());
        // visualRect answers in the coordinates of the viewport, so the click must go to the
        // viewport and not to the view itself.
        const QRect item = view->visualRect(list->model()->index(position, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
        // Confirms that the click landed on the wanted row before a caller looks at the
        // coefficient.
        EXPECT_EQ(list->currentText(), QString::fromUtf8(zemras::InsulationMaterialTable[position].Item));
    }

    // Gives the texts in the order of kResults, so a whole calculation can be compared with one
    // list.
    QStringList ResultTexts() const {
        QStringList texts;
        for (const char* field : kResults) texts << Text(field);
        return texts;
    }
};

TEST_F(EngineeringTabTest, StartsWithThePromptSelectedAndAnEmptyFrame) {
    EXPECT_EQ(tab_->objectName(), "TabSheet3");
    auto* prompt = Control<QRadioButton>("RadioButton7");
    EXPECT_TRUE(prompt->isChecked());
    EXPECT_EQ(prompt->text(), "Выберите нужную позицию");
    EXPECT_EQ(prompt->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::red));
    EXPECT_FALSE(Control<QRadioButton>("RadioButton6")->isChecked());
    EXPECT_FALSE(Control<QRadioButton>("RadioButton8")->isChecked());
    EXPECT_EQ(Control<QRadioButton>("RadioButton6")->text(), "Теплоизоляция трубопроводов ");
    EXPECT_EQ(Control<QRadioButton>("RadioButton8")->text(), "Блоки бетоные для стен подвалов ГОСТ 13579-78");
    EXPECT_EQ(Control("RadioButton6")->property("hint").toString(),
              "Теплоизоляция трубопроводов и оборудования@цилиндрической формы");
    EXPECT_TRUE(Control("RadioButton6")->property("showHint").toBool());
    // The three buttons sit directly on GroupBox12 and not in RadioGroup2, the frame drawn behind
    // them.
    for (const char* radio : {"RadioButton6", "RadioButton7", "RadioButton8"})
        EXPECT_EQ(Control(radio)->parentWidget()->objectName(), "GroupBox12") << radio;
    EXPECT_EQ(Control<QGroupBox>("RadioGroup2")->title(), "");
    EXPECT_EQ(Control<QGroupBox>("GroupBox12")->title(), "Инженерные расчеты и справочники");
    EXPECT_EQ(Control<QGroupBox>("GroupBox13")->title(), "Окна расчетных данных");
    EXPECT_TRUE(Shown("RadioGroup2"));
    EXPECT_TRUE(Shown("GroupBox13"));
    EXPECT_FALSE(Shown("GroupBox14"));
    EXPECT_FALSE(Shown("GroupBox17"));
    // Asked relative to its parent, because GroupBox17 is hidden too and a plain visibility check
    // would be false whatever the state of GroupBox19.
    EXPECT_FALSE(Control("GroupBox19")->isVisibleTo(Control("GroupBox17")));
    // Selected from the start although its sub-panel is hidden; this is why a first click on it
    // brings nothing up.
    EXPECT_TRUE(Control<QRadioButton>("RadioButton20")->isChecked());

    auto* material = Control<QComboBox>("ComboBox11");
    // Fatal on a mismatch, since the loop below uses the list's positions as indexes into the
    // table.
    ASSERT_EQ(material->count(), int(zemras::InsulationMaterialTable.size()));
    for (int i = 0; i < material->count(); ++i)
        EXPECT_EQ(material->itemText(i), QString::fromUtf8(zemras::InsulationMaterialTable[i].Item));
    EXPECT_EQ(material->currentText(), "по выбору");
    // The coefficient starts at 1, unlike the other fields, which start at 0.
    EXPECT_EQ(Text("Edit47"), "1");
    for (const char* field : {"Edit45", "Edit46", "Edit51", "Edit48", "Edit49", "Edit50", "Edit56"})
        EXPECT_EQ(Text(field), "0") << field;
}

// The form as the user sees it, each panel brought up.
const LayoutRow kLayout[] = {
    {"GroupBox12", "QGroupBox", "TabSheet3", {0, 8, 313, 569}, "Инженерные расчеты и справочники"},
    {"RadioGroup2", "QGroupBox", "GroupBox12", {8, 16, 297, 545}, ""},
    {"RadioButton7", "QRadioButton", "GroupBox12", {16, 32, 177, 17}, "Выберите нужную позицию"},
    {"RadioButton6", "QRadioButton", "GroupBox12", {16, 56, 281, 17}, "Теплоизоляция трубопроводов "},
    {"RadioButton8", "QRadioButton", "GroupBox12", {16, 72, 273, 17}, "Блоки бетоные для стен подвалов ГОСТ 13579-78"},
    {"GroupBox13", "QGroupBox", "TabSheet3", {320, 8, 369, 569}, "Окна расчетных данных"},
    {"GroupBox14", "QGroupBox", "GroupBox13", {8, 16, 353, 465}, "Изоляция круглых труб"},
    {"Label39", "QLabel", "GroupBox14", {8, 16, 194, 13}, "Наружный диаметр трубопровода, мм"},
    {"Edit45", "QLineEdit", "GroupBox14", {8, 32, 50, 21}, "0"},
    {"Label40", "QLabel", "GroupBox14", {8, 56, 175, 13}, "Толщина изоляционного слоя, мм"},
    {"Edit46", "QLineEdit", "GroupBox14", {8, 72, 50, 21}, "0"},
    {"Label43", "QLabel", "GroupBox14", {8, 96, 120, 13}, "Длина трубопровода, м"},
    {"Edit51", "QLineEdit", "GroupBox14", {8, 112, 50, 21}, "0"},
    {"Label41", "QLabel", "GroupBox14", {8, 144, 157, 13}, "Теплоизоляционный материал"},
    {"ComboBox11", "QComboBox", "GroupBox14", {8, 160, 337, 21}, "по выбору"},
    {"Label42", "QLabel", "GroupBox14", {8, 192, 131, 13}, "Коэффициент уплотнения"},
    {"Edit47", "QLineEdit", "GroupBox14", {8, 208, 50, 21}, "1"},
    {"GroupBox15", "QGroupBox", "GroupBox14", {8, 240, 337, 161}, "Итоги расчета"},
    {"Edit48", "QLineEdit", "GroupBox15", {8, 32, 50, 21}, "0"},
    {"Label44", "QLabel", "GroupBox15", {62, 30, 270, 13}, "- Площадь наружной поверхности неизолированного"},
    {"Label45", "QLabel", "GroupBox15", {67, 43, 90, 13}, "трубопровода, м2"},
    {"Edit49", "QLineEdit", "GroupBox15", {8, 64, 50, 21}, "0"},
    {"Label46", "QLabel", "GroupBox15", {62, 66, 112, 13}, "- Объем изоляции, м3"},
    {"Edit56", "QLineEdit", "GroupBox15", {8, 96, 50, 21}, "0"},
    {"Label48", "QLabel", "GroupBox15", {64, 100, 199, 13}, "- Объем изоляционного материала, м3"},
    {"Edit50", "QLineEdit", "GroupBox15", {8, 128, 50, 21}, "0"},
    {"Label47", "QLabel", "GroupBox15", {62, 130, 243, 13}, "- Площадь наружной поверхности изоляции, м2"},
    {"Button15", "QPushButton", "GroupBox14", {184, 408, 75, 25}, "РАСЧЕТ"},
    {"Button16", "QPushButton", "GroupBox14", {264, 408, 75, 25}, "ОЧИСТИТЬ"},
    {"GroupBox17", "QGroupBox", "GroupBox13", {8, 16, 353, 545}, "ГОСТ 13579-78"},
    {"GroupBox18", "QGroupBox", "GroupBox17", {8, 16, 337, 73}, ""},
    {"RadioButton20", "QRadioButton", "GroupBox18", {8, 16, 113, 17}, "ФБС"},
    {"RadioButton21", "QRadioButton", "GroupBox18", {8, 32, 113, 17}, "ФБВ"},
    {"RadioButton22", "QRadioButton", "GroupBox18", {8, 48, 113, 17}, "ФБП"},
    {"GroupBox19", "QGroupBox", "GroupBox17", {8, 88, 337, 417}, "ФБС"},
    {"Label53", "QLabel", "GroupBox19", {8, 24, 66, 13}, "Марка блока"},
    {"ComboBox13", "QComboBox", "GroupBox19", {8, 40, 177, 21}, "по выбору"},
    {"Edit60", "QLineEdit", "GroupBox19", {8, 72, 50, 21}, "0"},
    {"Label54", "QLabel", "GroupBox19", {64, 76, 55, 13}, "- Всего шт."},
    {"Label55", "QLabel", "GroupBox19", {8, 104, 134, 13}, "Полное название изделия"},
    {"Memo1", "QPlainTextEdit", "GroupBox19", {8, 120, 321, 65}, ""},
    {"Bevel1", "QFrame", "GroupBox19", {2, 192, 166, 185}, ""},
    {"Bevel2", "QFrame", "GroupBox19", {168, 192, 166, 185}, ""},
    {"Edit61", "QLineEdit", "GroupBox19", {8, 216, 50, 21}, "0"},
    {"Edit62", "QLineEdit", "GroupBox19", {8, 256, 50, 21}, "0"},
    {"Edit63", "QLineEdit", "GroupBox19", {8, 296, 50, 21}, "0"},
    {"Edit64", "QLineEdit", "GroupBox19", {8, 344, 50, 21}, "0"},
    {"Button17", "QPushButton", "GroupBox19", {88, 384, 75, 25}, "РАСЧЕТ"},
    {"Button18", "QPushButton", "GroupBox19", {174, 384, 75, 25}, "ОЧИСТИТЬ"},
};

TEST_F(EngineeringTabTest, ShowsEveryControlAtItsPlaceWithItsText) {
    const QColor red(Qt::red);
    // Red marks these captions only in part of the results: Label46, checked next, has another
    // colour.
    for (const char* name : {"Label44", "Label45", "Label48", "Label47", "Label54"})
        EXPECT_EQ(Control(name)->palette().color(QPalette::Active, QPalette::WindowText), red) << name;
    EXPECT_NE(Control("Label46")->palette().color(QPalette::Active, QPalette::WindowText), red);
    for (const char* bevel : {"Bevel1", "Bevel2"}) {
        EXPECT_EQ(Control<QFrame>(bevel)->frameShape(), QFrame::Box);
        EXPECT_EQ(Control<QFrame>(bevel)->frameShadow(), QFrame::Sunken);
    }

    // Bring every panel up, so that each control is on screen.
    Click("RadioButton6");
    Click("RadioButton8");
    // RadioButton20 is selected already, so another type has to be chosen first; only the change
    // back to it shows GroupBox19.
    Click("RadioButton21");
    Click("RadioButton20");
    for (const LayoutRow& row : kLayout) {
        // Names the control in a failure message, as the checks in the loop share the same lines.
        SCOPED_TRACE(row.name);
        QWidget* control = Control(row.name);
        ASSERT_NE(control, nullptr);
        zemras::test::ExpectAsInLayout(control, row);
    }
}

// Of each group of radio buttons, Tab stops only at the selected one.
TEST_F(EngineeringTabTest, TabStopsAtTheSelectedRadioButtonOnly) {
    // The focus arrives from a field outside the tab, as from the frame's.
    auto* outside = new QLineEdit(window_.get());
    // Belongs to the window as its child, which deletes it, and must be shown to take the focus.
    outside->show();
    outside->setFocus();
    QTest::keyClick(outside, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Control("RadioButton7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), outside) << "nothing else on the tab to stop at";

    // Once another item is selected, the tab stop moves with it.
    Click("RadioButton8");
    // With the block panel open there is a second group of radio buttons, so the round has three
    // stops: the chosen block type, the outside field and the chosen item. The cast gives the list
    // one element type.
    for (QWidget* next : {Control("RadioButton20"), static_cast<QWidget*>(outside), Control("RadioButton8")}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
}

TEST_F(EngineeringTabTest, TabVisitsTheInsulationPanelInTheFormsOrder) {
    OpenInsulation();
    // Follows the form's own tab order and not the positions on screen: Edit51 is the third field
    // from the top but comes last, and Edit50 comes before Edit56 although it stands below it.
    const char* order[] = {"Edit45", "Edit46", "ComboBox11", "Edit47",   "Edit48", "Edit49",
                           "Edit50", "Edit56", "Button15",   "Button16", "Edit51"};
    for (const char* name : order) {
        // keyClick needs a widget to send the key to, so lost focus ends the test here.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(Focused(), name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

TEST_F(EngineeringTabTest, TabVisitsTheBlockPanelInTheFormsOrder) {
    Click("RadioButton8");
    // Choosing another type and coming back opens GroupBox19, which holds all the stops after the
    // first.
    Click("RadioButton21");
    Click("RadioButton20");
    const char* order[] = {"RadioButton20", "ComboBox13", "Edit60",   "Edit61",   "Edit62",
                           "Edit63",        "Edit64",     "Button17", "Button18", "Memo1"};
    // Puts the start of the round on the block types, whatever the clicks before left focused.
    Control("RadioButton20")->setFocus(Qt::TabFocusReason);
    for (const char* name : order) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(Focused(), name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // A plain text edit takes Tab as a character by default. Here the key must move on, and the
    // empty text below shows that no tab character was left behind.
    EXPECT_NE(Focused(), "Memo1") << "Tab leaves the memo";
    EXPECT_EQ(Control<QPlainTextEdit>("Memo1")->toPlainText(), "");
}

TEST_F(EngineeringTabTest, TheRadioButtonsChooseWhatTheFrameShows) {
    Click("RadioButton6");
    EXPECT_TRUE(Shown("GroupBox14"));
    EXPECT_FALSE(Shown("GroupBox17"));
    EXPECT_EQ(QApplication::focusWidget(), Control("Edit45")) << "the caret goes to the diameter";

    Click("RadioButton8");
    EXPECT_FALSE(Shown("GroupBox14"));
    EXPECT_TRUE(Shown("GroupBox17"));
    EXPECT_TRUE(Shown("GroupBox18"));
    // RadioButton20 has been selected since the start, so opening the block panel changes no
    // selection among the types and the sub-panel stays hidden.
    EXPECT_FALSE(Shown("GroupBox19")) << "only the three block types";

    Click("RadioButton7");
    EXPECT_FALSE(Shown("GroupBox14"));
    EXPECT_FALSE(Shown("GroupBox17"));

    // The keyboard selects as well: an arrow key moves the selection.
    ASSERT_EQ(QApplication::focusWidget(), Control("RadioButton7"));
    // Down goes from RadioButton7 to RadioButton6, the next button in the column, and has the same
    // effect as a click on it.
    QTest::keyClick(Control("RadioButton7"), Qt::Key_Down);
    EXPECT_TRUE(Control<QRadioButton>("RadioButton6")->isChecked());
    EXPECT_TRUE(Shown("GroupBox14"));
}

// One change of selection among the three items, with the way it is made and the control that must
// hold the focus in the end.
struct SelectCase {
    const char* from;  // the selected button, focused
    bool byKeyboard;   // Down from `from`, else a click on `to`
    const char* to;    // the button that becomes selected
    const char* focusedAfter;
};

// GoogleTest finds this by the type of its argument, so it has to stay in the namespace of
// SelectCase. It makes a failing case readable, such as "RadioButton7 Down to RadioButton6".
void PrintTo(const SelectCase& c, std::ostream* out) {
    *out << c.from << (c.byKeyboard ? " Down to " : " click on ") << c.to;
}

// Joins the tab's fixture with a parameter, so each case runs on a tab of its own.
class RadioSelection : public EngineeringTabTest, public ::testing::WithParamInterface<SelectCase> {};

// A handler that moves the focus wins, whether its button was selected by
// the mouse or by the arrow keys; one that moves none leaves it on the button.
TEST_P(RadioSelection, TheHandlersFocusMoveWinsByMouseAndKeyboard) {
    const SelectCase& c = GetParam();
    // RadioButton7 is selected in a new tab and needs no click.
    if (QString(c.from) != "RadioButton7") Click(c.from);
    // Needed after the click on RadioButton6, whose handler has sent the focus to Edit45; the
    // arrow key must start from the button.
    Control(c.from)->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(Focused(), c.from);
    if (c.byKeyboard) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    else Click(c.to);
    QApplication::processEvents();  // as before the next key a person types
    EXPECT_TRUE(Control<QRadioButton>(c.to)->isChecked());
    EXPECT_EQ(Focused(), c.focusedAfter);
    if (QString(c.focusedAfter) == "Edit45") {
        QTest::keyClicks(QApplication::focusWidget(), "5");
        // The field held "0" and the digit went in after it, so the focus arrives without
        // selecting the old text.
        EXPECT_EQ(Text("Edit45"), "05") << "the digit goes into the diameter";
    }
}

// The first two cases end in Edit45, because choosing RadioButton6 moves the focus on. The other
// two end on the button just selected.
INSTANTIATE_TEST_SUITE_P(Engineering, RadioSelection,
                         ::testing::Values(SelectCase{"RadioButton7", true, "RadioButton6", "Edit45"},
                                           SelectCase{"RadioButton7", false, "RadioButton6", "Edit45"},
                                           SelectCase{"RadioButton6", true, "RadioButton8", "RadioButton8"},
                                           SelectCase{"RadioButton8", false, "RadioButton7", "RadioButton7"}));

// The sub-panel answers to a change of selection and not to the click as such. From the start
// state that takes RadioButton21 and then RadioButton20; afterwards neither another type nor
// another item hides it again.
TEST_F(EngineeringTabTest, TheFbsSubPanelTakesTwoStepsToShowAndThenStays) {
    Click("RadioButton8");
    Click("RadioButton20");  // already selected: nothing happens
    EXPECT_FALSE(Shown("GroupBox19"));
    Click("RadioButton21");
    EXPECT_FALSE(Shown("GroupBox19"));
    Click("RadioButton20");
    ASSERT_TRUE(Shown("GroupBox19"));
    EXPECT_EQ(Control<QGroupBox>("GroupBox19")->title(), "ФБС");

    Click("RadioButton22");
    EXPECT_TRUE(Shown("GroupBox19"));
    // Leaves the block panel and comes back, to show that the sub-panel's state outlives the
    // switch.
    Click("RadioButton6");
    Click("RadioButton8");
    EXPECT_TRUE(Shown("GroupBox19"));

    // Its own "РАСЧЕТ" and "ОЧИСТИТЬ" do nothing; "Марка блока" opens empty.
    TypeInto("Edit61", "12");
    Click("Button17");
    Click("Button18");
    // "12" would read "0" if the clear button worked as the one on the insulation panel does.
    EXPECT_EQ(Text("Edit61"), "12");
    EXPECT_EQ(Control<QComboBox>("ComboBox13")->count(), 0);
    EXPECT_EQ(Control<QComboBox>("ComboBox13")->currentText(), "по выбору");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The columns follow kInputs and kResults, and the test walks both by index.
struct InsulationCase {
    const char* inputs[4];   // Edit45, Edit46, Edit51, Edit47
    const char* results[4];  // Edit48, Edit49, Edit56, Edit50
};

// Prints the inputs alone, which are enough to tell the cases apart.
void PrintTo(const InsulationCase& c, std::ostream* out) {
    *out << c.inputs[0] << ' ' << c.inputs[1] << ' ' << c.inputs[2] << ' ' << c.inputs[3];
}

class InsulationCalculation : public EngineeringTabTest, public ::testing::WithParamInterface<InsulationCase> {};

// Types the four inputs as a person would, presses the button once and compares every result as
// text, so separators and the number of digits count too.
TEST_P(InsulationCalculation, TypedInputsGiveTheResults) {
    OpenInsulation();
    for (int i = 0; i < 4; ++i) TypeInto(kInputs[i], GetParam().inputs[i]);
    Click("Button15");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Text(kResults[i]), QString::fromUtf8(GetParam().results[i])) << kResults[i];
}

// In the second case 3,14 * 0,219 * 25 gives 17,1915 for Edit48, and with the layer on both sides
// 3,14 * (0,219 + 0,12) * 25 gives 26,6115 for Edit50. Edit56 is Edit49 times the coefficient 4.
// The text 9,41999999999999 is expected as it stands, because the results are not rounded for
// display. In the last case the negative length is accepted and its sign passes into all four
// results.
INSTANTIATE_TEST_SUITE_P(
    Examples, InsulationCalculation,
    ::testing::Values(InsulationCase{{"100", "50", "10", "1,5"}, {"3,14", "3,14", "4,71", "6,28"}},
                      InsulationCase{{"219", "60", "25", "4"}, {"17,1915", "9,41999999999999", "37,68", "26,6115"}},
                      InsulationCase{{"57", "40", "1", "1"}, {"0,17898", "0,2512", "0,2512", "0,43018"}},
                      InsulationCase{{"100", "50", "-10", "1,5"}, {"-3,14", "-3,14", "-4,71", "-6,28"}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(EngineeringTabTest, ARejectedCoefficientAloneChangesNoResult) {
    OpenInsulation();
    for (int i = 0; i < 4; ++i) TypeInto(kInputs[i], std::array{"100", "50", "10", "1,5"}[i]);
    Click("Button15");
    // Kept to show that the failed run below leaves even the earlier results standing.
    const QStringList before = ResultTexts();
    ASSERT_EQ(before, (QStringList{"3,14", "3,14", "4,71", "6,28"}));

    TypeInto("Edit47", "2.5");  // the point passes the key filter, but is no separator here
    // Arranged before the click, because the box opens and is answered while the click is being
    // handled.
    auto seen = zemras::test::AnswerNextModal(zemras::test::PressEnter);
    Click("Button15");
    ASSERT_TRUE(seen->shown);
    EXPECT_EQ(seen->text, "'2.5' is not a valid floating point value.");
    EXPECT_EQ(seen->title, "Программа \"ЗЕМРАС\"");
    EXPECT_EQ(seen->icon, int(QMessageBox::Critical));
    EXPECT_EQ(seen->buttons, QStringList{"OK"});
    EXPECT_EQ(ResultTexts(), before);
    // The rejected text stays in the field for the user to correct.
    EXPECT_EQ(Text("Edit47"), "2.5");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The box's text names the input that failed, so it also tells which field was read first.
struct RejectedCase {
    const char* inputs[4];  // Edit45, Edit46, Edit51, Edit47, as pasted
    const char* box;
};

// The inputs are read in the order Edit45, Edit46, Edit51, Edit47, and the
// first one that fails stops the calculation before any result is written.
const RejectedCase kRejected[] = {
    {{"100", "4.4", "5.5", "7.7"}, "'4.4' is not a valid floating point value."},
    {{"100", "50", "5.5", "7.7"}, "'5.5' is not a valid floating point value."},
    {{"", "50", "10", "1"}, "'' is not a valid floating point value."},
    {{"1e400", "50", "10", "1"}, "Floating point overflow."},
    {{"1e300", "1e300", "1e300", "1"}, "Floating point overflow."},
};

// In the first case three inputs are bad and only 4.4 is reported; in the second 5.5 comes before
// 7.7. The last two differ in where the overflow arises: 1e400 is too large for a double by
// itself, while each 1e300 fits and only their product does not.
TEST_F(EngineeringTabTest, TheFirstRejectedInputInReadingOrderStopsTheCalculation) {
    OpenInsulation();
    for (const RejectedCase& c : kRejected) {
        SCOPED_TRACE(c.box);
        // Set directly and not typed, because the key filter would drop the letter in "1e400".
        for (int i = 0; i < 4; ++i) Control<QLineEdit>(kInputs[i])->setText(QString::fromUtf8(c.inputs[i]));
        // A marker no calculation could produce, so that a result written before the failure would
        // show.
        for (const char* field : kResults) Control<QLineEdit>(field)->setText("итог");
        auto seen = zemras::test::AnswerNextModal(zemras::test::PressEnter);
        Click("Button15");
        ASSERT_TRUE(seen->shown);
        EXPECT_EQ(seen->text, QString::fromUtf8(c.box));
        EXPECT_EQ(ResultTexts(), (QStringList{"итог", "итог", "итог", "итог"}));
        // The next round clicks again in the same window, which must be active once more after the
        // box.
        QApplication::setActiveWindow(window_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }
}

TEST_F(EngineeringTabTest, PickingAMaterialWritesItsCoefficient) {
    OpenInsulation();
    // The order matters: position 8 has no coefficient, so its "70" is what position 3 wrote just
    // before it. Position 0 then shows that the field still follows the list.
    const struct {
        int position;
        const char* coefficient;  // what Edit47 holds afterwards
    } picks[] = {{4, "50"}, {3, "70"}, {8, "70"} /* no coefficient: unchanged */, {0, "1,5"}};
    for (const auto& pick : picks) {
        SCOPED_TRACE(pick.position);
        PickMaterial(pick.position);
        EXPECT_EQ(Text("Edit47"), pick.coefficient);
    }
    EXPECT_EQ(ResultTexts(), (QStringList{"0", "0", "0", "0"})) << "picking calculates nothing";

    // A coefficient typed after the choice is the one used; the list keeps the name.
    PickMaterial(4);
    TypeInto("Edit47", "2");
    // Only the first three inputs, since the fourth is the coefficient typed above.
    for (int i = 0; i < 3; ++i) TypeInto(kInputs[i], std::array{"100", "50", "10"}[i]);
    Click("Button15");
    // The volume of 3,14 times the typed 2; the 50 written by the material is not used.
    EXPECT_EQ(Text("Edit56"), "6,28");
    EXPECT_EQ(Control<QComboBox>("ComboBox11")->currentText(), "Маты минераловатные прошивные");

    // Typed text that is no material leaves the coefficient alone.
    TypeInto(Control<QComboBox>("ComboBox11"), "9");
    // The field still holds the 2 typed earlier.
    EXPECT_EQ(Text("Edit47"), "2");
}

// Typing an item's whole text and Return picks that item, never another
// that begins with the same text: the eleven "Х" are item 3, the twelve item 2.
TEST_F(EngineeringTabTest, TypingAnItemsWholeTextAndReturnPicksThatItem) {
    OpenInsulation();
    auto* list = Control<QComboBox>("ComboBox11");
    // The shorter text is the beginning of the longer one, and the longer one stands earlier in
    // the list. A search by beginning would therefore answer item 2 for both.
    for (int position : {3, 2}) {
        SCOPED_TRACE(position);
        const QString item = QString::fromUtf8(zemras::InsulationMaterialTable[position].Item);
        TypeInto(list, item);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(list->currentText(), item);
        EXPECT_EQ(list->currentIndex(), position);
        // Taken from the table, so the pick must have written the coefficient of the same position
        // and not just the name.
        EXPECT_EQ(Text("Edit47"), QString::fromUtf8(zemras::CompactionCoefficientText(position)));
    }
}

TEST_F(EngineeringTabTest, ClearResetsThePanelAndLeavesTheCoefficientAtOne) {
    OpenInsulation();
    for (int i = 0; i < 4; ++i) TypeInto(kInputs[i], std::array{"219", "60", "25", "4"}[i]);
    Click("Button15");
    // Picked after the calculation, so that the clear has a coefficient other than 1 and a chosen
    // material to reset.
    PickMaterial(3);
    ASSERT_EQ(Text("Edit47"), "70");

    Click("Button16");
    for (const char* field : {"Edit45", "Edit46", "Edit48", "Edit49", "Edit50", "Edit51", "Edit56"})
        EXPECT_EQ(Text(field), "0") << field;
    EXPECT_EQ(Text("Edit47"), "1");
    EXPECT_EQ(Control<QComboBox>("ComboBox11")->currentText(), "по выбору");
    // The focus goes back to the first input, ready for a new set of values.
    EXPECT_EQ(QApplication::focusWidget(), Control("Edit45"));

    // The cleared fields are themselves valid input: zeros with a coefficient of 1 calculate to
    // zeros and raise no box.
    Click("Button15");
    EXPECT_EQ(ResultTexts(), (QStringList{"0", "0", "0", "0"}));

    // The material picked before the clear writes its coefficient again.
    PickMaterial(3);
    // Position 3 was also the last pick before the clear, and choosing it again must still count
    // as a choice.
    EXPECT_EQ(Text("Edit47"), "70");
}

// Switching hides and shows the panels without resetting them. Edit49 is a result field, yet it
// takes typing and keeps it as the inputs do.
TEST_F(EngineeringTabTest, TypedValuesSurviveSwitchingItems) {
    OpenInsulation();
    TypeInto("Edit45", "159");
    TypeInto("Edit49", "7");
    Click("RadioButton8");
    Click("RadioButton7");
    Click("RadioButton6");
    EXPECT_EQ(Text("Edit45"), "159");
    EXPECT_EQ(Text("Edit49"), "7");
}

// Restores the decimal separator the test changed.
class SeparatorGuard {
public:
    // The old separator is read in the initializer, before the body replaces it.
    explicit SeparatorGuard(char separator) : saved_(zemras::DecimalSeparator()) {
        zemras::SetDecimalSeparator(separator);
    }
    // Runs also when a failed assertion leaves the test early, so the tests that follow find the
    // separator they expect.
    ~SeparatorGuard() { zemras::SetDecimalSeparator(saved_); }

private:
    // The separator in force when the guard was made.
    char saved_;
};

TEST_F(EngineeringTabTest, UnderAPointSeparatorTheTablesCommaTextIsRejected) {
    // Must live to the end of the test, since reading the inputs and writing the results both go
    // by the current separator.
    SeparatorGuard point('.');
    OpenInsulation();
    PickMaterial(0);
    // The material's text is written as the table has it, with its comma, whatever the separator
    // is. The calculation then fails on a field the user did not type.
    EXPECT_EQ(Text("Edit47"), "1,5");
    const QStringList before = ResultTexts();
    auto seen = zemras::test::AnswerNextModal(zemras::test::PressEnter);
    Click("Button15");
    ASSERT_TRUE(seen->shown);
    EXPECT_EQ(seen->text, "'1,5' is not a valid floating point value.");
    EXPECT_EQ(ResultTexts(), before);
    // The desktop gives the window back its activation once the box is gone.
    QApplication::setActiveWindow(window_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));

    // With a point, the calculation runs and writes points.
    for (int i = 0; i < 4; ++i) TypeInto(kInputs[i], std::array{"100", "50", "10", "1.5"}[i]);
    Click("Button15");
    // The same figures as with a comma, so the separator changes only how numbers are read and
    // written.
    EXPECT_EQ(ResultTexts(), (QStringList{"3.14", "3.14", "4.71", "6.28"}));
}

// One field, the keys typed into it and the text its content must begin with.
struct TypingCase {
    const char* field;
    const char* typed;
    const char* shown;
};

// Letters are discarded in the nine filtered fields, inserted elsewhere.
const TypingCase kTyping[] = {
    {"Edit45", "1q0Ж0", "100"}, {"Edit47", "1,Z5ё", "1,5ё"}, {"Edit49", "x-2", "-2"},
    {"Edit60", "3шт", "3"},     {"Edit61", "3шт", "3шт"},    {"ComboBox11", "Маты", "Маты"},
};

// Of "1q0Ж0" only the digits get through, while "1,Z5ё" keeps its ё: the filter drops Latin
// letters and most Cyrillic ones tried here, but not that one. Edit61 takes the same "3шт" whole
// that Edit60 cuts to 3.
TEST_F(EngineeringTabTest, KeyFilterDiscardsLettersOnlyInTheFilteredFields) {
    Click("RadioButton6");
    for (const TypingCase& c : kTyping) {
        SCOPED_TRACE(c.field);
        // These two fields are on the block sub-panel, which has to be brought up by the two-step
        // choice first.
        if (QString(c.field) == "Edit60" || QString(c.field) == "Edit61") {
            Click("RadioButton8");
            Click("RadioButton21");
            Click("RadioButton20");
        }
        QWidget* field = Control(c.field);
        TypeInto(field, QString::fromUtf8(c.typed));
        const QString shown = qobject_cast<QComboBox*>(field) ? static_cast<QComboBox*>(field)->currentText()
                                                              : static_cast<QLineEdit*>(field)->text();
        // Compares only the beginning, as an editable list may complete what was typed with the
        // rest of an item.
        EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.shown))) << shown.toStdString();
    }
}

TEST_F(EngineeringTabTest, FieldsAreNamedForScreenReadersByTheirLabels) {
    // Edit48 has two labels because its caption runs over two lines; their texts are joined by a
    // space into one name.
    const std::pair<const char*, std::vector<const char*>> named[] = {
        {"Edit45", {"Label39"}},     {"Edit46", {"Label40"}}, {"Edit51", {"Label43"}},
        {"ComboBox11", {"Label41"}}, {"Edit47", {"Label42"}}, {"Edit48", {"Label44", "Label45"}},
        {"Edit49", {"Label46"}},     {"Edit56", {"Label48"}}, {"Edit50", {"Label47"}},
        {"ComboBox13", {"Label53"}}, {"Edit60", {"Label54"}}, {"Memo1", {"Label55"}},
    };
    for (const auto& [field, labels] : named) {
        QStringList texts;
        for (const char* label : labels) texts << Control<QLabel>(label)->text();
        // Named as on the trench tab: the label's text without its leading "- ".
        QString expected = texts.join(' ');
        // Only the dash at the very start goes; captions without one are expected unchanged.
        if (expected.startsWith(QStringLiteral("- "))) expected.remove(0, 2);
        EXPECT_EQ(Control(field)->accessibleName(), expected) << field;
    }
}

// A point to press and whether the window must follow. The point counts from the surface's own
// corner.
struct PressCase {
    const char* opens;  // radio button that brings the surface up, or nullptr
    const char* surface;
    QPoint at;  // within the surface
    bool drags;
};

// The two panels and, inside the insulation panel, its free area and its
// results frame drag the window; the frame behind the radio buttons, the
// block panel and every control take the press themselves.
const PressCase kPresses[] = {
    {nullptr, "GroupBox12", {4, 300}, true},          {nullptr, "GroupBox13", {180, 300}, true},
    {nullptr, "RadioGroup2", {150, 300}, false},      {nullptr, "RadioButton8", {60, 8}, false},
    {"RadioButton6", "GroupBox14", {200, 100}, true}, {"RadioButton6", "GroupBox15", {300, 12}, true},
    {"RadioButton6", "Label39", {20, 6}, false},      {"RadioButton6", "Label46", {20, 6}, false},
    {"RadioButton6", "GroupBox13", {180, 520}, true}, {"RadioButton8", "GroupBox17", {200, 520}, false},
    {"RadioButton8", "GroupBox18", {200, 40}, false},
};

// The points are chosen to miss the children. At x = 4 GroupBox12 is hit left of RadioGroup2,
// which begins at 8, and at y = 520 GroupBox13 is hit below GroupBox14, which ends at 16 + 465 =
// 481.
TEST_F(EngineeringTabTest, OnlyTheFourPanelsDragTheWindow) {
    for (const PressCase& c : kPresses) {
        SCOPED_TRACE(c.surface);
        // Rows without a button come first in the table, while neither inner panel is open yet.
        if (c.opens) Click(c.opens);
        QWidget* surface = Control(c.surface);
        ASSERT_TRUE(surface->isVisible());
        // A surface that drags moves the window by 30 and 20 pixels; on the others it must stay
        // exactly where it was.
        EXPECT_EQ(DragWindowFrom(surface, c.at), c.drags ? QPoint(30, 20) : QPoint(0, 0));
    }
}

}  // namespace
