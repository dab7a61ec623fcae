#pragma once

class QWidget;

namespace zemras::ui {

// Captions are never clipped. The forms give each label, check box and radio
// button the width its caption took in the original 8-point face; in the face
// actually used a caption may need a few pixels more. Such a control grows to
// the right, keeping its place and height, as a self-sizing label does; none
// ever shrinks. Runs now and again whenever root's font or style changes.
void FitCaptions(QWidget* root);

}  // namespace zemras::ui
