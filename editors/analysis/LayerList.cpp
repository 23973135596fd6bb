/*
 * Translates between typed layer lists and stored request entries, in both directions.
 * ParseLayerList splits the text, turns each item into a bounded number and then expands ranges
 * through EntryAppender, which enforces the capacity. CompactEntryCount folds a complete list into
 * a negative count, and FormatLayerList reads that count back as ALL. Kinds count from 1, while
 * the row array counts from 0.
 */
#include "editors/analysis/LayerList.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "case/NumberText.h"

namespace grova {
namespace {

constexpr long long kLargestLayer = 32767;

bool IsAllWord(std::string_view text) {
  return text == "ALL" || text == "All" || text == "all";
}

std::string IntegerText(int value) {
  std::array<char, 12> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  static_cast<void>(ec);  // 12 characters hold every int
  return std::string(buffer.data(), end);
}

// Appends entries while following the layer the original list syntax would have appended
// last, 0 included: ranges start behind it, so dropping the items that name no layer changes
// nothing else.
class EntryAppender {
 public:
  EntryAppender(std::int16_t kind, std::vector<LayerEntry>& entries, int capacity)
      : kind_(kind), entries_(entries), capacity_(capacity) {}

  // False means only that the list is full, counting the entries of earlier rows because the
  // vector is shared. Values below 1 are remembered but not stored. The cast to 16 bits relies on
  // the caller having bounded the layer at 32767.
  bool Append(long long layer) {
    last_ = layer;
    if (layer < 1) return true;
    if (static_cast<int>(entries_.size()) >= capacity_) return false;
    entries_.push_back({static_cast<std::int16_t>(layer), kind_});
    return true;
  }
  long long last() const { return last_; }

 private:
  std::int16_t kind_;
  std::vector<LayerEntry>& entries_;
  int capacity_;
  long long last_ = 0;
};

}  // namespace

LayerListStatus ParseLayerList(std::string_view text,
                               std::int16_t kind,
                               bool limitToLayerCount,
                               std::int16_t layerCount,
                               std::vector<LayerEntry>& entries,
                               int capacity) {
  EntryAppender out(kind, entries, capacity);
  if (IsAllWord(text)) {
    // The counter is an int so that it can pass a layerCount of 32767 and end the loop.
    for (int layer = 1; layer <= layerCount; ++layer) {
      if (!out.Append(layer)) return LayerListStatus::TooManyEntries;
    }
    return LayerListStatus::Ok;
  }

  std::vector<std::string_view> items;
  std::vector<char> separators;
  // There is always one item more than there are separators: "1,3-5" gives the items 1, 3, 5 and
  // the separators "," and "-".
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ',' || text[i] == '-') {
      items.push_back(text.substr(start, i - start));
      separators.push_back(text[i]);
      start = i + 1;
    }
  }
  items.push_back(text.substr(start));

  std::vector<long long> values;
  values.reserve(items.size());
  for (std::string_view item : items) {
    const double number = std::floor(NumberFromText(item));
    long long value = 0;
    if (limitToLayerCount) {
      // The comparison is made in double, before the cast, because converting a number too large
      // for long long is undefined. With 10 layers "8-20" becomes 8, 9, 10 and "12,15" becomes 10,
      // 10.
      value = number > layerCount ? layerCount : static_cast<long long>(std::max(number, 0.0));
    } else {
      if (number > static_cast<double>(kLargestLayer)) return LayerListStatus::LayerTooLarge;
      value = static_cast<long long>(std::max(number, 0.0));
    }
    values.push_back(value);
  }

  const std::size_t m = separators.size();
  if (m == 0) {
    return out.Append(values[0]) ? LayerListStatus::Ok : LayerListStatus::TooManyEntries;
  }
  // Pass i enters the item before its separator, unless a range just ended on it, and for a dash
  // also the layers up to the next item. In "5-3,7" the first pass enters 5 and finds no rising
  // range; the second enters 3, because 5 was last, and then 7 as the final item.
  for (std::size_t i = 1; i <= m; ++i) {
    // The end of a range is entered once: "1-3-5" gives 1, 2, 3, 4, 5.
    const bool closesRange = i >= 2 && separators[i - 2] == '-';
    if (!closesRange || out.last() != values[i - 1]) {
      if (!out.Append(values[i - 1])) return LayerListStatus::TooManyEntries;
    }
    if (separators[i - 1] == '-') {
      for (long long layer = out.last() + 1; layer <= values[i]; ++layer) {
        if (!out.Append(layer)) return LayerListStatus::TooManyEntries;
      }
    } else if (i == m) {
      if (!out.Append(values[m])) return LayerListStatus::TooManyEntries;
    }
  }
  // A falling range at the end keeps its second end as it does elsewhere ("5-3" gives 5, 3).
  if (separators[m - 1] == '-' && out.last() != values[m]) {
    if (!out.Append(values[m])) return LayerListStatus::TooManyEntries;
  }
  return LayerListStatus::Ok;
}

std::array<std::string, kLayerListRows> FormatLayerList(std::int16_t entryCount,
                                                        const std::vector<LayerEntry>& entries) {
  std::array<std::string, kLayerListRows> rows;
  if (entryCount < 1) {
    // A count of -3 puts ALL into the third row; 0 leaves all rows empty.
    const int row = -entryCount;
    if (row >= 1 && row <= kLayerListRows) rows[row - 1] = "ALL";
    return rows;
  }
  const int n = std::min<int>({entryCount, kMaxRequestEntries, static_cast<int>(entries.size())});
  for (int i = 0; i < n; ++i) {
    const LayerEntry& entry = entries[i];
    if (entry.kind < 1 || entry.kind > kLayerListRows) continue;
    std::string& row = rows[entry.kind - 1];
    if (!row.empty()) row += ',';
    row += IntegerText(entry.layer);
  }
  return rows;
}

std::int16_t CompactEntryCount(const std::vector<LayerEntry>& entries, std::int16_t layerCount) {
  const auto count = static_cast<std::int16_t>(entries.size());
  // The empty test must come before front(). With 3 layers, the entries 1, 2, 3 of kind 2 give -2,
  // while 1, 3, 2 give 3.
  if (entries.empty() || count != layerCount) return count;
  const std::int16_t kind = entries.front().kind;
  for (int i = 0; i < count; ++i) {
    if (entries[i].kind != kind || entries[i].layer != i + 1) return count;
  }
  return static_cast<std::int16_t>(-kind);
}

std::vector<LayerEntry> StoredTimeEntries(const TimeHistoryRequests& requests, int file) {
  std::vector<LayerEntry> entries;
  if (file < 1 || file > kMaxRequestFiles) return entries;
  // The request arrays are read from index 1. A negative count, the ALL form, is clamped to 0 and
  // yields no entries.
  const int n = std::clamp<int>(requests.TimeEntryCount[file], 0, kMaxRequestEntries);
  entries.reserve(n);
  for (int j = 1; j <= n; ++j) {
    entries.push_back({requests.TimeLayer[file][j], requests.TimeKind[file][j]});
  }
  return entries;
}

}  // namespace grova
