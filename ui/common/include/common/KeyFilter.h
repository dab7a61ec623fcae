#pragma once

#include <initializer_list>

class QWidget;

namespace zemras::ui {

// Puts the key filter of the numeric fields on the named descendants of
// root: a typed Latin or Cyrillic letter is discarded, everything else
// passes. Pasted text and text the program sets are not filtered.
void InstallKeyFilter(QWidget* root, std::initializer_list<const char*> fieldNames);

// The same filter on one field made at run time (a table cell's editor).
void InstallKeyFilter(QWidget* field);

}  // namespace zemras::ui
