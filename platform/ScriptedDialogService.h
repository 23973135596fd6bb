// A dialog service for tests: every dialog is answered from a script and recorded, so a test
// states what the user answers and then checks what the program showed.
//
//   ScriptedDialogService dialogs;
//   ScopedDialogService installed(dialogs);
//   dialogs.QueueSaveFile("/tmp/x/case1");   // the user types case1 in /tmp/x
//   dialogs.QueueMessage(MessageReply::Yes);
//   ... click ...
//   EXPECT_EQ(dialogs.messages().back().text, "...");
//
// A message box with no queued reply answers Ok (Yes for Yes/No boxes is never assumed: an
// unscripted question answers No / Cancel and is counted in unexpected()). A file dialog with
// no queued reply is cancelled and counted in unexpected().
#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <vector>

#include "platform/DialogService.h"

namespace grova {

class ScriptedDialogService final : public DialogService {
 public:
  struct ShownMessage {
    QString text;
    MessageButtons buttons;
    MessageIcon icon;
    MessageReply reply;
    QString title;  // as the user sees it: "GROVA-Zude" unless the caller gave its own
  };
  struct ShownFileDialog {
    bool save;
    FileDialogState stateOnEntry;  // what the dialog was shown with
    bool accepted;
  };

  // Replies, used in order.
  void QueueMessage(MessageReply reply);
  // The user chooses `path` (absolute; the file title is its last part). filterIndex as chosen.
  void QueueOpenFile(const QString& path, int filterIndex = 1);
  void QueueSaveFile(const QString& path, int filterIndex = 1);
  void QueueCancelFile();
  // The print dialog: accepted (after `configure` sets up the printer, such as a PDF file) or
  // cancelled.
  void QueuePrint(bool accept, std::function<void(QPrinter&)> configure = {});

  const std::vector<ShownMessage>& messages() const { return messages_; }
  const std::vector<ShownFileDialog>& fileDialogs() const { return fileDialogs_; }
  int printDialogs() const { return printDialogs_; }
  int unexpected() const { return unexpected_; }
  bool AllRepliesUsed() const;
  void ClearRecord();

  MessageReply Message(QWidget* parent,
                       const QString& text,
                       MessageButtons buttons,
                       MessageIcon icon,
                       const QString& title) override;
  bool PickOpenFile(QWidget* parent, FileDialogState& state) override;
  bool PickSaveFile(QWidget* parent, FileDialogState& state) override;
  bool ShowPrintDialog(QWidget* parent, QPrinter& printer) override;

 private:
  struct FileReply {
    bool accept;
    bool save;  // which dialog it answers; a mismatch counts as unexpected
    bool any;   // QueueCancelFile answers either dialog
    QString path;
    int filterIndex;
  };
  struct PrintReply {
    bool accept;
    std::function<void(QPrinter&)> configure;
  };
  bool PickFile(bool save, FileDialogState& state);

  std::deque<MessageReply> messageReplies_;
  std::deque<FileReply> fileReplies_;
  std::deque<PrintReply> printReplies_;
  std::vector<ShownMessage> messages_;
  std::vector<ShownFileDialog> fileDialogs_;
  int printDialogs_ = 0;
  int unexpected_ = 0;
};

}  // namespace grova
