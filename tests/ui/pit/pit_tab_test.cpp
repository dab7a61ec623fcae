// The pit tab "КОТЛОВАН" on real widgets, driven by mouse and keyboard.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "pit/PitTab.h"
#include "support/TabFixture.h"
#include "zemras/trench_helpers.h"

namespace {

using zemras::test::LayoutRow;
using zemras::test::TextOf;
using PitTabTest = zemras::test::TabFixture<zemras::ui::PitTab>;

// The form as the user sees it.
const LayoutRow kLayout[] = {
    {"GroupBox8", "QGroupBox", "TabSheet2", {0, 8, 401, 569}, "Исходные данные"},
    {"Label32", "QLabel", "GroupBox8", {8, 24, 111, 13}, "Глубина котлована, м"},
    {"Edit36", "QLineEdit", "GroupBox8", {8, 40, 50, 21}, "0"},
    {"Label38", "QLabel", "GroupBox8", {8, 72, 137, 13}, "Уровень грунтовых вод, м "},
    {"Edit40", "QLineEdit", "GroupBox8", {8, 88, 50, 21}, "0"},
    {"CheckBox5", "QCheckBox", "GroupBox8", {64, 88, 177, 17}, "Показать справочные данные"},
    {"Label33", "QLabel", "GroupBox8", {8, 120, 180, 13}, "Площадь основания котлована, м2"},
    {"Edit37", "QLineEdit", "GroupBox8", {8, 136, 50, 21}, "0"},
    {"Label34", "QLabel", "GroupBox8", {8, 168, 201, 13}, "Периметр котлована по основанию, м2"},
    {"Edit38", "QLineEdit", "GroupBox8", {8, 184, 50, 21}, "0"},
    {"Label35", "QLabel", "GroupBox8", {8, 216, 82, 13}, "Уровень откоса"},
    {"ComboBox9", "QComboBox", "GroupBox8", {8, 232, 145, 21}, "0"},
    {"Label36", "QLabel", "GroupBox8", {8, 264, 117, 13}, "Тип грунта или породы"},
    {"ComboBox10", "QComboBox", "GroupBox8", {8, 280, 145, 21}, "по выбору"},
    {"CheckBox7", "QCheckBox", "GroupBox8", {158, 282, 185, 17}, "Показать справочные данные"},
    {"Label37", "QLabel", "GroupBox8", {8, 312, 259, 13}, "Увеличение объема грунта при разрыхлении, на %"},
    {"Edit39", "QLineEdit", "GroupBox8", {8, 328, 50, 21}, "0"},
    {"GroupBox11", "QGroupBox", "GroupBox8", {8, 352, 385, 177}, ""},
    {"Button13", "QPushButton", "GroupBox8", {240, 536, 75, 25}, "РАСЧЕТ"},
    {"Button14", "QPushButton", "GroupBox8", {320, 536, 75, 25}, "ОЧИСТИТЬ"},
    {"GroupBox9", "QGroupBox", "TabSheet2", {408, 8, 281, 329}, "Дополнительные данные"},
    {"GroupBox10", "QGroupBox", "TabSheet2", {408, 336, 281, 241}, "Итоги расчета"},
    {"Edit41", "QLineEdit", "GroupBox10", {16, 32, 60, 21}, "0"},
    {"Edit42", "QLineEdit", "GroupBox10", {16, 64, 60, 21}, "0"},
    {"Edit43", "QLineEdit", "GroupBox10", {16, 104, 60, 21}, "0"},
    {"Edit44", "QLineEdit", "GroupBox10", {16, 136, 60, 21}, "0"},
};

// Works through the layout table row by row; the trace names the control in a failure, and a
// missing control ends the test before it is dereferenced. The tick states are not in the table,
// so they are checked on their own.
TEST_F(PitTabTest, ShowsEveryControlAtItsPlaceWithItsText) {
    EXPECT_EQ(tab_->objectName(), "TabSheet2");
    for (const LayoutRow& row : kLayout) {
        SCOPED_TRACE(row.name);
        QWidget* control = Control(row.name);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->isVisible());
        zemras::test::ExpectAsInLayout(control, row);
    }
    EXPECT_FALSE(Control<QCheckBox>("CheckBox5")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>("CheckBox7")->isChecked());
}

TEST_F(PitTabTest, ListsOfferTheSlopePresetsAndNoSoils) {
    auto* slope = Control<QComboBox>("ComboBox9");
    ASSERT_EQ(slope->count(), int(zemras::SlopePresets.size()));
    // The presets must appear in the order of the shared array, not merely be present; the click
    // further down relies on that order when it picks row 2.
    for (int i = 0; i < slope->count(); ++i) EXPECT_EQ(slope->itemText(i), QString::fromUtf8(zemras::SlopePresets[i]));
    EXPECT_EQ(slope->currentText(), "0");
    EXPECT_TRUE(slope->isEditable());

    auto* soil = Control<QComboBox>("ComboBox10");
    EXPECT_EQ(soil->count(), 0);
    EXPECT_TRUE(soil->isEditable());
    // The list is empty, so this is free text in the edit part and not an entry that could be
    // selected.
    EXPECT_EQ(soil->currentText(), "по выбору");

    // Picking a slope only sets the list's text.
    const QStringList before = Snapshot();
    // The popup must be open before the click, because the row's rectangle is taken from the
    // laid-out view. Row 2 counts from zero and is the third preset, "0,25".
    slope->showPopup();
    QAbstractItemView* view = slope->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(slope->model()->index(2, 0)).center());
    EXPECT_EQ(slope->currentText(), "0,25");
    // The text goes back to its starting value before the comparison, so any difference left would
    // come from another control that reacted to the choice.
    slope->setEditText("0");
    EXPECT_EQ(Snapshot(), before);
}

// The button resets the two ticks and nothing else. One filtered and one result field are filled
// first, because fields still holding their initial "0" could not show whether a text had been
// wiped or reset.
TEST_F(PitTabTest, ClearUnticksBothBoxesAndKeepsEveryText) {
    TypeInto(Control("Edit36"), "2,5");
    TypeInto(Control("Edit41"), "итог");
    QTest::mouseClick(Control("CheckBox5"), Qt::LeftButton);
    QTest::mouseClick(Control("CheckBox7"), Qt::LeftButton);
    ASSERT_TRUE(Control<QCheckBox>("CheckBox5")->isChecked());
    ASSERT_TRUE(Control<QCheckBox>("CheckBox7")->isChecked());

    QTest::mouseClick(Control("Button14"), Qt::LeftButton);
    EXPECT_FALSE(Control<QCheckBox>("CheckBox5")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>("CheckBox7")->isChecked());
    EXPECT_EQ(Control<QLineEdit>("Edit36")->text(), "2,5");
    EXPECT_EQ(Control<QLineEdit>("Edit41")->text(), "итог");
    // The mouse click itself gives the button the focus; it must still be there afterwards, not
    // sent to the first field.
    EXPECT_EQ(QApplication::focusWidget(), Control("Button14")) << "the clear moves no focus";

    // With both unticked it changes nothing.
    const QStringList before = Snapshot();
    QTest::mouseClick(Control("Button14"), Qt::LeftButton);
    EXPECT_EQ(Snapshot(), before);
}

// The fields are given a mix of a valid number, a point instead of a comma, a word and a soil
// typed by hand, so that validation or calculation of any of them would show up as a box or a
// changed text.
TEST_F(PitTabTest, CalculateDoesNothingWhateverTheFieldsHold) {
    TypeInto(Control("Edit36"), "1,5");
    // setText goes past the keyboard, and with it the key filter, just as pasted text would.
    Control<QLineEdit>("Edit37")->setText("2.5");  // no number, pasted
    TypeInto(Control("Edit42"), "слово");
    TypeInto(Control("ComboBox10"), "Глина");
    QTest::mouseClick(Control("CheckBox7"), Qt::LeftButton);
    const QStringList before = Snapshot();
    const QString slope = Control<QComboBox>("ComboBox9")->currentText();

    QTest::mouseClick(Control("Button13"), Qt::LeftButton);
    // Lets queued work run first, so that a box opened with a delay would be caught as well.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no box";
    EXPECT_EQ(Snapshot(), before);
    // The two lists are compared by their own text in addition to the snapshot.
    EXPECT_EQ(Control<QComboBox>("ComboBox9")->currentText(), slope);
    EXPECT_EQ(Control<QComboBox>("ComboBox10")->currentText(), "Глина");
}

// Keys sent to one control and the text it must hold afterwards. Only letters are filtered, and
// the result need not be a number: "1a,Я5-" leaves "1,5-", and "2zб." leaves "2.".
struct TypingCase {
    const char* field;
    const char* typed;
    const char* shown;
};

// Letters are discarded in the six filtered fields, inserted elsewhere.
const TypingCase kTyping[] = {
    {"Edit36", "1a,Я5-", "1,5-"}, {"Edit40", "2zб.", "2."},         {"ComboBox9", "2x,Я4", "2,4"},
    {"Edit41", "1a", "1a"},       {"ComboBox10", "Песок", "Песок"},
};

TEST_F(PitTabTest, KeyFilterDiscardsLettersOnlyInTheFilteredFields) {
    for (const TypingCase& c : kTyping) {
        SCOPED_TRACE(c.field);
        QWidget* field = Control(c.field);
        // The typed text replaces the field's initial "0"; otherwise the expected strings would
        // have to contain it.
        TypeInto(field, QString::fromUtf8(c.typed));
        EXPECT_EQ(TextOf(field), QString::fromUtf8(c.shown));
    }
}

TEST_F(PitTabTest, TabVisitsTheControlsInTheFormsOrder) {
    // This is not the order on the screen: Edit40 stands second from the top but comes after
    // Edit39, and CheckBox7 comes only after both buttons. Code that creates or moves controls
    // must keep this sequence.
    const char* order[] = {"Edit36",    "Edit37", "Edit38",    "ComboBox9", "ComboBox10",
                           "Edit39",    "Edit40", "CheckBox5", "Button13",  "Button14",
                           "CheckBox7", "Edit41", "Edit42",    "Edit43",    "Edit44"};
    QTest::mouseClick(Control("Edit36"), Qt::LeftButton);
    for (const char* name : order) {
        // The Tab key below is sent to whichever widget has the focus, so a lost focus has to stop
        // the test here.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(Focused(), name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

TEST_F(PitTabTest, FieldsAreNamedForScreenReadersByTheirLabels) {
    // The label's text is compared exactly as it stands, including the blank that ends Label38, so
    // a changed label must change the accessible name with it.
    const std::pair<const char*, const char*> named[] = {
        {"Edit36", "Label32"},    {"Edit40", "Label38"},     {"Edit37", "Label33"}, {"Edit38", "Label34"},
        {"ComboBox9", "Label35"}, {"ComboBox10", "Label36"}, {"Edit39", "Label37"},
    };
    for (const auto& [field, label] : named)
        EXPECT_EQ(Control(field)->accessibleName(), Control<QLabel>(label)->text()) << field;
    // The result fields have no labels in the layout, so they are named by their group and a
    // number counted from 1: Edit41 is "Итоги расчета 1" and Edit44 is "Итоги расчета 4".
    const char* results[] = {"Edit41", "Edit42", "Edit43", "Edit44"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Control(results[i])->accessibleName(), QString("Итоги расчета %1").arg(i + 1));
}

// A place to press and whether the window must follow. The points are chosen against the layout:
// (200, 50) in GroupBox8 is level with Edit36 but well to the right of its edge at 58, and x = 404
// on the tab page falls in the narrow gap between GroupBox8, which ends at 401, and GroupBox9,
// which starts at 408.
struct PressCase {
    const char* surface;
    QPoint at;  // within the surface
    bool drags;
};

// The four panels drag the window from their free area; what lies on them
// takes the press itself.
const PressCase kPresses[] = {
    {"GroupBox8", {200, 50}, true},  {"GroupBox9", {140, 160}, true},  {"GroupBox10", {200, 200}, true},
    {"GroupBox11", {190, 90}, true}, {"Label32", {5, 6}, false},       {"CheckBox5", {100, 8}, false},
    {"Button13", {30, 12}, false},   {"TabSheet2", {404, 300}, false},
};

TEST_F(PitTabTest, PanelsDragTheWindowFromTheirFreeArea) {
    for (const PressCase& c : kPresses) {
        SCOPED_TRACE(c.surface);
        // The tab page is the fixture's own widget rather than a control on it, so it is taken
        // directly. Wrapping the literal in QString makes this a comparison of text, not of
        // pointers.
        QWidget* surface = c.surface == QString("TabSheet2") ? tab_ : Control(c.surface);
        // A drag must carry the window the full (30, 20) and a refused one must leave it exactly
        // in place; a partial move fails either way.
        EXPECT_EQ(DragWindowFrom(surface, c.at), c.drags ? QPoint(30, 20) : QPoint(0, 0));
    }
}

}  // namespace
