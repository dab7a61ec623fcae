#include "window/DefaultsPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QUndoStack>
#include <QVBoxLayout>

#include "common/KeyFilter.h"
#include "zemras/trench_helpers.h"

namespace zemras::route::window {
namespace {

// A route default changed from the panel. Typing into one field makes one
// step, however many keys it took.
class DefaultCommand : public QUndoCommand {
public:
    DefaultCommand(RouteSheet* sheet, RouteDefault which, const QString& text)
        : QUndoCommand(QStringLiteral("изменение параметра трассы")),
          sheet_(sheet),
          which_(which),
          old_(sheet->Default(which)),
          new_(text) {}
    void redo() override { sheet_->SetDefault(which_, new_); }
    void undo() override { sheet_->SetDefault(which_, old_); }
    int id() const override { return 1000 + static_cast<int>(which_); }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const DefaultCommand*>(other);
        if (next->which_ != which_ || which_ == RouteDefault::Pipe || which_ == RouteDefault::Wells) return false;
        new_ = next->new_;
        return true;
    }

private:
    RouteSheet* sheet_;
    RouteDefault which_;
    QString old_;
    QString new_;
};

// In the route defaults' fields Ctrl+Z and Ctrl+Shift+Z are the window's
// undo and redo, not the field's own: one history for the whole route.
class WindowUndoKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
                event->ignore();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

QLabel* Caption(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(buddy);
    buddy->setAccessibleName(text);
    return label;
}

}  // namespace

DefaultsPanel::DefaultsPanel(RouteSheet* sheet, QUndoStack* undo, QWidget* parent)
    : QGroupBox(QStringLiteral("Параметры трассы"), parent), sheet_(sheet), undo_(undo) {
    setObjectName(QStringLiteral("DefaultsBox"));
    pipePlastic_ = new QRadioButton(QStringLiteral("Укладка полиэтиленовых, керамических и железобетонных труб"));
    pipePlastic_->setObjectName(QStringLiteral("PipePlastic"));
    pipeSteel_ = new QRadioButton(QStringLiteral("Укладка стальных и чугунных труб"));
    pipeSteel_->setObjectName(QStringLiteral("PipeSteel"));
    bottomWidth_ = new QLineEdit;
    bottomWidth_->setObjectName(QStringLiteral("BottomWidthEdit"));
    slope_ = new QComboBox;
    slope_->setObjectName(QStringLiteral("SlopeList"));
    slope_->setEditable(true);
    slope_->setInsertPolicy(QComboBox::NoInsert);
    for (const char* preset : SlopePresets) slope_->addItem(QString::fromUtf8(preset));
    diameter_ = new QLineEdit;
    diameter_->setObjectName(QStringLiteral("DiameterEdit"));
    sand_ = new QLineEdit;
    sand_->setObjectName(QStringLiteral("SandEdit"));
    wells_ = new QCheckBox(QStringLiteral("Наличие колодцев на трассе трубопровода"));
    wells_->setObjectName(QStringLiteral("WellsCheck"));
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(pipePlastic_),
                                    static_cast<QAbstractButton*>(pipeSteel_), static_cast<QAbstractButton*>(wells_)})
        button->setAccessibleName(button->text());
    for (QWidget* field : {static_cast<QWidget*>(bottomWidth_), static_cast<QWidget*>(slope_),
                           static_cast<QWidget*>(diameter_), static_cast<QWidget*>(sand_)})
        field->setMaximumWidth(90);

    auto* pipes = new QVBoxLayout;
    pipes->addWidget(pipePlastic_);
    pipes->addWidget(pipeSteel_);
    pipes->addWidget(wells_);
    auto* left = new QFormLayout;
    left->addRow(Caption(QStringLiteral("Ширина траншей по дну, м"), bottomWidth_), bottomWidth_);
    left->addRow(Caption(QStringLiteral("Уровень откоса"), slope_), slope_);
    auto* right = new QFormLayout;
    right->addRow(Caption(QStringLiteral("Наружный диаметр трубопровода, мм"), diameter_), diameter_);
    right->addRow(Caption(QStringLiteral("Высота песчаной подготовки под трубопровод, м"), sand_), sand_);
    auto* row = new QHBoxLayout(this);
    row->addLayout(pipes);
    row->addSpacing(16);
    row->addLayout(left);
    row->addSpacing(16);
    row->addLayout(right);
    row->addStretch(1);

    zemras::ui::InstallKeyFilter(this, {"BottomWidthEdit", "SlopeList", "DiameterEdit", "SandEdit"});
    auto* undoKeys = new WindowUndoKeys(this);
    for (QWidget* field : {static_cast<QWidget*>(bottomWidth_), static_cast<QWidget*>(slope_->lineEdit()),
                           static_cast<QWidget*>(diameter_), static_cast<QWidget*>(sand_)})
        field->installEventFilter(undoKeys);

    Show();
    Bind();
}

void DefaultsPanel::Bind() {
    auto typed = [this](QLineEdit* field, RouteDefault which) {
        connect(field, &QLineEdit::textEdited, this, [this, which](const QString& text) { Edit(which, text); });
    };
    typed(bottomWidth_, RouteDefault::BottomWidth);
    typed(slope_->lineEdit(), RouteDefault::Slope);
    typed(diameter_, RouteDefault::Diameter);
    typed(sand_, RouteDefault::Sand);
    connect(slope_, &QComboBox::activated, this,
            [this](int item) { Edit(RouteDefault::Slope, slope_->itemText(item)); });
    connect(pipePlastic_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Edit(RouteDefault::Pipe, QStringLiteral("пластик"));
    });
    connect(pipeSteel_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Edit(RouteDefault::Pipe, QStringLiteral("сталь"));
    });
    connect(wells_, &QCheckBox::toggled, this,
            [this](bool on) { Edit(RouteDefault::Wells, on ? QStringLiteral("да") : QStringLiteral("нет")); });
    connect(sheet_, &RouteSheet::defaultsChanged, this, &DefaultsPanel::Show);
}

void DefaultsPanel::Edit(RouteDefault which, const QString& text) {
    if (showing_ || sheet_->Default(which) == text) return;
    undo_->push(new DefaultCommand(sheet_, which, text));
}

// The panel shows the sheet's defaults; the program writing them runs no
// edit. A field the user is typing in keeps its cursor.
void DefaultsPanel::Show() {
    showing_ = true;
    auto show = [](QLineEdit* field, const QString& text) {
        if (field->text() != text) field->setText(text);
    };
    show(bottomWidth_, sheet_->Default(RouteDefault::BottomWidth));
    if (slope_->currentText() != sheet_->Default(RouteDefault::Slope)) {
        slope_->setCurrentIndex(-1);
        slope_->setEditText(sheet_->Default(RouteDefault::Slope));
    }
    show(diameter_, sheet_->Default(RouteDefault::Diameter));
    show(sand_, sheet_->Default(RouteDefault::Sand));
    const bool steel = sheet_->Default(RouteDefault::Pipe) == QStringLiteral("сталь");
    (steel ? pipeSteel_ : pipePlastic_)->setChecked(true);
    wells_->setChecked(sheet_->Default(RouteDefault::Wells) == QStringLiteral("да"));
    // A default that is no number: red, its message as the tooltip.
    const std::pair<QWidget*, RouteDefault> fields[] = {{bottomWidth_, RouteDefault::BottomWidth},
                                                        {slope_, RouteDefault::Slope},
                                                        {diameter_, RouteDefault::Diameter},
                                                        {sand_, RouteDefault::Sand}};
    for (const auto& [field, which] : fields) {
        const QString message = sheet_->DefaultMessage(which);
        field->setToolTip(message);
        field->setStyleSheet(message.isEmpty() ? QString() : QStringLiteral("background: #ffc8c8;"));
    }
    showing_ = false;
    emit shown();
}

QString DefaultsPanel::FocusedMessage() const {
    QWidget* focused = QApplication::focusWidget();
    for (QWidget* field : {static_cast<QWidget*>(bottomWidth_), static_cast<QWidget*>(slope_->lineEdit()),
                           static_cast<QWidget*>(diameter_), static_cast<QWidget*>(sand_)})
        if (focused == field) return (field == slope_->lineEdit() ? static_cast<QWidget*>(slope_) : field)->toolTip();
    return {};
}

}  // namespace zemras::route::window
