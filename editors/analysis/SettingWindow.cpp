/*
 * Gives the analysis setting windows their shared fixed size and font, their number checks and
 * their closing rule. A derived window registers a leave handler per field; it runs when the field
 * loses the focus or when CommitFocusedField calls it. Handlers read text through the Take
 * methods, which either return a value or put the old text back, show a message and return
 * nullopt. CloseAccepted sets the flag that closeEvent reads to decide whether to say that nothing
 * was stored.
 */
#include "editors/analysis/SettingWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <cmath>

#include "case/NumberText.h"
#include "platform/DialogService.h"
#include "platform/Fonts.h"
#include "platform/QtText.h"
#include "platform/Twips.h"

namespace grova {

SettingWindow::SettingWindow(const QString& caption,
                             QSize clientSize,
                             bool saysWhenNotStored,
                             QWidget* parent)
    : FormWindow(caption, parent), saysWhenNotStored_(saysWhenNotStored) {
  setFont(DesignFont(GothicName(), 9));
  setFixedSize(clientSize);
  entry_ = new EntryFieldRule(this);
}

SettingWindow::~SettingWindow() {
  // The fields lose the focus while the widgets are destroyed; the window's own parts are gone
  // by then, so no field's leave handling may run any more.
  leaves_.clear();
  delete entry_;
  entry_ = nullptr;
}

void SettingWindow::PlaceAtTopLeft() {
  QSize needed = size();
  // Only direct children are measured, because their geometry is in window coordinates; a control
  // inside a group box has coordinates relative to that box.
  for (const QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    // isHidden is true only for explicitly hidden children, so this also works before the window
    // is first shown, when isVisible would be false for all of them.
    if (child->isHidden()) continue;
    needed =
        needed.expandedTo(QSize(child->geometry().right() + 4, child->geometry().bottom() + 4));
  }
  setFixedSize(needed);
  CenterForm(this);
  MoveToTopLeft(this);
}

void SettingWindow::CommitFocusedField() {
  QWidget* focused = QApplication::focusWidget();
  // The focus may be nowhere or in another window; leaves_ holds handlers for this window's fields
  // only.
  if (focused == nullptr || focused->window() != this) return;
  const auto it = leaves_.constFind(focused);
  if (it != leaves_.constEnd() && it.value()) it.value()();
}

void SettingWindow::CloseAccepted() {
  // The flag must be set before closing, since closeEvent reads it.
  editAccepted_ = true;
  CloseByProgram();
}

void SettingWindow::closeEvent(QCloseEvent* event) {
  // The base class decides first whether the window may close; a refused close shows no message.
  FormWindow::closeEvent(event);
  if (event->isAccepted() && saysWhenNotStored_ && !editAccepted_) {
    Say("設定値を更新しないで閉じます");
  }
}

QLineEdit* SettingWindow::AddField(
    QWidget* parent, const QString& name, int l, int t, int w, int h) {
  auto* field = MakeControl<QLineEdit>(parent, name, l, t, w, h);
  entry_->AddField(field);
  return field;
}

void SettingWindow::SetLeave(QWidget* field, std::function<void()> leave) {
  // The handler is copied here before the next line moves it away; in the reverse order an empty
  // function would be stored.
  leaves_.insert(field, leave);
  entry_->SetLeave(field, std::move(leave));
}

void SettingWindow::Say(std::string_view message) {
  ShowMessage(this, ToQString(message));
}

void SettingWindow::ShowRefusal(const Refusal& refusal) {
  Say(refusal.message);
  if (refusal.focus.empty()) return;
  if (auto* field = findChild<QWidget*>(ToQString(refusal.focus))) FocusSelectAll(field);
}

std::optional<double> SettingWindow::TakeNumber(QLineEdit* field,
                                                std::string_view label,
                                                const QString& currentText,
                                                std::optional<double> emptyMeans) {
  if (std::optional<double> number = WholeFieldNumber(field); number && std::isfinite(*number)) {
    return number;
  }
  if (emptyMeans && field->text().trimmed().isEmpty()) return emptyMeans;
  field->setText(currentText);
  ShowRefusal(Refusal{NotANumberRefusalText(label), ToUtf8(field->objectName())});
  return std::nullopt;
}

std::optional<float> SettingWindow::TakeSingle(QLineEdit* field,
                                               std::string_view label,
                                               const QString& currentText,
                                               std::optional<double> emptyMeans) {
  const std::optional<double> number = TakeNumber(field, label, currentText, emptyMeans);
  // TakeNumber has already shown its refusal, so a second message is avoided.
  if (!number) return std::nullopt;
  if (std::optional<float> single = ToSingle(*number)) return single;
  field->setText(currentText);
  ShowRefusal(
      Refusal{std::string(label) + "の値が範囲を超えています", ToUtf8(field->objectName())});
  return std::nullopt;
}

std::optional<long long> SettingWindow::TakeCount(QLineEdit* field,
                                                  bool rounded,
                                                  long long low,
                                                  long long high,
                                                  const std::string& refusalText,
                                                  const QString& currentText) {
  // A text that is no number becomes NaN, which stays NaN through the rounding and fails the
  // isfinite test below.
  const double number = WholeFieldNumber(field).value_or(std::nan(""));
  const double whole = rounded ? RoundHalfEven(number) : std::floor(number);
  // The range is tested after rounding and before the cast, because casting a double outside the
  // integer's range is undefined. With `rounded`, 2.5 gives 2 and 3.5 gives 4; without it, 2.9
  // gives 2 and -0.5 gives -1.
  if (std::isfinite(whole) && whole >= static_cast<double>(low) &&
      whole <= static_cast<double>(high)) {
    return static_cast<long long>(whole);
  }
  field->setText(currentText);
  ShowRefusal(Refusal{refusalText, ToUtf8(field->objectName())});
  return std::nullopt;
}

double FieldNumber(const QLineEdit* field) {
  return NumberFromText(ToUtf8(field->text()));
}

std::optional<double> WholeFieldNumber(const QLineEdit* field) {
  return WholeNumberFromText(ToUtf8(field->text()));
}

std::string NotANumberRefusalText(std::string_view label) {
  return std::string(label) + "は数値で入力して下さい";
}

QString ShortestText(float value) {
  return ToQString(ShortestNumberText(value));
}

}  // namespace grova
