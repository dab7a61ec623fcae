/*
 * Turns the field texts of the trench form into a TrenchInput, hands it to the plastic or the
 * steel calculation and writes seven results back as text. The form's fields hold the working
 * state: a handler reads them afresh and keeps no number of its own. The depth, width and slope
 * panels each have a button that copies their result into the fields of both pipe modes. An error
 * raised while a number is read ends the handler, and RunHandler, through which the handlers are
 * bound, shows it.
 */
#include "trench/TrenchTab.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <array>
#include <initializer_list>

#include "common/Bind.h"
#include "common/Captions.h"
#include "common/Controls.h"
#include "common/KeyFilter.h"
#include "common/WindowDrag.h"
#include "ui_TrenchTab.h"
#include "zemras/numtext.h"
#include "zemras/trench.h"
#include "zemras/trench_helpers.h"
#include "zemras/wells.h"

// The profile picture lives in a static library: its resources are
// registered by hand, once, outside any namespace.
static void InitTrenchPictures() {
    // A function-local static is initialised once per run, so building a second tab does not
    // register the resource again.
    static const bool registered = [] {
        Q_INIT_RESOURCE(trench);
        return true;
    }();
    (void)registered;
}

namespace zemras::ui {
namespace {

// The initial text of the helper panels' lists, which is no item.
const QString kByChoice = QStringLiteral("по выбору");
const QString kZero = QStringLiteral("0");

// The pipe-mode field sets: eight inputs in reading order (the order of
// TrenchInput's members) and seven results in writing order (the order of
// TrenchResult's members).
constexpr std::array<double TrenchInput::*, 8> kInputMembers = {
    &TrenchInput::DepthM,           &TrenchInput::BottomWidthM,      &TrenchInput::SlopeRatio,
    &TrenchInput::LengthM,          &TrenchInput::PipeDiameterMm,    &TrenchInput::SandHeightM,
    &TrenchInput::WellAllowancePct, &TrenchInput::ExtraAllowancePct,
};
constexpr std::array<double TrenchResult::*, 7> kResultMembers = {
    &TrenchResult::MachineExcavation, &TrenchResult::ManualFinishing, &TrenchResult::Backfill,
    &TrenchResult::ManualBackfill,    &TrenchResult::ExcessSoil,      &TrenchResult::SandVolume,
    &TrenchResult::PipeVolume,
};

// Pointers in the order of kInputMembers and kResultMembers: position i here belongs to member i
// there. A swapped pair still compiles and puts a number in the wrong place. The inputs are plain
// widgets because the slope is a list and the others are line edits.
struct TrenchFields {
    std::array<QWidget*, 8> inputs;
    std::array<QLineEdit*, 7> results;
};

// The cast in the last line is unchecked, so a field that is not a list must be a QLineEdit.
QString FieldText(const QWidget* field) {
    if (auto* list = qobject_cast<const QComboBox*>(field)) return list->currentText();
    return static_cast<const QLineEdit*>(field)->text();
}

// A field's value as every calculation holds it: converted, then stored as a
// double. Raises the conversion or the overflow error.
double ReadStored(const QWidget* field) { return StoreDouble(StrToFloat(FieldText(field).toStdString())); }

void WriteNumber(QLineEdit* field, Extended value) { field->setText(QString::fromStdString(FloatToStr(value))); }

void SetTexts(std::initializer_list<QLineEdit*> fields, const QString& text) {
    for (QLineEdit* field : fields) field->setText(text);
}

void SetShown(std::initializer_list<QWidget*> controls, bool shown) {
    for (QWidget* control : controls) control->setVisible(shown);
}

// Converts the eight inputs, calculates, then writes the seven results: a
// rejected text or an overflow ends it before any field is written.
void Calculate(const TrenchFields& fields, TrenchResult (*calc)(const TrenchInput&)) {
    TrenchInput input;
    // Position decides the meaning: at i = 2 the slope list's text becomes SlopeRatio, at i = 3
    // the next field becomes LengthM.
    for (std::size_t i = 0; i < kInputMembers.size(); ++i) input.*kInputMembers[i] = ReadStored(fields.inputs[i]);
    const TrenchResult result = calc(input);
    for (std::size_t i = 0; i < kResultMembers.size(); ++i) WriteNumber(fields.results[i], result.*kResultMembers[i]);
}

// Keeps the table's row order, because the position picked in the list is later handed to the
// table's lookup function unchanged.
template <class Table, class Item>
QStringList ItemsOf(const Table& table, Item item) {
    QStringList items;
    for (const auto& row : table) items << QString::fromUtf8(item(row));
    return items;
}

enum class Tint { Black, Red, Blue };

// The font and colour of one control where they differ from the window's
// 11 px black.
struct ControlLook {
    // Not owned; the form must have been built before a look is made for its control.
    QWidget* control;
    int pixelSize;  // 0: the inherited size
    Tint tint;
    bool bold;
};

void ApplyLook(const ControlLook& look) {
    // With neither a size nor bold asked for, no font is set and the control goes on following its
    // parent's.
    if (look.pixelSize || look.bold) {
        QFont font;  // only what is set here overrides the inherited font
        if (look.pixelSize) font.setPixelSize(look.pixelSize);
        if (look.bold) font.setBold(true);
        look.control->setFont(font);
    }
    const QColor color = look.tint == Tint::Red    ? QColor(255, 0, 0)
                         : look.tint == Tint::Blue ? QColor(0, 0, 255)
                                                   : QColor(0, 0, 0);
    // Starts with no role set, so the roles not named below, such as the background, still come
    // from the parent.
    QPalette palette;
    palette.setColor(QPalette::WindowText, color);  // labels
    palette.setColor(QPalette::Text, color);        // fields, in every state
    look.control->setPalette(palette);
}

}  // namespace

TrenchTab::TrenchTab(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TrenchTab>()) {
    // Before setupUi, so that the picture is already registered if the form asks for it while
    // being built.
    InitTrenchPictures();
    ui->setupUi(this);
    FillLists();
    ApplyLooks();
    // After ApplyLooks: a caption at 12 pixels needs more room than one at 11, and the width has
    // to be measured in the final font.
    FitCaptions(this);

    InstallKeyFilter(
        this, {"Edit2",  "Edit3",  "Edit4",  "ComboBox2", "Edit13", "Edit14", "Edit24", "Edit25", "ComboBox8", "Edit26",
               "Edit27", "Edit28", "Edit16", "Edit17",    "Edit18", "Edit19", "Edit20", "Edit21", "Edit22",    "Edit29",
               "Edit30", "Edit31", "Edit32", "Edit33",    "Edit34", "Edit35", "Edit5",  "Edit6",  "Edit15"});
    // A name with no matching widget ends the program through qFatal, so renaming one of these
    // panels in the form means changing it here too.
    InstallWindowDrag(this, {"GroupBox1", "GroupBox2", "GroupBox3", "GroupBox4", "GroupBox5", "GroupBox6"});
    // The helper panels lie one over another: each paints its own background,
    // so that the later one hides the earlier ones.
    for (QWidget* panel : {ui->GroupBox4, ui->GroupBox5, ui->GroupBox6, ui->GroupBox16})
        panel->setAutoFillBackground(true);

    // Last, so that building the initial state runs no handler.
    BindHandlers();
}

// Defined here, where ui_TrenchTab.h gives the complete form class that unique_ptr needs in order
// to delete it.
TrenchTab::~TrenchTab() = default;

void TrenchTab::FillLists() {
    QStringList slopes;
    for (const char* preset : SlopePresets) slopes << QString::fromUtf8(preset);
    FillList(ui->ComboBox2, slopes, kZero);
    FillList(ui->ComboBox8, slopes, kZero);

    FillList(ui->ComboBox3, ItemsOf(BucketTable, [](const BucketRow& r) { return r.BucketVolume; }), kByChoice);
    FillList(ui->ComboBox4, ItemsOf(SoilAllowanceTable, [](const SoilAllowanceRow& r) { return r.SoilType; }),
             kByChoice);
    // The three lists offer the same soils, one list for each depth band; WriteSlope combines the
    // band with the position in the list.
    const QStringList soils = ItemsOf(SlopeTable, [](const SlopeRow& r) { return r.SoilType; });
    for (QComboBox* list : {ui->ComboBox5, ui->ComboBox6, ui->ComboBox7}) FillList(list, soils, kByChoice);
    FillList(ui->ComboBox12, ItemsOf(WellElementTable, [](const WellElementRow& r) { return r.Element; }), kByChoice);
}

void TrenchTab::ApplyLooks() {
    const ControlLook looks[] = {
        // Results panel: the rows of work done in red, the volumes in black.
        {ui->Label25, 12, Tint::Red, false},
        {ui->Label26, 12, Tint::Red, false},
        {ui->Label28, 12, Tint::Red, false},
        {ui->Label29, 12, Tint::Red, false},
        {ui->Label27, 12, Tint::Black, false},
        {ui->Label30, 12, Tint::Black, false},
        {ui->Label31, 12, Tint::Black, false},
        {ui->Edit16, 12, Tint::Black, false},
        {ui->Edit17, 12, Tint::Black, false},
        {ui->Edit18, 12, Tint::Black, false},
        {ui->Edit19, 12, Tint::Black, false},
        {ui->Edit20, 12, Tint::Black, false},
        {ui->Edit21, 12, Tint::Black, false},
        {ui->GroupBox2, 0, Tint::Black, false},
        // Average depth panel.
        {ui->Edit7, 0, Tint::Red, true},
        {ui->Label11, 0, Tint::Red, false},
        {ui->Label7, 0, Tint::Black, false},
        {ui->Label8, 0, Tint::Black, false},
        {ui->Label9, 0, Tint::Black, false},
        {ui->Label10, 0, Tint::Black, false},
        // Bottom width panel.
        {ui->Label16, 0, Tint::Red, false},
        {ui->Edit8, 0, Tint::Red, false},
        {ui->Label15, 0, Tint::Red, false},
        // Slope panel.
        {ui->Label24, 0, Tint::Black, false},
        // Wells panel.
        {ui->Label58, 0, Tint::Red, false},
        {ui->Label59, 0, Tint::Blue, false},
    };
    for (const ControlLook& look : looks) ApplyLook(look);
}

// To be called once only: each call makes new connections, and after a second one a single click
// would run its handler twice. The tab is the context object, so the connections end with it.
void TrenchTab::BindHandlers() {
    BindClick(ui->Button2, this, [this] { Button2Click(); });
    BindClick(ui->Button12, this, [this] { Button12Click(); });
    BindSelected(ui->RadioButton1, this, [this] { RadioButton1Click(); });
    BindSelected(ui->RadioButton2, this, [this] { RadioButton2Click(); });
    BindClick(ui->Button3, this, [this] { Button3Click(); });
    // Check boxes are bound to the change of state, not the click, so the setChecked(false) calls
    // in Button3Click run these handlers as well.
    BindStateChange(ui->CheckBox8, this, [this] { CheckBox8Click(); });
    BindStateChange(ui->CheckBox6, this, [this] { CheckBox6Click(); });

    BindStateChange(ui->CheckBox2, this, [this] { CheckBox2Click(); });
    BindClick(ui->Button4, this, [this] { Button4Click(); });
    BindClick(ui->Button5, this, [this] { Button5Click(); });
    BindClick(ui->Button6, this, [this] { Button6Click(); });

    BindStateChange(ui->CheckBox1, this, [this] { CheckBox1Click(); });
    BindListChange(ui->ComboBox3, this, [this] { ComboBox3Change(); });
    BindListChange(ui->ComboBox4, this, [this] { ComboBox4Change(); });
    BindClick(ui->Button7, this, [this] { Button7Click(); });
    BindClick(ui->Button8, this, [this] { Button8Click(); });
    BindClick(ui->Button9, this, [this] { Button9Click(); });

    BindStateChange(ui->CheckBox3, this, [this] { CheckBox3Click(); });
    BindSelected(ui->RadioButton3, this, [this] { RadioButton3Click(); });
    BindSelected(ui->RadioButton4, this, [this] { RadioButton4Click(); });
    BindSelected(ui->RadioButton5, this, [this] { RadioButton5Click(); });
    BindListChange(ui->ComboBox5, this, [this] { ComboBox5Change(); });
    BindListChange(ui->ComboBox6, this, [this] { ComboBox6Change(); });
    BindListChange(ui->ComboBox7, this, [this] { ComboBox7Change(); });
    BindClick(ui->Button10, this, [this] { Button10Click(); });
    BindClick(ui->Button11, this, [this] { Button11Click(); });

    BindListChange(ui->ComboBox12, this, [this] { ComboBox12Change(); });
    // Button19 to Button23, Edit1 and Edit65 have no behaviour.
}

// ---- Inputs, pipe mode, results and clearing ----

void TrenchTab::Button2Click() {
    // The fourth result, ManualBackfill, goes to Edit20 and the fifth, ExcessSoil, to Edit18: the
    // order follows kResultMembers, not the field numbers.
    Calculate({{ui->Edit2, ui->Edit3, ui->ComboBox2, ui->Edit4, ui->Edit13, ui->Edit14, ui->Edit53, ui->Edit55},
               {ui->Edit16, ui->Edit17, ui->Edit19, ui->Edit20, ui->Edit18, ui->Edit21, ui->Edit22}},
              &CalcTrenchPlastic);
}

void TrenchTab::Button12Click() {
    // Here ManualBackfill goes to Edit35, which is why that field stands between Edit31 and
    // Edit32. The allowances come from Edit52 and Edit54, where the plastic mode reads Edit53 and
    // Edit55.
    Calculate({{ui->Edit24, ui->Edit25, ui->ComboBox8, ui->Edit26, ui->Edit27, ui->Edit28, ui->Edit52, ui->Edit54},
               {ui->Edit29, ui->Edit30, ui->Edit31, ui->Edit35, ui->Edit32, ui->Edit33, ui->Edit34}},
              &CalcTrenchSteel);
}

// The plastic-mode fields are never hidden: in the steel mode the steel set
// lies over them, so only the steel set and the two buttons change.
void TrenchTab::RadioButton1Click() {
    ui->ComboBox8->hide();
    ui->Button2->show();
    ui->Button12->hide();
    SetShown({ui->Edit24, ui->Edit25, ui->Edit26, ui->Edit27, ui->Edit28}, false);
    SetShown({ui->Edit29, ui->Edit30, ui->Edit31, ui->Edit32, ui->Edit33, ui->Edit34, ui->Edit35}, false);
}

// The reverse of RadioButton1Click. Only visibility changes, so each mode keeps its texts while
// the other is in use. A field added to the steel set belongs in both handlers.
void TrenchTab::RadioButton2Click() {
    ui->ComboBox8->show();
    ui->Button2->hide();
    ui->Button12->show();
    SetShown({ui->Edit24, ui->Edit25, ui->Edit26, ui->Edit27, ui->Edit28}, true);
    SetShown({ui->Edit29, ui->Edit30, ui->Edit31, ui->Edit32, ui->Edit33, ui->Edit34, ui->Edit35}, true);
}

void TrenchTab::Button3Click() {
    SetTexts({ui->Edit2,  ui->Edit3,  ui->Edit4,  ui->Edit16, ui->Edit14, ui->Edit13, ui->Edit17, ui->Edit18,
              ui->Edit19, ui->Edit20, ui->Edit21, ui->Edit22, ui->Edit24, ui->Edit25, ui->Edit26, ui->Edit27,
              ui->Edit28, ui->Edit29, ui->Edit30, ui->Edit31, ui->Edit32, ui->Edit33, ui->Edit34, ui->Edit35},
             kZero);
    SetListText(ui->ComboBox2, kZero);
    SetListText(ui->ComboBox8, kZero);
    // In the steel mode the focus selects RadioButton1, which returns the
    // tab to the plastic mode before the panels close.
    FocusControl(ui->RadioButton1);
    // A box that is already unticked emits nothing, so only open panels run their handlers. Those
    // move the focus to ComboBox2, Edit3 and Edit4 in turn, and the last one to run wins: with the
    // first two panels open it ends on Edit3, with none open it stays on RadioButton1.
    ui->CheckBox1->setChecked(false);
    ui->CheckBox2->setChecked(false);
    ui->CheckBox3->setChecked(false);
    // Unticking this box is what returns Edit52 and Edit53 to "0"; they are not in the list of
    // fields cleared above.
    ui->CheckBox8->setChecked(false);
}

void TrenchTab::CheckBox8Click() {
    const bool checked = ui->CheckBox8->isChecked();
    ui->GroupBox16->setVisible(checked);
    const QString allowance = checked ? QStringLiteral("1") : kZero;
    // Edit52 is the steel mode's WellAllowancePct and Edit53 the plastic mode's, so both modes get
    // the same figure. A value typed there is overwritten at the next change of the box.
    ui->Edit52->setText(allowance);
    ui->Edit53->setText(allowance);
}

void TrenchTab::CheckBox6Click() {
    SetShown({ui->Label57, ui->Label56, ui->Edit65}, ui->CheckBox6->isChecked());
    // Reset on showing and on hiding alike, so the field always reappears with "0".
    ui->Edit65->setText(kZero);
}

// ---- Average depth panel ----

void TrenchTab::CheckBox2Click() {
    if (ui->CheckBox2->isChecked()) {
        ui->GroupBox4->show();
        FocusControl(ui->Edit5);
        return;
    }
    // Hidden first: when a panel holding the focus is hidden, Qt passes the focus to some other
    // control, and the call below then settles where it goes.
    ui->GroupBox4->hide();
    FocusControl(ui->Edit3);
    // The result is cleared with the inputs, so a depth must be copied by Button5Click before the
    // panel is closed.
    SetTexts({ui->Edit5, ui->Edit6, ui->Edit7}, kZero);
}

void TrenchTab::Button4Click() {
    // Both depths are read before the result is written, so a rejected text leaves Edit7 as it
    // was.
    const double h1 = ReadStored(ui->Edit5);
    const double h2 = ReadStored(ui->Edit6);
    WriteNumber(ui->Edit7, CalcAverageDepth(h1, h2));
}

// Copies the text as shown, without converting it; it is read as a number only when a calculation
// runs. Both pipe modes receive it, whichever is in use.
void TrenchTab::Button5Click() {
    ui->Edit2->setText(ui->Edit7->text());
    ui->Edit24->setText(ui->Edit7->text());
}

void TrenchTab::Button6Click() {
    SetTexts({ui->Edit5, ui->Edit6, ui->Edit7}, kZero);
    FocusControl(ui->Edit5);
}

// ---- Bottom width panel ----

void TrenchTab::CheckBox1Click() {
    if (ui->CheckBox1->isChecked()) {
        ui->GroupBox5->show();
        return;
    }
    ui->GroupBox5->hide();
    FocusControl(ui->ComboBox2);
    SetListText(ui->ComboBox4, kByChoice);
    SetListText(ui->ComboBox3, kByChoice);
    SetTexts({ui->Edit8, ui->Edit9, ui->Edit10, ui->Edit11}, kZero);
}

void TrenchTab::ComboBox3Change() {
    const BucketRow* row = LookupBucket(ItemIndex(ui->ComboBox3));
    // While the lookup finds no row, as when a typed text matches no bucket, the figures of the
    // last one stay.
    if (!row) return;
    // Of these three fields only Edit9 enters the width calculation in Button7Click.
    ui->Edit9->setText(QString::fromUtf8(row->BucketWidth));
    ui->Edit10->setText(QString::fromUtf8(row->GreatestDiggingDepth));
    ui->Edit11->setText(QString::fromUtf8(row->GreatestUnloadingRadius));
}

void TrenchTab::ComboBox4Change() {
    const SoilAllowanceRow* row = LookupSoilAllowance(ItemIndex(ui->ComboBox4));
    if (!row) return;
    // Edit8 is not recalculated here: it keeps the earlier width until Button7Click runs.
    ui->Edit12->setText(QString::fromUtf8(row->Allowance));
}

void TrenchTab::Button7Click() {
    const double bucketWidth = ReadStored(ui->Edit9);
    const double allowance = ReadStored(ui->Edit12);
    WriteNumber(ui->Edit8, CalcBottomWidth(bucketWidth, allowance));
}

// Hands the width to both pipe modes as text, then moves on to the plastic mode's length field.
void TrenchTab::Button8Click() {
    ui->Edit3->setText(ui->Edit8->text());
    ui->Edit25->setText(ui->Edit8->text());
    FocusControl(ui->Edit4);
}

void TrenchTab::Button9Click() {
    SetTexts({ui->Edit8, ui->Edit9, ui->Edit10, ui->Edit11, ui->Edit12}, kZero);
    // Setting the lists as text runs no change handler, so the fields cleared above are not filled
    // again.
    SetListText(ui->ComboBox3, kByChoice);
    SetListText(ui->ComboBox4, kByChoice);
    FocusControl(ui->ComboBox3);
}

// ---- Slope panel ----

void TrenchTab::CheckBox3Click() {
    if (ui->CheckBox3->isChecked()) {
        ui->GroupBox6->show();
        // This panel is reset when it opens, not when it closes, so the last slope stays in Edit15
        // while the panel is hidden. The other two lists are reset by EnterBand once their band is
        // chosen.
        SetListText(ui->ComboBox5, kByChoice);
        ui->Edit15->setText(kZero);
        return;
    }
    ui->GroupBox6->hide();
    FocusControl(ui->Edit4);
}

namespace {

// A depth band becomes checked: the slope is reset and the band's own soil
// list, reset too, takes the place of the other two.
void EnterBand(QRadioButton* band, QLineEdit* slope, QComboBox* own, QComboBox* firstOther, QComboBox* secondOther) {
    // The old slope belonged to another band, so it must not stand beside a list that shows no
    // soil yet.
    if (band->isChecked()) slope->setText(kZero);
    own->show();
    firstOther->hide();
    secondOther->hide();
    SetListText(own, kByChoice);
}

// Finds the slope by band and list position: the third soil picked in ComboBox6 is looked up as
// position 2 in From1_5To3. When the lookup gives null, the slope stays as it is.
void WriteSlope(DepthBand band, const QComboBox* list, QLineEdit* slope) {
    if (const char* text = LookupSlope(band, ItemIndex(list))) slope->setText(QString::fromUtf8(text));
}

}  // namespace

// The band's own list comes first among the three; the order of the other two does not matter, as
// both are hidden.
void TrenchTab::RadioButton3Click() {
    EnterBand(ui->RadioButton3, ui->Edit15, ui->ComboBox5, ui->ComboBox6, ui->ComboBox7);
}

void TrenchTab::RadioButton4Click() {
    EnterBand(ui->RadioButton4, ui->Edit15, ui->ComboBox6, ui->ComboBox5, ui->ComboBox7);
}

void TrenchTab::RadioButton5Click() {
    EnterBand(ui->RadioButton5, ui->Edit15, ui->ComboBox7, ui->ComboBox5, ui->ComboBox6);
}

// Each list must name the same band as the radio button that shows it: RadioButton3 shows
// ComboBox5, so its slopes come from UpTo1_5.
void TrenchTab::ComboBox5Change() { WriteSlope(DepthBand::UpTo1_5, ui->ComboBox5, ui->Edit15); }
void TrenchTab::ComboBox6Change() { WriteSlope(DepthBand::From1_5To3, ui->ComboBox6, ui->Edit15); }
void TrenchTab::ComboBox7Change() { WriteSlope(DepthBand::From3To5, ui->ComboBox7, ui->Edit15); }

void TrenchTab::Button10Click() {
    // The slope may match no preset, so it is set as text and not picked from the list.
    SetListText(ui->ComboBox2, ui->Edit15->text());
    SetListText(ui->ComboBox8, ui->Edit15->text());
    FocusControl(ui->Edit4);
}

void TrenchTab::Button11Click() {
    // Reset here as well as in EnterBand: if RadioButton3 is already checked, giving it the focus
    // changes no state and its handler does not run.
    ui->Edit15->setText(kZero);
    SetListText(ui->ComboBox5, kByChoice);
    // Focus on an unchecked "до 1,5" checks it, and its band handler runs.
    FocusControl(ui->RadioButton3);
}

// ---- Wells panel ----

void TrenchTab::ComboBox12Change() {
    const WellElementRow* row = LookupWellElement(ItemIndex(ui->ComboBox12));
    // Leaving here also keeps the focus in the list, so typing a text that matches no element is
    // not interrupted.
    if (!row) return;
    ui->Edit58->setText(QString::fromUtf8(row->DisplacedVolume));
    ui->Edit59->setText(QString::fromUtf8(row->WaterproofingArea));
    FocusControl(ui->Edit57);
}

}  // namespace zemras::ui
