#include "pit/PitTab.h"

#include "common/Bind.h"
#include "common/Captions.h"
#include "common/Controls.h"
#include "common/KeyFilter.h"
#include "common/WindowDrag.h"
#include "ui_PitTab.h"
#include "zemras/trench_helpers.h"

namespace zemras::ui {

PitTab::PitTab(QWidget* parent) : QWidget(parent), ui(std::make_unique<::Ui::PitTab>()) {
    ui->setupUi(this);
    FitCaptions(this);

    // The slope list offers the same presets as the trench tab, and keeps
    // the text the form gives it rather than showing the first item.
    QStringList slopes;
    for (const char* preset : SlopePresets) slopes << QString::fromUtf8(preset);
    FillList(ui->ComboBox9, slopes, ui->ComboBox9->currentText());

    InstallKeyFilter(this, {"Edit36", "Edit37", "Edit38", "Edit39", "Edit40", "ComboBox9"});
    InstallWindowDrag(this, {"GroupBox8", "GroupBox9", "GroupBox10", "GroupBox11"});

    // Button13 ("РАСЧЕТ"), both check boxes and the soil list have no handler.
    BindClick(ui->Button14, this, [this] { Button14Click(); });
}

PitTab::~PitTab() = default;

void PitTab::Button14Click() {
    ui->CheckBox5->setChecked(false);
    ui->CheckBox7->setChecked(false);
}

}  // namespace zemras::ui
