#pragma once

#include <initializer_list>

class QWidget;

namespace zemras::ui {

// Puts the window drag on surfaces: a mouse press on the surface itself (not
// on a control inside it) moves the whole window with the pointer, as its
// title bar would.
void InstallWindowDrag(QWidget* surface);
void InstallWindowDrag(QWidget* root, std::initializer_list<const char*> surfaceNames);

}  // namespace zemras::ui
