// The soil-layer editor (step 3 of the main window): the layers of the column in a grid with a
// floating entry box, the layer count and the water-table layer, the sample profile. It edits
// a working copy of SoilProfile; "この値で設定する" checks it, stores it into the case and marks
// step 3 done; "設定しないで閉じる" discards it.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>

#include "editors/soil/LayerEditing.h"
#include "platform/DialogService.h"
#include "platform/EntryFields.h"
#include "platform/FlexGrid.h"
#include "platform/FormWindow.h"
#include "state/ProgramState.h"
#include "state/StepProtocol.h"

namespace grova {

class frmLAYER : public FormWindow {
  Q_OBJECT

 public:
  frmLAYER(ProgramState& state, StepProtocol& steps, QWidget* parent = nullptr);
  ~frmLAYER() override;

  const LayerWorkingCopy& workingCopy() const { return copy_; }
  int layerCellRow() const { return layerCellRow_; }
  int layerCellCol() const { return layerCellCol_; }
  bool layerCellArmed() const { return layerCellArmed_; }

  // The button actions.
  void Accept();
  void Cancel();
  void LoadSampleProfile();
  void ReturnToOpeningState();

  // Operations on the working copy that no control calls: the layer table file (through the
  // window's own file dialog), a store without the step mark, a close, and refills.
  void SaveLayerCsv();
  bool WriteLayerCsv();  // stores the open cell first; false (with a message) when not written
  void OpenLayerCsv();
  bool ReadLayerProfile24();  // the 24-column profile, else the layer table
  bool ReadLayerCsv();
  void ValidateLayersQuiet();
  void CancelLayerEdits();
  void RefillLayerGrid();
  void RefillLayerGridRounded();
  void TakeInLayerFields();
  FileDialogState& fileDialog() { return dialog_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  bool EquivalentLinear() const { return state_.analysisCase().control.ITER0 != 0; }
  void PlaceEntryBox();
  bool EntryBoxKey(int key);
  void StoreCell(int row, int col);
  void ResizeLayerGrid();
  void FillLayerGrid();
  void FillLayerGridRounded();
  void WriteLayerRows();
  bool ReadLayerCsvAfter(const std::string& profileProblem);
  void ShowReadLayers();
  void ShowRowsAfterCountChange(int oldCount);
  void ColourNumberCell(int row);
  bool TakeInLayerCount();
  void TakeInWaterLayer();
  void ChooseMaterial(int index);
  void RightClick(Qt::MouseButton button, double xTwips, double yTwips);
  void Scrolled();

  ProgramState& state_;
  StepProtocol& steps_;
  LayerWorkingCopy copy_;
  int layerCellRow_ = 1;
  int layerCellCol_ = 1;
  bool layerCellArmed_ = false;
  bool layersAccepted_ = false;
  bool takingIn_ = false;
  std::int16_t iter0AtOpening_ = 0;
  FileDialogState dialog_;

  EntryFieldRule* entry_ = nullptr;
  QLineEdit* txtNlay_ = nullptr;
  QLineEdit* txtWlay_ = nullptr;
  FlexGrid* grid_ = nullptr;
  GridEntryBox* txtGridData_ = nullptr;
  QComboBox* cmbMAT_ = nullptr;
};

}  // namespace grova
