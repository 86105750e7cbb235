// Recording device context: one text line per drawing call. Records are formatted by hand into
// a string buffer that goes to the stream in large blocks, so that traces of million-cell grids
// stay cheap.
#include "platform/CRecordDC.h"

#include <charconv>

#include "platform/Text.h"

namespace {
// Checked by EndLine only once a record is complete, so the buffer may run past this by the rest
// of a record, and a block written there ends on a line boundary.
constexpr std::size_t kFlushAt = 1 << 16;
}

CRecordDC::CRecordDC(std::ostream& out, bool printing, int horzMm, int vertMm)
    : m_out(out), m_nHorzMm(horzMm), m_nVertMm(vertMm) {
  m_bPrinting = printing;
  // The extra 4096 bytes let a record that starts just below the threshold finish without
  // reallocating; a longer one simply grows the string.
  m_buf.reserve(kFlushAt + 4096);
}

// Writes what is still buffered, so the stream must outlive this context.
CRecordDC::~CRecordDC() { Flush(); }

void CRecordDC::Flush() {
  if (!m_buf.empty()) m_out.write(m_buf.data(), std::streamsize(m_buf.size()));
  m_buf.clear();
  m_out.flush();
}

void CRecordDC::Int(int v) {
  // The longest value, -2147483648, takes 11 characters, so to_chars cannot run out of room and
  // its error code needs no check.
  char tmp[16];
  auto r = std::to_chars(tmp, tmp + sizeof tmp, v);
  m_buf.append(tmp, std::size_t(r.ptr - tmp));
}

// 0x00BBGGRR as #rrggbb.
void CRecordDC::Colour(COLORREF cr) {
  static const char hex[] = "0123456789abcdef";
  // Exactly seven characters with no terminator, hence the explicit length in append. For example
  // 0x00FF8000 has r = 0, g = 0x80, b = 0xFF and gives #0080ff.
  char t[7] = {'#'};
  int r = GetRValue(cr), g = GetGValue(cr), b = GetBValue(cr);
  t[1] = hex[r >> 4];
  t[2] = hex[r & 15];
  t[3] = hex[g >> 4];
  t[4] = hex[g & 15];
  t[5] = hex[b >> 4];
  t[6] = hex[b & 15];
  m_buf.append(t, 7);
}

// Written into each figure's own record, so a reader of the trace needs no pen state from earlier
// lines.
void CRecordDC::Pen() {
  Lit(" pen=");
  Colour(m_pPen->m_cr);
  m_buf.push_back(':');
  Int(m_pPen->m_nWidth);
}

void CRecordDC::Brush() {
  Lit(" brush=");
  Colour(m_pBrush->m_cr);
}

// Text in double quotes with " and \ escaped; line breaks and tabs become \n, \r and \t so that
// every record stays on one line. The trace is UTF-8: a broken sequence is written as U+FFFD.
void CRecordDC::Quoted(const CString& text) {
  m_buf.push_back('"');
  // Going byte by byte is enough: in UTF-8 the bytes of a multi-byte character are all 0x80 or
  // above and never match an escaped one.
  for (char c : ValidUtf8(text)) {
    switch (c) {
      case '"': Lit("\\\""); break;
      case '\\': Lit("\\\\"); break;
      case '\n': Lit("\\n"); break;
      case '\r': Lit("\\r"); break;
      case '\t': Lit("\\t"); break;
      default: m_buf.push_back(c);
    }
  }
  m_buf.push_back('"');
}

void CRecordDC::EndLine() {
  m_buf.push_back('\n');
  // Hands the block to the stream without flushing it, unlike Flush.
  if (m_buf.size() >= kFlushAt) {
    m_out.write(m_buf.data(), std::streamsize(m_buf.size()));
    m_buf.clear();
  }
}

// Lines appear in call order, so this must precede the first drawing call for the header to lead
// the trace.
void CRecordDC::Begin(int clientWidth, int clientHeight) {
  Lit("vorl-trace 1");
  EndLine();
  Lit("page ");
  Int(clientWidth);
  m_buf.push_back(' ');
  Int(clientHeight);
  if (m_bPrinting)
    Lit(" printing=1");
  else
    Lit(" printing=0");
  EndLine();
}

void CRecordDC::Status(int pane, const CString& text) {
  Lit("status ");
  Int(pane);
  m_buf.push_back(' ');
  Quoted(text);
  EndLine();
}

void CRecordDC::End() {
  Lit("end");
  EndLine();
  Flush();
}

int CRecordDC::GetDeviceCaps(int index) const {
  switch (index) {
    case HORZSIZE: return m_nHorzMm;
    case VERTSIZE: return m_nVertMm;
    default: return 0;
  }
}

BOOL CRecordDC::Rectangle(int x1, int y1, int x2, int y2) {
  Lit("rect ");
  Ints4(x1, y1, x2, y2);
  Pen();
  Brush();
  EndLine();
  return TRUE;
}

void CRecordDC::Ints4(int a, int b, int c, int d) {
  Int(a);
  m_buf.push_back(' ');
  Int(b);
  m_buf.push_back(' ');
  Int(c);
  m_buf.push_back(' ');
  Int(d);
}

void CRecordDC::Points(const CPoint* pts, int count) {
  m_buf.push_back(' ');
  Int(count);
  for (int i = 0; i < count; ++i) {
    m_buf.push_back(' ');
    Int(pts[i].x);
    m_buf.push_back(' ');
    Int(pts[i].y);
  }
}

void CRecordDC::Figure(const char* name, const CPoint* pts, int count, bool filled) {
  // Keeps the written count equal to the number of pairs after it. Points (1,2) and (3,4) with a
  // black pen of width 1 give "polyline pen=#000000:1 2 1 2 3 4".
  if (count < 0) count = 0;
  m_buf.append(name);
  Pen();
  if (filled) Brush();
  Points(pts, count);
  EndLine();
}

BOOL CRecordDC::Polyline(const CPoint* pts, int count) {
  Figure("polyline", pts, count, false);
  return TRUE;
}

BOOL CRecordDC::Polygon(const CPoint* pts, int count) {
  Figure("polygon", pts, count, true);
  return TRUE;
}

BOOL CRecordDC::DoLineTo(int x0, int y0, int x1, int y1) {
  Lit("line ");
  Ints4(x0, y0, x1, y1);
  Pen();
  EndLine();
  return TRUE;
}

BOOL CRecordDC::TextOut(int x, int y, const CString& text) {
  Lit("text ");
  Int(x);
  m_buf.push_back(' ');
  Int(y);
  Lit(" color=");
  Colour(m_crText);
  Lit(" font=");
  Int(m_pFont->m_nHeight);
  m_buf.push_back(':');
  Int(m_pFont->m_nWidth);
  if (m_pFont->m_bUnderline)
    Lit(":1 ");
  else
    Lit(":0 ");
  Quoted(text);
  EndLine();
  return TRUE;
}

// The clip is only recorded; later figures are still written whole. The result depends on this
// rectangle alone: (0, 0, 10, 0) has no height and returns NULLREGION.
int CRecordDC::IntersectClipRect(int x1, int y1, int x2, int y2) {
  Lit("clip ");
  Ints4(x1, y1, x2, y2);
  EndLine();
  return (x1 == x2 || y1 == y2) ? NULLREGION : SIMPLEREGION;
}

int CRecordDC::SelectClipRgn(std::nullptr_t) {
  Lit("noclip");
  EndLine();
  return SIMPLEREGION;
}
