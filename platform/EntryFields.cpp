#include "platform/EntryFields.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

#include "case/NumberText.h"
#include "platform/QtText.h"

namespace grova {

void EditUndoValue::SetText(const QString& text) {
  kind_ = Kind::Text;
  text_ = text;
}

void EditUndoValue::SetSingle(float value) {
  kind_ = Kind::Single;
  single_ = value;
}

void EditUndoValue::SetInt16(std::int16_t value) {
  kind_ = Kind::Int16;
  int16_ = value;
}

void EditUndoValue::Clear() {
  kind_ = Kind::Nothing;
  text_.clear();
}

QString EditUndoValue::DisplayText() const {
  switch (kind_) {
    case Kind::Text:
      return text_;
    case Kind::Single:
      return ToQString(ShortestNumberText(single_));
    case Kind::Int16:
      return QString::number(int16_);
    case Kind::Nothing:
      break;
  }
  return QString();
}

EditUndoValue& TheEditUndoValue() {
  static EditUndoValue value;
  return value;
}

namespace {

// A focus change that only activates or deactivates the window (or opens a popup over it).
bool IsActivationChange(Qt::FocusReason reason) {
  return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

QLineEdit* LineEditOf(QWidget* field) {
  if (auto* edit = qobject_cast<QLineEdit*>(field)) return edit;
  if (auto* combo = qobject_cast<QComboBox*>(field)) return combo->lineEdit();
  return nullptr;
}

const QLineEdit* LineEditOf(const QWidget* field) {
  return LineEditOf(const_cast<QWidget*>(field));
}

// Left or Right with text selected only drops the selection, the caret at its start or end (the
// line edit alone would step the caret from where it stood). False when nothing was selected.
bool CollapseSelection(QWidget* field, bool toStart) {
  QLineEdit* edit = LineEditOf(field);
  if (edit == nullptr || !edit->hasSelectedText()) return false;
  const int start = edit->selectionStart();
  edit->setCursorPosition(toStart ? start : start + static_cast<int>(edit->selectedText().size()));
  return true;
}

}  // namespace

QString FieldText(const QWidget* field) {
  if (const QLineEdit* edit = LineEditOf(field)) return edit->text();
  if (const auto* combo = qobject_cast<const QComboBox*>(field)) return combo->currentText();
  return QString();
}

void SetFieldText(QWidget* field, const QString& text) {
  if (QLineEdit* edit = LineEditOf(field)) edit->setText(text);
}

void SelectAllOfField(QWidget* field) {
  if (QLineEdit* edit = LineEditOf(field)) edit->selectAll();
}

int FieldSelectionStart(const QWidget* field) {
  const QLineEdit* edit = LineEditOf(field);
  if (edit == nullptr) return 0;
  return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

int FieldSelectionLength(const QWidget* field) {
  const QLineEdit* edit = LineEditOf(field);
  if (edit == nullptr || !edit->hasSelectedText()) return 0;
  return static_cast<int>(edit->selectedText().size());
}

void RestoreFieldText(QWidget* field) {
  SetFieldText(field, TheEditUndoValue().DisplayText());
  SelectAllOfField(field);
}

void FocusSelectAll(QWidget* field) {
  SelectAllOfField(field);
  field->setFocus(Qt::OtherFocusReason);
  // Giving the focus places the caret by the focus reason on some styles; select again so the
  // whole text stays selected.
  SelectAllOfField(field);
}

bool FieldAvailable(const QWidget* field) {
  return field != nullptr && field->isEnabled() && field->isVisible();
}

EntryFieldRule::EntryFieldRule(QWidget* window) : QObject(window) {}

EntryFieldRule::Field& EntryFieldRule::Ensure(QWidget* field) {
  for (Field& f : fields_) {
    if (f.widget == field) return f;
  }
  Field f;
  f.widget = field;
  fields_.push_back(std::move(f));
  field->installEventFilter(this);
  return fields_.back();
}

const EntryFieldRule::Field* EntryFieldRule::Find(const QObject* watched) const {
  for (const Field& f : fields_) {
    if (f.widget == watched) return &f;
  }
  return nullptr;
}

void EntryFieldRule::SetOrder(std::initializer_list<QWidget*> fields) {
  SetOrder(std::vector<QWidget*>(fields));
}

void EntryFieldRule::SetOrder(const std::vector<QWidget*>& fields) {
  order_ = fields;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    Field& f = Ensure(fields[i]);
    if (!f.hasOwnNext) f.next = i + 1 < fields.size() ? fields[i + 1] : nullptr;
  }
}

void EntryFieldRule::AddField(QWidget* field) {
  Ensure(field);
}

void EntryFieldRule::SetEnterTarget(QWidget* field, QWidget* next) {
  Field& f = Ensure(field);
  f.next = next;
  f.hasOwnNext = true;
}

void EntryFieldRule::SetEnterKeepsFocus(QWidget* field, bool keep) {
  Ensure(field).enterKeepsFocus = keep;
}

void EntryFieldRule::SetOnEnter(QWidget* field, std::function<bool()> onEnter) {
  Ensure(field).onEnter = std::move(onEnter);
}

void EntryFieldRule::SetNeighbours(QWidget* field, const Neighbours& neighbours) {
  Ensure(field).neighbours = neighbours;
}

void EntryFieldRule::SetArrowKeysEnabled(bool enabled) {
  arrowKeys_ = enabled;
}

void EntryFieldRule::SetKeyHandlingEnabled(bool enabled) {
  keyHandling_ = enabled;
}

void EntryFieldRule::SetKeysThatRemember(QWidget* field, std::initializer_list<int> keys) {
  Ensure(field).keysThatRemember.assign(keys.begin(), keys.end());
}

void EntryFieldRule::SetRemember(QWidget* field, std::function<void()> remember) {
  Ensure(field).remember = std::move(remember);
}

void EntryFieldRule::SetLeave(QWidget* field, std::function<void()> leave) {
  Ensure(field).leave = std::move(leave);
}

QWidget* EntryFieldRule::EnterTargetOf(QWidget* field) const {
  const Field* f = Find(field);
  if (f == nullptr || f->enterKeepsFocus) return nullptr;
  QWidget* target = f->next.data();
  if (target == nullptr || FieldAvailable(target)) return target;
  if (unavailable_ == UnavailableTarget::Stay) return nullptr;
  // Go on along the order from the target to the next available field; stop after one round.
  auto it = std::find(order_.begin(), order_.end(), target);
  if (it == order_.end()) return nullptr;
  for (std::size_t step = 1; step < order_.size(); ++step) {
    const std::size_t index =
        (static_cast<std::size_t>(it - order_.begin()) + step) % order_.size();
    QWidget* candidate = order_[index];
    if (candidate == field) return nullptr;
    if (FieldAvailable(candidate)) return candidate;
  }
  return nullptr;
}

void EntryFieldRule::MoveTo(QWidget* target) {
  if (FieldAvailable(target)) FocusSelectAll(target);
}

bool EntryFieldRule::HandleKey(Field& field, int key) {
  QPointer<QWidget> widget = field.widget;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (field.onEnter && !field.onEnter()) return true;
    if (widget.isNull()) return true;
    if (field.enterKeepsFocus) {
      SelectAllOfField(widget);
      return true;
    }
    if (QWidget* target = EnterTargetOf(widget)) FocusSelectAll(target);
    return true;
  }
  if (key == Qt::Key_Escape) {
    RestoreFieldText(widget);
    return true;
  }
  if (!arrowKeys_) return false;
  if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Left && key != Qt::Key_Right) {
    return false;
  }
  if (std::find(field.keysThatRemember.begin(), field.keysThatRemember.end(), key) !=
      field.keysThatRemember.end()) {
    TheEditUndoValue().SetText(FieldText(widget));
  }
  const Neighbours n = field.neighbours;
  switch (key) {
    case Qt::Key_Up:
      MoveTo(n.up);
      break;
    case Qt::Key_Down:
      MoveTo(n.down);
      break;
    case Qt::Key_Left:
      if (FieldSelectionStart(widget) == 0 && FieldSelectionLength(widget) == 0) {
        MoveTo(n.left);
      } else if (CollapseSelection(widget, /*toStart=*/true)) {
        return true;
      }
      break;
    case Qt::Key_Right:
      if (FieldSelectionStart(widget) == static_cast<int>(FieldText(widget).size())) {
        MoveTo(n.right);
      } else if (CollapseSelection(widget, /*toStart=*/false)) {
        return true;
      }
      break;
    default:
      break;
  }
  // The key itself goes on to the field it was meant for; once the focus has moved it only
  // moves the old field's caret (or nothing), as the rule has it.
  return false;
}

bool EntryFieldRule::eventFilter(QObject* watched, QEvent* event) {
  const Field* found = Find(watched);
  if (found == nullptr) return QObject::eventFilter(watched, event);
  Field& field = const_cast<Field&>(*found);
  switch (event->type()) {
    case QEvent::FocusIn:
      if (heldWhileInactive_ && IsActivationChange(static_cast<QFocusEvent*>(event)->reason())) {
        // The window is active again and the field never lost the focus inside it: what it
        // remembered is what Esc brings back, whatever another window remembered meanwhile.
        TheEditUndoValue() = *heldWhileInactive_;
        heldWhileInactive_.reset();
        break;
      }
      heldWhileInactive_.reset();
      if (field.remember) {
        field.remember();
      } else {
        TheEditUndoValue().SetText(FieldText(field.widget.data()));
      }
      break;
    case QEvent::FocusOut: {
      if (IsActivationChange(static_cast<QFocusEvent*>(event)->reason())) {
        // Another window (or a popup) takes the keyboard: no take-in, the field keeps its focus
        // inside this window.
        heldWhileInactive_ = TheEditUndoValue();
        break;
      }
      if (!field.leave) break;
      // The field finishes losing the focus first (a line edit drops its selection there), so
      // a take-in that refuses the value and selects the text again keeps that selection.
      const QPointer<QObject> alive = watched;
      const bool handled = watched->event(event);
      if (!alive.isNull() && Find(watched) == &field && field.leave) field.leave();
      return handled;
    }
    case QEvent::ShortcutOverride: {
      if (!keyHandling_) break;
      // Enter and Esc belong to the field, not to a shortcut of the window.
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        event->accept();
        return true;
      }
      break;
    }
    case QEvent::KeyPress: {
      if (!keyHandling_) break;
      auto* keyEvent = static_cast<QKeyEvent*>(event);
      const Qt::KeyboardModifiers mods =
          keyEvent->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
      if (mods != Qt::NoModifier) break;
      if (keyEvent->modifiers() & Qt::ShiftModifier) {
        // Shift with an arrow extends the selection; only plain keys take part in the rule.
        const int key = keyEvent->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape) break;
      }
      return HandleKey(field, keyEvent->key());
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace grova
