/*
 * Keeps a top-level window open until the program itself closes it, gives it a fixed outer size,
 * and places windows on their screen. CloseByProgram raises a flag and then calls close(), which
 * runs closeEvent before it returns; closeEvent accepts on that flag or while the session is being
 * saved, and otherwise ignores the event. CenterForm reads the current frame, so a later change of
 * size leaves the window off centre.
 */
#include "platform/FormWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include "platform/Twips.h"

namespace grova {

FormWindow::FormWindow(const QString& caption, QWidget* parent)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                  Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setWindowTitle(caption);
}

void FormWindow::SetOuterSizeTwips(int width, int height) {
  setFixedSize(ClientSizeFromOuterTwips(width, height));
}

bool FormWindow::CloseByProgram() {
  closingByProgram_ = true;
  const bool closed = close();
  // A window deleted on close is gone now; only touch the flag when it is still there.
  if (!closed) closingByProgram_ = false;
  return closed;
}

void FormWindow::closeEvent(QCloseEvent* event) {
  const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  const bool sessionEnding = app != nullptr && app->isSavingSession();
  if (closingByProgram_ || sessionEnding) {
    event->accept();
  } else {
    event->ignore();
  }
}

namespace {

QScreen* ScreenOf(QWidget* window) {
  QScreen* screen = window->screen();
  return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

// Falls back to the client size when the frame is invalid or narrower than the window itself.
QSize OuterSize(QWidget* window) {
  const QRect frame = window->frameGeometry();
  return frame.isValid() && frame.width() >= window->width() ? frame.size() : window->size();
}

}  // namespace

void CenterForm(QWidget* window) {
  QScreen* screen = ScreenOf(window);
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  const QSize outer = OuterSize(window);
  // The origin of the area is added because a taskbar or a second screen can shift it from (0, 0).
  // An area 1920 wide starting at 0 and a window 800 wide give x = 560.
  window->move(area.left() + (area.width() - outer.width()) / 2,
               area.top() + (area.height() - outer.height()) / 2);
}

void MoveToTopLeft(QWidget* window) {
  QScreen* screen = ScreenOf(window);
  if (screen == nullptr) return;
  window->move(screen->availableGeometry().topLeft());
}

}  // namespace grova
