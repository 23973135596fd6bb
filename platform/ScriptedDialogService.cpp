/*
 * Answers dialogs from queues filled beforehand instead of showing them, and records what was
 * asked. Messages, file dialogs and print dialogs have separate queues, used first in, first out;
 * open and save dialogs share one, so their replies must be queued in the order the dialogs come.
 * Requests that the queues do not foresee are counted in unexpected_, so a test can detect them
 * without waiting for a user.
 */
#include "platform/ScriptedDialogService.h"

#include <QFileInfo>

namespace grova {

void ScriptedDialogService::QueueMessage(MessageReply reply) {
  messageReplies_.push_back(reply);
}

void ScriptedDialogService::QueueOpenFile(const QString& path, int filterIndex) {
  fileReplies_.push_back({true, false, false, path, filterIndex});
}

void ScriptedDialogService::QueueSaveFile(const QString& path, int filterIndex) {
  fileReplies_.push_back({true, true, false, path, filterIndex});
}

void ScriptedDialogService::QueueCancelFile() {
  // Marked to fit either kind of file dialog, so a cancel that meets a save dialog is not counted
  // as a mismatch.
  fileReplies_.push_back({false, false, true, {}, 1});
}

void ScriptedDialogService::QueuePrint(bool accept, std::function<void(QPrinter&)> configure) {
  printReplies_.push_back({accept, std::move(configure)});
}

bool ScriptedDialogService::AllRepliesUsed() const {
  return messageReplies_.empty() && fileReplies_.empty() && printReplies_.empty();
}

// Replies still queued are kept; only the records and the count start afresh.
void ScriptedDialogService::ClearRecord() {
  messages_.clear();
  fileDialogs_.clear();
  printDialogs_ = 0;
  unexpected_ = 0;
}

MessageReply ScriptedDialogService::Message(
    QWidget*, const QString& text, MessageButtons buttons, MessageIcon icon, const QString& title) {
  MessageReply reply = MessageReply::Ok;
  // With an empty queue a plain OK box is answered Ok and not counted, as it offers no choice.
  // Other boxes are counted and declined: No for YesNo, which has no Cancel, and Cancel for the
  // rest.
  if (!messageReplies_.empty()) {
    reply = messageReplies_.front();
    messageReplies_.pop_front();
  } else if (buttons != MessageButtons::Ok) {
    ++unexpected_;
    reply = buttons == MessageButtons::YesNo ? MessageReply::No : MessageReply::Cancel;
  }
  messages_.push_back({text, buttons, icon, reply, title.isEmpty() ? ApplicationTitle() : title});
  return reply;
}

bool ScriptedDialogService::PickFile(bool save, FileDialogState& state) {
  // Copied before a reply changes the state, so the record shows what the caller proposed.
  const FileDialogState onEntry = state;
  bool accepted = false;
  if (fileReplies_.empty()) {
    ++unexpected_;
  } else {
    const FileReply reply = fileReplies_.front();
    fileReplies_.pop_front();
    // A reply queued for the other kind of dialog is counted, yet still used up and applied.
    if (!reply.any && reply.save != save) ++unexpected_;
    if (reply.accept) {
      state.fileName = QFileInfo(reply.path).absoluteFilePath();
      state.fileTitle = QFileInfo(reply.path).fileName();
      state.filterIndex = reply.filterIndex;
      accepted = true;
    }
  }
  fileDialogs_.push_back({save, onEntry, accepted});
  return accepted;
}

bool ScriptedDialogService::PickOpenFile(QWidget*, FileDialogState& state) {
  return PickFile(false, state);
}

bool ScriptedDialogService::PickSaveFile(QWidget*, FileDialogState& state) {
  return PickFile(true, state);
}

bool ScriptedDialogService::ShowPrintDialog(QWidget*, QPrinter& printer) {
  ++printDialogs_;
  if (printReplies_.empty()) {
    ++unexpected_;
    return false;
  }
  // Moved out first, because pop_front destroys the queued element.
  PrintReply reply = std::move(printReplies_.front());
  printReplies_.pop_front();
  // configure may be empty, and calling an empty std::function would throw.
  if (reply.accept && reply.configure) reply.configure(printer);
  return reply.accept;
}

}  // namespace grova
