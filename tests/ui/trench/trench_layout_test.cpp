// The trench tab's form against its layout tables: every control of the
// input and results panels and of the four helper panels, at its place, with
// its text, shown or hidden as the tab starts.
#include "TrenchTabFixture.h"

namespace zemras::test {
namespace {

using TrenchLayoutTest = TrenchTabTest;

// Joins one table row to its start visibility. It stays a plain aggregate so that kLayout can be
// written as nested braces and the test's loop can unpack it; the binding there goes by position,
// so the two members must keep this order.
struct PlacedControl {
    // The rectangle is relative to the widget named as parent, because the check compares it with
    // geometry(), which counts from the parent's corner. Edit16 and Edit29 both have {8, 16, 60,
    // 21} on GroupBox2 and so occupy the same spot, one shown and the other hidden. The width is
    // exact for fields, lists, buttons and panels, but a lower limit for labels, check boxes and
    // radio buttons.
    LayoutRow layout;
    // Edit5 is true although its panel GroupBox4 is false: the first says that Edit5 would appear
    // once GroupBox4 is shown, the second that GroupBox4 itself waits to be opened. Edit24 is
    // false on the shown GroupBox1, where Edit2 takes its rectangle.
    bool shown;  // within its panel at start; the helper panels themselves start hidden
};

// The page's panels relative to the page, controls relative to their panel,
// the band buttons relative to their frame GroupBox7.
const PlacedControl kLayout[] = {
    {{"GroupBox1", "QGroupBox", "TabSheet1", {0, 8, 401, 569}, "Исходные данные"}, true},
    {{"GroupBox2", "QGroupBox", "TabSheet1", {408, 336, 281, 241}, "Итоги расчета"}, true},
    {{"Label3", "QLabel", "GroupBox1", {8, 64, 146, 13}, "Средняя глубина траншеи, м"}, true},
    {{"Label4", "QLabel", "GroupBox1", {8, 104, 134, 13}, "Ширина траншей по дну, м"}, true},
    {{"Label5", "QLabel", "GroupBox1", {8, 184, 93, 13}, "Длина траншей, м"}, true},
    {{"Label6", "QLabel", "GroupBox1", {8, 144, 82, 13}, "Уровень откоса"}, true},
    {{"Label20", "QLabel", "GroupBox1", {8, 224, 194, 13}, "Наружный диаметр трубопровода, мм"}, true},
    {{"Label21", "QLabel", "GroupBox1", {8, 264, 149, 13}, "Высота песчаной подготовки"}, true},
    {{"Label22", "QLabel", "GroupBox1", {8, 276, 99, 13}, "под трубопровод, м"}, true},
    {{"Label56", "QLabel", "GroupBox1", {208, 264, 164, 13}, "Средняя толщина плодородного"}, false},
    {{"Label57", "QLabel", "GroupBox1", {208, 276, 74, 13}, "слоя грунта, м"}, false},
    {{"Label1", "QLabel", "GroupBox1", {8, 320, 109, 13}, "Объем вытесняемый"}, true},
    {{"Label2", "QLabel", "GroupBox1", {8, 332, 124, 13}, "колодцем/септиком, м3"}, true},
    {{"RadioGroup1", "QGroupBox", "GroupBox1", {8, 13, 385, 50}, ""}, true},
    {{"RadioButton1",
      "QRadioButton",
      "GroupBox1",
      {16, 25, 369, 17},
      "Укладка полиэтиленовых, керамических и железобетонных труб"},
     true},
    {{"RadioButton2", "QRadioButton", "GroupBox1", {16, 40, 345, 17}, "Укладка стальных и чугунных труб"}, true},
    {{"Edit2", "QLineEdit", "GroupBox1", {8, 80, 50, 21}, "0"}, true},
    {{"Edit3", "QLineEdit", "GroupBox1", {8, 120, 50, 21}, "0"}, true},
    {{"Edit4", "QLineEdit", "GroupBox1", {8, 200, 50, 21}, "0"}, true},
    {{"ComboBox2", "QComboBox", "GroupBox1", {8, 160, 145, 21}, "0"}, true},
    {{"Button2", "QPushButton", "GroupBox1", {40, 536, 75, 25}, "РАСЧЕТ"}, true},
    {{"Button3", "QPushButton", "GroupBox1", {200, 536, 75, 25}, "ОЧИСТИТЬ"}, true},
    {{"CheckBox1", "QCheckBox", "GroupBox1", {64, 122, 209, 17}, "Расчитать ширину траншеи по дну, м"}, true},
    {{"CheckBox2", "QCheckBox", "GroupBox1", {64, 82, 177, 17}, "Расчитать среднюю глубину, м."}, true},
    {{"CheckBox3", "QCheckBox", "GroupBox1", {158, 162, 145, 17}, "Расчет уровня откоса"}, true},
    {{"Edit13", "QLineEdit", "GroupBox1", {8, 240, 50, 21}, "0"}, true},
    {{"Edit14", "QLineEdit", "GroupBox1", {8, 291, 50, 21}, "0"}, true},
    {{"Button12", "QPushButton", "GroupBox1", {40, 536, 75, 25}, "РАСЧЕТ"}, false},
    {{"Edit24", "QLineEdit", "GroupBox1", {8, 80, 50, 21}, "0"}, false},
    {{"Edit25", "QLineEdit", "GroupBox1", {8, 120, 50, 21}, "0"}, false},
    {{"ComboBox8", "QComboBox", "GroupBox1", {8, 160, 145, 21}, "0"}, false},
    {{"Edit26", "QLineEdit", "GroupBox1", {8, 200, 50, 21}, "0"}, false},
    {{"Edit27", "QLineEdit", "GroupBox1", {8, 240, 50, 21}, "0"}, false},
    {{"Edit28", "QLineEdit", "GroupBox1", {8, 291, 50, 21}, "0"}, false},
    {{"CheckBox8", "QCheckBox", "GroupBox1", {8, 488, 257, 17}, "Наличие колодцев на трассе трубопровода "}, true},
    {{"Edit52", "QLineEdit", "GroupBox1", {288, 472, 30, 21}, "0"}, false},
    {{"Edit53", "QLineEdit", "GroupBox1", {288, 496, 30, 21}, "0"}, false},
    {{"Edit54", "QLineEdit", "GroupBox1", {328, 472, 40, 21}, "0"}, false},
    {{"Edit55", "QLineEdit", "GroupBox1", {328, 496, 40, 21}, "0"}, false},
    {{"CheckBox6", "QCheckBox", "GroupBox1", {8, 508, 257, 17}, "С учетом объема плодородного слоя грунта"}, true},
    {{"Edit65", "QLineEdit", "GroupBox1", {208, 291, 50, 21}, "0"}, false},
    {{"Button22", "QPushButton", "GroupBox1", {120, 536, 75, 25}, "ВВОД-ИТОГ"}, true},
    {{"Button23", "QPushButton", "GroupBox1", {280, 536, 75, 25}, "ПЕЧАТЬ"}, true},
    {{"Edit1", "QLineEdit", "GroupBox1", {8, 350, 50, 21}, "0"}, true},
    {{"Label25", "QLabel", "GroupBox2", {72, 20, 122, 13}, "- Разработка грунта, м3"}, true},
    {{"Label26", "QLabel", "GroupBox2", {72, 44, 126, 13}, "- Доработка вручную, м3"}, true},
    {{"Label27", "QLabel", "GroupBox2", {72, 118, 143, 13}, "- Объем лишнего грунта, м3"}, true},
    {{"Label28", "QLabel", "GroupBox2", {72, 66, 122, 13}, "- Обратная засыпка, м3"}, true},
    {{"Label29", "QLabel", "GroupBox2", {72, 92, 166, 13}, "- Обратная засыпка вручную, м3"}, true},
    {{"Label30", "QLabel", "GroupBox2", {72, 144, 172, 13}, "- Объем песчаной подготовки, м3"}, true},
    {{"Label31", "QLabel", "GroupBox2", {72, 168, 134, 13}, "- Объем трубопровода, м3"}, true},
    {{"Edit16", "QLineEdit", "GroupBox2", {8, 16, 60, 21}, "0"}, true},
    {{"Edit17", "QLineEdit", "GroupBox2", {8, 40, 60, 21}, "0"}, true},
    {{"Edit18", "QLineEdit", "GroupBox2", {8, 114, 60, 21}, "0"}, true},
    {{"Edit19", "QLineEdit", "GroupBox2", {8, 64, 60, 21}, "0"}, true},
    {{"Edit20", "QLineEdit", "GroupBox2", {8, 89, 60, 21}, "0"}, true},
    {{"Edit21", "QLineEdit", "GroupBox2", {8, 139, 60, 21}, "0"}, true},
    {{"Edit22", "QLineEdit", "GroupBox2", {8, 164, 60, 21}, "0"}, true},
    {{"Edit29", "QLineEdit", "GroupBox2", {8, 16, 60, 21}, "0"}, false},
    {{"Edit30", "QLineEdit", "GroupBox2", {8, 40, 60, 21}, "0"}, false},
    {{"Edit31", "QLineEdit", "GroupBox2", {8, 64, 60, 21}, "0"}, false},
    {{"Edit32", "QLineEdit", "GroupBox2", {8, 114, 60, 21}, "0"}, false},
    {{"Edit33", "QLineEdit", "GroupBox2", {8, 139, 60, 21}, "0"}, false},
    {{"Edit34", "QLineEdit", "GroupBox2", {8, 164, 60, 21}, "0"}, false},
    {{"Edit35", "QLineEdit", "GroupBox2", {8, 89, 60, 21}, "0"}, false},
    {{"GroupBox3", "QGroupBox", "TabSheet1", {408, 8, 281, 329}, "Дополнительные данные"}, true},
    {{"GroupBox4", "QGroupBox", "GroupBox3", {8, 16, 265, 300}, "Расчет средней глубины траншей"}, false},
    {{"GroupBox5", "QGroupBox", "GroupBox3", {8, 16, 265, 300}, "Расчет ширины траншеи по дну, м"}, false},
    {{"GroupBox6", "QGroupBox", "GroupBox3", {8, 16, 265, 300}, "Расчет уровня откоса "}, false},
    {{"GroupBox16", "QGroupBox", "GroupBox3", {8, 16, 265, 300}, "Объем вытесняемый колодцем / септиком"}, false},
    {{"Image1", "QLabel", "GroupBox4", {7, 16, 250, 135}, ""}, true},
    {{"Edit5", "QLineEdit", "GroupBox4", {12, 120, 40, 21}, "0"}, true},
    {{"Edit6", "QLineEdit", "GroupBox4", {216, 120, 40, 21}, "0"}, true},
    {{"Edit7", "QLineEdit", "GroupBox4", {104, 144, 50, 21}, "0"}, true},
    {{"Label11", "QLabel", "GroupBox4", {88, 168, 100, 13}, "Средняя глубина, м"}, true},
    {{"Button4", "QPushButton", "GroupBox4", {16, 200, 75, 25}, "Расчет"}, true},
    {{"Button5", "QPushButton", "GroupBox4", {96, 200, 75, 25}, "Ввод"}, true},
    {{"Button6", "QPushButton", "GroupBox4", {176, 200, 75, 25}, "Очистить"}, true},
    {{"Label7", "QLabel", "GroupBox4", {5, 232, 43, 13}, "Справка"}, true},
    {{"Label8", "QLabel", "GroupBox4", {5, 248, 249, 13}, "Средняя глубина принимается по профилю тран-"}, true},
    {{"Label9", "QLabel", "GroupBox4", {5, 264, 258, 13}, "шей по глубинам: до 1,5м, от 1,5 до 3м, от 3 до 5м."}, true},
    {{"Label10", "QLabel", "GroupBox4", {5, 280, 225, 13}, "Изменять условие по глубине недопустимо!"}, true},
    {{"Label12", "QLabel", "GroupBox5", {8, 24, 141, 13}, "Объем ковша экскаватора "}, true},
    {{"Label13", "QLabel", "GroupBox5", {8, 40, 115, 13}, "\"обратная лопата\", м3"}, true},
    {{"ComboBox3", "QComboBox", "GroupBox5", {8, 56, 145, 21}, "по выбору"}, true},
    {{"Edit9", "QLineEdit", "GroupBox5", {8, 88, 40, 21}, "0"}, true},
    {{"Label16", "QLabel", "GroupBox5", {50, 90, 93, 13}, "- ширина ковша, м"}, true},
    {{"Edit10", "QLineEdit", "GroupBox5", {8, 112, 40, 21}, "0"}, true},
    {{"Label17", "QLabel", "GroupBox5", {50, 114, 170, 13}, "- наибольшая глубина копания, м"}, true},
    {{"Edit11", "QLineEdit", "GroupBox5", {8, 136, 40, 21}, "0"}, true},
    {{"Label18", "QLabel", "GroupBox5", {50, 138, 171, 13}, "- наибольший радиус выгрузки, м"}, true},
    {{"Label14", "QLabel", "GroupBox5", {8, 160, 106, 13}, "Выберите тип грунта"}, true},
    {{"ComboBox4", "QComboBox", "GroupBox5", {8, 176, 193, 21}, "по выбору"}, true},
    {{"Edit12", "QLineEdit", "GroupBox5", {8, 208, 40, 21}, "0"}, true},
    {{"Label19", "QLabel", "GroupBox5", {50, 210, 138, 13}, "- добавляется к ширине, м."}, true},
    {{"Edit8", "QLineEdit", "GroupBox5", {8, 240, 40, 21}, "0"}, true},
    {{"Label15", "QLabel", "GroupBox5", {50, 243, 172, 13}, "- Итого ширина траншеи по дну, м"}, true},
    {{"Button7", "QPushButton", "GroupBox5", {16, 266, 75, 25}, "Расчет"}, true},
    {{"Button8", "QPushButton", "GroupBox5", {96, 266, 75, 25}, "Ввод"}, true},
    {{"Button9", "QPushButton", "GroupBox5", {176, 266, 75, 25}, "Очистить"}, true},
    {{"GroupBox7", "QGroupBox", "GroupBox6", {8, 24, 249, 73}, "Глубина выемки, м"}, true},
    {{"RadioButton3", "QRadioButton", "GroupBox7", {8, 16, 113, 17}, "до 1,5"}, true},
    {{"RadioButton4", "QRadioButton", "GroupBox7", {8, 32, 113, 17}, "от 1,5 до 3"}, true},
    {{"RadioButton5", "QRadioButton", "GroupBox7", {8, 48, 113, 17}, "от 3 до 5"}, true},
    {{"Label23", "QLabel", "GroupBox6", {8, 104, 55, 13}, "Тип грунта"}, true},
    {{"ComboBox5", "QComboBox", "GroupBox6", {8, 120, 249, 21}, "по выбору"}, true},
    {{"ComboBox6", "QComboBox", "GroupBox6", {8, 120, 249, 21}, "по выбору"}, false},
    {{"ComboBox7", "QComboBox", "GroupBox6", {8, 120, 249, 21}, "по выбору"}, false},
    {{"Edit15", "QLineEdit", "GroupBox6", {8, 168, 40, 21}, "0"}, true},
    {{"Label24", "QLabel", "GroupBox6", {50, 170, 88, 13}, "- Уровень откоса"}, true},
    {{"Button10", "QPushButton", "GroupBox6", {55, 224, 75, 25}, "Ввод"}, true},
    {{"Button11", "QPushButton", "GroupBox6", {135, 224, 75, 25}, "Очистить"}, true},
    {{"Label49", "QLabel", "GroupBox16", {8, 24, 95, 13}, "Выберите изделие"}, true},
    {{"ComboBox12", "QComboBox", "GroupBox16", {8, 40, 217, 21}, "по выбору"}, true},
    {{"Edit57", "QLineEdit", "GroupBox16", {8, 72, 40, 21}, "0"}, true},
    {{"Label50", "QLabel", "GroupBox16", {52, 76, 76, 13}, "- Штук изделия"}, true},
    {{"Edit58", "QLineEdit", "GroupBox16", {8, 104, 40, 21}, "0"}, true},
    {{"Label51", "QLabel", "GroupBox16", {52, 106, 188, 13}, "- Объем вытесняемый изделием, м3"}, true},
    {{"Edit59", "QLineEdit", "GroupBox16", {8, 136, 40, 21}, "0"}, true},
    {{"Label52", "QLabel", "GroupBox16", {52, 139, 204, 13}, "- Площадь битумной гидроизоляции, м2"}, true},
    {{"Edit66", "QLineEdit", "GroupBox16", {8, 192, 40, 21}, "0"}, true},
    {{"Label58", "QLabel", "GroupBox16", {52, 195, 166, 13}, "- Всего вытесняемый объем, м3"}, true},
    {{"Edit67", "QLineEdit", "GroupBox16", {8, 216, 40, 21}, "0"}, true},
    {{"Label59", "QLabel", "GroupBox16", {52, 220, 184, 13}, "- Всего площадь гидроизоляции, м2"}, true},
    {{"Button19", "QPushButton", "GroupBox16", {16, 264, 75, 25}, "ДОБАВИТЬ"}, true},
    {{"Button20", "QPushButton", "GroupBox16", {96, 264, 75, 25}, "РАСЧЕТ"}, true},
    {{"Button21", "QPushButton", "GroupBox16", {176, 264, 75, 25}, "ОЧИСТИТЬ"}, true},
};

// Runs on the tab as SetUp leaves it, with no click or key sent, so the zeros, captions and hidden
// panels in kLayout are the start state. The loop goes from the table to the tab and not back, so
// a new control is checked once it has a row. Mismatches found by EXPECT let the rest of the table
// run, while a missing control ends the test.
TEST_F(TrenchLayoutTest, ShowsEveryControlAtItsPlaceWithItsTextAndVisibility) {
    // Control looks among the tab's descendants and so cannot return the tab itself, which is why
    // the page has no row and its name is checked here. The rows of GroupBox1, GroupBox2 and
    // GroupBox3 depend on this name, as their parent must be called TabSheet1.
    EXPECT_EQ(tab_->objectName(), "TabSheet1");
    // The order of the rows has no effect on the outcome, because a control is looked up from the
    // tab by name and not through the row of its parent.
    for (const auto& [row, shown] : kLayout) {
        // ExpectAsInLayout does not say which control it was given, so this trace puts the name on
        // failures raised inside it as well as on those below. It lasts until the end of the loop
        // body, so the next row starts with its own name alone.
        SCOPED_TRACE(row.name);
        // The lookup asks for a plain QWidget, so a control of the wrong class is still found and
        // then reported by the class name comparison, with its place and text checked too. Names
        // have to be unique within the tab, since findChild returns a single match from the whole
        // tree, including panels that are hidden.
        QWidget* control = Control(row.name);
        // Control has already recorded a failure for a null result but goes on and returns it. The
        // fatal check here leaves the test body before ExpectAsInLayout would dereference the
        // pointer.
        ASSERT_NE(control, nullptr);
        // For Edit2 this asks for class QLineEdit, parent GroupBox1, text 0, top left corner (8,
        // 80), height 21 and a width of exactly 50. For Label3 the corner (8, 64) and height 13
        // are exact too, but the width may be 146 or more, provided it also covers the label's
        // size hint. The class name must match in full, so a subclass that declares its own meta
        // object would not pass as QLineEdit.
        ExpectAsInLayout(control, row);
        // Its own visibility: a control on a hidden helper panel is not hidden itself.
        EXPECT_EQ(control->isVisibleTo(control->parentWidget()), shown);
        // Only the average depth result is closed to the user.
        EXPECT_EQ(control->isEnabled(), row.name != QStringLiteral("Edit7"));
    }
    // Which button is checked has no column in the table. This start mode goes with the rows in
    // which Edit2, Edit3 and Button2 are shown while Edit24, Edit25 and Button12, at the same
    // places, are hidden.
    EXPECT_TRUE(Control<QRadioButton>("RadioButton1")->isChecked());
    // Both checks can hold at once because radio buttons exclude one another among siblings: this
    // one sits on GroupBox7 and RadioButton1 on GroupBox1. The first band goes with ComboBox5
    // being shown and ComboBox6 and ComboBox7, which share its rectangle, being hidden.
    EXPECT_TRUE(Control<QRadioButton>("RadioButton3")->isChecked());
}

}  // namespace
}  // namespace zemras::test
