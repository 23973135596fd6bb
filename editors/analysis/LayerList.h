// Layer lists: the one-line texts in which the output-request dialogs take the layers of one
// kind of output ("1,3-5", "ALL"), and the two routines that turn such texts into request
// entries and back.
//
// Syntax: exactly "ALL", "All" or "all" names every layer 1..NLAY. Otherwise "," separates
// items and "-" between two items makes a range; an item's value is the whole-number part
// (towards minus infinity) of its numeric reading, so an item is never negative. Items that
// name no layer (empty items, 0, "0.5") are dropped. A falling range ("5-3") keeps both ends,
// wherever it stands.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "case/AnalysisCase.h"

namespace grova {

inline constexpr int kLayerListRows = 5;  // kinds 1..5: the rows of the time-history dialog

struct LayerEntry {
  std::int16_t layer = 0;
  std::int16_t kind = 0;
  bool operator==(const LayerEntry&) const = default;
};

enum class LayerListStatus {
  Ok,
  TooManyEntries,  // the file would hold more than `capacity` entries
  LayerTooLarge,   // without the layer limit: a layer that a 16-bit number cannot hold
};

// Appends the entries that `text` names, each with `kind`, to `entries` (which may already
// hold the entries of earlier rows of the same file). With `limitToLayerCount`, a layer above
// `layerCount` becomes `layerCount` and a range stops there. On a status other than Ok the
// entries appended so far are left in place; the caller discards them.
LayerListStatus ParseLayerList(std::string_view text,
                               std::int16_t kind,
                               bool limitToLayerCount,
                               std::int16_t layerCount,
                               std::vector<LayerEntry>& entries,
                               int capacity = kMaxRequestEntries);

// The row texts (index kind - 1) of one file from its stored entries: an entry count -k puts
// "ALL" into row k; otherwise every entry adds its layer to the comma list of its kind's row,
// in entry order (ranges are never rebuilt). Counts beyond the table and kinds without a row
// are passed over.
std::array<std::string, kLayerListRows> FormatLayerList(std::int16_t entryCount,
                                                        const std::vector<LayerEntry>& entries);

// The stored entry count of a file: -k when the entries are exactly the layers 1..layerCount
// in rising order, once each, all of kind k (what one "ALL" row gives); else their number.
std::int16_t CompactEntryCount(const std::vector<LayerEntry>& entries, std::int16_t layerCount);

// The entries of file `file` of a request table as stored (at most kMaxRequestEntries).
std::vector<LayerEntry> StoredTimeEntries(const TimeHistoryRequests& requests, int file);

}  // namespace grova
