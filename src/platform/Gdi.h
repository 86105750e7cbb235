// Drawing objects of a device context: pens, solid brushes and fonts. They hold plain values;
// a device context turns them into its own resources when they are selected.
#pragma once

#include "res/Types.h"

enum { PS_SOLID = 0 };
enum {
  FW_NORMAL = 400,
  SHIFTJIS_CHARSET = 128,
  OUT_TT_PRECIS = 4,
  CLIP_LH_ANGLES = 16,
  CLIP_TT_ALWAYS = 32,
  PROOF_QUALITY = 2,
  FF_MODERN = 48,
  FIXED_PITCH = 1,
};

class CGdiObject {
 public:
  virtual ~CGdiObject() = default;
  BOOL DeleteObject() {
    BOOL was = m_bCreated;
    m_bCreated = FALSE;
    return was;
  }
  bool IsCreated() const { return m_bCreated != 0; }

 protected:
  BOOL m_bCreated = FALSE;
};

class CPen : public CGdiObject {
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF cr) { CreatePen(style, width, cr); }
  BOOL CreatePen(int style, int width, COLORREF cr) {
    m_nStyle = style;
    m_nWidth = width;
    m_cr = cr;
    return m_bCreated = TRUE;
  }
  int m_nStyle = PS_SOLID;
  int m_nWidth = 0;  // 0: one device pixel; otherwise logical units
  COLORREF m_cr = 0;
};

class CBrush : public CGdiObject {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF cr) { CreateSolidBrush(cr); }
  BOOL CreateSolidBrush(COLORREF cr) {
    m_cr = cr;
    return m_bCreated = TRUE;
  }
  COLORREF m_cr = 0xFFFFFF;
};

class CFont : public CGdiObject {
 public:
  // Height and width of the character cell in logical units; every code-page-932 byte of a
  // text advances by the width.
  BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                  unsigned char bItalic, unsigned char bUnderline, unsigned char cStrikeOut,
                  unsigned char nCharSet, unsigned char nOutPrecision, unsigned char nClipPrecision,
                  unsigned char nQuality, unsigned char nPitchAndFamily, const char* lpszFacename) {
    m_nHeight = nHeight;
    m_nWidth = nWidth;
    m_nWeight = nWeight;
    m_bUnderline = bUnderline != 0;
    m_strFace = lpszFacename ? lpszFacename : "";
    (void)nEscapement, (void)nOrientation, (void)bItalic, (void)cStrikeOut, (void)nCharSet;
    (void)nOutPrecision, (void)nClipPrecision, (void)nQuality, (void)nPitchAndFamily;
    return m_bCreated = TRUE;
  }
  int m_nHeight = 12;
  int m_nWidth = 6;
  int m_nWeight = FW_NORMAL;
  bool m_bUnderline = false;
  CString m_strFace;
};
