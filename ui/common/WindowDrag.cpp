#include "common/WindowDrag.h"

#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace zemras::ui {
namespace {

class WindowDragObject : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* surface = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* press = static_cast<QMouseEvent*>(event);
            // Qt passes a press that a label ignores on to its parent: only a
            // press on the surface's own free area drags.
            if (surface->childAt(press->position().toPoint())) return false;
            QWidget* window = surface->window();
            if (window->windowHandle() && window->windowHandle()->startSystemMove()) return true;
            // The desktop refused a system move: follow the pointer ourselves.
            manual_ = window;
            grabOffset_ = press->globalPosition().toPoint() - window->frameGeometry().topLeft();
            return true;
        }
        case QEvent::MouseMove:
            if (manual_) {
                manual_->move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - grabOffset_);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (manual_) {
                manual_ = nullptr;
                return true;
            }
            break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> manual_;
    QPoint grabOffset_;
};

WindowDragObject* SharedDragObject(QWidget* owner) {
    // The class has no meta-object of its own, so findChild would take any
    // child for it: look for the real one.
    for (QObject* child : owner->children())
        if (auto* existing = dynamic_cast<WindowDragObject*>(child)) return existing;
    return new WindowDragObject(owner);
}

}  // namespace

void InstallWindowDrag(QWidget* surface) { surface->installEventFilter(SharedDragObject(surface)); }

void InstallWindowDrag(QWidget* root, std::initializer_list<const char*> surfaceNames) {
    auto* filter = SharedDragObject(root);
    for (const char* name : surfaceNames) {
        auto* surface = root->findChild<QWidget*>(QString::fromLatin1(name));
        if (!surface) qFatal("window drag: no surface %s", name);
        surface->installEventFilter(filter);
    }
}

}  // namespace zemras::ui
