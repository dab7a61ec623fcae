#include "window/LayoutMnemonics.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace zemras::route::window {
namespace {

// The keys of the two layouts, in the same order.
const QString& LatinKeys() {
    static const QString keys = QStringLiteral("`qwertyuiop[]asdfghjkl;'zxcvbnm,.");
    return keys;
}
const QString& CyrillicKeys() {
    static const QString keys = QStringLiteral("ёйцукенгшщзхъфывапролджэячсмитьбю");
    return keys;
}

// The character a key event gives: its text, or with Alt (which may give
// none) the key's own character.
QChar TypedCharacter(const QKeyEvent* key) {
    if (key->text().size() == 1 && key->text().at(0).isPrint()) return key->text().at(0);
    const int code = key->key();
    return code > 0x20 && code < 0xffff ? QChar(code).toLower() : QChar();
}

// The action of the list whose underlined letter is c, if any.
QAction* UnderlinedBy(const QList<QAction*>& actions, QChar c) {
    for (QAction* action : actions) {
        if (!action->isVisible() || !action->isEnabled()) continue;
        const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
        if (!mnemonic.isEmpty() && QChar(mnemonic[0].key()).toUpper() == c.toUpper()) return action;
    }
    return nullptr;
}

bool InWindow(const QObject* object, const QMainWindow* window) {
    for (; object; object = object->parent())
        if (object == window) return true;
    return false;
}

}  // namespace

QChar OtherLayoutCharacter(QChar c) {
    const QChar lower = c.toLower();
    qsizetype at = LatinKeys().indexOf(lower);
    QChar other = at >= 0 ? CyrillicKeys().at(at) : QChar();
    if (at < 0 && (at = CyrillicKeys().indexOf(lower)) >= 0) other = LatinKeys().at(at);
    if (other.isNull()) return {};
    return c.isUpper() ? other.toUpper() : other;
}

LayoutMnemonics::LayoutMnemonics(QMainWindow* window) : QObject(window), window_(window) {
    qApp->installEventFilter(this);
}

bool LayoutMnemonics::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || !InWindow(watched, window_))
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    const QChar typed = TypedCharacter(key);
    const QChar other = OtherLayoutCharacter(typed);
    if (other.isNull()) return QObject::eventFilter(watched, event);

    // A letter in an open menu: its own underlined letter first, as the
    // menu finds it, then the other layout's.
    if (auto* menu = qobject_cast<QMenu*>(watched);
        menu && (modifiers == Qt::NoModifier || modifiers == Qt::AltModifier)) {
        if (UnderlinedBy(menu->actions(), typed) || !UnderlinedBy(menu->actions(), other))
            return QObject::eventFilter(watched, event);
        QKeyEvent retyped(QEvent::KeyPress, key->key(), key->modifiers(), QString(other));
        QApplication::sendEvent(menu, &retyped);
        return true;
    }
    // Alt with a letter that no shortcut took (on X11 not even the menu
    // bar's own Cyrillic letters are): the menu of the menu bar underlined
    // by the letter, or by the other layout's.
    if (modifiers == Qt::AltModifier && watched == QApplication::focusWidget()) {
        const QList<QAction*> menus = window_->menuBar()->actions();
        QAction* menu = UnderlinedBy(menus, typed);
        if (!menu) menu = UnderlinedBy(menus, other);
        if (menu) {
            window_->menuBar()->setActiveAction(menu);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace zemras::route::window
