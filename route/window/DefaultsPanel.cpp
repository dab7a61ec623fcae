/*
 * Keeps the panel's fields and the route sheet in step through the undo stack. A user's change
 * reaches Edit, EditTitle or EditDecimals, which push a command; the stack runs its redo at once,
 * and that sets the value in the sheet. The sheet's defaultsChanged signal runs Show, which copies
 * the sheet's values back into the fields. While Show does so showing_ is up, and the three edit
 * methods return without pushing anything, so showing a value cannot become an edit.
 */
#include "window/DefaultsPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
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
    // The old text is read from the sheet here, so the command must be made before the sheet takes
    // the new one.
    DefaultCommand(RouteSheet* sheet, RouteDefault which, const QString& text)
        : QUndoCommand(QStringLiteral("изменение параметра трассы")),
          sheet_(sheet),
          which_(which),
          old_(sheet->Default(which)),
          new_(text) {}
    void redo() override { sheet_->SetDefault(which_, new_); }
    void undo() override { sheet_->SetDefault(which_, old_); }
    // QUndoStack tries to merge two commands only when their ids are equal, so each default has
    // its own. The casts in the mergeWith methods rely on this: an id shared with another kind of
    // command would make them read the wrong type.
    int id() const override { return 1000 + static_cast<int>(which_); }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const DefaultCommand*>(other);
        // Pipe and Wells are clicked, not typed, so each click stays a step of its own.
        if (next->which_ != which_ || which_ == RouteDefault::Pipe || which_ == RouteDefault::Wells) return false;
        // The absorbed command has already been redone, so only its text is taken over. old_
        // stays: typing 1, 1. and 1.2 over 0.8 leaves one step from 0.8 to 1.2.
        new_ = next->new_;
        return true;
    }

private:
    RouteSheet* sheet_;
    RouteDefault which_;
    QString old_;
    QString new_;
};

// One of the object's data typed anew: one step, however many keys it took.
class TitleCommand : public QUndoCommand {
public:
    // The caller supplies the id, because a pointer to member can be compared for equality but not
    // turned into a number.
    TitleCommand(RouteSheet* sheet, std::string RouteTitle::*field, int id, const QString& text)
        : QUndoCommand(QStringLiteral("изменение данных объекта")),
          sheet_(sheet),
          field_(field),
          id_(id),
          old_(sheet->TitleText(field)),
          new_(text) {}
    void redo() override { sheet_->SetTitleText(field_, new_); }
    void undo() override { sheet_->SetTitleText(field_, old_); }
    int id() const override { return id_; }
    bool mergeWith(const QUndoCommand* other) override {
        new_ = static_cast<const TitleCommand*>(other)->new_;  // the same id: the same field
        return true;
    }

private:
    RouteSheet* sheet_;
    std::string RouteTitle::*field_;
    int id_;
    QString old_;
    QString new_;
};

// An empty optional means every digit. Merging keeps the first old_, so going from 2 through 3 to
// 4 is undone straight to 2.
class DecimalsCommand : public QUndoCommand {
public:
    DecimalsCommand(RouteSheet* sheet, std::optional<int> decimals)
        : QUndoCommand(QStringLiteral("изменение округления ведомости")),
          sheet_(sheet),
          old_(sheet->Decimals()),
          new_(decimals) {}
    void redo() override { sheet_->SetDecimals(new_); }
    void undo() override { sheet_->SetDecimals(old_); }
    // Stepping through the list with the arrow keys makes one step.
    int id() const override { return 1999; }
    bool mergeWith(const QUndoCommand* other) override {
        new_ = static_cast<const DecimalsCommand*>(other)->new_;
        return true;
    }

private:
    RouteSheet* sheet_;
    std::optional<int> old_;
    std::optional<int> new_;
};

// The object's data as the printed bill captions them.
struct TitlePart {
    const char* caption;
    const char* objectName;
    std::string RouteTitle::*field;
};
// The order counts twice: the fields are laid out in it, and a field's place gives its command id,
// from 2000 for the object to 2004 for the checker.
const TitlePart kTitleParts[] = {
    {"Объект", "ObjectEdit", &RouteTitle::object},     {"Заказчик", "CustomerEdit", &RouteTitle::customer},
    {"Дата", "DateEdit", &RouteTitle::date},           {"Составил", "AuthorEdit", &RouteTitle::author},
    {"Проверил", "CheckerEdit", &RouteTitle::checker},
};
constexpr int kTitleCommandIds = 2000;

// The decimals list: every digit first, then 0 to 6.
constexpr int kEveryDigit = -1;

// In the route defaults' fields Ctrl+Z and Ctrl+Shift+Z are the window's
// undo and redo, not the field's own: one history for the whole route.
class WindowUndoKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt sends this event before it looks for a shortcut, and a line edit would accept it for
        // its own undo. Returning true keeps it from the field, and ignoring it leaves the key
        // free for the window's shortcut.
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

// The field takes the caption as its accessible name as well, so a screen reader can announce it.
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
    // The widgets start without a parent and get the panel as theirs when their layouts join the
    // one set on it. Sharing a parent is also what makes the two radio buttons exclude each other.
    pipePlastic_ = new QRadioButton(QStringLiteral("Укладка полиэтиленовых, керамических и железобетонных труб"));
    pipePlastic_->setObjectName(QStringLiteral("PipePlastic"));
    pipeSteel_ = new QRadioButton(QStringLiteral("Укладка стальных и чугунных труб"));
    pipeSteel_->setObjectName(QStringLiteral("PipeSteel"));
    bottomWidth_ = new QLineEdit;
    bottomWidth_->setObjectName(QStringLiteral("BottomWidthEdit"));
    slope_ = new QComboBox;
    slope_->setObjectName(QStringLiteral("SlopeList"));
    slope_->setEditable(true);
    // Enter in the field must not add the typed slope to the presets.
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
    auto* panel = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    panel->addLayout(row);
    row->addLayout(pipes);
    row->addSpacing(16);
    row->addLayout(left);
    row->addSpacing(16);
    row->addLayout(right);
    row->addStretch(1);

    // The object's data and the rounding, in reading order: three to a row.
    auto* title = new QGridLayout;
    panel->addLayout(title);
    constexpr int kPerRow = 3;
    int at = 0;
    // Each entry takes two grid columns, its caption and its field, and only the field's column
    // stretches. The fifth entry, at = 4, lands in row 1, columns 2 and 3.
    auto place = [&](QLabel* caption, QWidget* field) {
        title->addWidget(caption, at / kPerRow, 2 * (at % kPerRow));
        title->addWidget(field, at / kPerRow, 2 * (at % kPerRow) + 1);
        title->setColumnStretch(2 * (at % kPerRow) + 1, 1);
        ++at;
    };
    for (const TitlePart& part : kTitleParts) {
        auto* edit = new QLineEdit;
        edit->setObjectName(QString::fromLatin1(part.objectName));
        if (part.field == &RouteTitle::date) edit->setPlaceholderText(QStringLiteral("день печати"));
        place(Caption(QString::fromUtf8(part.caption), edit), edit);
        title_.push_back({part.field, edit});
    }
    decimals_ = new QComboBox;
    decimals_->setObjectName(QStringLiteral("DecimalsList"));
    // The number travels as item data, so that choosing and showing go by value and not by the
    // item's text.
    decimals_->addItem(QStringLiteral("все цифры"), kEveryDigit);
    for (int places = kMinBillDecimals; places <= kMaxBillDecimals; ++places)
        decimals_->addItem(QString::number(places), places);
    place(Caption(QStringLiteral("Знаков после запятой в ведомости"), decimals_), decimals_);

    zemras::ui::InstallKeyFilter(this, {"BottomWidthEdit", "SlopeList", "DiameterEdit", "SandEdit"});
    auto* undoKeys = new WindowUndoKeys(this);
    for (QWidget* field : {static_cast<QWidget*>(bottomWidth_), static_cast<QWidget*>(slope_->lineEdit()),
                           static_cast<QWidget*>(diameter_), static_cast<QWidget*>(sand_)})
        field->installEventFilter(undoKeys);
    for (const TitleField& field : title_) field.edit->installEventFilter(undoKeys);

    // The first values are filled in before Bind connects the fields, so they reach no slot.
    Show();
    Bind();
}

void DefaultsPanel::Bind() {
    // textEdited comes from the user's typing alone, not from setText. The toggled signals below
    // also fire on setChecked, and for them showing_ is needed.
    auto typed = [this](QLineEdit* field, RouteDefault which) {
        connect(field, &QLineEdit::textEdited, this, [this, which](const QString& text) { Edit(which, text); });
    };
    typed(bottomWidth_, RouteDefault::BottomWidth);
    typed(slope_->lineEdit(), RouteDefault::Slope);
    typed(diameter_, RouteDefault::Diameter);
    typed(sand_, RouteDefault::Sand);
    // Picking a preset changes the text without textEdited, so it needs a connection of its own.
    connect(slope_, &QComboBox::activated, this,
            [this](int item) { Edit(RouteDefault::Slope, slope_->itemText(item)); });
    // Changing the pipe toggles both buttons, one off and one on; only the one going on makes a
    // step.
    connect(pipePlastic_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Edit(RouteDefault::Pipe, QStringLiteral("пластик"));
    });
    connect(pipeSteel_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Edit(RouteDefault::Pipe, QStringLiteral("сталь"));
    });
    connect(wells_, &QCheckBox::toggled, this,
            [this](bool on) { Edit(RouteDefault::Wells, on ? QStringLiteral("да") : QStringLiteral("нет")); });
    for (const TitleField& field : title_) {
        // The pointer to member is copied into the slot, which runs long after the loop's
        // reference is gone.
        connect(field.edit, &QLineEdit::textEdited, this,
                [this, which = field.field](const QString& text) { EditTitle(which, text); });
    }
    connect(decimals_, &QComboBox::activated, this, [this](int item) {
        const int places = decimals_->itemData(item).toInt();
        EditDecimals(places == kEveryDigit ? std::nullopt : std::optional<int>(places));
    });
    connect(sheet_, &RouteSheet::defaultsChanged, this, &DefaultsPanel::Show);
}

void DefaultsPanel::EditTitle(std::string RouteTitle::*field, const QString& text) {
    // Text the sheet already holds makes no step, so undo has no entry that changes nothing.
    if (showing_ || sheet_->TitleText(field) == text) return;
    // Counts up to the field's place in the table: the customer, second there, gets 2001.
    int id = kTitleCommandIds;
    for (const TitlePart& part : kTitleParts) {
        if (part.field == field) break;
        ++id;
    }
    undo_->push(new TitleCommand(sheet_, field, id, text));
}

void DefaultsPanel::EditDecimals(std::optional<int> decimals) {
    // activated also comes when the same item is picked again; the comparison drops it.
    if (showing_ || sheet_->Decimals() == decimals) return;
    undo_->push(new DecimalsCommand(sheet_, decimals));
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
        // While the user types, the sheet has just taken this very text. Setting it again would
        // send the cursor to the end, as when a 5 typed between the digits of 12 makes 152.
        if (field->text() != text) field->setText(text);
    };
    show(bottomWidth_, sheet_->Default(RouteDefault::BottomWidth));
    if (slope_->currentText() != sheet_->Default(RouteDefault::Slope)) {
        // Clearing the index empties the edit text, so it has to come before setEditText. The
        // index stays at -1 even if the text equals a preset.
        slope_->setCurrentIndex(-1);
        slope_->setEditText(sheet_->Default(RouteDefault::Slope));
    }
    show(diameter_, sheet_->Default(RouteDefault::Diameter));
    show(sand_, sheet_->Default(RouteDefault::Sand));
    // Whatever is not steel shows as plastic. The right button is checked rather than the wrong
    // one cleared, since Qt refuses to uncheck the checked button of an exclusive pair.
    const bool steel = sheet_->Default(RouteDefault::Pipe) == QStringLiteral("сталь");
    (steel ? pipeSteel_ : pipePlastic_)->setChecked(true);
    // The words compared here must stay the same as those Bind stores, or a click would be shown
    // back as the opposite.
    wells_->setChecked(sheet_->Default(RouteDefault::Wells) == QStringLiteral("да"));
    for (const TitleField& field : title_) show(field.edit, sheet_->TitleText(field.field));
    // findData gives -1 for a value not in the list, and the box then shows no choice.
    decimals_->setCurrentIndex(decimals_->findData(sheet_->Decimals().value_or(kEveryDigit)));
    // A default that is no number: red, its message as the tooltip.
    const std::pair<QWidget*, RouteDefault> fields[] = {{bottomWidth_, RouteDefault::BottomWidth},
                                                        {slope_, RouteDefault::Slope},
                                                        {diameter_, RouteDefault::Diameter},
                                                        {sand_, RouteDefault::Sand}};
    // Both properties are set on every pass, so a corrected default loses its red and its tooltip
    // as well.
    for (const auto& [field, which] : fields) {
        const QString message = sheet_->DefaultMessage(which);
        field->setToolTip(message);
        field->setStyleSheet(message.isEmpty() ? QString() : QStringLiteral("background: #ffc8c8;"));
    }
    // Lowered before the signal, so that an edit made in answer to it is not dropped. The tooltips
    // are already up to date by then.
    showing_ = false;
    emit shown();
}

// The message is not asked of the sheet again but read from the tooltip Show left, which for the
// slope sits on the list and not on its line edit. Empty when none of these fields has the focus
// or the default has no message.
QString DefaultsPanel::FocusedMessage() const {
    QWidget* focused = QApplication::focusWidget();
    for (QWidget* field : {static_cast<QWidget*>(bottomWidth_), static_cast<QWidget*>(slope_->lineEdit()),
                           static_cast<QWidget*>(diameter_), static_cast<QWidget*>(sand_)})
        if (focused == field) return (field == slope_->lineEdit() ? static_cast<QWidget*>(slope_) : field)->toolTip();
    return {};
}

}  // namespace zemras::route::window
