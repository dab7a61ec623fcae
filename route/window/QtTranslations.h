// Qt's own texts (file dialogs, the print preview, standard buttons) in the
// user's language where Qt has them: Russian under a Russian locale.
#pragma once

class QCoreApplication;

namespace zemras::route::window {

// Installs Qt's translations for the system locale's language on the
// application; returns whether they were found and loaded.
bool LoadQtTranslations(QCoreApplication* application);

}  // namespace zemras::route::window
