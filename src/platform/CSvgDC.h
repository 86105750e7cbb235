// SVG device context: writes the picture to a stream as the drawing calls come, so a pass of
// any number of figures needs no more memory than one buffer. The picture is the one a
// QPainter draws on a vector device through CQtDC: device coordinates are the exact mapped
// values, width-0 pens are one unit wide with flat ends, wider pens have round ends and
// joins, polygons fill alternately, and text cells are laid out by LayoutText.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/CDC.h"
#include "platform/CQtDC.h"

class CSvgDC : public CDC {
 public:
  // A picture of width x height units (a unit shown as a point, 1/72 inch) titled title.
  // Writes the document head at once.
  CSvgDC(std::ostream& out, int width, int height, const CString& title);
  ~CSvgDC() override;
  // Writes the document's end and flushes; false when anything could not be written.
  bool Finish();
  bool Failed() const { return m_bFailed; }

  CDC_BACKEND_CALLS

 protected:
  BOOL DoLineTo(int x0, int y0, int x1, int y1) override;
  void OnMappingChanged() override;

 private:
  double DevX(int x) const;
  double DevY(int y) const;
  void Num(double v);
  void Point(double x, double y);
  // ' x="L" y="T" width="W" height="H"' of a rect element.
  void RectBox(double l, double t, double w, double h);
  void Colour(COLORREF cr);
  void Escaped(const CString& text);
  void Scale(double v);
  void PenGroup();
  void ClosePenGroup();
  void StrokeColour();
  double PenDeviceWidth() const;
  template <std::size_t N>
  void Lit(const char (&s)[N]) { m_buf.append(s, N - 1); }
  void Put();  // hands the buffer to the stream when it is large
  // Consecutive open strokes of one pen share a path element; this ends the current one.
  void EndStrokes();
  void BeginStroke();
  void CloseClip();
  // False when the device box lies wholly outside the clip (nothing of it would show).
  bool Visible(double l, double t, double r, double b) const;

  std::ostream& m_out;
  int m_nWidth;
  int m_nHeight;
  std::string m_buf;
  bool m_bFailed = false;
  bool m_bFinished = false;
  // The open group of one pen width, and the open path element of strokes in it: its colour
  // and how many subpaths it holds.
  bool m_bPenGroup = false;
  double m_dGroupWidth = 0;
  bool m_bStrokes = false;
  COLORREF m_crStroke = 0;
  int m_nSubpaths = 0;
  // The clip set through this context (device coordinates) and its group.
  bool m_bClip = false;
  bool m_bClipGroup = false;
  double m_clipL = 0, m_clipT = 0, m_clipR = 0, m_clipB = 0;
  int m_nClipId = 0;
  CTextLayout m_text;
  double m_sx = 1, m_sy = 1;    // the mapping's scale factors
  std::vector<double> m_dev;    // the figure's points in device coordinates
  std::vector<double> m_last;   // those of the last subpath written

};
