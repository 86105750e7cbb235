// Opening a grid file as a document: what the framework's open command does.
#pragma once

#include <memory>
#include <string>

#include "doc/CVorlDoc.h"

enum class LoadStatus {
  ok,           // a document was made (possibly without a grid)
  cannotOpen,   // the file could not be opened for reading
  outOfMemory,  // the memory for the text or the cells could not be obtained
};

// Opens the file for reading, loads it (an empty file is not loaded: a document without a
// grid) and returns the document with its absolute path, its title (the file name) and the
// modified flag cleared. nullptr when the file cannot be opened or memory runs out.
std::unique_ptr<CVorlDoc> LoadVorlDocument(const std::string& path);

// The same, telling why no document was made.
std::unique_ptr<CVorlDoc> LoadVorlDocument(const std::string& path, LoadStatus* pStatus);
