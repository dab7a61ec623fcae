#include "common/DecimalSeparator.h"

#include <QLocale>

#include "zemras/numtext.h"

namespace zemras::ui {

void ReadDecimalSeparator() {
    const QString symbol = QLocale::system().decimalPoint();
    const char32_t first = symbol.isEmpty() ? U'.' : symbol.toUcs4().value(0, U'.');
    SetDecimalSeparator(first > 0 && first < 0x80 ? static_cast<char>(first) : '.');
}

}  // namespace zemras::ui
