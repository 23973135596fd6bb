// The layer editor's two readers of a layer file. Properties: a failed reading leaves the table
// exactly as it was and says why; a table that was read has a count of 1 to 100; what the
// table reader read is written and read back to the same table file.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "case/TextFile.h"
#include "editors/soil/LayerCsv.h"
#include "editors/soil/LayerEditing.h"
#include "fuzz/FuzzSupport.h"

namespace {

using grova::LayerWorkingCopy;

// A table with every value set, so that a failed reading that changed any of them shows.
const LayerWorkingCopy& StartingTable() {
  static const std::unique_ptr<LayerWorkingCopy> table = [] {
    auto t = std::make_unique<LayerWorkingCopy>();
    grova::ApplySampleProfile(*t, 4);
    for (int i = 1; i <= grova::kMaxLayers; ++i) {
      t->g0[i] = 1000.0f + i;
      t->extra[i] = 0.5f * i;
      t->field5[i] = 5;
      t->field7[i] = 0.07f;
    }
    return t;
  }();
  return *table;
}

void CheckReading(bool ok,
                  const LayerWorkingCopy& read,
                  const grova::LayerFileError& error,
                  const char* form) {
  if (!ok) {
    grova::fuzz::Check(!error.message.empty(), "a failed reading gives no message", form);
    grova::fuzz::Check(read == StartingTable(), "a failed reading changed the table", form);
    return;
  }
  grova::fuzz::Check(read.count >= 1 && read.count <= grova::kMaxLayers,
                     "a table was read with a count outside 1..100",
                     form);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> lines = grova::SplitLines(grova::fuzz::AsText(data, size));
  for (std::string& line : lines) {
    std::optional<std::string> text = grova::Cp932ToUtf8(line);
    if (!text) return 0;  // the file reader refuses it before the item reading
    line = std::move(*text);
  }
  grova::LayerFileError error;
  auto profile = std::make_unique<LayerWorkingCopy>(StartingTable());
  CheckReading(grova::ParseLayerProfile24(lines, "fuzz.csv", *profile, error),
               *profile,
               error,
               "24-column profile");

  auto table = std::make_unique<LayerWorkingCopy>(StartingTable());
  const bool ok = grova::ParseLayerCsv(lines, "fuzz.csv", *table, error);
  CheckReading(ok, *table, error, "layer table");
  if (!ok) return 0;
  const std::vector<std::string> written = grova::LayerCsvLines(*table);
  auto again = std::make_unique<LayerWorkingCopy>(StartingTable());
  grova::fuzz::Check(grova::ParseLayerCsv(written, "fuzz.csv", *again, error),
                     "a written table does not read back",
                     error.message);
  grova::fuzz::Check(again->count == table->count && again->waterLayer == table->waterLayer,
                     "a written table reads back with another count or water-table layer");
  // Dampings above 1 would be taken as percent on the way back; below that, one writing has
  // rounded every value to its column, and the next writing is the same file.
  float largest = 0;
  for (int i = 1; i <= table->count; ++i) largest = std::max(largest, table->damping[i]);
  if (largest <= 1) {
    grova::fuzz::Check(grova::LayerCsvLines(*again) == written,
                       "a written table reads back to another table");
  }
  return 0;
}
