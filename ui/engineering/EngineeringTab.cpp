#include "engineering/EngineeringTab.h"

#include "common/Bind.h"
#include "common/Captions.h"
#include "common/Controls.h"
#include "common/KeyFilter.h"
#include "common/WindowDrag.h"
#include "ui_EngineeringTab.h"
#include "zemras/insulation.h"
#include "zemras/numtext.h"

namespace zemras::ui {
namespace {

// A field's number, stored as a double the moment it is read.
double ReadNumber(const QLineEdit* field) { return StoreDouble(StrToFloat(field->text().toStdString())); }

void WriteNumber(QLineEdit* field, double value) { field->setText(QString::fromStdString(FloatToStr(value))); }

const QString ResetFieldText = QStringLiteral("0");
const QString ResetCoefficientText = QStringLiteral("1");
const QString ResetListText = QStringLiteral("по выбору");

}  // namespace

EngineeringTab::EngineeringTab(QWidget* parent) : QWidget(parent), ui(std::make_unique<::Ui::EngineeringTab>()) {
    // Of each group of radio buttons only the selected one is a tab stop: the
    // form gives the others click focus, and Qt moves the tab stop to the
    // button that takes the focus.
    ui->setupUi(this);
    FitCaptions(this);

    // The material list offers the materials table, with no item chosen at
    // start: it shows the form's own text.
    QStringList materials;
    for (const InsulationMaterialRow& row : InsulationMaterialTable) materials << QString::fromUtf8(row.Item);
    FillList(ui->ComboBox11, materials, ui->ComboBox11->currentText());

    InstallKeyFilter(this, {"Edit45", "Edit46", "Edit51", "Edit47", "Edit48", "Edit49", "Edit50", "Edit56", "Edit60"});
    // The block panel and the frame behind the radio buttons do not drag.
    InstallWindowDrag(this, {"GroupBox12", "GroupBox13", "GroupBox14", "GroupBox15"});

    // Bound after the form is built, so that the buttons selected at start
    // run no handler. RadioButton21, RadioButton22, Button17, Button18 and
    // the lists of the block panel have none.
    BindSelected(ui->RadioButton6, this, [this] { RadioButton6Click(); });
    BindSelected(ui->RadioButton7, this, [this] { RadioButton7Click(); });
    BindSelected(ui->RadioButton8, this, [this] { RadioButton8Click(); });
    BindSelected(ui->RadioButton20, this, [this] { RadioButton20Click(); });
    BindClick(ui->Button15, this, [this] { Button15Click(); });
    BindClick(ui->Button16, this, [this] { Button16Click(); });
    BindListChange(ui->ComboBox11, this, [this] { ComboBox11Change(); });
}

EngineeringTab::~EngineeringTab() = default;

void EngineeringTab::RadioButton6Click() {
    // Shown first: the focus can only go to a visible field.
    if (ui->RadioButton6->isChecked()) ui->GroupBox14->show();
    FocusControl(ui->Edit45);
    ui->GroupBox17->hide();
}

void EngineeringTab::RadioButton7Click() {
    if (ui->RadioButton7->isChecked()) ui->GroupBox14->hide();
    ui->GroupBox17->hide();
}

void EngineeringTab::RadioButton8Click() {
    if (ui->RadioButton8->isChecked()) ui->GroupBox14->hide();
    ui->GroupBox17->show();
}

void EngineeringTab::RadioButton20Click() {
    // Nothing hides the sub-panel again once it is shown.
    if (ui->RadioButton20->isChecked()) ui->GroupBox19->show();
}

void EngineeringTab::Button15Click() {
    // All four inputs are read before anything is written: a rejected text
    // leaves every result as it was.
    const double outerDiameterMm = ReadNumber(ui->Edit45);
    const double insulationThicknessMm = ReadNumber(ui->Edit46);
    const double pipeLengthM = ReadNumber(ui->Edit51);
    const double compactionCoefficient = ReadNumber(ui->Edit47);
    const PipeInsulationResult result =
        CalcPipeInsulation(outerDiameterMm, insulationThicknessMm, pipeLengthM, compactionCoefficient);

    WriteNumber(ui->Edit49, result.InsulationVolume);
    WriteNumber(ui->Edit48, result.BareSurfaceArea);
    WriteNumber(ui->Edit50, result.InsulatedSurfaceArea);
    WriteNumber(ui->Edit56, result.InsulationMaterialVolume);
}

void EngineeringTab::Button16Click() {
    ui->Edit45->setText(ResetFieldText);
    ui->Edit46->setText(ResetFieldText);
    ui->Edit47->setText(ResetCoefficientText);
    ui->Edit48->setText(ResetFieldText);
    ui->Edit49->setText(ResetFieldText);
    ui->Edit50->setText(ResetFieldText);
    ui->Edit51->setText(ResetFieldText);
    ui->Edit56->setText(ResetFieldText);
    // Set as text, not picked: the coefficient keeps "1".
    SetListText(ui->ComboBox11, ResetListText);
    FocusControl(ui->Edit45);
}

void EngineeringTab::ComboBox11Change() {
    // Materials without a coefficient, and text that is no item, leave the
    // coefficient as it is.
    if (const char* coefficient = CompactionCoefficientText(ItemIndex(ui->ComboBox11)))
        ui->Edit47->setText(QString::fromUtf8(coefficient));
}

}  // namespace zemras::ui
