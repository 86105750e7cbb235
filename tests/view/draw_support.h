// Shared helpers of the drawing tests: grids built in memory, a view on a headless host, and
// passes recorded as trace lines.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "doc/CVorlDoc.h"
#include "platform/CRecordDC.h"
#include "platform/SettingsStore.h"
#include "platform/Text.h"
#include "view/CVorlView.h"
#include "view/HeadlessHost.h"

namespace drawtest {

// A document of cols x rows values value(col, row); min and max over the values.
inline std::unique_ptr<CVorlDoc> MakeDoc(int cols, int rows,
                                         const std::function<double(int, int)>& value,
                                         const char* title = "grid.txt") {
  auto doc = std::make_unique<CVorlDoc>();
  doc->m_nCols = cols;
  doc->m_nRows = rows;
  doc->m_pData = new double[std::size_t(cols) * std::size_t(rows)];
  bool first = true;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const double v = value(c, r);
      doc->m_pData[std::size_t(r) * cols + c] = v;
      if (first || v < doc->m_dMin) doc->m_dMin = v;
      if (first || v > doc->m_dMax) doc->m_dMax = v;
      first = false;
    }
  doc->SetTitle(title);
  return doc;
}

// Row-major values, rows listed top to bottom.
inline std::unique_ptr<CVorlDoc> MakeDoc(int cols, int rows, const std::vector<double>& values) {
  return MakeDoc(cols, rows, [&](int c, int r) { return values[std::size_t(r) * cols + c]; });
}

// Tests start from an empty settings store of their own.
inline void UseEmptySettings() {
  static const std::string path = [] {
    std::string p = ::testing::TempDir() + "vorl_draw_settings.ini";
    std::remove(p.c_str());
    return p;
  }();
  AfxGetSettings().SetFile(path);
  AfxGetSettings().SetReadOnly(true);
}

// A view of a document in a headless window, after its initial update.
struct ViewFixture {
  std::unique_ptr<CVorlDoc> doc;
  CHeadlessHost host;
  CVorlView view;

  ViewFixture(std::unique_ptr<CVorlDoc> d, int width = 800, int height = 600)
      : doc(std::move(d)), host(width, height) {
    UseEmptySettings();
    view.m_pDocument = doc.get();
    view.m_pHost = &host;
    view.OnInitialUpdate();
  }
  ~ViewFixture() {
    view.m_pHost = nullptr;
    view.m_pDocument = nullptr;
  }

  // One pass on the recorder; the trace lines without the header and "end".
  std::vector<std::string> Record(bool printing = false, int horzMm = 0, int vertMm = 0) {
    std::ostringstream out;
    {
      CRecordDC dc(out, printing, horzMm, vertMm);
      host.SetRecorder(&dc);
      view.OnDraw(&dc);
      host.SetRecorder(nullptr);
      lastMapping = dc.GetMapping();
    }
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  CMapping lastMapping;
};

inline bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

inline std::vector<std::string> Only(const std::vector<std::string>& lines,
                                     const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (StartsWith(l, prefix)) out.push_back(l);
  return out;
}

// A parsed "text X Y color=C font=H:W:U "TEXT"" record.
struct TextRecord {
  int x = 0, y = 0;
  std::string color, font, text;
};
inline TextRecord ParseText(const std::string& line) {
  TextRecord t;
  std::istringstream in(line);
  std::string kind, color, font;
  in >> kind >> t.x >> t.y >> color >> font;
  t.color = color.substr(6);
  t.font = font.substr(5);
  const auto q = line.find('"');
  t.text = line.substr(q + 1, line.size() - q - 2);
  return t;
}
inline std::vector<TextRecord> Texts(const std::vector<std::string>& lines) {
  std::vector<TextRecord> out;
  for (const auto& l : Only(lines, "text ")) out.push_back(ParseText(l));
  return out;
}

// A parsed "line X1 Y1 X2 Y2 pen=C:W" record.
struct LineRecord {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::string pen;
};
inline std::vector<LineRecord> Lines(const std::vector<std::string>& lines) {
  std::vector<LineRecord> out;
  for (const auto& l : Only(lines, "line ")) {
    LineRecord r;
    std::istringstream in(l);
    std::string kind, pen;
    in >> kind >> r.x1 >> r.y1 >> r.x2 >> r.y2 >> pen;
    r.pen = pen.substr(4);
    out.push_back(r);
  }
  return out;
}

// A parsed polyline or polygon record: pen, brush (polygons) and points.
struct FigureRecord {
  std::string pen, brush;
  std::vector<CPoint> pts;
};
inline std::vector<FigureRecord> Figures(const std::vector<std::string>& lines,
                                         const std::string& kind) {
  std::vector<FigureRecord> out;
  for (const auto& l : Only(lines, kind + " ")) {
    FigureRecord f;
    std::istringstream in(l);
    std::string k, tok;
    in >> k >> tok;
    f.pen = tok.substr(4);
    if (kind == "polygon") {
      in >> tok;
      f.brush = tok.substr(6);
    }
    int n = 0;
    in >> n;
    for (int i = 0; i < n; ++i) {
      CPoint p;
      in >> p.x >> p.y;
      f.pts.push_back(p);
    }
    out.push_back(f);
  }
  return out;
}

}  // namespace drawtest
