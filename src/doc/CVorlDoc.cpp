// Stub: the loader.
#include "CVorlDoc.h"
#include "File.h"
CVorlDoc::~CVorlDoc() { delete[] m_pData; }
BOOL CVorlDoc::OnNewDocument() { return CDocument::OnNewDocument(); }
void CVorlDoc::Serialize(CArchive&) {}
void CVorlDoc::LoadText(const char*, std::size_t) {}
