// Menu mnemonics whichever keyboard layout is active. Qt matches a
// mnemonic by the character a key gives, so with the Russian layout active
// the key of "C" gives "С" and "&CSV…" is not found, and with the Latin
// layout active Alt with the key of "Ф" gives "a" and "&Файл" is not
// opened (and on X11, Alt with "ф" in the Russian layout reaches no
// shortcut either). Alt with a letter that no shortcut took opens the menu
// of the menu bar it underlines; a key whose character underlines nothing
// there or in the open menu is tried again as the character its key gives
// in the other layout of the pair Russian ЙЦУКЕН and Latin QWERTY, so that
// the underlined letter's key works in both.
#pragma once

#include <QObject>

class QMainWindow;

namespace zemras::route::window {

// The character the same key gives in the other layout ('c' for 'с', 'Ф'
// for 'A'), case kept; a null QChar for a key of neither.
QChar OtherLayoutCharacter(QChar c);

class LayoutMnemonics : public QObject {
public:
    // Watches the keys of the window and of its menus.
    explicit LayoutMnemonics(QMainWindow* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMainWindow* window_;
};

}  // namespace zemras::route::window
