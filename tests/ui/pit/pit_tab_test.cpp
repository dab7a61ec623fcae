// The pit tab "КОТЛОВАН" on real widgets, driven by mouse and keyboard.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <ostream>

#include "pit/PitTab.h"
#include "zemras/trench_helpers.h"

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

using zemras::ui::PitTab;

// The tab shown in a window of its own, active, as the main window holds it.
class PitTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = std::make_unique<QWidget>();
        tab_ = new PitTab(window_.get());
        tab_->move(0, 0);
        window_->resize(689, 581);
        window_->show();
        QApplication::setActiveWindow(window_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    template <class T = QWidget>
    T* Control(const char* name) const {
        T* control = tab_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    // Click into the field, select what it holds and type over it, key by
    // key (Cyrillic letters too, which QTest::keyClicks cannot type).
    void TypeInto(QWidget* field, const QString& text) {
        QTest::mouseClick(field, Qt::LeftButton);
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused, Qt::Key_End);
        QTest::keyClick(focused, Qt::Key_Home, Qt::ShiftModifier);
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, focused, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }

    // Every text and tick on the tab, to show that something changed nothing.
    std::string Snapshot() const {
        QStringList state;
        for (QLineEdit* field : tab_->findChildren<QLineEdit*>())
            if (!field->objectName().isEmpty()) state << field->objectName() + '=' + field->text();
        for (QComboBox* list : tab_->findChildren<QComboBox*>())
            state << list->objectName() + '=' + list->currentText();
        for (QCheckBox* box : tab_->findChildren<QCheckBox*>())
            state << box->objectName() + '=' + (box->isChecked() ? "ticked" : "unticked");
        return state.join('\n').toStdString();
    }

    std::unique_ptr<QWidget> window_;
    PitTab* tab_ = nullptr;
};

struct LayoutRow {
    const char* name;
    const char* kind;
    const char* parent;
    QRect geometry;
    const char* text;
};

// The form as the user sees it. Captions may be wider than given (they grow
// to fit the face in use), never narrower.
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

QString TextOf(const QWidget* control) {
    if (auto* box = qobject_cast<const QGroupBox*>(control)) return box->title();
    if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    if (auto* field = qobject_cast<const QLineEdit*>(control)) return field->text();
    if (auto* list = qobject_cast<const QComboBox*>(control)) return list->currentText();
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    return {};
}

TEST_F(PitTabTest, ShowsEveryControlAtItsPlaceWithItsText) {
    EXPECT_EQ(tab_->objectName(), "TabSheet2");
    for (const LayoutRow& row : kLayout) {
        SCOPED_TRACE(row.name);
        QWidget* control = Control(row.name);
        ASSERT_NE(control, nullptr);
        EXPECT_STREQ(control->metaObject()->className(), row.kind);
        EXPECT_EQ(control->parentWidget()->objectName(), row.parent);
        EXPECT_TRUE(control->isVisible());
        EXPECT_EQ(TextOf(control), QString::fromUtf8(row.text));
        const QRect at = control->geometry();
        const bool caption = qobject_cast<QLabel*>(control) || qobject_cast<QCheckBox*>(control);
        EXPECT_EQ(at.topLeft(), row.geometry.topLeft());
        EXPECT_EQ(at.height(), row.geometry.height());
        if (caption) {
            EXPECT_GE(at.width(), row.geometry.width());
            EXPECT_GE(at.width(), control->sizeHint().width()) << "caption clipped";
        } else {
            EXPECT_EQ(at.width(), row.geometry.width());
        }
    }
    EXPECT_FALSE(Control<QCheckBox>("CheckBox5")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>("CheckBox7")->isChecked());
}

TEST_F(PitTabTest, ListsOfferTheSlopePresetsAndNoSoils) {
    auto* slope = Control<QComboBox>("ComboBox9");
    ASSERT_EQ(slope->count(), int(zemras::SlopePresets.size()));
    for (int i = 0; i < slope->count(); ++i) EXPECT_EQ(slope->itemText(i), QString::fromUtf8(zemras::SlopePresets[i]));
    EXPECT_EQ(slope->currentText(), "0");
    EXPECT_TRUE(slope->isEditable());

    auto* soil = Control<QComboBox>("ComboBox10");
    EXPECT_EQ(soil->count(), 0);
    EXPECT_TRUE(soil->isEditable());
    EXPECT_EQ(soil->currentText(), "по выбору");

    // Picking a slope only sets the list's text.
    const std::string before = Snapshot();
    slope->showPopup();
    QAbstractItemView* view = slope->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(slope->model()->index(2, 0)).center());
    EXPECT_EQ(slope->currentText(), "0,25");
    slope->setEditText("0");
    EXPECT_EQ(Snapshot(), before);
}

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
    EXPECT_EQ(QApplication::focusWidget(), Control("Button14")) << "the clear moves no focus";

    // With both unticked it changes nothing.
    const std::string before = Snapshot();
    QTest::mouseClick(Control("Button14"), Qt::LeftButton);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(PitTabTest, CalculateDoesNothingWhateverTheFieldsHold) {
    TypeInto(Control("Edit36"), "1,5");
    Control<QLineEdit>("Edit37")->setText("2.5");  // no number, pasted
    TypeInto(Control("Edit42"), "слово");
    TypeInto(Control("ComboBox10"), "Глина");
    QTest::mouseClick(Control("CheckBox7"), Qt::LeftButton);
    const std::string before = Snapshot();
    const QString slope = Control<QComboBox>("ComboBox9")->currentText();

    QTest::mouseClick(Control("Button13"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no box";
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Control<QComboBox>("ComboBox9")->currentText(), slope);
    EXPECT_EQ(Control<QComboBox>("ComboBox10")->currentText(), "Глина");
}

struct TypingCase {
    const char* field;
    const char* typed;
    const char* shown;
};

// Letters are discarded in the six filtered fields, inserted elsewhere.
const TypingCase kTyping[] = {
    {"Edit36", "1a,Я5-", "1,5-"},
    {"Edit40", "2zб.", "2."},
    {"ComboBox9", "2x,Я4", "2,4"},
    {"Edit41", "1a", "1a"},
    {"ComboBox10", "Песок", "Песок"},
};

TEST_F(PitTabTest, KeyFilterDiscardsLettersOnlyInTheFilteredFields) {
    for (const TypingCase& c : kTyping) {
        SCOPED_TRACE(c.field);
        QWidget* field = Control(c.field);
        TypeInto(field, QString::fromUtf8(c.typed));
        EXPECT_EQ(TextOf(field), QString::fromUtf8(c.shown));
    }
}

TEST_F(PitTabTest, TabVisitsTheControlsInTheFormsOrder) {
    const char* order[] = {"Edit36", "Edit37", "Edit38", "ComboBox9", "ComboBox10", "Edit39", "Edit40", "CheckBox5",
                           "Button13", "Button14", "CheckBox7", "Edit41", "Edit42", "Edit43", "Edit44"};
    QTest::mouseClick(Control("Edit36"), Qt::LeftButton);
    for (const char* name : order) {
        QWidget* focused = QApplication::focusWidget();
        // An editable list's own line edit holds the focus for it.
        if (focused && qobject_cast<QComboBox*>(focused->parentWidget())) focused = focused->parentWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->objectName(), name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

TEST_F(PitTabTest, FieldsAreNamedForScreenReadersByTheirLabels) {
    const std::pair<const char*, const char*> named[] = {
        {"Edit36", "Label32"}, {"Edit40", "Label38"}, {"Edit37", "Label33"},     {"Edit38", "Label34"},
        {"ComboBox9", "Label35"}, {"ComboBox10", "Label36"}, {"Edit39", "Label37"},
    };
    for (const auto& [field, label] : named)
        EXPECT_EQ(Control(field)->accessibleName(), Control<QLabel>(label)->text()) << field;
    const char* results[] = {"Edit41", "Edit42", "Edit43", "Edit44"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Control(results[i])->accessibleName(), QString("Итоги расчета %1").arg(i + 1));
}

struct PressCase {
    const char* surface;
    QPoint at;  // within the surface
    bool drags;
};

// The four panels drag the window from their free area; what lies on them
// takes the press itself.
const PressCase kPresses[] = {
    {"GroupBox8", {200, 50}, true},     {"GroupBox9", {140, 160}, true},  {"GroupBox10", {200, 200}, true},
    {"GroupBox11", {190, 90}, true},    {"Label32", {5, 6}, false},       {"CheckBox5", {100, 8}, false},
    {"Button13", {30, 12}, false},      {"TabSheet2", {404, 300}, false},
};

TEST_F(PitTabTest, PanelsDragTheWindowFromTheirFreeArea) {
    for (const PressCase& c : kPresses) {
        SCOPED_TRACE(c.surface);
        QWidget* surface = c.surface == QString("TabSheet2") ? tab_ : Control(c.surface);
        const QPoint start = window_->pos();
        QTest::mousePress(surface, Qt::LeftButton, {}, c.at);
        QTest::mouseMove(surface, c.at + QPoint(30, 20));
        QTest::mouseRelease(surface, Qt::LeftButton, {}, c.at + QPoint(30, 20));
        if (c.drags)
            EXPECT_EQ(window_->pos(), start + QPoint(30, 20));
        else
            EXPECT_EQ(window_->pos(), start);
        window_->move(start);
        QApplication::processEvents();
    }
}

}  // namespace
