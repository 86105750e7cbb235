// The child frame of a plot view; its title is the document's.
#pragma once

#include "platform/MdiFrame.h"

class CChildFrame : public CMDIChildWnd {
  Q_OBJECT

 public:
  CChildFrame();
  ~CChildFrame() override = default;
};
