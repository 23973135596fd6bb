// The base of every top-level window of the program: a plain QWidget window (not a QDialog,
// whose own Enter and Esc handling would fight the entry-field rule).
//
// The close box does nothing: a close the user asks for (close box, system menu, Alt+F4) is
// ignored; the window closes only when the program closes it with CloseByProgram(). A close
// during the end of the session goes through.
#pragma once

#include <QString>
#include <QWidget>

namespace grova {

class FormWindow : public QWidget {
  Q_OBJECT

 public:
  // `caption` is the window title. The window has a fixed size and neither minimize nor
  // maximize box (fixed single border); SetOuterSizeTwips gives its size.
  explicit FormWindow(const QString& caption, QWidget* parent = nullptr);

  // The outer size from the window designer, in twips; the client area is the size less the
  // frame (see Twips.h). The window cannot be resized by the user.
  void SetOuterSizeTwips(int width, int height);

  // Closes the window as the program (an accept or cancel button, the end of the program).
  // Returns what QWidget::close() returns. A window with Qt::WA_DeleteOnClose is deleted.
  bool CloseByProgram();

  // True while CloseByProgram() runs, so a subclass's closeEvent can tell the two closes apart.
  bool ClosingByProgram() const { return closingByProgram_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  bool closingByProgram_ = false;
};

// CenterForm: centres the window on the available area of its screen (the primary screen
// when it is not shown yet). Call after the size is set.
void CenterForm(QWidget* window);

// Moves the window to the top-left corner of the available area of its screen.
void MoveToTopLeft(QWidget* window);

}  // namespace grova
