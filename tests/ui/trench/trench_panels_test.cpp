// The trench tab's helper panels: average depth, bottom width, slope and
// wells, on real widgets driven by mouse and keyboard.
#include <QLabel>
#include <QImage>
#include <QScreen>
#include <bit>
#include <QMessageBox>

#include "TrenchTabFixture.h"
#include "support/ModalBox.h"

namespace zemras::test {
namespace {

using TrenchPanelTest = TrenchTabTest;

// ---- Average depth ----

TEST_F(TrenchPanelTest, AverageDepthIsCalculatedAndEnteredIntoBothModes) {
    Tick("CheckBox2", true);
    EXPECT_TRUE(Shown("GroupBox4"));
    EXPECT_EQ(Focused(), "Edit5");
    EXPECT_FALSE(Control("Edit7")->isEnabled());

    TypeInto("Edit5", "1");
    TypeInto("Edit6", "2");
    Click("Button4");
    // The mean of the two depths, (1 + 2) / 2, written with a decimal comma.
    EXPECT_EQ(Text("Edit7"), "1,5");
    EXPECT_EQ(Focused(), "Button4");

    Click("RadioButton2");  // "Ввод" writes both modes, whichever is on
    Click("Button5");
    // Edit2 and Edit24 lie on the same spot and belong to different pipe modes; Text reads by
    // name, so the hidden one can be checked as well.
    EXPECT_EQ(Text("Edit2"), "1,5");
    EXPECT_EQ(Text("Edit24"), "1,5");
    EXPECT_EQ(Focused(), "Button5");

    Tick("CheckBox2", false);
    EXPECT_FALSE(Shown("GroupBox4"));
    EXPECT_EQ(Focused(), "Edit3");
    // The zeros are read after reopening, so the test requires a fresh panel on return without
    // saying whether closing or opening clears it.
    Tick("CheckBox2", true);
    for (const char* field : {"Edit5", "Edit6", "Edit7"}) EXPECT_EQ(Text(field), "0") << field;
}

TEST_F(TrenchPanelTest, AverageDepthClearResetsAndFocusesTheFirstDepth) {
    Tick("CheckBox2", true);
    TypeInto("Edit5", "1,2");
    TypeInto("Edit6", "2,4");
    Click("Button4");
    EXPECT_EQ(Text("Edit7"), "1,8");
    Click("Button6");
    for (const char* field : {"Edit5", "Edit6", "Edit7"}) EXPECT_EQ(Text(field), "0") << field;
    EXPECT_EQ(Focused(), "Edit5");
}

// One rejected calculation on a helper panel: which box opens it, the two inputs with the texts
// typed into them, the button, the result field and the message expected.
struct PanelError {
    const char* checkBox;
    const char* first;
    QString firstText;
    const char* second;
    QString secondText;
    const char* calculate;
    const char* result;
    // The result for the valid inputs 1 and 3, which tells the two panels apart: the depth panel
    // averages them to 2, the width panel adds them to 4.
    const char* resultOfOneAndThree;
    QString message;
};

// GoogleTest finds this by argument-dependent lookup and prints the case with it, so it must stay
// in the namespace of PanelError.
std::ostream& operator<<(std::ostream& out, const PanelError& e) {
    return out << e.calculate << " " << e.firstText.toStdString() << "/" << e.secondText.toStdString();
}

class PanelCalculationError : public TrenchPanelTest, public ::testing::WithParamInterface<PanelError> {};

// A valid calculation comes first, so that the result field holds something other than its
// starting zero. The bad texts are then typed and a snapshot taken, and after the error box the
// tab must equal that snapshot, with the focus still on the button.
TEST_P(PanelCalculationError, QuotesTheFirstRejectedTextAndKeepsTheResult) {
    const PanelError& e = GetParam();
    Tick(e.checkBox, true);
    TypeInto(e.first, "1");
    TypeInto(e.second, "3");
    Click(e.calculate);
    ASSERT_EQ(Text(e.result), e.resultOfOneAndThree);
    TypeInto(e.first, e.firstText);
    TypeInto(e.second, e.secondText);
    // The focus leaves the edited field before the snapshot, so whatever leaving it sets off is
    // already part of the state compared later.
    Control(e.calculate)->setFocus();
    const QStringList before = Snapshot();

    // This has to precede the click, which does not return while the box is open; Enter is sent
    // from a timer running inside the box's own loop.
    const auto seen = AnswerNextModal(PressEnter);
    Click(e.calculate);

    // Without a box the record keeps its defaults, so the test stops here instead of comparing an
    // empty title and text.
    ASSERT_TRUE(seen->shown);
    EXPECT_EQ(seen->title, "Программа \"ЗЕМРАС\"");
    EXPECT_EQ(seen->text, e.message);
    EXPECT_EQ(seen->icon, QMessageBox::Critical);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Focused(), e.calculate);
}

// In the first and third cases both texts are rejected, and the message must quote the first of
// them. In the second and fourth the first text is valid, so the second one is quoted. A point is
// refused as decimal separator here, while the comma in 0,8 is accepted.
INSTANTIATE_TEST_SUITE_P(Panels, PanelCalculationError,
                         ::testing::Values(PanelError{"CheckBox2", "Edit5", "", "Edit6", "2.5", "Button4", "Edit7", "2",
                                                      "'' is not a valid floating point value."},
                                           PanelError{"CheckBox2", "Edit5", "1", "Edit6", "2.5", "Button4", "Edit7",
                                                      "2", "'2.5' is not a valid floating point value."},
                                           PanelError{"CheckBox1", "Edit9", "0.8", "Edit12", "", "Button7", "Edit8",
                                                      "4", "'0.8' is not a valid floating point value."},
                                           PanelError{"CheckBox1", "Edit9", "0,8", "Edit12", "x", "Button7", "Edit8",
                                                      "4", "'x' is not a valid floating point value."}));

// ---- Bottom width ----

TEST_F(TrenchPanelTest, BottomWidthFromBucketAndSoil) {
    // The focus starts on a field elsewhere, and the click in Tick then takes it to the check box.
    // It must stay there, unlike with CheckBox2, which passes it on to Edit5.
    Control("Edit2")->setFocus();
    Tick("CheckBox1", true);
    EXPECT_TRUE(Shown("GroupBox5"));
    EXPECT_EQ(Focused(), "CheckBox1") << "opening the panel moves no focus";
    EXPECT_EQ(Text("ComboBox3"), "по выбору");
    EXPECT_EQ(Text("ComboBox4"), "по выбору");

    Pick("ComboBox3", "0,25-0,3");
    EXPECT_EQ(Text("Edit9"), "0,8");
    EXPECT_EQ(Text("Edit10"), "4-5");
    EXPECT_EQ(Text("Edit11"), "6-6,5");
    Pick("ComboBox4", "Песчаный или супесчаный");
    EXPECT_EQ(Text("Edit12"), "0,15");

    // Typed text that is no item writes nothing.
    TypeInto("ComboBox3", "0,4");
    EXPECT_EQ(Text("Edit9"), "0,8");
    EXPECT_EQ(Text("Edit10"), "4-5");
    EXPECT_EQ(Text("Edit11"), "6-6,5");

    Click("Button7");
    // Bucket width plus soil allowance: 0,8 + 0,15 = 0,95.
    EXPECT_EQ(Text("Edit8"), "0,95");
    EXPECT_EQ(Focused(), "Button7");
    Click("Button8");
    EXPECT_EQ(Text("Edit3"), "0,95");
    EXPECT_EQ(Text("Edit25"), "0,95");
    // Entering the width moves on to the trench length field, whereas Button5 on the depth panel
    // keeps the focus.
    EXPECT_EQ(Focused(), "Edit4");

    Tick("CheckBox1", false);
    EXPECT_FALSE(Shown("GroupBox5"));
    EXPECT_EQ(Text("ComboBox3"), "по выбору");
    EXPECT_EQ(Text("ComboBox4"), "по выбору");
    for (const char* field : {"Edit8", "Edit9", "Edit10", "Edit11"}) EXPECT_EQ(Text(field), "0") << field;
    // Closing resets both lists and the other four fields but leaves the soil allowance standing;
    // the clear button, tested below, sets Edit12 to zero too.
    EXPECT_EQ(Text("Edit12"), "0,15");
    EXPECT_EQ(Focused(), "ComboBox2");
    EXPECT_EQ(Text("Edit3"), "0,95");
}

TEST_F(TrenchPanelTest, BottomWidthTypedItemAndClear) {
    Tick("CheckBox1", true);
    TypeInto("ComboBox3", "1,25");  // typing an item's whole text picks it
    EXPECT_EQ(Text("Edit9"), "1,4");
    EXPECT_EQ(Text("Edit10"), "7,3");
    EXPECT_EQ(Text("Edit11"), "8");
    Pick("ComboBox4", "Разрыхл.скальный и мерзлый грунт");
    Click("Button7");
    // The bucket gives 1,4, so this soil has to add 0,4 to reach the total.
    EXPECT_EQ(Text("Edit8"), "1,8");

    Click("Button9");
    for (const char* field : {"Edit8", "Edit9", "Edit10", "Edit11", "Edit12"}) EXPECT_EQ(Text(field), "0") << field;
    EXPECT_EQ(Text("ComboBox3"), "по выбору");
    EXPECT_EQ(Text("ComboBox4"), "по выбору");
    EXPECT_EQ(Focused(), "ComboBox3");
    // After the reset the same item can be picked again.
    Pick("ComboBox3", "1,25");
    EXPECT_EQ(Text("Edit9"), "1,4");
}

// ---- Slope ----

struct BandCase {
    // The radio button for the depth band; list is the combo box that must appear with it, soil
    // the item to pick there and slope the text the pick must write.
    const char* band;
    const char* list;
    const char* soil;
    const char* slope;
};

std::ostream& operator<<(std::ostream& out, const BandCase& c) { return out << c.band << " " << c.list; }

class SlopeBand : public TrenchPanelTest, public ::testing::WithParamInterface<BandCase> {};

// Clicks a band, checks that its list alone is shown, picks a soil and enters the slope found into
// the lists of both pipe modes.
TEST_P(SlopeBand, ShowsTheBandsListAndLooksUpTheSlope) {
    const BandCase& c = GetParam();
    Tick("CheckBox3", true);
    Click(c.band);
    // The comparison in the loop goes through QString so that it compares characters; two const
    // char pointers would be compared by address.
    for (const char* list : {"ComboBox5", "ComboBox6", "ComboBox7"})
        EXPECT_EQ(Shown(list), QString(list) == c.list) << list;
    EXPECT_EQ(Text(c.list), "по выбору");
    EXPECT_EQ(Text("Edit15"), "0");

    // A leftover 9 makes the lookup visible even where the expected slope is 0, as for the first
    // band's case: an untouched field would otherwise pass.
    TypeInto("Edit15", "9");
    Pick(c.list, c.soil);
    EXPECT_EQ(Text("Edit15"), c.slope);

    Click("Button10");
    EXPECT_EQ(Text("ComboBox2"), c.slope);
    EXPECT_EQ(Text("ComboBox8"), c.slope);
    EXPECT_EQ(Focused(), "Edit4");
}

INSTANTIATE_TEST_SUITE_P(Panels, SlopeBand,
                         ::testing::Values(BandCase{"RadioButton3", "ComboBox5", "Глины", "0"},
                                           BandCase{"RadioButton4", "ComboBox6", "Моренные песчаные и супесчаные",
                                                    "0,57"},
                                           BandCase{"RadioButton5", "ComboBox7", "Насыпные", "1,25"}));

// A slope wider than the list, entered from the panel, shows from its first
// character, whole.
TEST_F(TrenchPanelTest, AnEnteredSlopeWiderThanTheListShowsFromItsStart) {
    Tick("CheckBox3", true);
    // At 42 characters this cannot fit into a list 145 pixels wide.
    const QString slope = "0,1234567890123456789012345678901234567890";
    TypeInto("Edit15", slope);
    Click("Button10");
    for (const char* name : {"ComboBox2", "ComboBox8"}) {
        auto* list = Control<QComboBox>(name);
        EXPECT_EQ(list->currentText(), slope) << name;
        // A line edit scrolls to keep its cursor in view, so a cursor at 0 means that the text is
        // seen from its beginning.
        EXPECT_EQ(list->lineEdit()->cursorPosition(), 0) << name;
    }
}

TEST_F(TrenchPanelTest, SlopeClearReturnsToTheFirstBand) {
    Tick("CheckBox3", true);
    Click("RadioButton5");
    Pick("ComboBox7", "Насыпные");
    ASSERT_EQ(Text("Edit15"), "1,25");

    Click("Button11");
    EXPECT_TRUE(Control<QRadioButton>("RadioButton3")->isChecked());
    EXPECT_TRUE(Shown("ComboBox5"));
    EXPECT_FALSE(Shown("ComboBox7"));
    EXPECT_EQ(Text("ComboBox5"), "по выбору");
    EXPECT_EQ(Text("Edit15"), "0");
    EXPECT_EQ(Focused(), "RadioButton3");
    // The clear returns to the first band and leaves the choice in the third band's list, now
    // hidden, as it was.
    EXPECT_EQ(Text("ComboBox7"), "Насыпные");

    // With "до 1,5" already checked the clear resets its list itself.
    Pick("ComboBox5", "Супеси");
    ASSERT_EQ(Text("Edit15"), "0,25");
    // This second clear takes another path: RadioButton3 is already checked, so clicking the
    // button causes no change of band that could reset the list.
    Click("Button11");
    EXPECT_EQ(Text("ComboBox5"), "по выбору");
    EXPECT_EQ(Text("Edit15"), "0");
    EXPECT_EQ(Focused(), "RadioButton3");
}

TEST_F(TrenchPanelTest, SlopePanelReopensWithItsBandAndResetsTheFirstList) {
    Tick("CheckBox3", true);
    Pick("ComboBox5", "Супеси");
    Click("RadioButton4");
    Pick("ComboBox6", "Супеси");
    // The slope depends on the band as well as the soil: the same item gives 0,25 in the first
    // band's list and 0,67 in this one.
    ASSERT_EQ(Text("Edit15"), "0,67");

    Tick("CheckBox3", false);
    EXPECT_FALSE(Shown("GroupBox6"));
    EXPECT_EQ(Focused(), "Edit4");
    EXPECT_EQ(Text("Edit15"), "0,67") << "closing resets nothing";

    Tick("CheckBox3", true);
    EXPECT_TRUE(Control<QRadioButton>("RadioButton4")->isChecked());
    EXPECT_TRUE(Shown("ComboBox6"));
    EXPECT_EQ(Text("ComboBox6"), "Супеси");
    EXPECT_EQ(Text("ComboBox5"), "по выбору");
    // The slope shown is zero although ComboBox6 still names a soil, so after reopening the two no
    // longer agree until an item is picked again.
    EXPECT_EQ(Text("Edit15"), "0");
}

// ---- Wells ----

TEST_F(TrenchPanelTest, WellElementShowsItsVolumeAndArea) {
    Tick("CheckBox8", true);
    EXPECT_TRUE(Shown("GroupBox16"));
    Pick("ComboBox12", "Плита днище КЦД-20");
    EXPECT_EQ(Text("Edit58"), "0,69");
    EXPECT_EQ(Text("Edit59"), "3,9");
    EXPECT_EQ(Focused(), "Edit57");
    // Picking an element has put the focus on Edit57, which already holds 0. The digit is added
    // behind it without replacing it, which gives the 02 expected at the end.
    QTest::keyClicks(QApplication::focusWidget(), "2");

    // Taken after the digit is typed, so the comparison covers the quantity as well as the lists,
    // ticks and visible panels of the whole tab.
    const QStringList before = Snapshot();
    for (const char* button : {"Button19", "Button20", "Button21"}) Click(button);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Text("Edit66"), "0");
    EXPECT_EQ(Text("Edit67"), "0");

    Pick("ComboBox12", "Кольцо стеновое КЦ-7-3");
    EXPECT_EQ(Text("Edit58"), "0,16");
    EXPECT_EQ(Text("Edit59"), "0,765");

    Tick("CheckBox8", false);  // the panel keeps its texts
    Tick("CheckBox8", true);
    EXPECT_EQ(Text("ComboBox12"), "Кольцо стеновое КЦ-7-3");
    EXPECT_EQ(Text("Edit57"), "02");
}

// ---- Stacking of the helper panels ----

// The panel whose area the user sees at the middle of the auxiliary panel.
QString PanelOnTop(QWidget* auxiliary) {
    // childAt gives the deepest visible widget at the point, perhaps a label or a field, so the
    // loop climbs until it reaches a direct child of the auxiliary panel. For a panel of 281 by
    // 329 the point is (140, 164), which lies within the rectangle of all four helper panels. With
    // none open childAt returns null and the loop does not run.
    for (QWidget* seen = auxiliary->childAt(auxiliary->rect().center()); seen; seen = seen->parentWidget())
        if (seen->parentWidget() == auxiliary) return seen->objectName();
    return QStringLiteral("(none)");
}

TEST_F(TrenchPanelTest, LaterPanelsLieOnTopAndHidingOneUncoversTheNext) {
    QWidget* auxiliary = Control("GroupBox3");
    // The two arrays run in parallel from the bottom panel to the top one, so the index is also
    // the height in the stack.
    const char* boxes[] = {"CheckBox2", "CheckBox1", "CheckBox3", "CheckBox8"};
    const char* panels[] = {"GroupBox4", "GroupBox5", "GroupBox6", "GroupBox16"};
    EXPECT_EQ(PanelOnTop(auxiliary), "(none)");
    // Ticked from the top panel down, the first panel still lies under the others.
    for (int i = 3; i >= 0; --i) {
        Tick(boxes[i], true);
        EXPECT_EQ(PanelOnTop(auxiliary), panels[3]) << boxes[i];
    }
    // Qt Test delivers the click and keys straight to the named widget, so a field under other
    // panels can still be filled.
    TypeInto("Edit5", "3");  // typed into the covered depth panel
    // Stops before index 0, because closing the depth panel would reset Edit5, whose text is
    // checked next.
    for (int i = 3; i > 0; --i) {
        Tick(boxes[i], false);
        EXPECT_EQ(PanelOnTop(auxiliary), panels[i - 1]) << boxes[i];
    }
    EXPECT_EQ(Text("Edit5"), "3");
}

// What the auxiliary panel looks like, with the focus outside it (no caret
// blinks in the picture): as the screen shows it, and as it is painted at
// double density.
QList<QImage> Pictures(QWidget* auxiliary, QWidget* focusElsewhere) {
    focusElsewhere->setFocus();
    QWidget* window = auxiliary->window();
    QApplication::processEvents();
    window->repaint();  // what is pending reaches the screen now
    // The grab below takes coordinates relative to the window, so the panel's corner is mapped to
    // it first.
    const QRect area(auxiliary->mapTo(window, QPoint(0, 0)), auxiliary->size());
    QImage doubled(auxiliary->size() * 2, QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, render works in the panel's own units: 281 by 329 becomes an image of
    // 562 by 658 pixels.
    doubled.setDevicePixelRatio(2);
    // A new QImage has undefined contents; a fixed fill keeps pixels that render leaves alone from
    // differing between two pictures.
    doubled.fill(Qt::magenta);
    auxiliary->render(&doubled);
    return {window->screen()->grabWindow(window->winId(), area.x(), area.y(), area.width(), area.height()).toImage(),
            doubled};
}

// A panel on top hides everything beneath it: with two, three or four panels
// open the auxiliary panel looks exactly as with the top one alone.
TEST_F(TrenchPanelTest, ThePanelOnTopIsAllThatIsSeen) {
    const char* boxes[] = {"CheckBox2", "CheckBox1", "CheckBox3", "CheckBox8"};
    QWidget* auxiliary = Control("GroupBox3");
    QWidget* elsewhere = Control("Edit1");
    // The number is a bit mask in which bit i stands for boxes[i]. Open 6, binary 110, means
    // CheckBox1 and CheckBox3, and top becomes 2. Masks with fewer than two bits have nothing to
    // cover and are skipped, which leaves 11 combinations.
    for (int open = 0; open < 16; ++open) {
        if (std::popcount(unsigned(open)) < 2) continue;
        const int top = std::bit_width(unsigned(open)) - 1;
        SCOPED_TRACE(::testing::Message() << "open panels " << open << ", top " << boxes[top]);
        for (int i = 0; i < 4; ++i) Tick(boxes[i], open & (1 << i));
        const QList<QImage> stacked = Pictures(auxiliary, elsewhere);
        // The first pictures show the whole stack; closing everything beneath the top panel then
        // gives the ones to compare with.
        for (int i = 0; i < top; ++i) Tick(boxes[i], false);
        const QList<QImage> alone = Pictures(auxiliary, elsewhere);
        EXPECT_TRUE(alone[0] == stacked[0]) << "on the screen";
        EXPECT_TRUE(alone[1] == stacked[1]) << "at double density";
        // Leaves all four panels closed, so the next combination starts from the same state.
        Tick(boxes[top], false);
    }
}

// ---- Tab order and drag surfaces of the helper panels ----

struct PanelWalk {
    const char* checkBox;  // opens the panel
    QStringList order;     // what Tab reaches, from the first control on
};

std::ostream& operator<<(std::ostream& out, const PanelWalk& w) { return out << w.checkBox; }

class PanelTabOrder : public TrenchPanelTest, public ::testing::WithParamInterface<PanelWalk> {};

// Tab walks each helper panel in the form's order; the disabled result of
// the depth panel and the lists of the other depth bands are skipped.
TEST_P(PanelTabOrder, TabWalksThePanelInTheFormsOrder) {
    const PanelWalk& w = GetParam();
    Tick(w.checkBox, true);
    Control(w.order.first())->setFocus(Qt::TabFocusReason);
    // The first name is reached by setFocus, so five names take four Tab presses. Focused reports
    // a list's edit part under the list's name, which lets lists and fields be compared alike.
    QStringList reached{Focused()};
    for (int i = 1; i < w.order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << Focused();
    }
    EXPECT_EQ(reached, w.order);
}

// The order is not that of the screen: Edit8 follows ComboBox3 although it lies near the bottom of
// its panel. Only the first band's list and radio button appear for CheckBox3, as that band is the
// one checked at the start.
INSTANTIATE_TEST_SUITE_P(Panels, PanelTabOrder,
                         ::testing::Values(PanelWalk{"CheckBox2", {"Edit5", "Edit6", "Button4", "Button5", "Button6"}},
                                           PanelWalk{"CheckBox1",
                                                     {"ComboBox3", "Edit8", "Edit9", "Edit10", "Edit11", "ComboBox4",
                                                      "Edit12", "Button7", "Button8", "Button9"}},
                                           PanelWalk{"CheckBox3",
                                                     {"RadioButton3", "ComboBox5", "Edit15", "Button10", "Button11"}},
                                           PanelWalk{"CheckBox8",
                                                     {"ComboBox12", "Edit57", "Edit58", "Edit59", "Button19",
                                                      "Button20", "Button21", "Edit66", "Edit67"}}));

struct PressCase {
    const char* opens;  // check box that shows the panel, or nullptr
    const char* surface;
    QPoint at;  // within the surface
    bool drags;
};

// The input, results and auxiliary panels and the three helper panels with
// the rule drag the window from their free area; the wells panel, the depth
// bands' frame, the frame behind the pipe modes, the page and what lies on
// the panels do not.
const PressCase kPresses[] = {
    {nullptr, "GroupBox1", {200, 430}, true},     {nullptr, "GroupBox2", {200, 215}, true},
    {nullptr, "GroupBox3", {140, 160}, true},     {"CheckBox2", "GroupBox3", {4, 160}, true},
    {"CheckBox2", "GroupBox4", {230, 180}, true}, {"CheckBox1", "GroupBox5", {230, 70}, true},
    {"CheckBox3", "GroupBox6", {200, 180}, true}, {"CheckBox8", "GroupBox16", {245, 180}, false},
    {"CheckBox3", "GroupBox7", {200, 40}, false}, {nullptr, "RadioGroup1", {200, 46}, false},
    {nullptr, "TabSheet1", {404, 300}, false},    {nullptr, "Label1", {5, 6}, false},
    {"CheckBox2", "Image1", {100, 10}, false},    {"CheckBox2", "Edit7", {20, 10}, false},
};

TEST_F(TrenchPanelTest, TheListedPanelsDragTheWindowAndNothingElse) {
    const char* boxes[] = {"CheckBox2", "CheckBox1", "CheckBox3", "CheckBox8"};
    for (const PressCase& c : kPresses) {
        SCOPED_TRACE(c.surface);
        // Leaves open just the panel this case asks for; a null opens closes all four, and the
        // test for null must come first because QString would turn it into an empty string.
        for (const char* box : boxes) Tick(box, c.opens && QString(box) == c.opens);
        // The page is the tab itself, which a search among its descendants cannot find.
        QWidget* surface = QString(c.surface) == "TabSheet1" ? tab_ : Control(c.surface);
        ASSERT_TRUE(surface->isVisible());
        // DragWindowFrom moves the window back after measuring, so the cases do not add up. The
        // point (4, 160) on GroupBox3 is in the strip left of the open helper panel, which begins
        // at x = 8.
        EXPECT_EQ(DragWindowFrom(surface, c.at), c.drags ? QPoint(30, 20) : QPoint(0, 0));
    }
}

// ---- Key filter ----

struct KeyCase {
    const char* field;
    const char* openWith;  // check box that shows the field, if any
    bool filtered;
};

std::ostream& operator<<(std::ostream& out, const KeyCase& c) { return out << c.field; }

class KeyFilter : public TrenchPanelTest, public ::testing::WithParamInterface<KeyCase> {};

// Types each character as a key press carrying that text, Cyrillic included.
void TypeCharacters(QWidget* field, const QString& text) {
    // The character travels as the event's text with no particular key code, so letters without a
    // Qt key constant can be sent too.
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

TEST_P(KeyFilter, DiscardsLettersOnlyInFilteredFields) {
    const KeyCase& c = GetParam();
    // An empty string means no panel has to be opened; the pointer is read directly, so it must
    // not be null.
    if (*c.openWith) Tick(c.openWith, true);
    TypeInto(c.field, "1");
    TypeCharacters(QApplication::focusWidget(), "aZ,Яж5ё-.");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    // After the 1, a filtered field drops a, Z, Я and ж but keeps the comma, 5, ё, the minus and
    // the point; Backspace then removes the point, giving 1,5ё-. The removed point also proves
    // that it got through: had it been dropped, the minus would be gone instead.
    EXPECT_EQ(Text(c.field), c.filtered ? "1,5ё-" : "1aZ,Яж5ё-");
}

INSTANTIATE_TEST_SUITE_P(Panels, KeyFilter,
                         ::testing::Values(KeyCase{"Edit2", "", true}, KeyCase{"ComboBox2", "", true},
                                           KeyCase{"Edit20", "", true}, KeyCase{"Edit5", "CheckBox2", true},
                                           KeyCase{"Edit15", "CheckBox3", true}, KeyCase{"Edit1", "", false},
                                           KeyCase{"Edit65", "CheckBox6", false}, KeyCase{"Edit9", "CheckBox1", false},
                                           KeyCase{"ComboBox12", "CheckBox8", false}));

// ---- What the form gives every control ----

TEST_F(TrenchPanelTest, SteelFieldsLieExactlyOverThePlasticOnesAndInFront) {
    const std::pair<const char*, const char*> pairs[] = {
        {"Edit2", "Edit24"},  {"Edit3", "Edit25"},    {"ComboBox2", "ComboBox8"}, {"Edit4", "Edit26"},
        {"Edit13", "Edit27"}, {"Edit14", "Edit28"},   {"Edit16", "Edit29"},       {"Edit17", "Edit30"},
        {"Edit19", "Edit31"}, {"Edit20", "Edit35"},   {"Edit18", "Edit32"},       {"Edit21", "Edit33"},
        {"Edit22", "Edit34"}, {"Button2", "Button12"}};
    // Switches to the second pipe mode, without which the fields on the right of each pair are
    // hidden and childAt would pass over them.
    Click("RadioButton2");
    for (const auto& [plastic, steel] : pairs) {
        QWidget* under = Control(plastic);
        QWidget* over = Control(steel);
        EXPECT_EQ(under->geometry(), over->geometry()) << steel;
        QWidget* seen = under->parentWidget()->childAt(over->geometry().center());
        // For a list childAt may return the line edit inside it, so a descendant of the expected
        // control counts as well.
        EXPECT_TRUE(seen == over || over->isAncestorOf(seen)) << steel;
        EXPECT_EQ(over->accessibleName(), under->accessibleName()) << steel;
    }
}

TEST_F(TrenchPanelTest, HintsShownAndStored) {
    struct HintCase {
        const char* control;
        const char* stored;
        bool shown;
    };
    const HintCase hints[] = {
        {"Button2", "Расчет земляных \rработ", true},
        {"Label27",
         "Объем вытесняемого грунта \rзанимаемого трубопроводом \rи песчанной подготовкой \rс учетом разрыхления "
         "грунта",
         true},
        {"Label25", "Механизированная разработка \rгрунта экскаваторами", false},
        {"Label56", "Толщина плодородного слоя грунта\rсогласно геологическим изысканиям или справки ", true},
        {"Label31", "Объем трубопровода", true},
    };
    for (const HintCase& h : hints) {
        QWidget* control = Control(h.control);
        EXPECT_EQ(control->property("hint").toString(), h.stored) << h.control;
        // A hint that is not shown must give an empty tooltip, yet stay in the property. In a
        // shown one the carriage returns become line feeds, so the stored text and the tooltip
        // differ in their line breaks.
        EXPECT_EQ(control->toolTip(), h.shown ? QString(h.stored).replace('\r', '\n') : QString()) << h.control;
    }
    EXPECT_TRUE(Control("Button12")->toolTip().isEmpty());
}

}  // namespace
}  // namespace zemras::test

namespace zemras::test {
namespace {

TEST_F(TrenchPanelTest, ProfilePictureOfTheAverageDepthPanel) {
    const QPixmap picture = Control<QLabel>("Image1")->pixmap();
    // Stops here if there is no picture, since the pixel checks below need a valid image.
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(250, 135));
    const QImage image = picture.toImage();
    EXPECT_EQ(image.pixelColor(100, 25), QColor(0, 0, 0)) << "the ground line";
    EXPECT_EQ(image.pixelColor(27, 40), QColor(255, 0, 0)) << "the left dimension line";
    EXPECT_EQ(image.pixelColor(125, 71), QColor(128, 64, 0)) << "the pipeline";
    EXPECT_EQ(image.pixelColor(125, 100), QColor(255, 255, 255)) << "white below the pipeline";
}

TEST_F(TrenchPanelTest, FieldsAndListsCarryTheirLabelsForScreenReaders) {
    const std::pair<const char*, const char*> named[] = {
        {"Edit2", "Средняя глубина траншеи, м"},
        {"Edit24", "Средняя глубина траншеи, м"},
        {"ComboBox8", "Уровень откоса"},
        {"Edit14", "Высота песчаной подготовки под трубопровод, м"},
        {"Edit1", "Объем вытесняемый колодцем/септиком, м3"},
        {"Edit16", "Разработка грунта, м3"},
        {"Edit35", "Обратная засыпка вручную, м3"},
        {"ComboBox3", "Объем ковша экскаватора \"обратная лопата\", м3"},
        {"Edit8", "Итого ширина траншеи по дну, м"},
        {"ComboBox7", "Тип грунта"},
        {"Edit67", "Всего площадь гидроизоляции, м2"},
    };
    for (const auto& [name, label] : named) EXPECT_EQ(Control(name)->accessibleName(), label) << name;

    // Every field and list the user can reach has a name; only the hidden
    // allowance fields, never shown, have none.
    const QStringList unnamed = {"Edit52", "Edit53", "Edit54", "Edit55"};
    for (QWidget* control : tab_->findChildren<QWidget*>()) {
        // An editable list contains a line edit of its own; it is left out because the name is
        // expected on the list.
        const bool input = qobject_cast<QComboBox*>(control) ||
                           (qobject_cast<QLineEdit*>(control) && !qobject_cast<QComboBox*>(control->parentWidget()));
        if (!input) continue;
        // Works both ways: the four listed fields must have no name, and every other field or list
        // must have one.
        EXPECT_EQ(control->accessibleName().isEmpty(), unnamed.contains(control->objectName()))
            << control->objectName().toStdString();
    }
}

TEST_F(TrenchPanelTest, ResultRowsAndPanelNotesInTheirFontsAndColours) {
    struct LookCase {
        const char* control;
        int pixelSize;  // 0: the panel's own
        QColor color;
        bool bold;
    };
    const QColor red(255, 0, 0), black(0, 0, 0), blue(0, 0, 255);
    const LookCase looks[] = {
        {"Label25", 12, red, false},  {"Label29", 12, red, false},  {"Label27", 12, black, false},
        {"Edit16", 12, black, false}, {"Edit21", 12, black, false}, {"Edit22", 0, black, false},
        {"Edit29", 0, black, false},  {"Edit7", 0, red, true},      {"Label11", 0, red, false},
        {"Edit8", 0, red, false},     {"Label58", 0, red, false},   {"Label59", 0, blue, false},
    };
    const QFont panelFont = Control("GroupBox2")->font();
    // Looks with pixelSize 0 are measured against this font, so its size is fixed before they are
    // compared.
    ASSERT_EQ(panelFont.pixelSize(), 11);
    for (const LookCase& look : looks) {
        QWidget* control = Control(look.control);
        const QFont font = control->font();
        EXPECT_EQ(font.pixelSize(), look.pixelSize ? look.pixelSize : panelFont.pixelSize()) << look.control;
        EXPECT_EQ(font.bold(), look.bold) << look.control;
        // Line edits draw their content in the Text colour and labels in WindowText, so the role
        // has to follow the kind of control.
        const QPalette::ColorRole role = qobject_cast<QLineEdit*>(control) ? QPalette::Text : QPalette::WindowText;
        EXPECT_EQ(control->palette().color(QPalette::Active, role), look.color) << look.control;
        // Edit7 is disabled and still has to be red, so the disabled colours are checked besides
        // the active ones.
        EXPECT_EQ(control->palette().color(QPalette::Disabled, role), look.color) << look.control;
    }
}

}  // namespace
}  // namespace zemras::test
