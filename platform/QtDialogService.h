// The dialog service of the running program: QMessageBox and QFileDialog (Japanese button
// captions), QPrintDialog.
#pragma once

#include "platform/DialogService.h"

namespace grova {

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
