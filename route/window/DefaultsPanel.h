// The route defaults' panel of the route window ("Параметры трассы"): the
// pipe family, bottom width, slope, diameter, sand and wells of every
// section whose row names none; under them the object's data of the
// printed bill ("Объект", "Заказчик", the date, "Составил", "Проверил")
// and the digits its volumes are rounded to. Each change is one undo step
// of the window's history; the panel follows the sheet, a default that is
// no number red with its message.
#pragma once

#include <QGroupBox>
#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "window/RouteSheet.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QUndoStack;

namespace zemras::route::window {

class DefaultsPanel : public QGroupBox {
    Q_OBJECT
public:
    DefaultsPanel(RouteSheet* sheet, QUndoStack* undo, QWidget* parent = nullptr);

    // The message of the field being typed in (a default that is no
    // number), empty when none.
    QString FocusedMessage() const;

signals:
    // The defaults shown anew, with their messages.
    void shown();

private:
    void Bind();
    void Show();
    void Edit(RouteDefault which, const QString& text);
    void EditTitle(std::string RouteTitle::*field, const QString& text);
    void EditDecimals(std::optional<int> decimals);

    RouteSheet* sheet_;
    QUndoStack* undo_;
    bool showing_ = false;
    QRadioButton* pipePlastic_ = nullptr;
    QRadioButton* pipeSteel_ = nullptr;
    QLineEdit* bottomWidth_ = nullptr;
    QComboBox* slope_ = nullptr;
    QLineEdit* diameter_ = nullptr;
    QLineEdit* sand_ = nullptr;
    QCheckBox* wells_ = nullptr;
    struct TitleField {
        std::string RouteTitle::*field;
        QLineEdit* edit;
    };
    std::vector<TitleField> title_;
    QComboBox* decimals_ = nullptr;
};

}  // namespace zemras::route::window
