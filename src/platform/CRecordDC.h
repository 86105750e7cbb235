// Recording device context: writes every drawing call as one line of the text trace
// "vorl-trace 1" (see README). Coordinates are the logical ones passed to the call.
#pragma once

#include <ostream>
#include <string>

#include "platform/CDC.h"

class CRecordDC : public CDC {
 public:
  // horzMm/vertMm answer GetDeviceCaps(HORZSIZE/VERTSIZE) (printing passes).
  CRecordDC(std::ostream& out, bool printing, int horzMm = 0, int vertMm = 0);
  // Writes what is still buffered.
  ~CRecordDC() override;
  // Hands the buffered records to the stream and flushes it.
  void Flush();

  // "vorl-trace 1" and "page W H printing=0|1".
  void Begin(int clientWidth, int clientHeight);
  // "status PANE "TEXT"".
  void Status(int pane, const CString& text);
  // "end".
  void End();

  CDC_BACKEND_CALLS

 protected:
  BOOL DoLineTo(int x0, int y0, int x1, int y1) override;

 private:
  void Int(int v);
  // "A B C D": the four coordinates of a rectangle or a line.
  void Ints4(int a, int b, int c, int d);
  // " N X1 Y1 ... XN YN" of a figure's points.
  void Points(const CPoint* pts, int count);
  // "NAME pen=... [brush=...] N X1 Y1 ..." of a polyline or (filled) polygon.
  void Figure(const char* name, const CPoint* pts, int count, bool filled);
  void Colour(COLORREF cr);
  void Pen();
  void Brush();
  void Quoted(const CString& text);
  template <std::size_t N>
  void Lit(const char (&s)[N]) { m_buf.append(s, N - 1); }
  void EndLine();

  std::ostream& m_out;
  int m_nHorzMm;
  int m_nVertMm;
  std::string m_buf;  // records not yet handed to the stream
};
