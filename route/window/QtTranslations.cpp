#include "window/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zemras::route::window {

bool LoadQtTranslations(QCoreApplication* application) {
    // Only Russian: the program's own texts are Russian whatever the locale,
    // so Qt's texts stay English beside them elsewhere rather than mixed.
    const QLocale locale;
    if (locale.language() != QLocale::Russian) return false;
    auto* translator = new QTranslator(application);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace zemras::route::window
