// Readers of the result folder's files as a user's spreadsheet would take them: the maximum
// table "ResultMx.csv", the merged time-history file and the transfer-function and spectrum
// tables. Each reader fails (returns false with a reason) on a line that does not have the
// layout the run writes, so a malformed file fails the test instead of reading as zeros.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "case/NumberText.h"
#include "case/TextFile.h"

namespace grova::e2e {

inline std::vector<std::string> SplitFields(std::string_view line, char separator = ',') {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = line.find(separator, start);
    fields.emplace_back(line.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

// Every field a number; false on the first that is not.
inline bool ParseNumbers(const std::vector<std::string>& fields, std::vector<double>& out) {
  out.clear();
  for (const auto& f : fields) {
    const std::optional<double> v = WholeNumberFromText(f);
    if (!v || !std::isfinite(*v)) return false;
    out.push_back(*v);
  }
  return true;
}

inline bool ReadLines(const std::string& path, std::vector<std::string>& lines, std::string& why) {
  TextLines text;
  if (!ReadTextLines(path, text, why)) return false;
  lines = std::move(text.lines);
  return true;
}

// ---- ResultMx.csv -------------------------------------------------------------------------

struct MaxTableRow {
  int layer = 0;
  double topDepth = 0;  // m
  double acc = 0;       // cm/s2
  double vel = 0;       // cm/s
  double disp = 0;      // cm
  double midDepth = 0;  // m
  double strain = 0;    // %
  double stress = 0;    // kN/m2
  double convVs = 0;    // m/s
  double damping = 0;   // %
};

struct MaxTable {
  std::string title;
  std::string header;
  std::vector<MaxTableRow> rows;     // layers 1..NLAY
  std::vector<std::string> trailer;  // the lines after the rows (the same-time tables)
};

inline bool ReadMaxTable(const std::string& path, int layers, MaxTable& table, std::string& why) {
  std::vector<std::string> lines;
  if (!ReadLines(path, lines, why)) return false;
  if (static_cast<int>(lines.size()) < 3 + layers) {
    why = "fewer lines than the layers";
    return false;
  }
  table.title = lines[0];
  table.header = lines[1];
  for (int i = 0; i < layers; ++i) {
    const std::string& line = lines[static_cast<std::size_t>(3 + i)];
    std::vector<double> v;
    if (!ParseNumbers(SplitFields(line), v) || v.size() != 10) {
      why = "row of layer " + std::to_string(i + 1) + ": " + line;
      return false;
    }
    table.rows.push_back(
        {static_cast<int>(v[0]), v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]});
  }
  table.trailer.assign(lines.begin() + 3 + layers, lines.end());
  return true;
}

// ---- the merged time-history file -----------------------------------------------------------

struct HistorySection {
  std::string caption;  // the text between "Wave Data in Time History " and "Layer No.="
  int layer = 0;
  int steps = 0;
  double dt = 0;
  std::vector<double> values;
  double Peak() const {
    double peak = 0;
    for (double v : values) peak = std::max(peak, std::abs(v));
    return peak;
  }
};

// Sections of: title, "Wave Data in Time History <caption>Layer No.=<n>", " STORE=<n>  DT=<dt>",
// then the values eight to a line in fields of 10 characters (12 for strains).
inline bool ReadMergedHistories(const std::string& path,
                                std::vector<HistorySection>& sections,
                                std::string& title,
                                std::string& why) {
  std::vector<std::string> lines;
  if (!ReadLines(path, lines, why)) return false;
  constexpr std::string_view kHead = "Wave Data in Time History ";
  constexpr std::string_view kLayer = "Layer No.=";
  std::size_t at = 0;
  while (at < lines.size()) {
    if (at + 3 > lines.size()) {
      why = "a section ends inside its header at line " + std::to_string(at + 1);
      return false;
    }
    title = lines[at];
    const std::string& head = lines[at + 1];
    const std::string& store = lines[at + 2];
    const std::size_t layerAt = head.find(kLayer);
    if (head.rfind(kHead, 0) != 0 || layerAt == std::string::npos ||
        store.rfind(" STORE=", 0) != 0 || store.find("  DT=") == std::string::npos) {
      why = "no section header at line " + std::to_string(at + 2) + ": " + head;
      return false;
    }
    HistorySection s;
    s.caption = head.substr(kHead.size(), layerAt - kHead.size());
    const auto layer = WholeNumberFromText(head.substr(layerAt + kLayer.size()));
    const std::size_t dtAt = store.find("  DT=");
    const auto steps = WholeNumberFromText(store.substr(7, dtAt - 7));
    const auto dt = WholeNumberFromText(store.substr(dtAt + 5));
    if (!layer || !steps || !dt || *steps < 0) {
      why = "unreadable section header: " + head + " / " + store;
      return false;
    }
    s.layer = static_cast<int>(*layer);
    s.steps = static_cast<int>(*steps);
    s.dt = *dt;
    const std::size_t width = s.caption.find("STRAIN") != std::string::npos ? 12 : 10;
    at += 3;
    while (static_cast<int>(s.values.size()) < s.steps) {
      if (at >= lines.size()) {
        why = "section of layer " + std::to_string(s.layer) + " ends early";
        return false;
      }
      const std::string& line = lines[at++];
      if (line.size() % width != 0 || line.empty() || line.size() > 8 * width) {
        why = "value line of " + std::to_string(line.size()) + " characters: " + line;
        return false;
      }
      for (std::size_t k = 0; k < line.size(); k += width) {
        const auto v = WholeNumberFromText(std::string_view(line).substr(k, width));
        if (!v) {
          why = "not a number: " + line.substr(k, width);
          return false;
        }
        s.values.push_back(*v);
      }
    }
    sections.push_back(std::move(s));
  }
  return true;
}

// ---- the transfer-function and spectrum tables ----------------------------------------------

struct FrequencyTable {
  std::vector<std::string> headerLines;  // the lines before the first row
  std::vector<double> frequency;         // Hz
  std::vector<double> period;            // s
  std::vector<std::vector<double>> columns;
};

// `headerCount` lines, then rows of frequency, period and `columnCount` values.
inline bool ReadFrequencyTable(const std::string& path,
                               int headerCount,
                               int columnCount,
                               FrequencyTable& table,
                               std::string& why) {
  std::vector<std::string> lines;
  if (!ReadLines(path, lines, why)) return false;
  if (static_cast<int>(lines.size()) <= headerCount) {
    why = "no rows";
    return false;
  }
  table.headerLines.assign(lines.begin(), lines.begin() + headerCount);
  table.columns.assign(static_cast<std::size_t>(columnCount), {});
  for (std::size_t i = static_cast<std::size_t>(headerCount); i < lines.size(); ++i) {
    std::vector<double> v;
    if (!ParseNumbers(SplitFields(lines[i]), v) || static_cast<int>(v.size()) != 2 + columnCount) {
      why = "row " + std::to_string(i + 1) + ": " + lines[i];
      return false;
    }
    table.frequency.push_back(v[0]);
    table.period.push_back(v[1]);
    for (int c = 0; c < columnCount; ++c) {
      table.columns[static_cast<std::size_t>(c)].push_back(v[static_cast<std::size_t>(2 + c)]);
    }
  }
  return true;
}

}  // namespace grova::e2e
