// The trench tab's inputs, pipe modes, results and clearing, on real widgets
// driven by mouse and keyboard.
#include <QClipboard>
#include <QMessageBox>
#include <QStringList>

#include "TrenchTabFixture.h"
#include "support/ModalBox.h"

namespace zemras::test {
namespace {

// Drives the trench tab through its widgets and checks the texts, visibility and focus that
// result. FieldsOf maps each pipe mode to its widget names, and the TrenchInputTest helpers use
// that table so one test body can serve both modes. A typical test enters a mode, types a trench,
// presses that mode's calculate button and compares the result texts. The parameterised suites
// take their rows from the lists next to them, while the plain tests cover mode switching, Tab
// order and the option check boxes. Numbers are compared as displayed text with a decimal comma,
// so a change in formatting fails a test just as a change in value does.
enum class Mode { Plastic, Steel };

// The fields of one pipe mode, inputs and results in the order of the
// results panel from top to bottom.
struct ModeFields {
    QStringList inputs;   // depth, bottom width, slope, length, diameter, sand height
    QStringList results;  // machine, by hand, backfill, backfill by hand, excess, sand, pipe
    // Name of the button that calculates this mode; the tests also compare it with the focused
    // widget's name.
    const char* calculate;
};

// Both tables are built once and returned by reference, so the lists stay valid for the whole run.
// The same index must mean the same quantity in both modes, because TypeTrench and Results walk
// them by position.
const ModeFields& FieldsOf(Mode mode) {
    // Widget numbers do not follow the panel order: Edit18, the excess, comes after Edit20.
    // Sorting the names would pair results with the wrong expected values.
    static const ModeFields plastic{{"Edit2", "Edit3", "ComboBox2", "Edit4", "Edit13", "Edit14"},
                                    {"Edit16", "Edit17", "Edit19", "Edit20", "Edit18", "Edit21", "Edit22"},
                                    "Button2"};
    // Edit35 stands fourth here because it is the backfill by hand, although its number is the
    // highest.
    static const ModeFields steel{{"Edit24", "Edit25", "ComboBox8", "Edit26", "Edit27", "Edit28"},
                                  {"Edit29", "Edit30", "Edit31", "Edit35", "Edit32", "Edit33", "Edit34"},
                                  "Button12"};
    return mode == Mode::Plastic ? plastic : steel;
}

const char* ModeName(Mode mode) { return mode == Mode::Plastic ? "plastic" : "steel"; }

class TrenchInputTest : public TrenchTabTest {
protected:
    // Switches by clicking the radio button, so the tab's own mode handling runs. Call it before
    // clicking a mode's calculate button, since each of those is hidden in the other mode.
    void EnterMode(Mode mode) { Click(mode == Mode::Plastic ? "RadioButton1" : "RadioButton2"); }

    // Types a trench into the mode's inputs: the worked example of the
    // trench calculation with the given depth.
    void TypeTrench(Mode mode, const QString& depth) {
        // Must keep the order of ModeFields::inputs. With depth 2 the dug volume is (1 + 0,5 * 2)
        // * 2 * 100 = 400, which the expected results split into 388 by machine and 12 by hand.
        const QStringList texts = {depth, "1", "0,5", "100", "200", "0,1"};
        for (int i = 0; i < texts.size(); ++i) TypeInto(FieldsOf(mode).inputs[i], texts[i]);
    }

    // Reads the seven texts in table order whether or not the mode is selected, which lets a test
    // check the inactive mode too.
    QStringList Results(Mode mode) const {
        QStringList texts;
        for (const QString& name : FieldsOf(mode).results) texts << Text(name);
        return texts;
    }
};

// ---- The worked examples ----

struct Example {
    Mode mode;
    const char* depth;
    bool wells;
    QStringList results;  // in the order of ModeFields::results
};

// GoogleTest prints a parameter through this operator, so a failing row is named by mode, depth
// and wells instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const Example& e) {
    return out << ModeName(e.mode) << " depth " << e.depth << (e.wells ? " with wells" : "");
}

class WorkedExample : public TrenchInputTest, public ::testing::WithParamInterface<Example> {};

// Runs one row from entering the mode to reading the results, then checks that the press left the
// other mode's results alone.
TEST_P(WorkedExample, CalculateShowsTheSevenVolumes) {
    const Example& example = GetParam();
    const Mode other = example.mode == Mode::Plastic ? Mode::Steel : Mode::Plastic;
    EnterMode(example.mode);
    TypeTrench(example.mode, example.depth);
    // Has to come before the press, because the results are expected to include the wells: 391,88
    // + 12,12 = 404 against 400 without them.
    if (example.wells) Tick("CheckBox8", true);

    Click(FieldsOf(example.mode).calculate);

    EXPECT_EQ(Results(example.mode), example.results);
    // The other mode was never calculated in this test, so its results still hold the initial "0".
    EXPECT_EQ(Results(other), QStringList(7, "0")) << "the other mode's results stay";
    EXPECT_EQ(Focused(), FieldsOf(example.mode).calculate) << "the press moves no focus";
}

// In each row the backfill is the first two volumes together minus backfill by hand, excess and
// sand. Plastic at depth 2 gives 400 - 91,3585 - 3,1415 - 10 = 295,5. At depth 0,5 only 62,5 is
// dug, so the plastic backfill is -42: a negative result is shown, not cut to zero. The steel
// 3,91999999999999 is 62,5 - 58,58 with its floating point remainder, so rounding the display
// would break that row.
INSTANTIATE_TEST_SUITE_P(
    Trench, WorkedExample,
    ::testing::Values(
        Example{Mode::Plastic, "2", false, {"388", "12", "295,5", "91,3585", "3,1415", "10", "3,1415"}},
        Example{Mode::Plastic, "2", true, {"391,88", "12,12", "299,5", "91,3585", "3,1415", "10", "3,1415"}},
        Example{Mode::Plastic, "0,5", false, {"60,625", "1,875", "-42", "91,3585", "3,1415", "10", "3,1415"}},
        Example{Mode::Steel, "2", false, {"388", "12", "341,42", "45,307085", "3,272915", "10", "3,1415"}},
        Example{Mode::Steel, "2", true, {"391,88", "12,12", "345,42", "45,307085", "3,272915", "10", "3,1415"}},
        Example{Mode::Steel,
                "0,5",
                false,
                {"60,625", "1,875", "3,91999999999999", "45,307085", "3,272915", "10", "3,1415"}}));

// All-zero inputs are valid and give seven zeros without an error. The typed "123" proves that the
// press really writes, since the other results were "0" already.
TEST_F(TrenchInputTest, CalculateOnTheFreshTabWritesZeros) {
    for (Mode mode : {Mode::Plastic, Mode::Steel}) {
        EnterMode(mode);
        TypeInto(FieldsOf(mode).results[2], "123");  // a text typed into a result stays until the next press
        Click(FieldsOf(mode).calculate);
        EXPECT_EQ(Results(mode), QStringList(7, "0")) << ModeName(mode);
    }
}

// ---- Bad input: the first rejected text is quoted and nothing changes ----

struct BadInput {
    // Names the row in test output through the stream operator below.
    const char* title;
    Mode mode;
    std::vector<std::pair<const char*, QString>> typed;  // field, text, in this order
    bool pasted;                                         // the last text comes from the clipboard
    // The whole text of the box, compared exactly, including the quoted input.
    QString message;
};

std::ostream& operator<<(std::ostream& out, const BadInput& b) { return out << b.title; }

class RejectedInput : public TrenchInputTest, public ::testing::WithParamInterface<BadInput> {};

// Fills the mode with a valid calculation first, then spoils some inputs and presses again.
// Starting from real results matters: if they were all "0", a press that wrongly cleared them
// would go unnoticed.
TEST_P(RejectedInput, ShowsTheErrorBoxAndChangesNoField) {
    const BadInput& bad = GetParam();
    EnterMode(bad.mode);
    TypeTrench(bad.mode, "2");
    Click(FieldsOf(bad.mode).calculate);  // results that must survive the failed press
    ASSERT_EQ(Text(FieldsOf(bad.mode).results[0]), "388");

    for (std::size_t i = 0; i < bad.typed.size(); ++i) {
        const auto& [field, text] = bad.typed[i];
        // Only the last entry of a pasted row goes through the clipboard; earlier ones are typed.
        if (bad.pasted && i + 1 == bad.typed.size()) {
            QApplication::clipboard()->setText(text);
            // Empties the field so the paste replaces the old text. The key event below goes to
            // the focused widget, so this call must also leave the focus in the field.
            TypeInto(field, "");
            // Ctrl+V as a desktop sends it: the control character, no letter.
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_V, QString(QChar(0x16)),
                                Qt::ControlModifier);
        } else {
            TypeInto(field, text);
        }
        // Confirms that the field took the text unchanged; otherwise the message checked below
        // would concern some other input.
        ASSERT_EQ(Text(field), text) << field;
    }
    // The button takes the focus the way a person's click gives it.
    QWidget* button = Control(FieldsOf(bad.mode).calculate);
    button->setFocus();
    // Taken after the focus has moved to the button, so the later comparison covers the press
    // alone.
    const QStringList before = Snapshot();

    // Must be armed before the click, because a modal box holds up the click until it is answered.
    // The details in seen are therefore read only after Click returns.
    const auto seen = AnswerNextModal(PressEnter);
    Click(FieldsOf(bad.mode).calculate);

    // Stops here when no box appeared, since the checks of its title, text and buttons would mean
    // nothing.
    ASSERT_TRUE(seen->shown);
    EXPECT_EQ(seen->title, "Программа \"ЗЕМРАС\"");
    EXPECT_EQ(seen->text, bad.message);
    EXPECT_EQ(seen->icon, QMessageBox::Critical);
    EXPECT_EQ(seen->buttons, QStringList{"OK"});
    // Covers the rejected inputs as well as the earlier results: the bad text stays in place for
    // correction.
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Focused(), FieldsOf(bad.mode).calculate);
    // The modal box must not leave the main window disabled once it is closed.
    EXPECT_TRUE(window_->isEnabled());
}

// A one and 309 zeros, that is 1e309, above the largest double of about 1.8e308. The text is a
// well-formed number, so it is reported as an overflow and not as an invalid value.
const QString k310Digits = "1" + QString(309, '0');

// Two rows hold two bad texts each to fix the reading order: depth is read before sand height, and
// length before sand height, although the sand is typed first. In the last row 1e200 fits a double
// on its own, but depth times length would be 1e400, so the overflow arises in the calculation and
// not in reading a field.
INSTANTIATE_TEST_SUITE_P(
    Trench, RejectedInput,
    ::testing::Values(
        BadInput{"point in the depth, sand empty",
                 Mode::Plastic,
                 {{"Edit14", ""}, {"Edit2", "2.5"}},
                 false,
                 "'2.5' is not a valid floating point value."},
        BadInput{"empty slope", Mode::Plastic, {{"ComboBox2", ""}}, false, "'' is not a valid floating point value."},
        BadInput{"lone minus in the sand height",
                 Mode::Plastic,
                 {{"Edit14", "-"}},
                 false,
                 "'-' is not a valid floating point value."},
        BadInput{"blank inside the length before a point in the sand",
                 Mode::Steel,
                 {{"Edit28", "2.5"}, {"Edit26", "1 000"}},
                 false,
                 "'1 000' is not a valid floating point value."},
        BadInput{"point in the steel depth",
                 Mode::Steel,
                 {{"Edit24", "2.5"}},
                 false,
                 "'2.5' is not a valid floating point value."},
        BadInput{"pasted 1e400 in the length", Mode::Plastic, {{"Edit4", "1e400"}}, true, "Floating point overflow."},
        BadInput{"310 digits in the steel diameter",
                 Mode::Steel,
                 {{"Edit27", k310Digits}},
                 false,
                 "Floating point overflow."},
        BadInput{"a trench too large for the calculation",
                 Mode::Plastic,
                 {{"Edit2", "1" + QString(200, '0')}, {"Edit4", "1" + QString(200, '0')}},
                 false,
                 "Floating point overflow."}));

// ---- The pipe mode ----

TEST_F(TrenchInputTest, ModeSwitchShowsOneSetAndKeepsTheTextsOfBoth) {
    // Button12 can be listed with the steel fields because they appear and disappear together.
    const QStringList steelSet = {"ComboBox8", "Button12", "Edit24", "Edit25", "Edit26", "Edit27", "Edit28",
                                  "Edit29",    "Edit30",   "Edit31", "Edit32", "Edit33", "Edit34", "Edit35"};
    // Button2 is left out on purpose: it is hidden in steel mode, while these fields stay visible
    // underneath.
    const QStringList plasticSet = {"Edit2",  "Edit3",  "ComboBox2", "Edit4",  "Edit13", "Edit14", "Edit16",
                                    "Edit17", "Edit18", "Edit19",    "Edit20", "Edit21", "Edit22"};
    // No EnterMode is needed, as the fresh tab starts in plastic mode.
    TypeTrench(Mode::Plastic, "2");
    Click("Button2");

    EnterMode(Mode::Steel);
    for (const QString& name : steelSet) EXPECT_TRUE(Shown(name)) << name.toStdString();
    for (const QString& name : plasticSet) EXPECT_TRUE(Shown(name)) << "covered, never hidden: " << name.toStdString();
    EXPECT_FALSE(Shown("Button2"));
    // The steel calculation sees only its own inputs, still all "0".
    Click("Button12");
    EXPECT_EQ(Results(Mode::Steel), QStringList(7, "0"));
    // A marker that differs from the plastic depth "2", so the checks after the switch can tell
    // whether the two depth fields stayed separate.
    TypeInto("Edit24", "9");

    EnterMode(Mode::Plastic);
    for (const QString& name : steelSet) EXPECT_FALSE(Shown(name)) << name.toStdString();
    for (const QString& name : plasticSet) EXPECT_TRUE(Shown(name)) << name.toStdString();
    EXPECT_TRUE(Shown("Button2"));
    EXPECT_EQ(Text("Edit2"), "2");
    // The steel field is hidden at this point, yet its text must survive.
    EXPECT_EQ(Text("Edit24"), "9");
    EXPECT_EQ(Results(Mode::Plastic), (QStringList{"388", "12", "295,5", "91,3585", "3,1415", "10", "3,1415"}));

    // Typing into the covered plastic field in the steel mode feeds only the plastic calculation.
    EnterMode(Mode::Steel);
    // Focus is set directly because a mouse click would land on the steel field lying on top.
    Control("Edit2")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    // Home followed by Shift+End selects the whole text, so the "7" replaces the "2" instead of
    // being added to it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClicks(QApplication::focusWidget(), "7");
    EXPECT_EQ(Text("Edit2"), "7");
    EXPECT_EQ(Text("Edit24"), "9");
}

// The controls of the input panel that the Tab key reaches, in order, from
// the selected pipe-mode button on, and the first one after the panel: the
// covered plastic-mode fields stay in the order.
TEST_F(TrenchInputTest, TabOrderOfTheInputPanel) {
    // The first four stops are plastic fields in both modes. Edit4 comes before ComboBox2, unlike
    // the order in ModeFields::inputs.
    const QStringList shared = {"Edit2", "Edit3", "Edit4", "ComboBox2"};
    const QStringList plastic =
        shared + QStringList{"Button2",   "Button3",   "CheckBox1", "CheckBox2", "CheckBox3", "Edit13", "Edit14",
                             "CheckBox8", "CheckBox6", "Button22",  "Button23",  "Edit1",     "Edit16"};
    // Compared with the plastic list, Button2 drops out and Button12 with the six steel inputs
    // comes in after Edit14.
    const QStringList steel =
        shared + QStringList{"Button3",   "CheckBox1", "CheckBox2", "CheckBox3", "Edit13", "Edit14", "Button12",
                             "Edit24",    "Edit25",    "ComboBox8", "Edit26",    "Edit27", "Edit28", "CheckBox8",
                             "CheckBox6", "Button22",  "Button23",  "Edit1",     "Edit16"};
    for (const auto& [mode, expected] : {std::pair{Mode::Plastic, plastic}, std::pair{Mode::Steel, steel}}) {
        EnterMode(mode);
        const QString start = mode == Mode::Plastic ? "RadioButton1" : "RadioButton2";
        Control(start)->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(Focused(), start);
        QStringList reached;
        // One press per expected name, so the last press lands on Edit16, the first stop past the
        // panel.
        for (int i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << Focused();
        }
        EXPECT_EQ(reached, expected) << ModeName(mode);
        EXPECT_TRUE(Control<QRadioButton>(start)->isChecked()) << "Tab never changes the mode";
    }
}

// ---- Clear ----

struct ClearCase {
    // Ticked in list order, after both modes have been calculated.
    QStringList openPanels;  // check boxes ticked before the clear
    // Name of the widget that must hold the focus once the clear is done.
    const char* focusAfter;
};

std::ostream& operator<<(std::ostream& out, const ClearCase& c) {
    return out << (c.openPanels.isEmpty() ? "none" : c.openPanels.join("+").toStdString()) << " open";
}

class ClearFromSteel : public TrenchInputTest, public ::testing::WithParamInterface<ClearCase> {};

// Both modes get inputs and results before the clear, and steel is the active one, so the return
// to plastic and the zeroing of the inactive set are both visible.
TEST_P(ClearFromSteel, ZeroesBothSetsReturnsToPlasticAndClosesThePanels) {
    TypeTrench(Mode::Plastic, "2");
    Click("Button2");
    Tick("CheckBox6", true);
    TypeInto("Edit65", "0,3");
    TypeInto("Edit1", "5");
    EnterMode(Mode::Steel);
    TypeTrench(Mode::Steel, "2");
    Click("Button12");
    for (const QString& box : GetParam().openPanels) Tick(box, true);
    // Only the rows that open CheckBox2 give Edit5 a value to lose; in the others the later check
    // merely confirms that it stays "0".
    if (GetParam().openPanels.contains("CheckBox2")) TypeInto("Edit5", "3");

    Click("Button3");

    EXPECT_TRUE(Control<QRadioButton>("RadioButton1")->isChecked());
    EXPECT_TRUE(Shown("Button2"));
    EXPECT_FALSE(Shown("Button12"));
    EXPECT_FALSE(Shown("Edit24"));
    // Reads the steel fields although they are hidden again, so leftovers would not go unnoticed
    // until the next mode switch.
    for (Mode mode : {Mode::Plastic, Mode::Steel}) {
        for (const QString& name : FieldsOf(mode).inputs + FieldsOf(mode).results)
            EXPECT_EQ(Text(name), "0") << name.toStdString();
    }
    for (const char* box : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox8"})
        EXPECT_FALSE(Control<QCheckBox>(box)->isChecked()) << box;
    for (const char* panel : {"GroupBox4", "GroupBox5", "GroupBox6", "GroupBox16"}) EXPECT_FALSE(Shown(panel)) << panel;
    EXPECT_EQ(Text("Edit5"), "0");
    // Ticking CheckBox8 sets Edit52 and Edit53 to "1", so in the rows that open it the clear has
    // to bring them back to "0".
    EXPECT_EQ(Text("Edit52"), "0");
    EXPECT_EQ(Text("Edit53"), "0");
    EXPECT_EQ(Focused(), GetParam().focusAfter);
    // The topsoil option and the unread fields keep what they had.
    EXPECT_TRUE(Control<QCheckBox>("CheckBox6")->isChecked());
    EXPECT_TRUE(Shown("Edit65"));
    EXPECT_EQ(Text("Edit65"), "0,3");
    EXPECT_EQ(Text("Edit1"), "5");
}

// In these rows the highest of CheckBox1 to CheckBox3 decides the focus: 1 leads to ComboBox2, 2
// to Edit3 and 3 to Edit4. CheckBox8 has no say, so alone it gives RadioButton1, the same as no
// open panel.
INSTANTIATE_TEST_SUITE_P(Trench, ClearFromSteel,
                         ::testing::Values(ClearCase{{}, "RadioButton1"}, ClearCase{{"CheckBox8"}, "RadioButton1"},
                                           ClearCase{{"CheckBox1"}, "ComboBox2"},
                                           ClearCase{{"CheckBox1", "CheckBox2"}, "Edit3"},
                                           ClearCase{{"CheckBox2", "CheckBox3", "CheckBox8"}, "Edit4"},
                                           ClearCase{{"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox8"}, "Edit4"}));

// ---- Options ----

TEST_F(TrenchInputTest, WellsOptionFeedsTheAllowanceOfBothModes) {
    Tick("CheckBox8", true);
    EXPECT_TRUE(Shown("GroupBox16"));
    EXPECT_EQ(Text("Edit52"), "1");
    EXPECT_EQ(Text("Edit53"), "1");
    Tick("CheckBox8", false);
    EXPECT_FALSE(Shown("GroupBox16"));
    EXPECT_EQ(Text("Edit52"), "0");
    EXPECT_EQ(Text("Edit53"), "0");
    // These fields are not on view with the option off, so the texts above are read from hidden
    // widgets.
    for (const char* hidden : {"Edit52", "Edit53", "Edit54", "Edit55"}) EXPECT_FALSE(Shown(hidden)) << hidden;
}

TEST_F(TrenchInputTest, TopsoilOptionShowsAndResetsItsField) {
    Tick("CheckBox6", true);
    EXPECT_TRUE(Shown("Label56"));
    EXPECT_TRUE(Shown("Label57"));
    EXPECT_TRUE(Shown("Edit65"));
    // A value other than "0" is needed here, or the reset on unticking could not be seen.
    TypeInto("Edit65", "0,4");
    Tick("CheckBox6", false);
    EXPECT_FALSE(Shown("Edit65"));
    EXPECT_FALSE(Shown("Label56"));
    EXPECT_EQ(Text("Edit65"), "0");
    // Ticking again must not bring back "0,4". This differs from the clear button, which leaves
    // both the option and its text alone.
    Tick("CheckBox6", true);
    EXPECT_EQ(Text("Edit65"), "0");
}

TEST_F(TrenchInputTest, ButtonsWithoutBehaviourChangeNothing) {
    // Gives the snapshot a nonzero text, so a button that reset this field would be noticed.
    TypeInto("Edit1", "4");
    const QStringList before = Snapshot();
    Click("Button22");
    Click("Button23");
    EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace zemras::test
