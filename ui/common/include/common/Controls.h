// Small helpers for the controls' rules that the handlers rely on.
#pragma once

#include <QStringList>

class QComboBox;
class QRadioButton;
class QWidget;

namespace zemras::ui {

// Focus goes to a control. A radio button that receives the focus while
// unselected becomes selected, and so runs its click handler.
void FocusControl(QWidget* control);

// A radio button's handler ran with the focus on `before`. If it moved the
// focus elsewhere, and the button then takes the focus (as Qt's arrow-key
// navigation does once the button is selected), the handler's move wins.
void KeepFocusMove(QRadioButton* radio, QWidget* before);

// Shows a window centred on the screen and makes it the active window.
void ShowCentred(QWidget* window);

// Centres a window, frame included, on the screen. The desktop tells its
// frame only once the window is on the screen: until then the frame of the
// program's last window stands in, and the window is centred again by its
// own frame when that is known.
void CentreOnScreen(QWidget* window);

// Fills an editable list with its items and shows its initial text, which
// is no item. A typed text stays as typed (no completion into an item); a
// text picked or set by the program shows from its first character; the
// drop-down is wide enough for the longest item.
void FillList(QComboBox* list, const QStringList& items, const QString& initialText);

// The program sets a list's text: no item is selected and no change handler
// runs.
void SetListText(QComboBox* list, const QString& text);

// The list's selected position: the item whose text the list shows, or -1
// when the text is no item ("по выбору", or anything typed).
int ItemIndex(const QComboBox* list);

}  // namespace zemras::ui
