// Small helpers shared by the two soil editors for building their controls in twips.
#pragma once

#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

namespace grova {

// A label at (left, top) twips, sized to its text; optionally coloured.
QLabel* MakeLabel(QWidget* parent,
                  const QString& name,
                  const QString& text,
                  int left,
                  int top,
                  const QColor& color = QColor());

QPushButton* MakeButton(QWidget* parent,
                        const QString& name,
                        const QString& caption,
                        int left,
                        int top,
                        int width,
                        int height);

// Makes the client area at least as high as its visible controls need (plus a small margin),
// so the frame the platform draws never hides the lowest buttons.
void FitClientToControls(QWidget* window);

// Buttons give themselves the focus before they act, as a mouse click does, so the field
// that had the focus has taken its value in first whichever way the button was pressed.
void TakeFocusForButton(QWidget* button);

}  // namespace grova
