#include "common/Look.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace zemras::ui {
namespace {

// Gap between a menu bar item's picture and its caption.
constexpr int MenuBarIconGap = 4;
constexpr int MenuBarIconSize = 16;

bool HasPictureAndCaption(const QStyleOption* option) {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    return item && !item->icon.isNull() && !item->text.isEmpty();
}

class ZemrasStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        switch (hint) {
        case SH_ToolTip_WakeUpDelay: return HintDelayMs;
        // Boxes show "OK" first, the buttons centred below the text.
        case SH_DialogButtonLayout: return QDialogButtonBox::WinLayout;
        case SH_MessageBox_CenterButtons: return true;
        // The menu bar is reached from the keyboard: Alt alone highlights
        // its first item, the arrows walk it, Enter chooses a command.
        case SH_MenuBar_AltKeyNavigation: return true;
        // Captions are shown exactly as written: never an underlined letter.
        case SH_UnderlineShortcut: return false;
        default: return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    }

    // A menu bar item with a picture shows the picture in a 16x16 square
    // before its caption; Qt's own styles would show the picture alone. The
    // item is as high as a caption alone, so the bar keeps its height.
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        if (type == CT_MenuBarItem && HasPictureAndCaption(option)) {
            const auto* item = static_cast<const QStyleOptionMenuItem*>(option);
            const QSize caption = item->fontMetrics.size(Qt::TextShowMnemonic, item->text);
            const QSize both(MenuBarIconSize + MenuBarIconGap + caption.width(), caption.height());
            return QProxyStyle::sizeFromContents(type, option, both, widget);
        }
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element != CE_MenuBarItem || !HasPictureAndCaption(option)) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const auto* item = static_cast<const QStyleOptionMenuItem*>(option);
        // The item's background (and its highlight) as the style draws it.
        QStyleOptionMenuItem background = *item;
        background.text.clear();
        background.icon = QIcon();
        QProxyStyle::drawControl(element, &background, painter, widget);

        const QSize caption = item->fontMetrics.size(Qt::TextShowMnemonic, item->text);
        const int contentWidth = MenuBarIconSize + MenuBarIconGap + caption.width();
        const QRect content(item->rect.x() + (item->rect.width() - contentWidth) / 2, item->rect.y(), contentWidth,
                            item->rect.height());
        const QRect square(content.x(), content.y() + (content.height() - MenuBarIconSize) / 2, MenuBarIconSize,
                           MenuBarIconSize);
        const bool enabled = item->state & State_Enabled;
        item->icon.paint(painter, square, Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);

        const QRect text(square.right() + 1 + MenuBarIconGap, content.y(), caption.width(), content.height());
        const bool highlighted = (item->state & State_Selected) && (item->state & State_Sunken);
        drawItemText(painter, text, Qt::AlignCenter | Qt::TextHideMnemonic | Qt::TextSingleLine, item->palette, enabled,
                     item->text, highlighted ? QPalette::HighlightedText : QPalette::ButtonText);
    }
};

}  // namespace

void InstallApplicationLook() {
    const QString family = QString::fromLatin1(FormFontFamily);
    if (!QFontDatabase::hasFamily(family)) QFont::insertSubstitution(family, QString::fromLatin1(FormFontStandIn));
    QFont font(family);
    font.setPixelSize(FormFontPixels);
    QApplication::setFont(font);

    if (!dynamic_cast<ZemrasStyle*>(QApplication::style())) QApplication::setStyle(new ZemrasStyle);
}

}  // namespace zemras::ui
