// The dialog service of the running program: QMessageBox and QFileDialog (Japanese button
// captions), QPrintDialog.
#pragma once

#include "platform/DialogService.h"

class QFileDialog;
class QMessageBox;

namespace grova {

// Room a window's title bar takes beside its title (icon, window buttons), in pixels.
inline constexpr int kTitleBarButtonsPixels = 140;

// Widens a message box so that its window title shows whole beside the title bar's buttons:
// a short message ("解析終了しました") gives a box narrower than its title.
void KeepTitleWhole(QMessageBox& box);

// The file dialog's columns as the program shows them: the files' dates in Japanese (Qt dates
// them in the system's locale, which may be another) and every column wide enough for what it
// shows.
void SetUpFileColumns(QFileDialog& dialog);

class QtDialogService final : public DialogService {
 public:
  MessageReply Message(QWidget* parent,
                       const QString& text,
                       MessageButtons buttons,
                       MessageIcon icon,
                       const QString& title) override;
  bool PickOpenFile(QWidget* parent, FileDialogState& state) override;
  bool PickSaveFile(QWidget* parent, FileDialogState& state) override;
  bool ShowPrintDialog(QWidget* parent, QPrinter& printer) override;
};

}  // namespace grova
